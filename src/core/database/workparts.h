#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace kestrune {

// Where count items are cut into parts, one per core and each of at least leastPart items: the
// first index of every part, then count. A single part when there is little to share.
std::vector<std::size_t> PartStarts(std::size_t count, std::size_t leastPart);

// Calls work(part, from, to) for the parts that starts gives (as PartStarts does), each on a
// thread of its own but part 0 on the calling thread, and returns once every part is done.
void RunParts(const std::vector<std::size_t> &starts,
              const std::function<void(std::size_t part, std::size_t from, std::size_t to)> &work);

// Calls work(i) once for every i below count, each index taken by whichever thread is free (one
// per core, the calling thread among them), and returns once every call is done. For items of
// very different sizes, where equal parts would leave cores idle.
void RunEachOnEveryCore(std::size_t count, const std::function<void(std::size_t index)> &work);

} // namespace kestrune
