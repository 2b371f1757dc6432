// Every text a user can read in any window is translated in each shipped language.
#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/languages/languagecontroller.h"
#include "gui/languages/languagemanager.h"
#include "gui/languages/languagetranslator.h"
#include "gui/database/taskdialog.h"

#include "fittedtexts.h"
#include "showntexts.h"
#include "tempdir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

QList<QWidget *> everyWindow()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->inherits("QMenu") && !w->inherits("QTipLabel") && w->objectName() != QLatin1String("qtooltip_label"))
            windows << w;
    return windows;
}

std::map<QString, QString> textsByPlace()
{
    std::map<QString, QString> texts;
    for (const auto &shown : test::collectShownTexts(everyWindow()))
        texts[shown.where] = shown.text;
    return texts;
}

class RunningProgram
{
public:
    RunningProgram()
    {
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, dir.path().string() + "/", "");
        store.writeText(kUiSection, "showtabs", "1");
        fs::create_directories(store.path().parent_path());
        EXPECT_TRUE(store.flush());
        test::writeFile(dir / "ini" / "kestrune.dat",
                        "0|Game one|Maker||1981||Mono|Raster|256x224|Horizontal|Joy8way|60|Good|Good|good|good|good||drv.c|2|0|00:00:00||one|0\r\n");
        fs::create_directories(dir / "lang");
        for (const auto &entry : fs::directory_iterator(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "lang"))
            fs::copy_file(entry.path(), dir / "lang" / entry.path().filename());
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        windows = std::make_unique<AppWindows>(QString::fromStdString(dir.path().string()));
        windows->createAll();
        windows->showMain();
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows->state->activationDone(); }, 5000));
    }
    ~RunningProgram()
    {
        windows->languages->setLanguage(0);
        windows.reset();
        Messages::setMessageHandler({});
    }
    void switchTo(int index)
    {
        windows->frame->actLanguage[static_cast<std::size_t>(index)]->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    test::TempDir dir;
    QStringList messages;
    std::unique_ptr<AppWindows> windows;
};

// Places whose text is data or a name, not a caption: the window title carries the version.
// A colour box's tip is the colour's name (#ffffff).
bool isData(const QString &where, const QString &text)
{
    return where == QLatin1String("TForm1:title") ||
           QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(text).hasMatch();
}

TEST(Translations, DutchGermanAndFrenchCoverEveryTextOfEveryWindowAndEnglishComesBack)
{
    RunningProgram program;
    const std::map<QString, QString> english = textsByPlace();
    ASSERT_GT(english.size(), 300u);
    for (const auto &[index, name] : {std::pair{1, "dutch"}, std::pair{2, "german"}, std::pair{3, "french"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(program.windows->frame->actLanguage[static_cast<std::size_t>(index)]->isEnabled());
        program.switchTo(index);
        ASSERT_TRUE(program.messages.isEmpty()) << program.messages.join(QLatin1Char('\n')).toStdString();
        const LanguageTranslator *translator = program.windows->languages->languages()->translator();
        ASSERT_NE(translator, nullptr);
        const std::map<QString, QString> shown = textsByPlace();
        QStringList untranslated;
        for (const auto &[where, text] : english) {
            if (!test::isLanguageText(text) || isData(where, text))
                continue;
            const auto now = shown.find(where);
            const QString translated = now == shown.end() ? QString() : now->second;
            // A text that reads the same in both languages must be in the file as such.
            // A caption with a count after it ("Roms : 0") is the caption's.
            QString caption = text;
            caption.remove(QRegularExpression(QStringLiteral("\\d[\\d.,:]*$")));
            if (translated == text && !translator->covers(QByteArray(), text) && !translator->covers(QByteArray(), caption))
                untranslated << where + QStringLiteral(" = ") + text;
        }
        EXPECT_TRUE(untranslated.isEmpty())
            << untranslated.size() << " untranslated (add each text with its Dutch, German and French wording to "
            << "data/lang/texts.txt and run scripts/make-language-files.py):\n"
                                            << untranslated.join(QLatin1Char('\n')).toStdString();
        program.switchTo(0);
        EXPECT_EQ(textsByPlace(), english);
    }
}

// The status bar's panels fit their longest text in the language shown: "Angezeigt : 99999"
// needs more room than "Listed : 99999", and English gives the English width back.
TEST(Translations, TheStatusPanelsFitTheLanguageShown)
{
    RunningProgram program;
    auto *listed = program.windows->main->findChild<QLabel *>(QStringLiteral("panel0"));
    ASSERT_NE(listed, nullptr);
    const QFontMetrics metrics(listed->font());
    const int english = listed->minimumWidth();
    EXPECT_GE(english, metrics.horizontalAdvance(QStringLiteral("Listed : 99999")));

    program.switchTo(2);
    const int german = metrics.horizontalAdvance(QStringLiteral("Angezeigt : 99999"));
    ASSERT_GT(german, english) << "the German text must be the longer one for this test";
    EXPECT_GE(listed->minimumWidth(), german);

    program.switchTo(0);
    EXPECT_EQ(listed->minimumWidth(), english);
}

// Every window shows each caption, box and choice whole in every shipped language: no text
// needs more room than its widget has, on any tab of any window.
TEST(Translations, EveryWindowShowsItsTextsWholeInEachLanguage)
{
    RunningProgram program;
    auto *task = program.windows->main->findChild<TaskDialog *>(QStringLiteral("scannen"));
    ASSERT_NE(task, nullptr);
    task->setInstruction(QObject::tr("Initializing Roms"));
    task->setContent(QStringLiteral("Roms : 2\nOK : 2"));
    const auto checkShown = [](QWidget *window, const QString &where, QStringList &faults) {
        QCoreApplication::processEvents();
        for (const QString &fault : test::cutTexts(window))
            faults << where + QStringLiteral(": ") + fault;
    };
    for (const auto &[index, name] : {std::pair{0, "english"}, std::pair{1, "dutch"}, std::pair{2, "german"}, std::pair{3, "french"}}) {
        SCOPED_TRACE(name);
        program.switchTo(index);
        QStringList faults;
        for (QWidget *window : everyWindow()) {
            const bool wasShown = window->isVisible();
            // The task dialog starts a run when it shows; here it only shows its texts.
            const QSignalBlocker quiet(task);
            window->show();
            const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
            QTabWidget *pages = tabs.isEmpty() ? nullptr : tabs.first();
            if (pages && pages->window() == window) {
                const int current = pages->currentIndex();
                for (int i = 0; i < pages->count(); ++i) {
                    if (!pages->isTabVisible(i))
                        continue;
                    pages->setCurrentIndex(i);
                    checkShown(window, QStringLiteral("tab %1").arg(i), faults);
                }
                pages->setCurrentIndex(current);
            } else {
                checkShown(window, QString(), faults);
            }
            if (!wasShown)
                window->hide();
        }
        // The pane area's tab row scrolls when its tabs are more than its width.
        faults.removeIf([](const QString &fault) { return fault.contains(QLatin1String("TForm1/Splitter1/PageControl1/qt_tabwidget_tabbar")); });
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts cut:\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A window widened for German texts gives the width back in English.
TEST(Translations, WindowsTakeTheSizeOfTheLanguageShown)
{
    RunningProgram program;
    for (const char *name : {"TForm4", "TForm2"}) {
        SCOPED_TRACE(name);
        auto *window = program.windows->main->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr);
        const auto shownSize = [&] {
            window->show();
            QCoreApplication::processEvents();
            const QSize size = window->size();
            window->hide();
            return size;
        };
        const QSize english = shownSize();
        program.switchTo(2);
        const QSize german = shownSize();
        EXPECT_GT(german.width(), english.width());
        program.switchTo(0);
        EXPECT_EQ(shownSize(), english);
    }
}

// The options dialog's caption in each language is the captions table's, whatever a language
// file says, and a game's options give it back when they close. The build panel's "(unknown)"
// follows the language too.
TEST(Translations, TheOptionsCaptionAndTheBuildPanelFollowTheLanguage)
{
    RunningProgram program;
    QWidget *options = program.windows->main->findChild<QWidget *>(QStringLiteral("TForm2"));
    ASSERT_NE(options, nullptr);
    program.windows->frame->setVersionText(QStringLiteral("M.A.M.E. build : 0.251 (unknown)"));
    const std::pair<int, const char *> captions[] = {{1, "MAME Standaard Opties"}, {2, "Mame Standardeinstellungen"},
                                                     {3, "Option de Mame par d\u00e9faut"}, {0, "MAME Default Options"}};
    const char *unknown[] = {"(unknown)", "(onbekend)", "(unbekannt)", "(inconnue)"};
    for (const auto &[index, caption] : captions) {
        program.switchTo(index);
        EXPECT_EQ(options->windowTitle(), QString::fromUtf8(caption)) << index;
        EXPECT_EQ(program.windows->frame->statusPanel(4)->text(),
                  QStringLiteral("M.A.M.E. build : 0.251 ") + QString::fromUtf8(unknown[index]));
    }
}

// With KESTRUNE_DUMP_TEXTS=FILE the English texts of every window are written to FILE, one
// quoted text a line, as the start of a language file.
TEST(Translations, DumpTheEnglishTexts)
{
    const QByteArray target = qgetenv("KESTRUNE_DUMP_TEXTS");
    if (target.isEmpty())
        GTEST_SKIP() << "set KESTRUNE_DUMP_TEXTS to a file name";
    RunningProgram program;
    std::set<QString> unique;
    for (const auto &[where, text] : textsByPlace())
        if (test::isLanguageText(text))
            unique.insert(text);
    QFile out(QString::fromLocal8Bit(target));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const QString &text : unique) {
        QString quoted = text;
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""))
            .replace(QStringLiteral("\n"), QStringLiteral("\\n")).replace(QStringLiteral("\t"), QStringLiteral("\\t"));
        out.write(("\"" + quoted + "\" = \"\"\n").toUtf8());
    }
}

} // namespace
} // namespace kestrune
