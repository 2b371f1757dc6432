#pragma once

// A front-end folder with settings, a database and optionally a link to the real emulator, and
// the real windows started on it; for the window and end-to-end tests of starting games.

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/options/emulatoriniwrite.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "tempdir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::test {

inline std::string launchGameLine(const std::string &romname, const std::string &played = "0",
                                  const std::string &playtime = "00:00:00")
{
    return "0|Game " + romname + "|Maker||1972||Mono|Raster|256x224|Horizontal (0°)|Joy8way|60|Good|Good|good|good|good||pong.cpp|2|" +
           played + "|" + playtime + "||" + romname + "|0";
}

class LaunchHarness
{
public:
    // emulator: link "mame" in the folder to the installed emulator and name it in the settings.
    explicit LaunchHarness(bool emulator, const std::vector<std::string> &databaseLines = {launchGameLine("pong")},
                           const std::function<void(SettingsStore &)> &settings = {})
    {
        front = dir.path().string() + "/";
        if (emulator)
            std::filesystem::create_symlink("/usr/games/mame", dir / "mame");
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, front, emulator ? "mame" : "");
        if (settings)
            settings(store);
        std::filesystem::create_directories(dir / "ini");
        EXPECT_TRUE(store.flush());
        std::string database;
        for (const auto &line : databaseLines)
            database += line + "\r\n";
        writeFile(dir / "ini" / "kestrune.dat", database);
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    }
    ~LaunchHarness()
    {
        Messages::setMessageHandler({});
        delete windows;
    }

    // Creates the windows and runs the start-up to the end of the first activation; the
    // selected row is then the game of the first database line. With listSelection the game
    // list's own selected record is what starts; otherwise the harness holds the record.
    void start(bool listSelection = false)
    {
        windows = new AppWindows(QString::fromStdString(dir.path().string()));
        windows->createAll();
        windows->showMain();
        ASSERT_TRUE(QTest::qWaitFor([this] { return state().activationDone(); }, 5000));
        if (listSelection)
            return;
        if (!state().database().empty())
            selected = ParseGameLine(state().database().front());
        state().setSelectedGameProvider([this]() -> Tgameinfo * { return selected ? &*selected : nullptr; });
        state().notifySelectionChanged();
    }

    MainWindow &main() { return *windows->main; }
    RunState &state() { return *windows->state; }
    GameListController *gameList() { return windows->gameList; }
    LaunchController *launch() { return windows->launch; }
    EmulatorIniController *emulatorIni() { return windows->emulatorIni; }

    // The database line of a game as the list now holds it.
    Tgameinfo databaseRecord(const std::string &romname)
    {
        const int index = FindGameLine(state().database(), romname);
        EXPECT_GE(index, 0);
        return index < 0 ? Tgameinfo{} : ParseGameLine(state().database()[static_cast<std::size_t>(index)]);
    }

    TempDir dir;
    std::string front;
    AppWindows *windows = nullptr;
    std::optional<Tgameinfo> selected;
    QStringList messages;
};

// A game's own ini file, written by our writer, that makes its run headless and lets it end by
// itself after two emulated seconds (pong and breakout need no ROM).
inline void writeHeadlessGameIni(const LaunchHarness &h, const std::string &romname = "pong")
{
    OptionSet options;
    ResetOptions(options);
    options.renderer = Renderer::none;
    options.frames = "2";
    EmulatorFolders folders;
    folders.inipath = h.front + "ini";
    OptionsContext context;
    context.target = OptionsTarget::Game;
    context.frontDir = h.front;
    context.romname = romname;
    const auto written = WriteEmulatorIni(context, options, folders);
    ASSERT_TRUE(written.ok) << written.error;
}

} // namespace kestrune::test
