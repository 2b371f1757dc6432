#include "core/database/catalogueimport.h"
#include "core/database/gamedatabase.h"
#include "core/database/inilookup.h"
#include "core/database/machinelist.h"
#include "core/database/streamedmachinelist.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

const std::string kBom = "\xEF\xBB\xBF";

// UTF-16 bytes of ASCII-and-beyond text, with its byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(TextFile, DecodingDropsTheUtf8MarkAndDecodesUtf16)
{
    struct Case { std::string bytes; std::string text; };
    const Case cases[] = {
        {kBom + "[kestruneui]\r\n", "[kestruneui]\r\n"},
        {"plain\n", "plain\n"},
        {kBom, ""},
        // Only a mark at the very start is one.
        {"a" + kBom, "a" + kBom},
        // Marks repeated at the start all go (a saved file never starts with one the next
        // reading would drop), in UTF-16 as well.
        {kBom + kBom + "0|Pong", "0|Pong"},
        {utf16(u"\ufeff0|Pong", true), "0|Pong"},
        {utf16(u"[Category]\r\npong=Ball & Paddle\r\n", false), "[Category]\r\npong=Ball & Paddle\r\n"},
        {utf16(u"[NPlayers]\npong=2P sim\n", true), "[NPlayers]\npong=2P sim\n"},
        {utf16(u"caf\u00e9 \u20ac", false), "caf\xC3\xA9 \xE2\x82\xAC"},
        {utf16(u"\U0001F600", true), "\xF0\x9F\x98\x80"},
        // A lone surrogate and an odd last byte become the replacement character.
        {utf16(u"a", false) + std::string("\x00\xD8" "b\0", 4), "a\xEF\xBF\xBD" "b"},
        {utf16(u"a", false) + "x", "a\xEF\xBF\xBD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeTextBytes(c.bytes), c.text);
}

TEST(TextFile, EveryReaderSkipsAByteOrderMark)
{
    TempDir dir;
    writeFile(dir / "kestrune.ini", kBom + "[kestruneui]\r\nmamefile=mame\r\nfrontdir=/games/\r\n[mame]\r\nroms=1\r\n");
    SettingsStore settings(dir / "kestrune.ini");
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.readText("kestruneui", "mamefile"), "mame");
    EXPECT_EQ(settings.readText("kestruneui", "frontdir"), "/games/");
    // Written back without the mark and without losing the first section.
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(readFile(dir / "kestrune.ini").substr(0, 23), "[kestruneui]\r\nmamefile=");

    for (const std::string &bytes : {kBom + "[Category]\r\npong=Ball & Paddle\r\n[VerAdded]\r\npong=.27\r\n",
                                     utf16(u"[Category]\r\npong=Ball & Paddle\r\n[VerAdded]\r\npong=.27\r\n", false)}) {
        writeFile(dir / "catver.ini", bytes);
        IniLookup catver;
        ASSERT_TRUE(catver.load(dir / "catver.ini", {"Category", "VerAdded"}));
        EXPECT_EQ(catver.value("category", "pong"), "Ball & Paddle");
        EXPECT_EQ(catver.value("veradded", "pong"), ".27");
    }

    writeFile(dir / "kestrune.dat", kBom + "0|Pong|line\r\n1|Other|line\r\n");
    DatabaseList database;
    ASSERT_TRUE(LoadDatabase(dir / "kestrune.dat", database));
    ASSERT_EQ(database.size(), 2u);
    EXPECT_EQ(database[0], "0|Pong|line");

    MachineList list;
    list.assign(kBom + "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n</mame>\n");
    ASSERT_FALSE(list.lines().empty());
    EXPECT_EQ(list.lines()[0], "<?xml version=\"1.0\"?>");
    // The streamed reader, whose chunks may cut the mark itself.
    StreamedMachineList streamed;
    const std::string text = kBom + "<mame build=\"0.251\">\n</mame>\n";
    streamed.feed(std::string_view(text).substr(0, 2));
    streamed.feed(std::string_view(text).substr(2));
    streamed.finish();
    EXPECT_EQ(ScanMachineList(streamed.lines()).build, std::optional<std::string_view>("0.251"));
}

TEST(TextFile, SavingWritesThroughALinkAndKeepsThePermissions)
{
    TempDir dir;
    fs::create_directories(dir / "shared");
    fs::create_directories(dir / "ini");
    writeFile(dir / "shared" / "kestrune.dat", "old\r\n");
    ASSERT_EQ(::chmod((dir / "shared" / "kestrune.dat").c_str(), 0600), 0);
    fs::create_symlink("../shared/kestrune.dat", dir / "ini" / "kestrune.dat");

    ASSERT_TRUE(SaveDatabase(dir / "ini" / "kestrune.dat", {"new"}));
    EXPECT_TRUE(fs::is_symlink(dir / "ini" / "kestrune.dat"));
    EXPECT_EQ(readFile(dir / "shared" / "kestrune.dat"), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "shared" / "kestrune.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Nothing is left beside the link or the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ini"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shared"), fs::directory_iterator()), 1);

    // A chain of links ends at the same file; a dangling link gets the file it names.
    fs::create_symlink(dir / "ini" / "kestrune.dat", dir / "second.dat");
    EXPECT_EQ(resolveWriteTarget(dir / "second.dat"), dir / "ini" / "../shared/kestrune.dat");
    fs::create_symlink("missing.ini", dir / "dangling.ini");
    ASSERT_TRUE(writeFileAtomically(dir / "dangling.ini", "x"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(readFile(dir / "missing.ini"), "x");
}

// The number of a process that has ended.
long endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(TextFile, TemporaryFilesOfKilledSavesAreRemoved)
{
    TempDir dir;
    const fs::path file = dir / "kestrune.dat";
    const long dead = endedProcess();
    writeFile(temporaryFileName(file, dead), std::string(4096, 'x'));
    // Still being written by a process that runs: left alone.
    writeFile(temporaryFileName(file, ::getppid()), "busy");
    // Not ours, or not of this file: left alone.
    writeFile(dir / "kestrune.dat.tmp-12x", "a");
    writeFile(dir / "kestrune.dat.tmp-", "b");
    writeFile(temporaryFileName(dir / "other.dat", dead), "c");

    DatabaseList database;
    ASSERT_TRUE(LoadDatabase(file, database));
    EXPECT_FALSE(fs::exists(temporaryFileName(file, dead)));
    for (const fs::path &kept : {temporaryFileName(file, ::getppid()), dir / "kestrune.dat.tmp-12x",
                                 dir / "kestrune.dat.tmp-", temporaryFileName(dir / "other.dat", dead)})
        EXPECT_TRUE(fs::exists(kept)) << kept;

    // The settings store at its load and every save clean up the same way.
    writeFile(temporaryFileName(dir / "kestrune.ini", dead), "left");
    SettingsStore settings(dir / "kestrune.ini");
    ASSERT_TRUE(settings.load());
    EXPECT_FALSE(fs::exists(temporaryFileName(dir / "kestrune.ini", dead)));
    writeFile(temporaryFileName(dir / "other.dat", dead), "c");
    ASSERT_TRUE(writeFileAtomically(dir / "other.dat", "new"));
    EXPECT_FALSE(fs::exists(temporaryFileName(dir / "other.dat", dead)));
}

} // namespace
} // namespace kestrune
