#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/setupwizard.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/options/optionsdialog.h"
#include "gui/preferences/preferencesdialog.h"

#include "desktopwindow.h"
#include "qtprint.h"
#include "tempdir.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrune {
namespace {

using test::TempDir;

// One start of the program on a front-end folder: every window, the main one shown and settled
// on the desktop. Messages are collected instead of shown.
class DesktopStart
{
public:
    explicit DesktopStart(const TempDir &dir)
        : m_windows(QString::fromStdString(dir.path().string()))
    {
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        m_windows.createAll();
    }
    ~DesktopStart() { Messages::setMessageHandler({}); }

    bool start()
    {
        m_windows.showMain();
        return QTest::qWaitFor([this] { return m_windows.state->activationDone(); }, 10000) && test::waitUntilSettled(main());
    }

    MainWindow &main() { return *m_windows.main; }
    AppWindows &windows() { return m_windows; }

    QStringList messages;

private:
    AppWindows m_windows;
};

void writeSettings(const TempDir &dir, const std::function<void(SettingsStore &)> &change = {})
{
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.path().string() + "/", "");
    if (change)
        change(store);
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
}

std::string readSetting(const TempDir &dir, const char *key)
{
    SettingsStore store(dir / "ini" / "kestrune.ini");
    store.load();
    return store.readText("kestruneui", key);
}

// Under a window manager the frame sits around the window: a program that stores one corner and
// restores the other moves the window by the frame's size at every start.
TEST(DesktopGeometry, TheWindowReopensWhereItWasClosed)
{
    TempDir dir;
    writeSettings(dir, [](SettingsStore &s) {
        s.writeText("kestruneui", "winleft", "120");
        s.writeText("kestruneui", "wintop", "90");
        s.writeText("kestruneui", "winwidth", "760");
        s.writeText("kestruneui", "winheight", "540");
    });
    QRect first;
    for (int run = 0; run < 4; ++run) {
        DesktopStart program(dir);
        ASSERT_TRUE(program.start()) << run;
        const QRect placed = program.main().geometry();
        if (run == 0)
            first = placed;
        EXPECT_EQ(placed, first) << "start " << run;
        program.main().close();
        EXPECT_TRUE(program.messages.isEmpty()) << program.messages.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(first.size(), QSize(760, 540));
    // The stored corner is the one the next start gives back.
    EXPECT_EQ(readSetting(dir, "winleft"), "120");
    EXPECT_EQ(readSetting(dir, "wintop"), "90");
}

// Full screen is the whole screen without frame, menus, tool bar or status bar; leaving it
// gives back the window as it was, however often it is done.
TEST(DesktopGeometry, FullScreenRoundTripsFillTheScreenAndComeBackInPlace)
{
    TempDir dir;
    writeSettings(dir, [](SettingsStore &s) {
        s.writeText("kestruneui", "winleft", "150");
        s.writeText("kestruneui", "wintop", "110");
        s.writeText("kestruneui", "winwidth", "700");
        s.writeText("kestruneui", "winheight", "500");
    });
    DesktopStart program(dir);
    ASSERT_TRUE(program.start());
    MainWindow &w = program.main();
    const QRect normal = w.geometry();
    const QRect screen = w.screen()->geometry();
    for (int round = 0; round < 12; ++round) {
        w.actFullScreen->trigger();
        ASSERT_TRUE(test::waitUntilSettled(w)) << round;
        EXPECT_TRUE(program.windows().state->fullScreen());
        EXPECT_FALSE(w.menuBar()->isVisible()) << round;
        EXPECT_EQ(test::desktopFrame(w), screen) << "full screen, round " << round;
        EXPECT_EQ(w.geometry(), screen) << "no frame, round " << round;

        w.actFullScreen->trigger();
        ASSERT_TRUE(test::waitUntilSettled(w, true)) << "framed again, round " << round;
        EXPECT_FALSE(program.windows().state->fullScreen());
        EXPECT_TRUE(w.menuBar()->isVisible()) << round;
        EXPECT_EQ(w.geometry(), normal) << "back, round " << round;
        EXPECT_NE(test::desktopFrame(w), w.geometry()) << "framed again, round " << round;

    }
    w.close();
}

// Closed in full screen, the next start is full screen at once: the whole screen, no frame.
TEST(DesktopGeometry, AFullScreenStartFillsTheScreen)
{
    TempDir dir;
    writeSettings(dir, [](SettingsStore &s) {
        s.writeText("kestruneui", "winmax", "1");
        s.writeText("kestruneui", "winleftex", "40");
        s.writeText("kestruneui", "wintopex", "60");
        s.writeText("kestruneui", "winwidthex", "640");
        s.writeText("kestruneui", "winheightex", "480");
    });
    for (int run = 0; run < 6; ++run) {
        DesktopStart program(dir);
        ASSERT_TRUE(program.start()) << run;
        MainWindow &w = program.main();
        const QRect screen = w.screen()->geometry();
        EXPECT_TRUE(program.windows().state->fullScreen());
        EXPECT_FALSE(w.menuBar()->isVisible()) << run;
        EXPECT_EQ(test::desktopFrame(w), screen) << "start " << run;
        EXPECT_EQ(w.geometry(), screen) << "start " << run;
        // Leaving gives the size and place the window had before it went full screen.
        w.actFullScreen->trigger();
        ASSERT_TRUE(test::waitUntilSettled(w));
        EXPECT_EQ(w.geometry(), QRect(40, 60, 640, 480)) << "start " << run;
        w.actFullScreen->trigger(); // and back, so the next start is full screen again
        ASSERT_TRUE(test::waitUntilSettled(w));
        w.close();
    }
}

// The captions are the program's own; the platform adds nothing to them.
TEST(DesktopTitles, CaptionsAreShownExactlyAsGiven)
{
    TempDir dir;
    writeSettings(dir);
    DesktopStart program(dir);
    ASSERT_TRUE(program.start());
    EXPECT_EQ(test::shownTitle(program.main()), QStringLiteral("Kestrune ") + QStringLiteral(KESTRUNE_VERSION));
    // Dialogs too, a caption ending in a blank included.
    const std::pair<QWidget *, QString> dialogs[] = {
        {program.windows().badRoms, QStringLiteral("Bad Roms")},
        {program.windows().customizeColumns, QStringLiteral("Customize Columns")},
        {program.windows().customizeToolbar, QStringLiteral("Customize Toolbar")},
    };
    for (const auto &[dialog, caption] : dialogs) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(test::shownTitle(*dialog), caption);
        dialog->hide();
    }
    program.main().close();
}

// The setup wizard is centred on the screen, wherever the main window stands.
TEST(DesktopPlacement, TheSetupWizardIsCentredOnTheScreen)
{
    TempDir dir;
    writeSettings(dir, [](SettingsStore &s) {
        s.writeText("kestruneui", "winleft", "10");
        s.writeText("kestruneui", "wintop", "30");
    });
    DesktopStart program(dir);
    ASSERT_TRUE(program.start());
    SetupWizard *wizard = program.windows().setupWizard;
    wizard->show();
    ASSERT_TRUE(test::waitUntilSettled(*wizard, true));
    const QRect screen = wizard->screen()->availableGeometry();
    const QRect frame = test::desktopFrame(*wizard);
    const QRect area = wizard->geometry();
    ASSERT_NE(frame, area) << "the window manager framed the wizard";
    // Centred within what the frame adds on each side.
    const QPoint off = frame.center() - screen.center();
    EXPECT_LE(std::abs(off.x()), frame.width() - area.width()) << frame.center().x() << " vs " << screen.center().x();
    EXPECT_LE(std::abs(off.y()), frame.height() - area.height()) << frame.center().y() << " vs " << screen.center().y();
    EXPECT_EQ(test::shownTitle(*wizard), QStringLiteral("Setup - Kestrune "));
    wizard->hide();
    program.main().close();
}

// The Preferences and the options dialog open where they were each time: no step down by the
// window manager's frame at every opening.
TEST(DesktopPlacement, DialogsReopenWhereTheyWere)
{
    TempDir dir;
    writeSettings(dir, [](SettingsStore &s) {
        s.writeText("kestruneui", "winleft", "60");
        s.writeText("kestruneui", "wintop", "50");
    });
    test::writeFile(dir / "mame", "#!/bin/sh\n");
    std::filesystem::permissions(dir / "mame", std::filesystem::perms::owner_all);
    DesktopStart program(dir);
    ASSERT_TRUE(program.start());
    MainFrame &frame = *program.windows().frame;
    const std::pair<QAction *, QWidget *> openings[] = {
        {frame.actPreferences, program.windows().preferences},
        {frame.actDefaultMameOptions, program.windows().options},
    };
    for (const auto &[action, dialog] : openings) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        std::vector<QRect> placed;
        for (int round = 0; round < 4; ++round) {
            QTimer::singleShot(0, dialog, [&, dialog = dialog] {
                EXPECT_TRUE(test::waitUntilSettled(*dialog, true));
                placed.push_back(test::desktopFrame(*dialog));
                static_cast<QDialog *>(dialog)->reject();
            });
            action->trigger();
        }
        ASSERT_EQ(placed.size(), 4u);
        // The first opening is placed before the window manager has said how thick the frame
        // is: it may differ by that estimate, never by a step that repeats.
        for (std::size_t i = 2; i < placed.size(); ++i)
            EXPECT_EQ(placed[i], placed[1]) << "opening " << i;
        EXPECT_LE((placed[1].topLeft() - placed[0].topLeft()).manhattanLength(), 4) << placed[0].y() << " then " << placed[1].y();
    }
    program.main().close();
}

} // namespace
} // namespace kestrune
