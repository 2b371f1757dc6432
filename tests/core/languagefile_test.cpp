/*
 * Feeds language texts held in memory to ParseLanguageFile and checks the two things it hands
 * back: the translations, looked up by section and source text, and the list of problems with
 * their line numbers. A table covers what one line may look like, and a larger text covers
 * sections and the fallback from a window's own words to the shared ones. The last tests feed it
 * bytes that are no language text, and lines built by QuoteLanguageText, which must come back
 * unchanged.
 */
#include "core/text/languagefile.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// The two outcomes are independent: a comment or an empty translation yields no text and yet no
// problem, while a malformed line yields no text and a problem.
struct LineCase {
    const char *name;
    std::string line;
    std::string source;       // empty: no translation expected
    std::string translation;
    bool problem;
};

class LanguageLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLine, ReadsOneLine)
{
    const LineCase &c = GetParam();
    const LanguageFile file = ParseLanguageFile(c.line + "\n");
    EXPECT_EQ(!file.problems.empty(), c.problem);
    if (c.source.empty()) {
        EXPECT_EQ(file.size(), 0u);
        return;
    }
    const std::string *hit = file.find("", c.source);
    // ASSERT leaves the test here when nothing was found, so the next line never dereferences a
    // null pointer.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(*hit, c.translation);
}

INSTANTIATE_TEST_SUITE_P(Lines, LanguageLine, ::testing::Values(
    LineCase{"plain", R"("Play Game" = "Spiel starten")", "Play Game", "Spiel starten", false},
    LineCase{"no blanks", R"("Play Game"="Spiel starten")", "Play Game", "Spiel starten", false},
    // Leading and trailing blanks of a caption are part of it ("  Options", "Quick Search Mode ").
    LineCase{"blanks kept", R"("  Options" = "  Optionen")", "  Options", "  Optionen", false},
    LineCase{"trailing blank", R"("Quick Search Mode " = "Schnellsuche ")", "Quick Search Mode ", "Schnellsuche ", false},
    LineCase{"equals sign inside", R"("a = b" = "c = d")", "a = b", "c = d", false},
    LineCase{"escapes", R"("Say \"hi\"\nnow\\" = "Sag \"hallo\"\tjetzt")", "Say \"hi\"\nnow\\", "Sag \"hallo\"\tjetzt", false},
    LineCase{"UTF-8 kept", "\"Delete \" = \"L\xC3\xB6sche \"", "Delete ", "L\xC3\xB6sche ", false},
    LineCase{"comment", "# \"Play Game\" = \"x\"", "", "", false},
    LineCase{"empty translation keeps English", R"("Play Game" = "")", "", "", false},
    LineCase{"missing quote", R"("Play Game = "Spiel")", "", "", true},
    LineCase{"no equals", R"("Play Game" "Spiel")", "", "", true},
    LineCase{"trailing garbage", R"("Play Game" = "Spiel" x)", "", "", true},
    LineCase{"unquoted", "Play Game = Spiel", "", "", true},
    LineCase{"unknown escape", R"("a\q" = "b")", "", "", true},
    LineCase{"Latin-1 byte", "\"Delete \" = \"L\xF6sche \"", "", "", true},
    LineCase{"overlong UTF-8", "\"a\" = \"\xC0\xAF\"", "", "", true},
    LineCase{"cut UTF-8 at the end", "\"a\" = \"b\xE2\x82", "", "", true},
    LineCase{"surrogate", "\"a\" = \"\xED\xA0\x80\"", "", "", true}),
    [](const auto &info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "UTF-8 kept"
        // becomes UTF_8_kept. Names must still differ after this, and the cast is needed because
        // isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(LanguageFile, SectionsGiveAWindowItsOwnWordsAndFallBackToTheShared)
{
    const LanguageFile file = ParseLanguageFile(
        "\xEF\xBB\xBF# German\r\n"
        "\"Help\" = \"Hilfe\"\r\n"
        "[kestrune::PreferencesDialog]\r\n"
        "\"Help\" = \"Hilfe zu den Einstellungen\"\r\n"
        "\r\n"
        "[*]\r\n"
        "\"About\" = \"Info\"\r\n"
        "[broken\r\n"
        "\"Exit\" = \"Beenden\"\r\n");
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].line, 8);
    EXPECT_EQ(*file.find("kestrune::PreferencesDialog", "Help"), "Hilfe zu den Einstellungen");
    EXPECT_EQ(*file.find("kestrune::MainWindow", "Help"), "Hilfe");
    EXPECT_EQ(*file.find("kestrune::PreferencesDialog", "About"), "Info");
    // The line after a broken section header still counts, in the section before it.
    EXPECT_EQ(*file.find("", "Exit"), "Beenden");
    EXPECT_EQ(file.find("", "Play Game"), nullptr);
}

TEST(LanguageFile, GarbageGivesProblemsAndNoTexts)
{
    std::string garbage;
    // 37 is odd, so i * 37 modulo 256 passes through all 256 byte values once, quotes, line ends
    // and NUL among them.
    for (int i = 0; i < 256; ++i)
        garbage += static_cast<char>((i * 37) & 0xff);
    const LanguageFile file = ParseLanguageFile(garbage);
    EXPECT_EQ(file.size(), 0u);
    EXPECT_FALSE(file.problems.empty());
}

TEST(LanguageFile, QuotedTextReadsBack)
{
    for (const std::string text : {"  Options", "a \"b\" \\ c\nd\te", "Effacer le ", ""}) {
        // The added "!" makes the translation differ from its source. The line has no line end, so
        // a last line without one must be read as well.
        const std::string line = QuoteLanguageText(text) + " = " + QuoteLanguageText(text + "!");
        const LanguageFile file = ParseLanguageFile(line);
        if (text.empty())
            continue;
        ASSERT_NE(file.find("", text), nullptr) << line;
        EXPECT_EQ(*file.find("", text), text + "!");
    }
}

} // namespace
} // namespace kestrune
