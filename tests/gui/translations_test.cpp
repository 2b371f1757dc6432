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

#include "showntexts.h"
#include "tempdir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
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
                        "1|Game one|Maker||1981||Mono|Raster|256x224|Horizontal|Joy8way|60|Good|Good|good|good|good||drv.c|2|0|00:00:00||one|1\r\n");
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
bool isData(const QString &where)
{
    return where == QLatin1String("TForm1:title");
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
            if (!test::isLanguageText(text) || isData(where))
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
