#pragma once

#include "core/software/softwaredatabase.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// One item a machine is offered: the entry in the software database and whether it comes
// through a list the machine only runs (status "compatible") rather than one made for it.
struct OfferedSoftware
{
    std::size_t entry = 0;
    bool compatible = false;
};

// The items of the machine's lists that its filters let through, each once (a list named
// twice, by two of its devices, counts once, as original when either says so), sorted by
// description without regard to case, then by list and name. Lists the database does not
// hold (missing from the hash folders) give nothing.
std::vector<OfferedSoftware> SoftwareForMachine(const SoftwareDatabase &database,
                                                const std::vector<MachineSoftwareList> &lists);

// The rows shown: the offered items whose description, name or publisher holds text (any
// case; all for an empty text), and only the available ones when asked.
std::vector<std::size_t> ShownSoftware(const SoftwareDatabase &database, const std::vector<OfferedSoftware> &offered,
                                       std::string_view text, bool onlyAvailable);

// Whether the machine is offered at least one item whose audit found it (status 0 or 1).
bool HasAvailableSoftware(const SoftwareDatabase &database, const std::vector<MachineSoftwareList> &lists);

// Whether the machine's lists, through their filters, offer an item of this name.
bool OffersSoftware(const SoftwareDatabase &database, const std::vector<MachineSoftwareList> &lists,
                    std::string_view item);

// The machines that have software lists but not one available item: the game list's switch
// leaves them out.
std::vector<std::string> MachinesWithoutAvailableSoftware(const SoftwareDatabase &database,
                                                          const MachineSoftwareLists &lists);

} // namespace kestrune
