// One reading and one writing of mame.ini as the options dialog does them: the whole file with
// its six BIOS files, and the text alone without the file system.

#include "core/options/emulatoriniread.h"
#include "core/options/emulatoriniwrite.h"
#include "core/text/textfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace kestrune;

struct Folder
{
    Folder()
    {
        // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable
        // string, not a constant.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(path / "ini");
        context.frontDir = path.string() + "/";
        folders.inipath = (path / "ini").string();
        ResetOptions(options);
        options.displayModes = {"1920x1080x32@60", "1280x1024x32@75"};
        // Comes last because it writes out the options and folders set above. The reading
        // benchmarks depend on it: without this write there would be no mame.ini in the new
        // folder.
        WriteEmulatorIni(context, options, folders);
    }
    ~Folder() { std::filesystem::remove_all(path); }

    std::filesystem::path path;
    OptionsContext context;
    OptionSet options;
    EmulatorFolders folders;
};

void BM_ReadEmulatorIni(benchmark::State &state)
{
    Folder folder;
    for (auto _ : state) {
        // Fresh copies let each reading start from the same values and leave the shared ones
        // untouched. The copying is part of the measured time.
        OptionSet options = folder.options;
        EmulatorFolders folders = folder.folders;
        benchmark::DoNotOptimize(ReadEmulatorIni(folder.context, options, folders));
    }
}
BENCHMARK(BM_ReadEmulatorIni)->Unit(benchmark::kMicrosecond);

void BM_WriteEmulatorIni(benchmark::State &state)
{
    // The constructor has already written these same options, so even the first timed write meets
    // an existing set of files.
    Folder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteEmulatorIni(folder.context, folder.options, folder.folders));
}
BENCHMARK(BM_WriteEmulatorIni)->Unit(benchmark::kMicrosecond);

void BM_ReadEmulatorIniLinesOnly(benchmark::State &state)
{
    Folder folder;
    std::vector<std::string> lines;
    // Read once, ahead of the loop, so the timing covers the interpretation of the lines and no
    // file access for mame.ini itself.
    readTextLines(folder.path / "mame.ini", lines);
    for (auto _ : state) {
        OptionSet options = folder.options;
        EmulatorFolders folders = folder.folders;
        ReadEmulatorIniLines(lines, options, folders, folder.context);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_ReadEmulatorIniLinesOnly)->Unit(benchmark::kMicrosecond);

void BM_EmulatorIniTextOnly(benchmark::State &state)
{
    Folder folder;
    // Only the options and folders held in memory are used here; the files the constructor wrote
    // play no part in the timed call.
    for (auto _ : state)
        benchmark::DoNotOptimize(EmulatorIniText(folder.options, folder.folders, OptionsTarget::Defaults, ""));
}
BENCHMARK(BM_EmulatorIniTextOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
