/*
 * Makes CHD images and bare CHD headers for tests. A real image comes from running chdman through
 * the shell on a temporary raw file, and its SHA-1 is read back from chdman's printed report. The
 * claimed and header-only forms are made by patching bytes at fixed offsets in a string that is
 * then written out whole.
 */
#include "chdfile.h"

#include "tempdir.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kestrune::test {

namespace {

std::string runAndRead(const std::string &command)
{
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    return output;
}

// A single quote cannot stand inside a single-quoted shell word, so each one closes the word, adds
// an escaped quote and opens the word again: it's becomes 'it'\''s'.
std::string quoted(const std::filesystem::path &path)
{
    std::string text = "'";
    for (char c : path.string()) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

void putBigEndian32(std::string &bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Two hex digits make one byte, so a 40-digit SHA-1 fills 20 bytes from offset on. The string must
// already reach that far; an odd last digit is ignored.
void putHex(std::string &bytes, std::size_t offset, const std::string &hex)
{
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes[offset + i / 2] = static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
}

std::string header(std::size_t length, std::uint32_t version)
{
    std::string bytes(length, '\0');
    bytes.replace(0, 8, "MComprHD");
    putBigEndian32(bytes, 8, static_cast<std::uint32_t>(length));
    putBigEndian32(bytes, 12, version);
    return bytes;
}

} // namespace

std::string makeChd(const std::filesystem::path &chd, unsigned seed)
{
    const std::filesystem::path raw = chd.string() + ".raw";
    std::string data(8192, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char &c : data) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after a few steps.
        c = static_cast<char>(state >> 24);
    }
    writeFile(raw, data);
    runAndRead("chdman createraw -f -i " + quoted(raw) + " -o " + quoted(chd) + " -hs 4096 -us 512 2>&1");
    std::filesystem::remove(raw);
    const std::string info = runAndRead("chdman info -i " + quoted(chd) + " 2>&1");
    // The newline before the key keeps it from matching inside a line such as "Data SHA1:".
    const std::string key = "\nSHA1:";
    const std::size_t at = info.find(key);
    if (at == std::string::npos)
        throw std::runtime_error("chdman did not make " + chd.string() + ":\n" + info);
    const std::size_t start = info.find_first_not_of(' ', at + key.size());
    return info.substr(start, 40);
}

void makeChdClaiming(const std::filesystem::path &chd, unsigned seed, const std::string &sha1)
{
    makeChd(chd, seed);
    std::string bytes = readFile(chd);
    putHex(bytes, 84, sha1);
    writeFile(chd, bytes);
}

void writeChdV3Header(const std::filesystem::path &chd, const std::string &md5, const std::string &sha1)
{
    std::string bytes = header(120, 3);
    putHex(bytes, 44, md5);
    putHex(bytes, 80, sha1);
    writeFile(chd, bytes);
}

void writeChdV4Header(const std::filesystem::path &chd, const std::string &sha1)
{
    std::string bytes = header(108, 4);
    putHex(bytes, 48, sha1);
    writeFile(chd, bytes);
}

} // namespace kestrune::test
