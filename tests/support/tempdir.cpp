/*
 * Gives tests a temporary folder of their own and whole-file reads and writes, in binary so the
 * bytes stay as given.
 */
#include "tempdir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace kestrune::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error code keeps the destructor from throwing. Owner rights come back first, since
    // entries of a folder made read-only could not be removed.
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void writeFile(const std::filesystem::path &path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A non-empty folder takes the temporary file's name: for "a.ini" and process 42 it is
// "a.ini.tmp-42". The atomic writer must build its name the same way.
void blockAtomicWrite(const std::filesystem::path &path)
{
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directories(temp / "blocked");
}

// A file that cannot be opened reads as an empty text, not as an error.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace kestrune::test
