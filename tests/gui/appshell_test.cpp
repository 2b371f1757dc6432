// The shell's parts that stand on their own: languages, the About box, the skin archive, the
// web pages and the help page.
#include "core/settings/homepages.h"
#include "gui/frame/datafolders.h"
#include "gui/frame/messages.h"
#include "gui/frame/webpages.h"
#include "gui/languages/languagemanager.h"
#include "gui/languages/languagetranslator.h"
#include "gui/languages/uitexts.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/skin.h"

#include "tempdir.h"
#include "zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;

QString qpath(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Installing or removing a translator makes Qt post a LanguageChange event to the top-level
// windows instead of updating them at once. The first call delivers those events to all receivers,
// the second handles what they set off. Without this step the tests would still read the old
// captions.
void deliverLanguageChange()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

// A window written the way every window keeps its texts: one caption through changeEvent, one
// through UiTexts as a controller would add it.
class SampleWindow : public QDialog
{
    // Provides tr() with the context "SampleWindow" without needing Q_OBJECT.
    Q_DECLARE_TR_FUNCTIONS(SampleWindow)
public:
    SampleWindow()
    {
        button = new QPushButton(this);
        label = new QLabel(this);
        retranslateUi();
        auto *texts = new UiTexts(this);
        // The context here is "Controller", not the window's own, so this text is looked up in
        // another section of the language file. The callback uses the window through this and must
        // not run after the window is gone.
        texts->add([this] { label->setText(QCoreApplication::translate("Controller", "Show Tabs")); });
    }
    void retranslateUi() { button->setText(tr("Play Game")); setWindowTitle(tr("  Options")); }
    QPushButton *button;
    QLabel *label;

protected:
    // Other changes, such as font, style or enabled state, arrive here too and must not reset the
    // texts. The event goes on to the base class in every case.
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        QDialog::changeEvent(event);
    }
};

// Gives each test two empty folders, one for the player's language files and one for the installed
// ones, and a manager that searches both. Translators belong to the whole application, so a
// language left on would leak into the next test.
class LanguageSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages::setMessageHandler({});
        // The order counts: the first folder wins when both hold the same language.
        manager.setFolders({qpath(front / "lang"), qpath(installed / "lang")});
    }
    void TearDown() override
    {
        // English takes the translator out, and the posted events are then used up before the next
        // test creates its windows.
        manager.switchTo(QStringLiteral("english"));
        deliverLanguageChange();
    }
    // Members are destroyed in reverse order, so the manager goes before the folders it reads
    // from.
    TempDir front;
    TempDir installed;
    LanguageManager manager;
};

TEST_F(LanguageSwitch, RetranslatesOpenWindowsAndEnglishRestoresTheBuiltInTexts)
{
    // The first two entries stand before any section and serve every context, here SampleWindow.
    // The third is under [Controller] and serves that context. The two leading spaces of "
    // Options" are part of the key and of the translation.
    writeFile(front / "lang" / "german.lng",
              "# German\n"
              "\"Play Game\" = \"Spiel starten\"\n"
              "\"  Options\" = \"  Optionen\"\n"
              "[Controller]\n"
              "\"Show Tabs\" = \"Reiter zeigen\"\n");
    SampleWindow window;
    window.show();
    AboutDialog about;

    const auto result = manager.switchTo(QStringLiteral("german"));
    ASSERT_TRUE(result.switched);
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    // The switch alone doesn't change the open window; its captions follow once the events are
    // delivered.
    deliverLanguageChange();
    EXPECT_EQ(window.button->text(), QStringLiteral("Spiel starten"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("  Optionen"));
    EXPECT_EQ(window.label->text(), QStringLiteral("Reiter zeigen"));
    EXPECT_EQ(manager.current(), QStringLiteral("german"));

    manager.switchTo(QStringLiteral("english"));
    deliverLanguageChange();
    EXPECT_EQ(window.button->text(), QStringLiteral("Play Game"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("  Options"));
    EXPECT_EQ(window.label->text(), QStringLiteral("Show Tabs"));
    // English has no translator at all: the texts in the source are the English ones.
    EXPECT_EQ(manager.translator(), nullptr);
}

// An editor may save a language file as UTF-16 (with its byte-order mark) or put a UTF-8 mark in
// front: both read like plain UTF-8.
TEST_F(LanguageSwitch, AUtf16OrMarkedFileReadsLikePlainUtf8)
{
    const std::u16string text = u"\"Play Game\" = \"Spiel starten \u00fc\"\r\n";
    // FF FE is the byte-order mark of little-endian UTF-16.
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : text) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    writeFile(front / "lang" / "german.lng", utf16);
    // EF BB BF is the UTF-8 mark. If it were kept as text, the first line would no longer begin
    // with a quote.
    writeFile(front / "lang" / "dutch.lng", "\xEF\xBB\xBF\"Play Game\" = \"Spel spelen\"\n");
    ASSERT_TRUE(manager.switchTo(QStringLiteral("german")).switched);
    EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Spiel starten \u00fc"));
    ASSERT_TRUE(manager.switchTo(QStringLiteral("dutch")).switched);
    EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Spel spelen"));
}

TEST_F(LanguageSwitch, TheFrontEndFoldersFileWinsOverTheInstalledOne)
{
    // Dutch exists in both folders with different texts, French in the installed one alone, so the
    // result shows which file was read.
    writeFile(installed / "lang" / "dutch.lng", "\"Play Game\" = \"Installed\"\n");
    writeFile(installed / "lang" / "french.lng", "\"Play Game\" = \"Jouer\"\n");
    writeFile(front / "lang" / "dutch.lng", "\"Play Game\" = \"Spel spelen\"\n");
    EXPECT_TRUE(manager.available(QStringLiteral("french")));
    EXPECT_FALSE(manager.available(QStringLiteral("greek")));
    // A name with a path step in it is not a language name.
    EXPECT_FALSE(manager.available(QStringLiteral("../dutch")));
    // English needs no file in either folder.
    EXPECT_TRUE(manager.available(QStringLiteral("english")));

    ASSERT_TRUE(manager.switchTo(QStringLiteral("dutch")).switched);
    EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Spel spelen"));
    ASSERT_TRUE(manager.switchTo(QStringLiteral("french")).switched);
    EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Jouer"));
}

TEST_F(LanguageSwitch, BadFilesLeaveTheLanguageAndSaySo)
{
    writeFile(front / "lang" / "german.lng", "\"Play Game\" = \"Spiel starten\"\n");
    // German is loaded first, so a failed switch can be told from a fall back to English.
    ASSERT_TRUE(manager.switchTo(QStringLiteral("german")).switched);

    struct Case {
        const char *name;
        std::string content;
    };
    std::string garbage;
    // Gives the same bytes on each run: 7, 98, 189, then 280 & 0xff = 24. As 91 is odd, the first
    // 256 rounds produce every byte value once, zero and invalid UTF-8 among them.
    for (int i = 0; i < 300; ++i)
        garbage += static_cast<char>((i * 91 + 7) & 0xff);
    // The lone byte F6 is not valid UTF-8, and it sits in the sole entry, so nothing usable is
    // left in that file.
    for (const Case &c : {Case{"garbage", garbage}, Case{"only Latin-1", "\"Play Game\" = \"Spiel \xF6\"\n"},
                          Case{"empty", ""}}) {
        SCOPED_TRACE(c.name);
        // Each round overwrites the same file, so the manager has to read it afresh at each
        // switch.
        writeFile(front / "lang" / "french.lng", c.content);
        const auto result = manager.switchTo(QStringLiteral("french"));
        EXPECT_FALSE(result.switched);
        // The message names the file, so the player knows which one to mend.
        EXPECT_TRUE(result.message.contains(QStringLiteral("french.lng"))) << result.message.toStdString();
        EXPECT_EQ(manager.current(), QStringLiteral("german"));
        EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Spiel starten"));
    }
    // Here no file exists at all; the language must stay as well.
    const auto missing = manager.switchTo(QStringLiteral("greek"));
    EXPECT_FALSE(missing.switched);
    EXPECT_EQ(manager.current(), QStringLiteral("german"));
}

TEST_F(LanguageSwitch, ABadLineKeepsItsEnglishTextAndTheRestIsUsed)
{
    writeFile(front / "lang" / "dutch.lng", "\"Play Game\" = \"Spel spelen\"\n\"Exit\" = \"Afsluiten \xE9\"\nnonsense\n");
    const auto result = manager.switchTo(QStringLiteral("dutch"));
    ASSERT_TRUE(result.switched);
    EXPECT_TRUE(result.message.contains(QStringLiteral("line 2"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("line 3"))) << result.message.toStdString();
    EXPECT_EQ(QCoreApplication::translate("x", "Play Game"), QStringLiteral("Spel spelen"));
    // A missing entry falls back to the source text.
    EXPECT_EQ(QCoreApplication::translate("x", "Exit"), QStringLiteral("Exit"));
}

TEST(AboutBox, FixedSizeNoTitleBarButtonsTextOnThePictureAndAClickCloses)
{
    QWidget owner;
    // A known place on the screen, so that the centring of the box over its owner can be measured
    // below.
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    AboutDialog about(&owner);
    EXPECT_EQ(about.objectName(), QStringLiteral("TForm6"));
    EXPECT_EQ(about.size(), QSize(385, 288));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    // The two literals are joined at compile time, so the version macro has to be a string literal
    // itself.
    EXPECT_TRUE(about.aboutText().contains(QStringLiteral("Version " KESTRUNE_VERSION)));
    auto *picture = about.findChild<QLabel *>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_EQ(picture->geometry(), about.rect());

    // The empty name stands for the dialog itself. The box is shown again in each round because
    // the click of the round before closed it.
    for (const char *clicked : {"picture", "abouttext", ""}) {
        SCOPED_TRACE(clicked);
        about.show();
        QCoreApplication::processEvents();
        // Both centres include the window frame. The allowed distance is the sum of both axes, so
        // 3 pixels across and 3 down still pass.
        const QPoint offset = about.frameGeometry().center() - owner.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 6);  // frame sizes differ by platform
        QWidget *target = *clicked ? about.findChild<QWidget *>(QString::fromLatin1(clicked)) : &about;
        ASSERT_NE(target, nullptr);
        // The labels let the click through to the window.
        QWidget *hit = about.childAt(target->geometry().center());
        // The test's click goes to the widget it is given, so the widget a real click would reach
        // is worked out first. If there is no child at that point, or it lets the mouse through,
        // the dialog gets the click.
        QTest::mouseClick(hit && !hit->testAttribute(Qt::WA_TransparentForMouseEvents) ? hit : &about, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible());
    }
}

// Makes a real icon file in memory: a square of one colour, so that a single pixel is enough to
// recognise it later. The expectation fails if Qt has no plugin that can write icons.
QByteArray icoBytes(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "ico"));
    return bytes;
}

// Takes the length from the byte array, so the zero bytes inside an icon survive; going through a
// C string would cut it at the first one.
std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

TEST(SkinArchive, EachImageIsReplacedOnItsOwn)
{
    TempDir dir;
    const auto zip = dir / "skin.zip";
    // The upper-case RUN.ICO must be found as well. The credits begin with a UTF-8 mark and have a
    // second line; neither may appear in the caption.
    test::writeZip(zip, {
        {"credits.txt", "\xEF\xBB\xBFNeon skin by Someone\r\nsecond line\r\n"},
        {"RUN.ICO", str(icoBytes(Qt::red, 32))},
        {"help_small.ico", str(icoBytes(Qt::green, 16))},
        {"rom_notworking.ico", str(icoBytes(Qt::blue, 16))},
        // Not an icon at all: the built-in image stays.
        {"options.ico", "this is not an icon"},
        {"rom_working.ico", ""},
    });
    const SkinImages skin = ReadSkin(qpath(zip));
    EXPECT_TRUE(skin.error.isEmpty());
    EXPECT_EQ(skin.credits, QStringLiteral("Neon skin by Someone"));
    // Index 1 is the run image and index 6 the help image. A plain name fills the large set, a
    // name ending in _small the small one.
    ASSERT_TRUE(skin.large[1].has_value());
    EXPECT_EQ(skin.large[1]->pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    ASSERT_TRUE(skin.small[6].has_value());
    EXPECT_EQ(skin.small[6]->pixmap(16, 16).toImage().pixelColor(5, 5), QColor(Qt::green));
    // Replacing one size leaves the other alone: help was given as small, run as large.
    EXPECT_FALSE(skin.large[6].has_value());
    EXPECT_FALSE(skin.small[1].has_value());
    EXPECT_FALSE(skin.large[0].has_value());
    EXPECT_FALSE(skin.romWorking.has_value());
    ASSERT_TRUE(skin.romNotWorking.has_value());
    // The large run, the small help and rom_notworking make three; the text posing as an icon and
    // the empty file don't count.
    EXPECT_EQ(skin.replacedCount(), 3);
    EXPECT_EQ(SkinnedCaption(QStringLiteral("Kestrune 1"), skin.credits), QStringLiteral("Kestrune 1 - Neon skin by Someone"));
    // Without credits the caption gets no dash either.
    EXPECT_EQ(SkinnedCaption(QStringLiteral("Kestrune 1"), QString()), QStringLiteral("Kestrune 1"));
}

TEST(SkinArchive, OnlyRunIcoChangesOnlyTheLargePlayImage)
{
    TempDir dir;
    // There is no credits file in this archive, which must read as empty credits and not as an
    // error.
    test::writeZip(dir / "skin.zip", {{"run.ico", str(icoBytes(Qt::yellow, 32))}});
    const SkinImages skin = ReadSkin(qpath(dir / "skin.zip"));
    EXPECT_TRUE(skin.credits.isEmpty());
    EXPECT_TRUE(skin.large[1].has_value());
    EXPECT_EQ(skin.replacedCount(), 1);
}

TEST(SkinArchive, AGarbledArchiveReplacesNothingAndSaysWhy)
{
    TempDir dir;
    // The length is given because the data is binary: 4 bytes of the signature that starts a zip
    // entry, a space, 7 letters and the literal's closing null make 13. The start looks like a
    // zip, but no readable archive follows.
    writeFile(dir / "skin.zip", std::string("PK\x03\x04 garbled", 13));
    const SkinImages skin = ReadSkin(qpath(dir / "skin.zip"));
    EXPECT_FALSE(skin.error.isEmpty());
    EXPECT_EQ(skin.replacedCount(), 0);
    EXPECT_TRUE(skin.credits.isEmpty());
}

// Stands in for the desktop. Qt calls the handler's slot by name, which needs Q_OBJECT and so the
// moc file included at the end.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Each scheme is routed to the recorder, the refused ones too. A wrongly accepted address is then
// counted instead of starting a program on the machine that runs the tests.
TEST(WebPages, OnlyHttpAndHttpsAddressesReachTheDesktop)
{
    UrlRecorder recorder;
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    struct Case {
        const char *address;
        bool opened;
    };
    // The scheme is matched without regard to case. Refused besides other schemes are an address
    // without a host, a blank in front or inside, a line break followed by a second address, a
    // bare path and an empty text.
    for (const Case &c : {Case{"https://www.mamedev.org/", true}, Case{"HTTP://example.org/a?b=c", true},
                          Case{"file:///etc/passwd", false}, Case{"ftp://example.org/", false},
                          Case{"javascript:alert(1)", false}, Case{"mailto:a@b.c", false}, Case{"http://", false},
                          Case{" https://example.org", false}, Case{"https://exa mple.org", false},
                          Case{"https://example.org/\nfile:///x", false}, Case{"/usr/bin/xterm", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.address);
        // Cleared in each round, so the count belongs to this address alone.
        recorder.opened.clear();
        OpenWebPage(QString::fromLatin1(c.address));
        EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0);
    }
    // The recorder is local to the test, so no handler may go on pointing at it.
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(WebPages, HomepagesAreSettingsWithDefaults)
{
    TempDir dir;
    SettingsStore store(dir / "kestrune.ini");
    // With a fresh settings file these are the defaults, and each must pass the same kind of check
    // as an address the player types.
    for (Homepage page : {Homepage::Kestrune, Homepage::Mame, Homepage::XArcade, Homepage::SlikStik, Homepage::HotRod}) {
        EXPECT_TRUE(IsWebAddress(HomepageAddress(store, page))) << HomepageKey(page);
    }
    // Blanks around a stored address are dropped when it is read.
    store.writeText("kestruneui", "mamehomepage", "  https://example.org/mame ");
    EXPECT_EQ(HomepageAddress(store, Homepage::Mame), "https://example.org/mame");
}

TEST(HelpPage, TheFrontEndFolderFirstThenTheInstalledPageAndAMessageWhenNone)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QStringList messages;
    Messages::setMessageHandler([&](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    TempDir front;
    const QString frontDir = qpath(front.path()) + QLatin1Char('/');
    // A front-end folder that doesn't exist leaves just the installed page to be found. Whether
    // there is one depends on the machine, so the first call is checked in two ways.
    const bool installedPage = !helpPagePath(QStringLiteral("/nonexistent/")).isEmpty();

    // The front-end folder is still empty here, so this shows the fallback: the installed page, or
    // one message naming the missing file.
    OpenHelpPage(nullptr, frontDir);
    if (installedPage) {
        EXPECT_EQ(recorder.opened.size(), 1);
    } else {
        EXPECT_TRUE(recorder.opened.isEmpty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("kestrune.html")));
    }
    recorder.opened.clear();
    // Now the player's own page exists and must win, even where an installed one was opened
    // before.
    writeFile(front / "help" / "kestrune.html", "<html></html>");
    OpenHelpPage(nullptr, frontDir);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile(), qpath(front / "help" / "kestrune.html"));

    // A desktop without a browser or a program for web pages: the player is told.
    messages.clear();
    // The third argument replaces the opener, and false means that nothing could open the page.
    // The message must then give the full path, so the player can open it by hand.
    OpenHelpPage(nullptr, frontDir, [](const QUrl &) { return false; });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("No web browser"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(qpath(front / "help" / "kestrune.html")));
    // The message handler refers to local variables and the URL handler to the local recorder, so
    // both are removed before they go.
    Messages::setMessageHandler({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The program of the build tree finds the help page and the language files of the source tree;
// another program folder does not.
TEST(HelpPage, TheProgramOfTheBuildTreeFindsTheSourceTreesPage)
{
    const QString source = QStringLiteral(KESTRUNE_SOURCE_DIR);
    const QString program = QStringLiteral(KESTRUNE_BINARY_DIR) + QStringLiteral("/src/app");
    // Canonical paths resolve links and ".." steps, so the same file compares equal by whichever
    // route it was found.
    EXPECT_EQ(QFileInfo(helpPagePath(QStringLiteral("/nonexistent/"), program)).canonicalFilePath(),
              QFileInfo(source + QStringLiteral("/data/help/kestrune.html")).canonicalFilePath());
    // value(0) gives an empty string for an empty list, so a missing folder fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(installedDataFolders(program).value(0), QDir::cleanPath(source + QStringLiteral("/data")));
    // The source tree's folder must not turn up for a program outside the build tree.
    EXPECT_FALSE(installedDataFolders(QStringLiteral("/nonexistent/bin")).contains(QDir::cleanPath(source + QStringLiteral("/data"))));
}

} // namespace
} // namespace kestrune

#include "appshell_test.moc"
