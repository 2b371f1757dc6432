/*
 * Audits a software item by turning its name and its parent's name into a list of candidate
 * places, looking each ROM and disk up there, and folding the results into one status code. The
 * constructor fixes the ROM folders; status() builds the places, passes them to findRom() for
 * every ROM, and walks them itself for disks. The places live only for one call and keep the
 * archive directories they have read, so their order and contents are shared by all ROMs of that
 * item. Crc32() wraps zlib for reading loose files piece by piece.
 */
#include "core/software/softwareaudit.h"

#include "core/database/romaudit.h"
#include "core/text/textutil.h"

#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace kestrune {

namespace {

bool isDirectory(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size is written only on success, so a caller's variable keeps its old value when the path is
// missing or is no regular file.
bool isRegularFile(const std::string &path, std::uint64_t *size = nullptr)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

struct Entry
{
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

struct Found
{
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool crcKnown = true;
};

// One of the places an item's files are looked for: a name joined to a ROM folder, with the
// archive of that name read once for all the item's ROMs.
struct Place
{
    std::string base; // <folder><name>, without ".zip"
    bool folder = false;
    bool archiveRead = false;
    std::optional<std::vector<Entry>> entries; // nullopt: no archive, or one that cannot be read

    // The pointer leads into this Place, so it holds only while the Place is not moved; status()
    // has finished filling its vector before findRom() asks for it.
    const std::vector<Entry> *archive()
    {
        if (!archiveRead) {
            // Set before the attempt, so that a missing or unreadable archive is not tried again
            // for each further ROM of the item.
            archiveRead = true;
            const std::string path = base + ".zip";
            if (isRegularFile(path)) {
                int code = 0;
                zip_t *z = zip_open(path.c_str(), ZIP_RDONLY, &code);
                if (z) {
                    std::vector<Entry> list;
                    const zip_int64_t count = zip_get_num_entries(z, 0);
                    for (zip_int64_t i = 0; i < count; ++i) {
                        zip_stat_t st;
                        zip_stat_init(&st);
                        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
                            continue;
                        Entry e;
                        // libzip marks which fields it could fill in; the others keep the defaults
                        // of Entry. The name is copied because st.name belongs to the archive
                        // closed below.
                        if (st.valid & ZIP_STAT_NAME)
                            e.name = st.name;
                        if (st.valid & ZIP_STAT_SIZE)
                            e.size = st.size;
                        if (st.valid & ZIP_STAT_CRC)
                            e.crc = st.crc;
                        list.push_back(std::move(e));
                    }
                    zip_discard(z);
                    entries = std::move(list);
                }
            }
        }
        return entries ? &*entries : nullptr;
    }
};

// Gives nullopt when the file cannot be opened or read to its end; an empty file gives 0.
std::optional<std::uint32_t> fileCrc(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in)
        return std::nullopt;
    std::array<char, 1 << 16> buffer{};
    std::uint32_t crc = 0;
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        crc = Crc32(buffer.data(), n, crc);
    // fread returns 0 at the end of the file and on an error alike; without this test the CRC of a
    // part would pass for that of the whole.
    if (std::ferror(in.get()))
        return std::nullopt;
    return crc;
}

std::optional<Found> findRom(std::vector<Place> &places, const SoftwareRom &rom)
{
    for (Place &place : places) {
        if (place.folder && isPlainFileName(rom.name)) {
            const std::string path = place.base + "/" + rom.name;
            std::uint64_t size = 0;
            if (isRegularFile(path, &size)) {
                Found found;
                found.size = size;
                if (rom.hasCrc) {
                    const std::optional<std::uint32_t> crc = fileCrc(path);
                    // An unreadable file gets the complement of the expected CRC, which can never
                    // equal it: the ROM then counts as wrong, not as missing.
                    found.crc = crc.value_or(~rom.crc);
                }
                return found;
            }
        }
        const std::vector<Entry> *entries = place.archive();
        if (!entries)
            continue;
        // The whole archive is searched by CRC before any name is compared. If the ROM a.bin has
        // CRC 0x12 and the archive holds a.bin with 0x99 and b.bin with 0x12, b.bin is taken.
        if (rom.hasCrc) {
            for (const Entry &e : *entries)
                if (e.crc == rom.crc)
                    return Found{e.size, e.crc, true};
        }
        // A match by name alone still ends the search, and status() then finds the differing CRC
        // and calls the ROM wrong.
        for (const Entry &e : *entries)
            if (equalsNoCase(e.name, rom.name))
                return Found{e.size, e.crc, true};
    }
    return std::nullopt;
}

enum class Outcome { Good, BestAvailable, Wrong, Missing };

} // namespace

std::uint32_t Crc32(const void *data, std::size_t size, std::uint32_t crc)
{
    // zlib takes its lengths in pieces of an unsigned int.
    const auto *p = static_cast<const Bytef *>(data);
    uLong value = crc;
    while (size > 0) {
        // A piece is at most 1 GiB, which fits uInt: 2.5 GiB goes through as 1, 1 and 0.5 GiB,
        // each continuing from the value before.
        const uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1U << 30));
        value = crc32(value, p, piece);
        p += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

SoftwareAuditor::SoftwareAuditor(std::vector<std::string> romFolders)
    : m_folders(std::move(romFolders))
{
    // Names are appended directly to a folder, so "/roms" becomes "/roms/". An empty entry stays
    // empty, since a slash would turn it into the root folder.
    for (std::string &folder : m_folders)
        if (!folder.empty() && folder.back() != '/')
            folder.push_back('/');
}

int SoftwareAuditor::status(const SoftwareItem &item) const
{
    // Counts only files whose absence is a failure; it decides below between code 2 and the milder
    // codes.
    std::size_t required = 0;
    for (const SoftwareRom &rom : item.roms)
        required += !rom.noDump && !rom.optional;
    for (const SoftwareDisk &disk : item.disks)
        required += !disk.noDump;
    if (item.roms.empty() && item.disks.empty())
        return 0;

    // Names that fail the set-name rule give no place: such an item is never found.
    std::vector<std::string> names;
    if (isSetName(item.name)) {
        names.push_back(item.name);
        if (isSetName(item.list))
            names.push_back(item.list + "/" + item.name);
    }
    if (!item.parent.empty() && isSetName(item.parent) && item.parent != item.name) {
        names.push_back(item.parent);
        if (isSetName(item.list))
            names.push_back(item.list + "/" + item.parent);
    }
    std::vector<Place> places;
    // Names form the outer loop: with names x and l/x and folders /a/ and /b/ the order is /a/x,
    // /b/x, /a/l/x, /b/l/x.
    for (const std::string &name : names) {
        for (const std::string &folder : m_folders) {
            Place place;
            place.base = folder + name;
            place.folder = isDirectory(place.base);
            places.push_back(std::move(place));
        }
    }

    std::size_t found = 0;
    bool romWrong = false, best = false, diskWrong = false, diskMissing = false;
    for (const SoftwareRom &rom : item.roms) {
        const std::optional<Found> hit = findRom(places, rom);
        if (!hit) {
            if (rom.noDump || rom.optional)
                best = true;
            else
                romWrong = true;
            continue;
        }
        ++found;
        // The size is compared first, so a ROM without a CRC can still be wrong; with the right
        // size it reaches only code 1, as nothing proves its contents.
        if (hit->size != rom.size)
            romWrong = true;
        else if (!rom.hasCrc)
            best = true;
        else if (hit->crc != rom.crc)
            romWrong = true;
        else if (rom.badDump)
            best = true;
    }
    for (const SoftwareDisk &disk : item.disks) {
        bool hit = false;
        if (isPlainFileName(disk.name)) {
            for (const Place &place : places) {
                if (!place.folder)
                    continue;
                const std::string path = place.base + "/" + disk.name + ".chd";
                if (!isRegularFile(path))
                    continue;
                hit = true;
                ++found;
                if (disk.noDump)
                    best = true;
                else if (!ChdMatches(path, {}, disk.sha1))
                    diskWrong = true;
                // The first place holding the disk decides, even when its check failed; a good
                // copy further on is not looked at.
                break;
            }
        }
        if (!hit) {
            if (disk.noDump)
                best = true;
            else
                diskMissing = true;
        }
    }
    // The order of these tests is the ranking of the codes. With two ROMs and a disk required and
    // none found, the result is 2; with one ROM found, the other missing ROM makes it 3, whatever
    // the disk. When only optional ROMs are absent, required is 0 and the result is 1.
    if (found == 0 && required > 0)
        return 2;
    if (romWrong)
        return 3;
    if (diskWrong)
        return 6;
    if (diskMissing)
        return 4;
    return best ? 1 : 0;
}

} // namespace kestrune
