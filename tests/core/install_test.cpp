// `cmake --install` of this build puts everything where the program and the desktop look.
#include "runprogram.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrune {
namespace {

TEST(Install, ProgramsHelpLanguagesAndTheMenuEntryLandUnderThePrefix)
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
    for (const char *file : {"share/kestrune/help/kestrune.html", "share/applications/kestrune.desktop",
                             "share/icons/hicolor/scalable/apps/kestrune.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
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
    const std::string desktop = test::readFile(prefix / "share/applications/kestrune.desktop");
    EXPECT_NE(desktop.find("Exec=kestrune-start"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=kestrune"), std::string::npos);
}

} // namespace
} // namespace kestrune
