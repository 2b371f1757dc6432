// Opening the options dialog: reading mame.ini and the six BIOS files and putting the option
// set on the seven tabs, as every showing does. The window is built once, as in a run.
#include "core/options/emulatoroptions.h"
#include "core/options/emulatoriniwrite.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/options/optionsdialog.h"
#include "support/tempdir.h"
#include "support/windowbenchmarks.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace kestrune {
namespace {

void BM_OpenOptionsDialog(benchmark::State &state)
{
    test::TempDir dir;
    std::filesystem::create_directories(dir / "ini");
    EmulatorOptions options;
    options.folders.inipath = (dir / "ini").string();
    OptionsContext context;
    context.frontDir = dir.path().string() + "/";
    // A full mame.ini and the six BIOS files as the writer makes them.
    ResetOptions(options.options);
    WriteEmulatorIni(context, options.options, options.folders);
    SettingsStore settings(dir / "ini" / "kestrune.ini");
    settings.writeText(kUiSection, "preset", "0");
    OptionsDialog dialog;
    dialog.bind(&options, &settings);
    dialog.setContext(context);
    for (auto _ : state) {
        dialog.show();
        dialog.hide();
    }
}
BENCHMARK(BM_OpenOptionsDialog)->Unit(benchmark::kMillisecond);

void BM_BuildOptionsDialog(benchmark::State &state)
{
    for (auto _ : state) {
        OptionsDialog dialog;
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_BuildOptionsDialog)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    return kestrune::bench::RunWindowBenchmarks(argc, argv);
}
