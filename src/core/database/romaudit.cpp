#include "core/database/romaudit.h"

#include "core/text/textutil.h"

namespace kestrune {

std::optional<int> AuditResult::status(std::string_view set) const
{
    const auto it = index.find(toLowerAscii(set));
    if (it == index.end())
        return std::nullopt;
    return sets[it->second].second;
}

void AuditResult::setStatus(std::string_view set, int code)
{
    std::string key = toLowerAscii(set);
    const auto it = index.find(key);
    if (it != index.end()) {
        sets[it->second].second = code;
        return;
    }
    index.emplace(std::move(key), sets.size());
    sets.emplace_back(std::string(set), code);
}

std::vector<std::string> ReadRomFolders(InitFlow, const std::filesystem::path &frontDir, std::string_view)
{
    return {(frontDir / "roms").string() + '/'};
}

AuditResult RunRomAudit(const std::vector<std::string_view> &, const std::vector<std::string> &, InitFlow,
                        const std::function<void(int)> &, const std::function<void(const ArchiveScanStep &)> &)
{
    return {};
}

bool ChdMatches(const std::filesystem::path &, std::string_view, std::string_view)
{
    return false;
}

} // namespace kestrune
