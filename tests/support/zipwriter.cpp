#include "zipwriter.h"

#include "core/software/softwareaudit.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace kestrune::test {

namespace {

// zlib's table of the byte steps of the zip format's CRC.
std::uint32_t crcStep(std::uint8_t index)
{
    return static_cast<std::uint32_t>(get_crc_table()[index]);
}

// For each top byte of a table entry, the entry's index: the top bytes are all different, which
// is what lets a CRC step be run backwards.
const std::array<std::uint8_t, 256> &topByteIndex()
{
    static const std::array<std::uint8_t, 256> index = [] {
        std::array<std::uint8_t, 256> idx{};
        for (std::uint32_t i = 0; i < 256; ++i)
            idx[crcStep(static_cast<std::uint8_t>(i)) >> 24] = static_cast<std::uint8_t>(i);
        return idx;
    }();
    return index;
}

struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

std::uint32_t crc32Of(std::string_view data)
{
    return Crc32(data.data(), data.size());
}

std::string withCrc(std::string_view data, std::uint32_t crc)
{
    // Four bytes xored into the register and then four zero bytes give the same register as the
    // four bytes themselves. So run four zero-byte steps backwards from the wanted register and
    // pick the bytes that turn the register after data into that value.
    std::uint32_t reg = ~crc;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t idx = topByteIndex()[reg >> 24];
        reg = ((reg ^ crcStep(idx)) << 8) | idx;
    }
    const std::uint32_t suffix = reg ^ ~crc32Of(data);
    std::string out(data);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((suffix >> (8 * i)) & 0xFF);
    return out;
}

std::uint32_t parseCrc(std::string_view hex)
{
    if (hex.size() != 8)
        throw std::invalid_argument("not a CRC: " + std::string(hex));
    std::uint32_t value = 0;
    for (char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            throw std::invalid_argument("not a CRC: " + std::string(hex));
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

void writeZip(const std::filesystem::path &path, const std::vector<ZipEntry> &entries, bool deflate)
{
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        throw std::runtime_error("cannot create " + path.string());
    for (const ZipEntry &entry : entries) {
        // libzip reads the buffer at close time; copy it into memory it frees itself.
        void *copy = std::malloc(entry.data.size() ? entry.data.size() : 1);
        std::copy(entry.data.begin(), entry.data.end(), static_cast<char *>(copy));
        zip_source_t *source = zip_source_buffer(archive.get(), copy, entry.data.size(), 1);
        if (!source) {
            std::free(copy);
            throw std::runtime_error("zip_source_buffer failed");
        }
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("zip_file_add failed for " + entry.name);
        }
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 deflate ? 1 : 0);
    }
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error("cannot write " + path.string() + ": " + zip_strerror(archive.get()));
    archive.release();
}

void writeZipWithCrcs(const std::filesystem::path &path, const std::vector<std::string> &crcs)
{
    std::vector<ZipEntry> entries;
    entries.reserve(crcs.size());
    for (std::size_t i = 0; i < crcs.size(); ++i)
        entries.push_back({"rom" + std::to_string(i), withCrc({}, parseCrc(crcs[i]))});
    writeZip(path, entries);
}

} // namespace kestrune::test
