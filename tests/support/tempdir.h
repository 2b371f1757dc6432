#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune::test {

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes. Tests run in parallel, so each gets its own.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path &path, std::string_view content);
std::string readFile(const std::filesystem::path &path);

// Makes the next atomic write of this file by this process fail the way a full disk or a
// read-only folder would (its temporary file cannot be created), also when the tests run as
// root, who may write into read-only folders.
void blockAtomicWrite(const std::filesystem::path &path);

} // namespace kestrune::test
