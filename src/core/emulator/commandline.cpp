/*
 * Prepares what an emulator start needs: the argument list, the ini search value and the name of
 * an executable found in the front-end folder. The functions keep no state between calls apart
 * from the candidate name list, which is built once and then shared.
 */
#include "core/emulator/commandline.h"

#include <unistd.h>

namespace kestrune {

std::vector<std::string> splitCommandLine(std::string_view text)
{
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Quotes alone make an argument, so "" yields an empty one, while a "b c"d yields a
            // and b cd. An unclosed quote runs to the end of the text.
            hasArgument = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (hasArgument) {
                args.push_back(std::move(current));
                current.clear();
                hasArgument = false;
            }
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (hasArgument)
        args.push_back(std::move(current));
    return args;
}

std::string inipathValue(std::string_view frontDir, std::string_view iniDir)
{
    auto withoutSeparator = [](std::string_view folder) {
        // The size check keeps the root folder "/" from becoming empty.
        while (folder.size() > 1 && folder.back() == '/')
            folder.remove_suffix(1);
        return std::string(folder);
    };
    return withoutSeparator(frontDir) + ";" + withoutSeparator(iniDir);
}

const std::vector<std::string> &emulatorCandidateNames()
{
    // Names without ".exe" first: that is how the emulator is called outside Windows.
    static const std::vector<std::string> names = [] {
        const char *bases[] = {"mame", "mamep", "mamepp", "mamep3", "mamep4", "mameat", "mameatxp", "mameat64", "fastmame"};
        std::vector<std::string> result;
        for (const char *base : bases)
            result.emplace_back(base);
        // All plain names precede all .exe names, so fastmame wins over mame.exe when both are
        // present.
        for (const char *base : bases)
            result.push_back(std::string(base) + ".exe");
        return result;
    }();
    return names;
}

std::string detectEmulator(const std::filesystem::path &frontDir)
{
    for (const auto &name : emulatorCandidateNames()) {
        const std::filesystem::path candidate = frontDir / name;
        std::error_code ec;
        // The error code overload keeps a missing or unreadable entry from throwing; the loop just
        // tries the next name.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return name;
    }
    return {};
}

} // namespace kestrune
