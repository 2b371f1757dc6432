// `cmake --install` of this build puts everything where the program and the desktop look.
#include "runprogram.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrune {
namespace {

TEST(Install, ProgramsHelpLanguagesManualPagesAndTheMenuEntryLandUnderThePrefix)
{
    test::TempDir prefix;
    const auto result = test::runProgram(KESTRUNE_CMAKE, {"--install", KESTRUNE_BINARY_DIR, "--prefix", prefix.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    namespace fs = std::filesystem;
    for (const char *file : {"bin/kestrune", "bin/kestrune-audit", "bin/kestrune-start"}) {
        SCOPED_TRACE(file);
        const auto path = prefix / file;
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
    for (const char *file : {"share/kestrune/help/kestrune.html", "share/applications/io.github.kestrune.Kestrune.desktop",
                             "share/metainfo/io.github.kestrune.Kestrune.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/kestrune.svg",
                             "share/icons/hicolor/16x16/apps/kestrune.png", "share/icons/hicolor/256x256/apps/kestrune.png",
                             "share/man/man6/kestrune.6.gz", "share/man/man6/kestrune-audit.6.gz",
                             "share/man/man6/kestrune-start.6.gz", "share/doc/kestrune/copyright"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // The manual pages are compressed, as the manual reader and Debian expect.
    const std::string page = test::readFile(prefix / "share/man/man6/kestrune.6.gz");
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(page[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(page[1]), 0x8b);
    // Every language file of the source tree is installed, and nothing else goes there.
    int languages = 0;
    // A checkout without language files has no lang folder: git keeps no empty folders.
    std::error_code noLanguages;
    for (const auto &entry : fs::directory_iterator(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "lang", noLanguages)) {
        if (entry.path().extension() != ".lng")
            continue;
        ++languages;
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/kestrune/lang" / entry.path().filename())) << entry.path();
    }
    if (fs::exists(prefix / "share/kestrune/lang")) {
        int installed = 0;
        for (const auto &entry : fs::directory_iterator(prefix / "share/kestrune/lang"))
            installed += entry.path().extension() == ".lng" ? 1 : 0;
        EXPECT_EQ(installed, languages);
    }
    // The menu entry starts the launcher that goes to the front-end folder.
    const std::string desktop = test::readFile(prefix / "share/applications/io.github.kestrune.Kestrune.desktop");
    EXPECT_NE(desktop.find("Exec=kestrune-start"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=kestrune"), std::string::npos);
    // The installed program finds the installed help page and language files from where it is.
    test::TempDir front;
    const auto help = test::runProgram("/usr/bin/env", {"-C", front.path().string(), (prefix / "bin/kestrune").string(), "--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::string data = fs::canonical(prefix.path()).string() + "/share/kestrune";
    EXPECT_NE(help.out.find("help page         " + data + "/help/kestrune.html\n"), std::string::npos) << help.out;
    if (languages > 0) {
        EXPECT_NE(help.out.find("languages         " + data + "/lang: "), std::string::npos) << help.out;
    }
}

} // namespace
} // namespace kestrune
