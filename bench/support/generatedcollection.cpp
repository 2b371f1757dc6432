/*
 * Fills a folder with test archives once and lets later runs take it as it is. A stamp file
 * decides which: if it opens with the same count and number of list lines, the totals are read
 * back from it. Otherwise the folder is emptied, the sets are chosen in memory, threads write
 * them, and the stamp comes last.
 */
#include "generatedcollection.h"

#include "support/listsets.h"
#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace kestrune::bench {

namespace {

std::string stampText(std::size_t count, std::size_t lines)
{
    return "archives " + std::to_string(count) + " from a list of " + std::to_string(lines) + " lines\n";
}

} // namespace

GeneratedCollection GenerateCollection(const std::vector<std::string_view> &lines, const std::filesystem::path &folder,
                                       std::size_t count)
{
    GeneratedCollection result;
    result.folder = folder;
    const std::filesystem::path stamp = folder / "collection.stamp";
    std::error_code ec;
    if (std::filesystem::exists(stamp, ec) && test::readFile(stamp).rfind(stampText(count, lines.size()), 0) == 0) {
        const std::string text = test::readFile(stamp);
        const std::size_t listedAt = text.find("listed "), wrongAt = text.find("wrong ");
        if (listedAt != std::string::npos && wrongAt != std::string::npos) {
            // 7 is the length of "listed ", and stoul stops at the first character that is no
            // digit: "listed 250 wrong 2" gives 250.
            result.listed = std::stoul(text.substr(listedAt + 7));
            result.wrong = std::stoul(text.substr(wrongAt + 6));
        }
        result.archives = count;
        result.reused = true;
        return result;
    }
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);

    const test::ListedSets listed = test::readListedSets(lines);
    std::vector<test::ListedSet> toWrite;
    for (const test::ListedSet &set : listed.sets) {
        if (toWrite.size() >= count)
            break;
        if (set.ownRoms.empty())
            continue;
        toWrite.push_back(set);
        if (toWrite.size() % 100 == 0) {
            test::ZipEntry &entry = toWrite.back().ownRoms.front();
            // toWrite holds copies, so the list keeps its own CRC. XOR with a constant other than
            // zero cannot give the old value back.
            entry.data = test::withCrc({}, test::crc32Of(entry.data) ^ 0x5A5A5A5Au);
            ++result.wrong;
        }
    }
    result.listed = toWrite.size();
    for (std::size_t n = 0; toWrite.size() < count; ++n) {
        test::ListedSet extra;
        extra.name = "unlisted" + std::to_string(n);
        // The multiplier is odd, so the low 32 bits differ for each n below 2^32: 0, 2654435761,
        // then 1013904226 for n = 2.
        extra.ownRoms.push_back({"old.bin", test::withCrc({}, static_cast<std::uint32_t>(n * 2654435761u))});
        toWrite.push_back(std::move(extra));
    }

    // Forty thousand small archives: written on every core.
    const std::string target = folder.string() + '/';
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
        workers.emplace_back([&] {
            // fetch_add hands each index to one thread only, and toWrite keeps its size until the
            // joins.
            for (std::size_t k; (k = next.fetch_add(1)) < toWrite.size();)
                test::writeSetArchive(toWrite[k], target);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    result.archives = toWrite.size();
    // Written after the joins, so a run cut short before this point adds no stamp that would pass
    // a partly filled folder as complete.
    test::writeFile(stamp, stampText(count, lines.size()) + "listed " + std::to_string(result.listed) + " wrong "
                               + std::to_string(result.wrong) + "\n");
    return result;
}

} // namespace kestrune::bench
