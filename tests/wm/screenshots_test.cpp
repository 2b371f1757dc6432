// With KESTRUNE_SCREENSHOTS=FOLDER, every window of the program is shown on the desktop in each
// shipped language and a picture of it, frame and all, is written into FOLDER as
// LANGUAGE-WINDOW.png (scripts/screenshots.sh runs it). Without the variable it does nothing.
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/messages.h"
#include "gui/app/appwindows.h"
#include "gui/frame/mainframe.h"
#include "gui/app/mainwindow.h"
#include "gui/frame/runstate.h"
#include "gui/languages/languagecontroller.h"
#include "gui/database/initromsdialog.h"
#include "gui/database/taskdialog.h"

#include "desktopwindow.h"
#include "tempdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Fills an empty folder with what the program finds at its start, so it must run before AppWindows
// is built on it. It returns void because ASSERT_TRUE needs that.
void writeFrontFolder(const test::TempDir &dir)
{
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.path().string() + "/", "mame");
    // Written after the defaults, so that these values are the ones that stand.
    store.writeText(kUiSection, "winleft", "40");
    store.writeText(kUiSection, "wintop", "40");
    store.writeText(kUiSection, "winwidth", "1000");
    store.writeText(kUiSection, "winheight", "700");
    // Creates the ini folder, which kestrune.dat below goes into as well.
    fs::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
    test::writeFile(dir / "ini" / "kestrune.dat",
                    "0|Pong (Rev E) [TTL]|Atari||1972||Mono|Raster|454x262|Horizontal|Paddle|60|Good|Good|good|good|good||atari/pong.cpp|2|0|00:00:00||pong|0\r\n"
                    "0|Breakout [TTL]|Atari||1976||Mono|Raster|454x262|Vertical|Paddle|60|Good|Good|good|good|good||atari/pong.cpp|1|0|00:00:00||breakout|0\r\n");
    test::writeFile(dir / "history.dat", "$info=pong,\n$bio\n\nPong (c) 1972 Atari.\n\nA game of table tennis.\n$end\n");
    test::writeFile(dir / "mameinfo.dat", "$info=pong\n$mame\nThe first one.\n$end\n");
    // The link is created whether or not its target exists.
    fs::create_symlink("/usr/games/mame", dir / "mame");
    fs::create_directories(dir / "lang");
    for (const auto &entry : fs::directory_iterator(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "lang"))
        fs::copy_file(entry.path(), dir / "lang" / entry.path().filename());
}

void savePicture(QWidget &window, const QString &file)
{
    // A frame is waited for unless the window asks for none; a frameless one would otherwise run
    // into the timeout.
    ASSERT_TRUE(test::waitUntilSettled(window, !(window.windowFlags() & Qt::FramelessWindowHint)));
    // Settled geometry says nothing about the contents, so painting gets a little more time.
    QTest::qWait(150);
    const QRect frame = test::desktopFrame(window);
    // Window id 0 grabs from the screen itself, which is what brings the frame into the picture;
    // grabbing the widget would leave it out. Whatever covers the window is in the picture too.
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

TEST(Screenshots, EveryWindowInEveryLanguage)
{
    const QString target = qEnvironmentVariable("KESTRUNE_SCREENSHOTS");
    if (target.isEmpty())
        GTEST_SKIP() << "set KESTRUNE_SCREENSHOTS to a folder";
    QDir().mkpath(target);
    test::TempDir dir;
    writeFrontFolder(dir);
    // Set before the windows exist, and empty, so that messages sent to it are dropped and none
    // holds up the run.
    Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
    AppWindows windows(QString::fromStdString(dir.path().string()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));

    // The task dialog of "Initialize Roms", shown with the texts of a finished run; its showing
    // would start a run.
    TaskDialog *task = windows.main->findChild<TaskDialog *>(QStringLiteral("scannen"));
    const std::pair<int, const char *> languages[] = {{0, "english"}, {1, "dutch"}, {2, "german"}, {3, "french"}};
    for (const auto &[index, name] : languages) {
        windows.frame->actLanguage[static_cast<std::size_t>(index)]->trigger();
        // Delivers the queued language changes to all objects now, so the texts are switched
        // before the first picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString prefix = target + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char('-');
        for (int page : {0, 1}) {
            windows.frame->PageControl1->setCurrentIndex(page);
            savePicture(*windows.main, prefix + QStringLiteral("TForm1-page%1.png").arg(page));
        }
        // The smallest window.
        const QRect normal = windows.main->geometry();
        windows.main->resize(525, 460);
        savePicture(*windows.main, prefix + QStringLiteral("TForm1-smallest.png"));
        // Back to the normal size, or the next language's page pictures would be taken at the
        // smallest one.
        windows.main->setGeometry(normal);
        QList<QWidget *> dialogs;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != windows.main && w->inherits("QDialog"))
                dialogs << w;
        for (QWidget *dialog : dialogs) {
            if (dialog == task) {
                // Set anew in each language, after the switch, since tr() translates at the moment
                // of the call.
                task->setInstruction(QObject::tr("Initializing Roms"));
                task->setContent(QStringLiteral("Roms : 2\nOK : 2"));
                // Has to come before show(), so that showing the dialog emits nothing that could
                // start the run.
                task->blockSignals(true);
            }
            // findChild also searches nested child windows, so a tab widget counts only if it sits
            // directly in this dialog's window.
            if (auto *tabs = dialog->findChild<QTabWidget *>(); tabs && tabs->window() == dialog) {
                dialog->show();
                for (int i = 0; i < tabs->count(); ++i) {
                    // Hidden tabs are skipped but keep their index: with tab 1 of three hidden,
                    // the files end in -tab0 and -tab2.
                    if (!tabs->isTabVisible(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    savePicture(*dialog, prefix + dialog->objectName() + QStringLiteral("-tab%1.png").arg(i));
                }
                tabs->setCurrentIndex(0);
            } else {
                dialog->show();
                savePicture(*dialog, prefix + dialog->objectName() + QStringLiteral(".png"));
            }
            dialog->hide();
            // Done only after hide(), so hiding is silent too; for the other dialogs it changes
            // nothing.
            task->blockSignals(false);
        }
    }
    // The loop ends on index 3, so the program is put back to index 0 before it closes.
    windows.languages->setLanguage(0);
    windows.main->close();
    // The handler outlives this test, so it is reset, and only after the main window has closed.
    Messages::setMessageHandler({});
}

} // namespace
} // namespace kestrune
