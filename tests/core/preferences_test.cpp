/*
 * Checks how Preferences moves between its fields and a SettingsStore. Reading turns stored text
 * into values, with a rule per key for odd text; writing turns values back into text, either for a
 * given list of keys or for the group the dialog's confirmation saves. Folders are read from
 * kMameSection, the switches and numbers tested here from kUiSection. The tests fill the store in
 * memory through its own write calls, so the order of keys in it is the order of those calls.
 */
#include "core/settings/preferences.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {
namespace {

// Each switch keeps the test the start-up always applied to its stored text.
TEST(Preferences, EachKeyIsReadWithItsOwnRule)
{
    // The predicate returns true for the expected reading, so one table can hold switches, numbers
    // and text.
    struct Case
    {
        const char *key;
        const char *text;
        std::function<bool(const Preferences &)> holds;
    };
    // The same kind of text reads differently by key: bigtoolbar is on for "1" but off for "2",
    // showclones and gamepad are on even when empty and off for "0", and cycle goes by the number,
    // so "01" is on and "abc" off. Numbers out of range fall back: language 12 or -1 to 0,
    // cycletime 0 or 86400 to 2.
    const Case cases[] = {
        {"bigtoolbar", "1", [](const Preferences &p) { return p.bigToolbar; }},
        {"bigtoolbar", "2", [](const Preferences &p) { return !p.bigToolbar; }},
        {"showclones", "", [](const Preferences &p) { return p.showClones; }},
        {"showclones", "0", [](const Preferences &p) { return !p.showClones; }},
        {"showplayable", "x", [](const Preferences &p) { return p.showPlayable; }},
        {"shownodump", "x", [](const Preferences &p) { return !p.showNoDump; }},
        {"cycle", "01", [](const Preferences &p) { return p.cycle; }},
        {"cycle", "abc", [](const Preferences &p) { return !p.cycle; }},
        {"showcommand", "1", [](const Preferences &p) { return p.showCommand; }},
        {"showhints", "abc", [](const Preferences &p) { return p.showHints; }},
        {"showhints", "0", [](const Preferences &p) { return !p.showHints; }},
        {"language", "3", [](const Preferences &p) { return p.languageIndex == 3; }},
        {"language", "12", [](const Preferences &p) { return p.languageIndex == 0; }},
        {"language", "-1", [](const Preferences &p) { return p.languageIndex == 0; }},
        {"cycletime", "7", [](const Preferences &p) { return p.cycleTime == 7; }},
        {"cycletime", "0", [](const Preferences &p) { return p.cycleTime == 2; }},
        {"cycletime", "86400", [](const Preferences &p) { return p.cycleTime == 2; }},
        {"cycletime", "two", [](const Preferences &p) { return p.cycleTime == 2; }},
        {"scale", "3", [](const Preferences &p) { return p.scale == 3; }},
        {"gamepad", "", [](const Preferences &p) { return p.gamepad; }},
        {"gamepad", "0", [](const Preferences &p) { return !p.gamepad; }},
        {"commandline", "-nothrottle  -x", [](const Preferences &p) { return p.commandLine == "-nothrottle  -x"; }},
    };
    for (const Case &c : cases) {
        SettingsStore store("unused.ini");
        store.writeText(kUiSection, c.key, c.text);
        Preferences p;
        p.read(store);
        EXPECT_TRUE(c.holds(p)) << c.key << "=" << c.text;
    }
}

TEST(Preferences, FoldersAreThoseOfSectionMameAndOtherKeysAreNoFolders)
{
    SettingsStore store("unused.ini");
    store.writeText(kMameSection, "inidir", "/games/ini");
    store.writeText(kMameSection, "cheat", "/games/cheat");
    store.writeText(kUiSection, "snapdir", "/wrong/section");
    Preferences p;
    p.read(store);
    ASSERT_NE(p.folder("inidir"), nullptr);
    EXPECT_EQ(*p.folder("inidir"), "/games/ini");
    EXPECT_EQ(*p.folder("cheat"), "/games/cheat");
    // A folder key without text in its section gives a pointer to an empty string; null is kept
    // for keys that are no folders. The snapdir stored under kUiSection is not picked up.
    EXPECT_EQ(*p.folder("snapdir"), "");
    EXPECT_EQ(p.folder("commandline"), nullptr);
    EXPECT_EQ(p.folder("nosuchkey"), nullptr);
    *p.folder("inpdir") = "/games/inp";
    // The pointer leads to the member itself, so writing through it changes inpdir.
    EXPECT_EQ(p.inpdir, "/games/inp");
}

// Keys missing from the file are added in the order they are written: the close sequence and
// the dialog's confirmation depend on it.
TEST(Preferences, WritingAddsMissingKeysInTheOrderGivenAndNormalisesValues)
{
    SettingsStore store("unused.ini");
    store.writeText(kUiSection, "cycle", "abc");
    Preferences p;
    p.read(store);
    p.hideMouse = true;
    p.commandLine = "-x";
    // cycle is already in the store and keeps its place at the front; the others are appended in
    // the order given, and the unknown key adds nothing. The "abc" that was read as off goes back
    // as "0".
    p.writeKeys(store, {"hidemouse", "commandline", "nosuchkey", "cycle", "cyclesnaps"});
    EXPECT_EQ(store.sectionKeys(kUiSection), (std::vector<std::string>{"cycle", "hidemouse", "commandline", "cyclesnaps"}));
    EXPECT_EQ(store.readText(kUiSection, "cycle"), "0");
    EXPECT_EQ(store.readText(kUiSection, "hidemouse"), "1");
    EXPECT_EQ(store.readText(kUiSection, "commandline"), "-x");
}

TEST(Preferences, ConfirmingWritesTheOkKeysAndTheTwelveFoldersButNoCloseKey)
{
    SettingsStore store("unused.ini");
    Preferences p;
    p.cycleTime = 5;
    p.bigToolbar = false;
    p.snapdir = "/s";
    p.writeAtOk(store);
    EXPECT_EQ(store.readText(kUiSection, "cycletime"), "5");
    EXPECT_EQ(store.readText(kUiSection, "bigtoolbar"), "0");
    EXPECT_EQ(store.readText(kMameSection, "snapdir"), "/s");
    EXPECT_EQ(store.sectionKeys(kMameSection).size(), 12u);
    // Whatever the store holds after confirming must belong to that group. The loop below tests
    // the reverse, that these other keys were not written early.
    for (const std::string &key : store.sectionKeys(kUiSection))
        EXPECT_EQ(Preferences::savedAt(key), Preferences::Saved::AtOk) << key;
    for (const char *key : {"cycle", "cyclesnaps", "hidemouse", "commandline", "quicksearch", "language"})
        EXPECT_FALSE(store.keyExists(kUiSection, key)) << key;
}

TEST(Preferences, ReadingWhatWasWrittenGivesTheSameValues)
{
    Preferences p;
    p.showCommand = true;
    p.showHints = false;
    p.cycle = true;
    p.cycleTime = 9;
    p.scale = 2;
    p.languageIndex = 4;
    p.showClones = false;
    p.listFont = "Sans";
    p.icondir = "/icons";
    SettingsStore store("unused.ini");
    std::vector<std::string_view> keys = Preferences::keys();
    // Keys are written one at a time from the class's own list, so a key left out of keys() or not
    // handled by writeKeys would show below as a value that did not come back.
    for (std::string_view key : keys)
        p.writeKeys(store, {key});
    Preferences back;
    back.read(store);
    EXPECT_TRUE(back.showCommand);
    EXPECT_FALSE(back.showHints);
    EXPECT_TRUE(back.cycle);
    EXPECT_EQ(back.cycleTime, 9);
    EXPECT_EQ(back.scale, 2);
    EXPECT_EQ(back.languageIndex, 4);
    EXPECT_FALSE(back.showClones);
    EXPECT_EQ(back.listFont, "Sans");
    EXPECT_EQ(back.icondir, "/icons");
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

// Videos play silently unless asked, and a volume outside 0–100 keeps the one held.
TEST(Preferences, VideoSwitchesAndVolume)
{
    Preferences p;
    // Nothing is stored, so what is checked below are the defaults: both switches off and the
    // volume at 100.
    p.read(SettingsStore("unused.ini"));
    EXPECT_FALSE(p.videoSound);
    EXPECT_FALSE(p.videoInScreenshot);
    EXPECT_EQ(p.videoVolume, 100);
    // Both ends of the range count as valid. Unusable text gives 100 because that is what the
    // object held before reading.
    const std::pair<const char *, int> volumes[] = {{"0", 0}, {"35", 35}, {"100", 100}, {"101", 100}, {"-1", 100},
                                                    {"loud", 100}, {"", 100}};
    for (const auto &[text, expected] : volumes) {
        SettingsStore store("unused.ini");
        store.writeText(kUiSection, "videovolume", text);
        store.writeText(kUiSection, "videosound", "1");
        store.writeText(kMameSection, "videodir", "/games/videosnaps");
        // Declared inside the loop because a refused volume keeps the one held; a reused object
        // would carry over the value of the row before.
        Preferences read;
        read.read(store);
        EXPECT_EQ(read.videoVolume, expected) << text;
        EXPECT_TRUE(read.videoSound);
        EXPECT_EQ(*read.folder("videodir"), "/games/videosnaps");
    }
    for (const char *key : {"videosound", "videovolume", "videoinscreenshot", "videodir"})
        EXPECT_EQ(Preferences::savedAt(key), Preferences::Saved::AtOk) << key;
}

} // namespace
} // namespace kestrune
