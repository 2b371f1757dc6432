#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/app/application.h"
#include "gui/app/appwindows.h"
#include "gui/app/runstate.h"
#include "gui/app/mainwindow.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/setupwizard.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"

#include "desktopwindow.h"
#include "qtprint.h"
#include "tempdir.h"

#include <QMenuBar>
#include <QScreen>
#include <QTest>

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
        Application::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        m_windows.createAll();
    }
    ~DesktopStart() { Application::setMessageHandler({}); }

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
    ASSERT_TRUE(test::waitUntilSettled(*wizard));
    const QRect screen = wizard->screen()->availableGeometry();
    const QRect frame = wizard->frameGeometry();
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

} // namespace
} // namespace kestrune
