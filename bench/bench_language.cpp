// Switching the language on the running program: every window's captions, menus and column
// headings set again while the full list (40,000 games) is loaded and shown. Goal: under 100 ms.
#include "support/generateddatabase.h"
#include "support/windowbenchmarks.h"

#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"
#include "gui/app/appwindows.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/languages/languagecontroller.h"

#include "tempdir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

struct Program
{
    Program()
    {
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, dir.path().string() + "/", "");
        // Every game listed: all games, clones, bad dumps, unplayable ones.
        for (const auto &[key, value] : {std::pair{"list", "0"}, {"showclones", "1"}, {"shownodump", "1"},
                                         {"showplayable", "0"}, {"showbadroms", "1"}})
            store.writeText(kUiSection, key, value);
        store.writeText(kUiSection, "showtabs", "1");
        fs::create_directories(store.path().parent_path());
        store.flush();
        writeFileAtomically(dir / "ini" / "kestrune.dat", joinCrLf(bench::GenerateDatabase(40000)));
        fs::create_directories(dir / "lang");
        for (const auto &entry : fs::directory_iterator(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "lang"))
            fs::copy_file(entry.path(), dir / "lang" / entry.path().filename());
        Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
        windows.createAll();
        windows.showMain();
        QElapsedTimer wait;
        wait.start();
        while (!windows.state->activationDone() && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void switchTo(int index)
    {
        windows.frame->actLanguage[static_cast<std::size_t>(index)]->trigger();
        // The windows' own texts follow on the posted language change; then the repaint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    }

    test::TempDir dir;
    AppWindows windows{QString::fromStdString(dir.path().string())};
};

Program &program()
{
    static Program p;
    return p;
}

void BM_SwitchLanguageOnRunningWindow(benchmark::State &state)
{
    Program &p = program();
    state.counters["listed"] = p.windows.gameList->listed().count();
    int step = 0;
    for (auto _ : state) {
        // English to German and back to English are two switches; each is measured on its own.
        p.switchTo(step++ % 2 == 0 ? 2 : 0);
    }
}
BENCHMARK(BM_SwitchLanguageOnRunningWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchBetweenTwoTranslations(benchmark::State &state)
{
    Program &p = program();
    int step = 0;
    for (auto _ : state)
        p.switchTo(step++ % 2 == 0 ? 1 : 3);
    p.switchTo(0);
}
BENCHMARK(BM_SwitchBetweenTwoTranslations)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    return kestrune::bench::RunWindowBenchmarks(argc, argv);
}
