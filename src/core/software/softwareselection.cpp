/*
 * Works out which entries of a software database a machine is offered and which of those are
 * shown. SoftwareForMachine joins the machine's lists into one sorted vector of entry indexes, and
 * ShownSoftware narrows it to row positions, so a row leads back to an entry in two steps: row to
 * offered, offered to entries(). The other public functions answer from the lists directly,
 * without building that vector. All but ShownSoftware, which takes items already filtered, apply
 * PassesSoftwareFilter to the list's filter and the entry's compatibility. The indexes hold only
 * while the database's entries stay as they were.
 */
#include "core/software/softwareselection.h"

#include "core/text/textutil.h"

#include <algorithm>
#include <unordered_map>

namespace kestrune {

namespace {

// A strict order, as std::sort requires: texts that differ only in case are less in neither
// direction, which lets the caller go on to its next key. When one text is the start of the other,
// the shorter comes first: "Pac" before "pac-man".
bool lessNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = toLowerAscii(a[i]);
        const char y = toLowerAscii(b[i]);
        // Compared unsigned, so bytes from 0x80 up sort after ASCII letters even where char is
        // signed.
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

// Each list once: original wins over compatible, and the filters of both are kept.
std::vector<MachineSoftwareList> distinctLists(const std::vector<MachineSoftwareList> &lists)
{
    std::vector<MachineSoftwareList> out;
    for (const MachineSoftwareList &list : lists) {
        bool merged = false;
        for (MachineSoftwareList &seen : out) {
            // Lists of one name with different filters stay apart here, because each filter may
            // let other entries through; SoftwareForMachine joins the entries they share.
            if (seen.list == list.list && seen.filter == list.filter) {
                seen.compatible = seen.compatible && list.compatible;
                merged = true;
            }
        }
        if (!merged)
            out.push_back(list);
    }
    return out;
}

} // namespace

std::vector<OfferedSoftware> SoftwareForMachine(const SoftwareDatabase &database,
                                                const std::vector<MachineSoftwareList> &lists)
{
    std::vector<OfferedSoftware> offered;
    std::unordered_map<std::size_t, std::size_t> at; // entry -> index in offered
    const auto &entries = database.entries();
    for (const MachineSoftwareList &list : distinctLists(lists)) {
        const auto [begin, end] = database.listRange(list.list);
        for (std::size_t i = begin; i < end; ++i) {
            if (!PassesSoftwareFilter(list.filter, entries[i].compatibility))
                continue;
            // emplace inserts only for an entry not seen yet. Otherwise it gives the earlier
            // position, and the flags are combined: compatible from one list and original from
            // another is true && false, so original.
            const auto [it, added] = at.emplace(i, offered.size());
            if (added)
                offered.push_back({i, list.compatible});
            else
                offered[it->second].compatible = offered[it->second].compatible && list.compatible;
        }
    }
    // From here on the positions in at no longer match offered, so nothing may look entries up
    // through it after the sort.
    std::sort(offered.begin(), offered.end(), [&](const OfferedSoftware &a, const OfferedSoftware &b) {
        const SoftwareEntry &x = entries[a.entry];
        const SoftwareEntry &y = entries[b.entry];
        if (lessNoCase(x.description, y.description))
            return true;
        if (lessNoCase(y.description, x.description))
            return false;
        if (x.list != y.list)
            return x.list < y.list;
        return x.name < y.name;
    });
    return offered;
}

std::vector<std::size_t> ShownSoftware(const SoftwareDatabase &database, const std::vector<OfferedSoftware> &offered,
                                       std::string_view text, bool onlyAvailable)
{
    std::vector<std::size_t> rows;
    rows.reserve(offered.size());
    const auto &entries = database.entries();
    for (std::size_t r = 0; r < offered.size(); ++r) {
        const SoftwareEntry &e = entries[offered[r].entry];
        if (onlyAvailable && !e.available())
            continue;
        if (!text.empty() && findNoCase(e.description, text) == std::string_view::npos
            && findNoCase(e.name, text) == std::string_view::npos
            && findNoCase(e.publisher, text) == std::string_view::npos)
            continue;
        // The position in offered, not the entry index; ascending r keeps the sorted order.
        rows.push_back(r);
    }
    return rows;
}

bool HasAvailableSoftware(const SoftwareDatabase &database, const std::vector<MachineSoftwareList> &lists)
{
    const auto &entries = database.entries();
    for (const MachineSoftwareList &list : lists) {
        const auto [begin, end] = database.listRange(list.list);
        for (std::size_t i = begin; i < end; ++i)
            if (entries[i].available() && PassesSoftwareFilter(list.filter, entries[i].compatibility))
                return true;
    }
    return false;
}

bool OffersSoftware(const SoftwareDatabase &database, const std::vector<MachineSoftwareList> &lists,
                    std::string_view item)
{
    const auto &entries = database.entries();
    for (const MachineSoftwareList &list : lists) {
        const auto [begin, end] = database.listRange(list.list);
        // The name has to match exactly, case included, and availability plays no part.
        for (std::size_t i = begin; i < end; ++i)
            if (entries[i].name == item && PassesSoftwareFilter(list.filter, entries[i].compatibility))
                return true;
    }
    return false;
}

std::vector<std::string> MachinesWithoutAvailableSoftware(const SoftwareDatabase &database,
                                                          const MachineSoftwareLists &lists)
{
    // Lists with an available item are few; finding them first spares a walk per machine.
    std::unordered_map<std::string_view, std::vector<std::string_view>> availableCompat;
    const auto &entries = database.entries();
    for (const SoftwareEntry &e : entries)
        if (e.available())
            availableCompat[e.list].push_back(e.compatibility);
    std::vector<std::string> machines;
    for (const auto &[machine, machineLists] : lists) {
        bool any = false;
        for (const MachineSoftwareList &list : machineLists) {
            const auto it = availableCompat.find(list.list);
            if (it == availableCompat.end())
                continue;
            for (const std::string_view compat : it->second)
                if (PassesSoftwareFilter(list.filter, compat)) {
                    any = true;
                    break;
                }
            if (any)
                break;
        }
        if (!any)
            machines.push_back(machine);
    }
    // Sorted, so the result does not depend on the order in which lists is walked.
    std::sort(machines.begin(), machines.end());
    return machines;
}

} // namespace kestrune
