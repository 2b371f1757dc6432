#pragma once

#include "core/software/softwareitem.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrune {

// ini/software.dat: one line per software item of the emulator's hash folders, its fields
// separated by '|' as in the game database: list, name, parent, description, year, publisher,
// supported, interfaces (joined by ','), audit status (the machine audit's codes), compatibility.
std::filesystem::path SoftwareDatabasePath(const std::filesystem::path &frontDir);
// ini/softwarelists.dat: one line per software list a machine names: machine, list, status
// ("original" or "compatible"), filter.
std::filesystem::path MachineSoftwareListsPath(const std::filesystem::path &frontDir);

// A database line of the item; a field holding '|' has it replaced by '/', and line breaks by
// blanks, since the format has no escape.
std::string FormatSoftwareLine(const SoftwareItem &item, int status);

// One line's fields, as views into the text they were read from: the start-up reads 130,000 of
// them, which costs a tenth of a second as strings of their own and a small part of that so.
struct SoftwareEntry
{
    std::string_view list;
    std::string_view name;
    std::string_view parent;
    std::string_view description;
    std::string_view year;
    std::string_view publisher;
    std::string_view supported;
    std::string_view interfaces;
    int status = 2;
    std::string_view compatibility;

    bool available() const { return status == 0 || status == 1; }
};

// The fields of a line (views into it); nullopt for a line with fewer than nine fields or a
// status that is not a code from 0 to 6. Fields after the tenth are ignored.
std::optional<SoftwareEntry> ParseSoftwareLine(std::string_view line);

// The software database in memory, its items grouped by list in file order.
class SoftwareDatabase
{
public:
    // Reads the file; a missing file is an empty database. Lines that do not parse are skipped.
    bool load(const std::filesystem::path &path, std::string *error = nullptr);
    // The same from the file's text (lines ending in LF or CR LF).
    void assignText(std::string text);

    const std::vector<SoftwareEntry> &entries() const { return m_entries; }
    // The entries of a list, as [begin, end) into entries(); empty for a list it does not hold.
    std::pair<std::size_t, std::size_t> listRange(std::string_view list) const;
    bool hasList(std::string_view list) const;
    bool empty() const { return m_entries.empty(); }

private:
    void parse();

    std::string m_text; // the file; the entries' views point into it
    std::vector<SoftwareEntry> m_entries;
    // A list whose items are not together in the file keeps only its first run.
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> m_lists;
};

// One <softwarelist> line of a machine in the emulator's machine list.
struct MachineSoftwareList
{
    std::string list;
    bool compatible = false; // status="compatible": runs, but was not made for this machine
    std::string filter;      // the machine's filter, matched against an item's compatibility
};

using MachineSoftwareLists = std::unordered_map<std::string, std::vector<MachineSoftwareList>>;

// The software lists of every machine of the cleaned machine list (the <machine> and the older
// <game> form), in listing order; machines without any are absent.
MachineSoftwareLists ReadMachineSoftwareLists(const std::vector<std::string_view> &cleanedLines,
                                              std::vector<std::string> *fileLines = nullptr);

bool LoadMachineSoftwareLists(const std::filesystem::path &path, MachineSoftwareLists &lists, std::string *error = nullptr);

// Whether an item is offered to a machine through a list with this filter: a list without a
// filter, or an item without a compatibility, always; otherwise when one of the filter's
// comma-separated values is one of the item's; a value "!X" keeps out an item that is X.
bool PassesSoftwareFilter(std::string_view filter, std::string_view compatibility);

} // namespace kestrune
