/*
 * Turns the lines of the machine list into the per-set facts the audit compares with the ROM
 * folders. SetCollector::take marks each new line with the tags it holds, finds the first and last
 * line of each set, and passes that range to takeSet and takeBios. Those two look archives up in a
 * FolderIndex, a listing of the folders made once at construction, and turn CRC texts into numbers
 * through one shared CrcKeys, so the keys of sets and BIOS sets can be compared. Progress is kept
 * between calls, so the caller must pass the same growing list each time.
 */
#include "core/database/auditsets.h"

#include "core/database/listline.h"
#include "core/database/romaudit.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>

namespace kestrune::audit {

namespace {

// What the audit needs to know of a list line. Every test is "the line contains this text";
// all the texts start with '<', so one pass over a line's '<' characters answers them all.
enum LineKind : std::uint8_t {
    // Separate bits, because one line may hold several tags, such as a set's start and its end.
    MachineStart = 1, // <machine name  (the current list)
    GameStart = 2,    // <game name     (the older list)
    SetEnd = 4,       // </machine or </game
    RomLine = 8,      // <rom name
    DiskLine = 16,    // <disk name=
};

bool hasTagAt(std::string_view line, std::size_t at, std::string_view tag)
{
    // The position comes from a find in the same line, so the subtraction cannot wrap below zero.
    return line.size() - at >= tag.size() && std::memcmp(line.data() + at, tag.data(), tag.size()) == 0;
}

std::uint8_t lineKind(std::string_view line)
{
    std::uint8_t kind = 0;
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
        if (at + 1 >= line.size())
            break;
        // The character after '<' tells which one tag can start here.
        switch (line[at + 1]) {
        case 'r':
            if (hasTagAt(line, at, "<rom name"))
                kind |= RomLine;
            break;
        case 'd':
            if (hasTagAt(line, at, "<disk name="))
                kind |= DiskLine;
            break;
        case 'm':
            if (hasTagAt(line, at, "<machine name"))
                kind |= MachineStart;
            break;
        case 'g':
            if (hasTagAt(line, at, "<game name"))
                kind |= GameStart;
            break;
        case '/':
            if (hasTagAt(line, at, "</machine") || hasTagAt(line, at, "</game"))
                kind |= SetEnd;
            break;
        default:
            break;
        }
    }
    return kind;
}

// The older list writes <game name=…>, the current one <machine name=…>; both are read alike.
std::string_view setNameKey(std::uint8_t kind)
{
    // The result doubles as the test for a set's first line: empty means that no set starts here.
    if (kind & MachineStart)
        return "machine name";
    if (kind & GameStart)
        return "game name";
    return {};
}

} // namespace

CrcKey CrcKeys::key(std::string_view crc)
{
    std::uint32_t number = 0;
    if (crc.size() == 8) {
        const auto [end, error] = std::from_chars(crc.data(), crc.data() + crc.size(), number, 16);
        // The end has to be checked too: from_chars reads "12ab34zz" as 12ab34 without an error.
        // Both "0000abcd" and "0000ABCD" give 43981.
        if (error == std::errc() && end == crc.data() + crc.size())
            return number;
    }
    // The first odd text gets 4294967296, one above the largest 32-bit number, and the next one
    // 4294967297. For a text already in the map, emplace keeps the old key and this one is
    // dropped.
    const CrcKey next = (CrcKey(1) << 32) + m_others.size();
    return m_others.emplace(toLowerAscii(crc), next).first->second;
}

FolderIndex::FolderIndex(std::vector<std::string> folders)
    : m_folders(std::move(folders))
    , m_names(m_folders.size())
    , m_dirs(m_folders.size())
{
    for (std::size_t i = 0; i < m_folders.size(); ++i)
        list(m_folders[i], m_names[i], m_dirs[i]);
}

bool FolderIndex::holds(std::size_t folder, std::string_view set) const
{
    if (!isSetName(set))
        return false;
    // The comparison is exact in case, for the name as well as for the ending.
    std::string name(set);
    name += ".zip";
    return m_names[folder].count(name) != 0;
}

bool FolderIndex::holdsFolder(std::size_t folder, std::string_view name) const
{
    return isSetName(name) && m_dirs[folder].count(std::string(name)) != 0;
}

std::optional<std::size_t> FolderIndex::find(std::string_view set, std::string_view parent) const
{
    // With the clone's archive in folder 1 and its parent's in folder 0, the answer is 1.
    if (const std::optional<std::size_t> own = findOwn(set))
        return own;
    if (!parent.empty())
        return findOwn(parent);
    return std::nullopt;
}

std::optional<std::size_t> FolderIndex::findOwn(std::string_view set) const
{
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        if (holds(i, set))
            return i;
    }
    return std::nullopt;
}

bool FolderIndex::operator==(const FolderIndex &other) const
{
    // Compares the names found as well as the folder paths, so an archive added between two
    // listings makes them differ.
    return m_folders == other.m_folders && m_names == other.m_names && m_dirs == other.m_dirs;
}

std::string FolderIndex::archivePath(std::size_t folder, std::string_view set) const
{
    // The folder is joined as it stands and must bring its own closing separator: "roms/" and
    // "abc" give "roms/abc.zip".
    std::string path = m_folders[folder];
    path.append(set).append(".zip");
    return path;
}

void FolderIndex::list(const std::string &folder, std::unordered_set<std::string> &files, std::unordered_set<std::string> &dirs)
{
    DIR *dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as empty.
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool file = entry->d_type == DT_REG, folderEntry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info{};
            // Flag 0 follows links, so a link to an archive counts as a file; one that leads
            // nowhere is skipped.
            if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0)
                continue;
            file = S_ISREG(info.st_mode);
            folderEntry = S_ISDIR(info.st_mode);
        }
        if (file)
            files.emplace(name);
        else if (folderEntry)
            dirs.emplace(name);
    }
    ::closedir(dir);
}

SetCollector::SetCollector(std::vector<std::string> folders)
    : m_folders(std::move(folders))
{

}

void SetCollector::take(const std::vector<std::string_view> &lines, bool complete)
{
    m_fedFrom = &lines;
    m_kinds.reserve(lines.size());
    // m_kinds is as long as the part already looked at, so only newly arrived lines are scanned.
    for (std::size_t i = m_kinds.size(); i < lines.size(); ++i)
        m_kinds.push_back(lineKind(lines[i]));
    while (m_next < lines.size()) {
        const std::size_t start = m_next;
        if (setNameKey(m_kinds[start]).empty()) {
            ++m_next;
            continue;
        }
        // The line ending the set, or the last line when the list is cut short.
        std::size_t end = std::max(m_endSearch, start);
        while (end < lines.size() && !(m_kinds[end] & SetEnd))
            ++end;
        if (end == lines.size()) {
            m_endSearch = end;
            if (!complete)
                return;
            end = lines.size() - 1;
        }
        takeSet(lines, start, end);
        takeBios(lines, start, end);
        m_next = m_endSearch = end + 1;
    }
}

bool SetCollector::followed(const std::vector<std::string_view> &lines, const FolderIndex &index) const
{
    // The address tells whether it is the same list, without comparing any lines.
    return m_fedFrom == &lines && m_folders == index;
}

void SetCollector::takeSet(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end)
{
    const std::string_view line = lines[start];
    const std::string_view name = AttributeValue(line, setNameKey(m_kinds[start]));
    const std::string_view parent = AttributeValue(line, "cloneof");
    const std::optional<std::size_t> folder = m_folders.find(name, parent);

    SetSection &section = sets.add(name);
    // A name listed twice gets an emptied section from add, so nothing of the earlier listing
    // mixes with this one.
    section.name = name;
    section.romof = AttributeValue(line, "romof");
    section.parent = parent;
    section.found = folder.has_value();
    // Folder 0 is also what a set without an archive gets, so the number means something only when
    // found is true.
    section.folder = folder.value_or(0);
    section.ownArchive = folder && m_folders.holds(*folder, name);

    // A first pass over the whole set, because whether its disks are checked depends on its having
    // ROMs, and a disk line may come before them.
    bool everyRomNoDump = true;
    for (std::size_t j = start; j <= end; ++j) {
        if (m_kinds[j] & RomLine) {
            section.listsRoms = true;
            // An optional ROM that is not there does not stop the machine either.
            everyRomNoDump = everyRomNoDump
                && (AttributeValue(lines[j], "status") == "nodump" || AttributeValue(lines[j], "optional") == "yes");
        } else if (m_kinds[j] & DiskLine) {
            section.disks.listed = true;
        }
    }
    section.needsFiles = section.listsRoms || section.disks.listed;
    section.onlyNoDumps = section.listsRoms && everyRomNoDump && !section.disks.listed;
    // A set that runs from its disks alone is looked for by its disks, archive or not.
    const bool checkDisks = folder || !section.listsRoms;
    for (std::size_t j = start; j <= end; ++j) {
        const std::string_view inner = lines[j];
        if (m_kinds[j] & RomLine) {
            if (!folder)
                continue;
            const std::string_view crc = AttributeValue(inner, "crc");
            if (!crc.empty()) {
                section.crcs.push_back(m_crcKeys.key(crc));
                // A ROM with a merge attribute counts in crcs but not in unique.
                if (AttributeValue(inner, "merge").empty())
                    section.unique.push_back(section.crcs.back());
            }
            // Any status text puts the set on the list, and NameSet keeps it there once however
            // many ROMs have one.
            if (!AttributeValue(inner, "status").empty())
                noGoodDump.add(name, noGoodDumpOrder);
        } else if ((m_kinds[j] & DiskLine) && checkDisks) {
            checkDisk(section, inner);
        }
    }
}

void SetCollector::checkDisk(SetSection &set, std::string_view line)
{
    const std::string_view disk = AttributeValue(line, "disk name");
    const std::string_view md5 = AttributeValue(line, "md5");
    const std::string_view sha1 = AttributeValue(line, "sha1");

    std::optional<ChdState> state;
    // The disk name becomes part of a path, so one that is not a plain file name is not looked for
    // and counts as missing.
    if (isPlainFileName(disk)) {
        for (const std::string_view directory : {std::string_view(set.name), std::string_view(set.parent)}) {
            // The set's own directory is tried in every ROM folder before the parent's. The search
            // ends at the first image, even a bad one. An empty parent is passed over, as it would
            // point at the ROM folder itself.
            for (std::size_t f = 0; f < m_folders.size() && !state && !directory.empty(); ++f) {
                if (!m_folders.holdsFolder(f, directory))
                    continue;
                std::string image = m_folders.folder(f);
                image.append(directory).append(1, std::filesystem::path::preferred_separator).append(disk).append(".chd");
                std::error_code ec;
                if (!std::filesystem::is_regular_file(image, ec))
                    continue;
                // A disk of which no dump is known has no hash to compare; the emulator runs
                // whatever image is there.
                const bool good = (md5.empty() && sha1.empty()) || ChdMatches(image, md5, sha1);
                state = good ? ChdState::Ok : ChdState::Bad;
            }
        }
    }
    // The flags add up over the set's disks: with one good image and one not found, present and
    // missing are both set, and state() gives Missing.
    if (!state)
        set.disks.missing = true;
    else if (*state == ChdState::Bad)
        set.disks.bad = true;
    if (state)
        set.disks.present = true;
}

void SetCollector::takeBios(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end)
{
    // The flag sits on the set's own line, beside the name it is taken with.
    const std::string_view line = lines[start];
    if (line.find("isbios=\"yes\"") == std::string_view::npos)
        return;
    const std::string_view name = AttributeValue(line, "name");
    BiosSection &bios = bioses.add(name);
    bios.name = name;
    // Only the BIOS set's own archive counts here, not a parent's. Unlike in takeSet, the CRCs
    // below are gathered even when no folder has it.
    bios.folder = m_folders.findOwn(name);
    for (std::size_t j = start; j <= end; ++j) {
        if (!(m_kinds[j] & RomLine))
            continue;
        const std::string_view crc = AttributeValue(lines[j], "crc");
        if (!crc.empty())
            bios.crcs.push_back(m_crcKeys.key(crc));
    }
}

} // namespace kestrune::audit
