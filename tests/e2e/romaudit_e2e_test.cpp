#include "core/database/romaudit.h"

#include "core/text/textutil.h"
#include "support/chdfile.h"
#include "support/listsets.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrune {
namespace {

using test::TempDir;

// The real emulator's full machine list, audited against archives made from its own CRCs.
class RealListAudit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        const std::filesystem::path list = *s_dir / "roms.dat";
        ASSERT_EQ(std::system(("/usr/games/mame -listxml > '" + list.string() + "'").c_str()), 0);
        s_text = new std::string(test::readFile(list));
        s_lines = new std::vector<std::string_view>;
        // Trimming is all the cleaning the audit's attributes need.
        for (std::string_view line : splitView(*s_text, '\n'))
            s_lines->push_back(trimBlanks(line));
        s_sets = new test::ListedSets(test::readListedSets(*s_lines));
    }
    static void TearDownTestSuite()
    {
        delete s_sets;
        delete s_lines;
        delete s_text;
        delete s_dir;
    }

    void writeArchive(const std::string &set)
    {
        const test::ListedSet *listed = s_sets->find(set);
        ASSERT_NE(listed, nullptr) << set;
        test::writeSetArchive(*listed, m_folder);
    }

    AuditResult audit() { return RunRomAudit(*s_lines, {m_folder}, InitFlow::Reinitialise); }

    TempDir m_roms;
    std::string m_folder = m_roms.path().string() + '/';

    static TempDir *s_dir;
    static std::string *s_text;
    static std::vector<std::string_view> *s_lines;
    static test::ListedSets *s_sets;
};

TempDir *RealListAudit::s_dir = nullptr;
std::string *RealListAudit::s_text = nullptr;
std::vector<std::string_view> *RealListAudit::s_lines = nullptr;
test::ListedSets *RealListAudit::s_sets = nullptr;

TEST_F(RealListAudit, FindsCompleteSetsAndMissingBioses)
{
    writeArchive("puckman");
    writeArchive("pacman");
    writeArchive("mslug");
    writeArchive("area51mx");
    test::writeChdV3Header(m_roms / "area51mx" / "area51mx.chd", std::string(32, '0'),
                           "5ff10f4e87094d4449eabf3de7549564ca568c7e");

    AuditResult result = audit();
    EXPECT_EQ(result.status("puckman"), 0);
    EXPECT_EQ(result.status("pacman"), 0);
    EXPECT_EQ(result.status("mslug"), 5) << "the neogeo BIOS is missing";
    EXPECT_EQ(result.status("area51mx"), 0);
    EXPECT_EQ(result.status("pong"), 0) << "needs no file";
    EXPECT_EQ(result.status("galaga"), std::nullopt);
    EXPECT_NE(std::find(result.badBioses.begin(), result.badBioses.end(), "neogeo"), result.badBioses.end());

    writeArchive("neogeo");
    test::writeChdV3Header(m_roms / "area51mx" / "area51mx.chd", std::string(32, '0'), std::string(40, 'f'));
    result = audit();
    EXPECT_EQ(result.status("mslug"), 0);
    EXPECT_EQ(result.status("area51mx"), 6);
}

} // namespace
} // namespace kestrune
