/*
 * Turns short game descriptions into database text and drives the application's windows over a
 * temporary folder. A test passes lines from lineOf or manyGames to GameListHarness, whose
 * constructor writes the settings and database to disk before any window exists. start() then
 * creates the windows, and the accessors and row helpers work only after it. whenModal must be
 * armed before the action that opens a dialog, since that action blocks until the dialog closes.
 */
#pragma once

// The game list tests' front-end folder: database lines made from a few fields, and the real
// windows on a folder with stored settings.

#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/initromsdialog.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/imageset.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "qtprint.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>


namespace kestrune::test {

struct Game
{
    std::string rom;
    std::string description = "";
    std::string status = "0";
    std::string cloneof = "";
    std::string orientation = "Horizontal (0\xc2\xb0)";
    std::string played = "0";
    std::string playtime = "00:00:00";
    std::string year = "1981";
    std::string driver = "drv.c";
};

// The status is compared as text, so "2" to "6" give availability "1" and "0" gives "0". An empty
// description becomes the rom name with a prefix: "pacman" is listed as "Game pacman".
inline std::string lineOf(const Game &g)
{
    Tgameinfo r;
    r.availability = (g.status >= "2" && g.status <= "6") ? "1" : "0";
    r.description = g.description.empty() ? "Game " + g.rom : g.description;
    r.manufacturer = "Maker";
    r.year = g.year;
    r.sound = "Mono";
    r.video = "Raster";
    r.orientation = g.orientation;
    r.sourcefile = g.driver;
    r.played = g.played;
    r.playtime = g.playtime;
    r.cloneof = g.cloneof;
    r.romname = g.rom;
    r.status = g.status;
    return FullGameLine(r);
}

inline std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &l : lines)
        text += l + "\r\n";
    return text;
}

// A front-end folder with stored settings and a database, and the real windows on it.
class GameListHarness
{
public:
    explicit GameListHarness(const std::vector<std::string> &lines,
                             const std::function<void(SettingsStore &)> &adjust = {})
    {
        SettingsStore store(m_dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, m_dir.path().string() + "/", "");
        // Runs after the defaults so that its writes and deletions win, and before the flush so
        // that they reach the file the windows start from.
        if (adjust)
            adjust(store);
        std::filesystem::create_directories(store.path().parent_path());
        EXPECT_TRUE(store.flush());
        writeFile(m_dir / "ini" / "kestrune.dat", joinLines(lines));
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    }
    ~GameListHarness()
    {
        // The handler captures this object, so it must not outlive it. The windows go next, while
        // the folder still exists: m_dir is destroyed only after this body.
        Messages::setMessageHandler({});
        delete windows;
    }

    const TempDir &dir() const { return m_dir; }

    void start()
    {
        windows = new AppWindows(QString::fromStdString(m_dir.path().string()));
        windows->createAll();
        windows->showMain();
        // Processes events for up to five seconds until start-up has finished. A failure leaves
        // only this function, and the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return state().activationDone(); }, 5000));
    }
    // The window object stays alive until the destructor, so a test can still read the settings
    // written on closing.
    void close() { main().close(); }

    MainWindow &main() { return *windows->main; }
    RunState &state() { return *windows->state; }
    LaunchController *launch() { return windows->launch; }
    EmulatorIniController *emulatorIni() { return windows->emulatorIni; }
    GameListController &list() { return *windows->gameList; }
    QTableView *table() { return main().findChild<QTableView *>(QStringLiteral("gameviewDetails")); }

    // Rom names of the rows, read through the model as the view reads them.
    std::vector<std::string> roms()
    {
        // Positions in the result are row numbers, which select() relies on.
        std::vector<std::string> result;
        const QAbstractItemModel *model = table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result.push_back(model->index(row, 17).data().toString().toStdString());
        return result;
    }
    std::string selectedRom()
    {
        const int row = list().selectedRow();
        return row < 0 ? std::string() : table()->model()->index(row, 17).data().toString().toStdString();
    }
    // With duplicate names the first row is taken. An unlisted name records a failure and leaves
    // the selection as it was.
    void select(const std::string &rom)
    {
        const auto all = roms();
        const auto it = std::find(all.begin(), all.end(), rom);
        ASSERT_NE(it, all.end()) << rom;
        list().selectRow(static_cast<int>(it - all.begin()));
    }
    QString listed() { return main().statusPanel(0)->text(); }

    // Owned here; null until start().
    AppWindows *windows = nullptr;
    QStringList messages;

private:
    TempDir m_dir;
};

using Roms = std::vector<std::string>;

// A few hundred games with a mix of drivers, clones and statuses.
inline std::vector<std::string> manyGames(int count)
{
    const char *drivers[] = {"namcos1.c", "namcos11.c", "cps1.c", "galaxian.c", "segas16b.c"};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Driver and status both follow i % 5, so every segas16b.c game has status 2. Each group
        // of three is a parent and two clones: g3 has no parent, g4 and g5 are clones of g3.
        lines.push_back(lineOf({.rom = "g" + std::to_string(i),
                                .status = std::to_string(i % 5 == 4 ? 2 : 0),
                                .cloneof = i % 3 ? "g" + std::to_string(i - i % 3) : "",
                                .driver = drivers[i % 5]}));
    }
    return lines;
}

// Runs action once the modal dialog is up, from inside its event loop.
inline void whenModal(const std::function<void(QWidget *)> &action)
{
    // The action is copied because the caller's function object may be gone when the timer fires.
    // Variables it captures by reference must still live then, and it has to close the dialog, or
    // the call that opened it does not return.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}


} // namespace kestrune::test
