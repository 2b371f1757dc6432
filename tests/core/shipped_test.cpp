// What is shipped beside the programs says what the programs do: the manual pages list the
// options and variables each program's --help lists, every file that names a version names
// the program's, and --help answers without a display.
#include "runprogram.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Cuts at each LF and drops it. A last line without one still counts, and text that ends in LF
// gives no empty line at the end.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The names at the start of the entries of a --help block ("Options:", "Environment:"): lines
// indented by two blanks, names separated by ", ". Continuation lines are indented further.
Names helpBlock(const std::string &help, const std::string &heading, const std::regex &name)
{
    Names names;
    bool inside = false;
    for (const std::string &line : lines(help)) {
        // The heading has to be the whole line, so the same word inside a description does not
        // open the block.
        if (line == heading) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // The first line not indented by two blanks, an empty one included, ends the block;
        // options named in later parts of the help are not collected.
        if (line.rfind("  ", 0) != 0)
            break;
        if (line.size() > 2 && line[2] == ' ')
            continue;
        std::string rest = line.substr(2);
        std::smatch match;
        // A name counts only at the very start of what is left. "  -h, --help  text" first gives
        // -h, then the ", " is cut and --help gives the second name; after that no comma follows
        // and the loop ends, so words of the description are not read as names.
        while (std::regex_search(rest, match, name) && match.position(0) == 0) {
            // The match points into rest, so the name has to be copied out before rest is
            // overwritten by the suffix.
            names.insert(match[1]);
            rest = match.suffix();
            if (rest.rfind(", ", 0) != 0)
                break;
            rest.erase(0, 2);
        }
    }
    return names;
}

// The names in the tags of a manual page section (the line after each .TP), with the
// page's "\-" read as "-".
Names manSection(const std::string &page, const std::string &section, const std::regex &name)
{
    Names names;
    bool inside = false;
    bool tagNext = false;
    for (std::string line : lines(page)) {
        if (line.rfind(".SH", 0) == 0) {
            // Each .SH line decides anew, so the wanted section ends at the next heading without a
            // separate check.
            inside = line == ".SH " + section;
            continue;
        }
        if (!inside)
            continue;
        if (line == ".TP") {
            tagNext = true;
            continue;
        }
        if (!tagNext)
            continue;
        // Just the one line after .TP is a tag. Clearing the flag here keeps options mentioned in
        // the description below it out of the result.
        tagNext = false;
        // The search goes on from the same index after each replacement. That index now holds "-",
        // which cannot begin another "\-", so the loop moves on and ends: "\-\-help" becomes
        // "--help".
        for (std::size_t at = 0; (at = line.find("\\-", at)) != std::string::npos;)
            line.replace(at, 2, "-");
        // The whole tag is searched, not just its start, so names behind a macro, a blank or a
        // quote are found too, and several in one tag.
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// One or two dashes and then a letter, at the start of the text or behind a blank or a quote. The
// dash inside "front-end" is therefore no option. Group 1 holds the name without the character
// before it.
const std::regex kOption(R"((?:^|[\s"])(--?[A-Za-z][A-Za-z0-9-]*))");
// A capital followed by at least one more capital, digit or underscore, up to a word boundary; a
// word such as "Display" or a single capital gives nothing.
const std::regex kVariable(R"((?:^|[\s"])([A-Z][A-Z0-9_]+)\b)");

// A program under test and how it is started. The page name is also the name expected in front of
// the version that the program prints.
struct Program
{
    const char *page;
    std::string program;
    std::vector<std::string> arguments; // before --help
};

// The kestrune row has to stay first, because the option tests take it with front(). The start
// script is handed to /bin/sh as an argument, so it runs without an execute bit.
std::vector<Program> programs()
{
    return {
        {"kestrune", KESTRUNE_PROGRAM, {}},
        {"kestrune-audit", KESTRUNE_AUDIT_TOOL, {}},
        {"kestrune-start", "/bin/sh", {KESTRUNE_SOURCE_DIR "/data/kestrune-start"}},
    };
}

// Run with no display at all: --help and --version must not need one.
test::ProgramRun runWithoutDisplay(const Program &program, const std::string &option, const fs::path &folder = {})
{
    // QT_QPA_PLATFORM goes too: a test environment that sets it to offscreen would hide that a
    // program needs a display.
    std::vector<std::string> arguments{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    // The order matters to env: its own options, -u and -C, come before the program, and
    // everything behind the program's name is passed on to it.
    if (!folder.empty())
        arguments.insert(arguments.end(), {"-C", folder.string()});
    arguments.push_back(program.program);
    arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
    arguments.push_back(option);
    return test::runProgram("/usr/bin/env", arguments);
}

std::string manPage(const std::string &name)
{
    // The pages are read from the build tree, where the built ones lie, so the build has to have
    // made them before these tests run.
    return test::readFile(fs::path(KESTRUNE_BINARY_DIR) / "data" / "man" / (name + ".6"));
}

TEST(ManualPages, ListTheOptionsAndVariablesOfTheirProgramsHelp)
{
    for (const Program &program : programs()) {
        SCOPED_TRACE(program.page);
        const test::ProgramRun help = runWithoutDisplay(program, "--help");
        ASSERT_EQ(help.exitCode, 0) << help.err;
        const std::string page = manPage(program.page);
        const Names options = helpBlock(help.out, "Options:", kOption);
        // Guards the comparison below: if a changed help layout gave an empty set, an equally
        // empty set from the page would pass as agreement.
        EXPECT_TRUE(options.count("--help") && options.count("--version")) << help.out;
        // Comparing the sets fails in both directions, for an option only the page names and for
        // one only the help names. Order and repeats do not count.
        EXPECT_EQ(manSection(page, "OPTIONS", kOption), options);
        const Names variables = helpBlock(help.out, "Environment:", kVariable);
        EXPECT_FALSE(variables.empty()) << help.out;
        EXPECT_EQ(manSection(page, "ENVIRONMENT", kVariable), variables);
        // The heading is searched with the line breaks around it, so ".SH NAME" is not found
        // inside a longer heading.
        for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE FRONT-END FOLDER", "FILES",
                                    "ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
            EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
    }
}

TEST(ManualPages, ReadWithoutWarnings)
{
    if (!fs::exists("/usr/bin/man"))
        GTEST_SKIP() << "man is not installed (scripts/setup.sh installs man-db)";
    for (const Program &program : programs()) {
        SCOPED_TRACE(program.page);
        const fs::path page = fs::path(KESTRUNE_BINARY_DIR) / "data" / "man" / (std::string(program.page) + ".6");
        // Width and locale are fixed so that the output does not depend on who runs the tests.
        // With --warnings, complaints of the formatter reach the error output, which is why that
        // must be empty and the exit code alone is not enough.
        const test::ProgramRun run = test::runProgram(
            "/usr/bin/env", {"MANWIDTH=80", "LC_ALL=C.UTF-8", "/usr/bin/man", "--warnings", "-l", "-Tutf8", page.string()});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        std::string header = program.page;
        // The page header is expected in capitals, kestrune-audit as "KESTRUNE-AUDIT(6)". The cast
        // is needed because toupper is undefined for negative char values.
        for (char &c : header)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(run.out.rfind(header + "(6)", 0), 0u) << run.out.substr(0, 200);
    }
}

// One version, defined by the project: what the programs print, the manual pages' header, the
// newest release of the AppStream description and of the package's changelog.
TEST(Version, EveryPlaceNamesTheProjectsVersion)
{
    const std::string version = KESTRUNE_VERSION;
    for (const Program &program : programs()) {
        if (std::string(program.page) == "kestrune-start")
            continue; // it asks kestrune, which the row above checks
        SCOPED_TRACE(program.page);
        const test::ProgramRun run = runWithoutDisplay(program, "--version");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, std::string(program.page) + " " + version + "\n");
        EXPECT_NE(manPage(program.page).find("\"Kestrune " + version + "\""), std::string::npos);
    }
    const std::string metainfo =
        test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "io.github.kestrune.Kestrune.metainfo.xml");
    std::smatch release;
    // The search stops at the first release element, which makes the order in the file part of the
    // check. The match points into metainfo, so that string has to outlive it.
    ASSERT_TRUE(std::regex_search(metainfo, release, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(release[1], version) << "the newest release comes first in <releases>";
    const std::string changelog = test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "debian" / "changelog");
    // Only the first line counts: it has to begin with the package name and the version in
    // brackets, followed by a blank.
    EXPECT_EQ(changelog.substr(0, changelog.find('\n')).rfind("kestrune (" + version + ") ", 0), 0u)
        << "the newest entry comes first in data/debian/changelog";
}

// Software centres fetch the screenshots from the repository: each one named is a file of this
// tree, of the size the description gives.
TEST(AppStream, ScreenshotsAreFilesOfTheRepository)
{
    const std::string metainfo =
        test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / "data" / "io.github.kestrune.Kestrune.metainfo.xml");
    const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)">https://raw\.githubusercontent\.com/kestrune/kestrune/main/([^<]+)</image>)re");
    int images = 0;
    for (std::sregex_iterator it(metainfo.begin(), metainfo.end(), image), end; it != end; ++it, ++images) {
        const std::string file = (*it)[3];
        SCOPED_TRACE(file);
        const std::string png = test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / file);
        // A PNG file starts with an 8-byte signature and the length and type of its first chunk, 8
        // bytes more; width and height follow at bytes 16 and 20. So 24 bytes have to be there
        // before they are read.
        ASSERT_GE(png.size(), 24u);
        ASSERT_EQ(png.substr(1, 3), "PNG");
        // Reads four bytes, highest first: 00 00 05 00 gives 1280. Each goes through unsigned
        // char, because a byte of 0x80 or more in a signed char would turn negative and set the
        // higher bits too.
        const auto big = [&png](std::size_t at) {
            return (unsigned(static_cast<unsigned char>(png[at])) << 24) | (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
        };
        EXPECT_EQ(std::to_string(big(16)), (*it)[1]);
        EXPECT_EQ(std::to_string(big(20)), (*it)[2]);
    }
    // Counts the image tags by their bare start. A tag the full pattern does not match, for
    // instance one without a size, is counted here but not above, and the two numbers differ.
    int named = 0;
    for (std::size_t at = 0; (at = metainfo.find("<image", at)) != std::string::npos; ++at)
        ++named;
    EXPECT_GE(images, 1);
    EXPECT_EQ(images, named) << "every image is the address of a file in the repository, with its size";
}

TEST(ProgramOptions, HelpNamesTheFilesFoundAndUnknownOptionsAreRefused)
{
    test::TempDir folder;
    fs::create_directories(folder / "help");
    fs::create_directories(folder / "lang");
    // The streams are temporaries, closed at the end of their statements, so both files are
    // complete before the program looks for them.
    std::ofstream(folder / "help" / "kestrune.html") << "<html></html>";
    std::ofstream(folder / "lang" / "klingon.lng") << "\"Help\" = \"QaH\"\n";
    const Program kestrune = programs().front();
    // The temporary folder may be reached through a symbolic link, so the expected lines are built
    // from the resolved path.
    const std::string front = fs::canonical(folder.path()).string();
    const test::ProgramRun help = runWithoutDisplay(kestrune, "--help", folder.path());
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("  front-end folder  " + front + "/\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  help page         " + front + "/help/kestrune.html\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  languages         " + front + "/lang: klingon\n"), std::string::npos) << help.out;

    // The program of the build tree finds the source tree's page where the folder has none.
    test::TempDir empty;
    const test::ProgramRun fromBuild = runWithoutDisplay(kestrune, "-h", empty.path());
    ASSERT_EQ(fromBuild.exitCode, 0);
    EXPECT_NE(fromBuild.out.find("  help page         " +
                                 fs::canonical(KESTRUNE_SOURCE_DIR "/data/help/kestrune.html").string()),
              std::string::npos)
        << fromBuild.out;
    // Elsewhere, where nothing is found, the folders looked in are named.
    test::TempDir elsewhere;
    fs::create_directories(elsewhere / "bin");
    // A copy keeps the file's permissions, so it can be run from its new place. What it finds then
    // depends on where it lies and where it is started, not on the build tree.
    fs::copy_file(kestrune.program, elsewhere / "bin" / "kestrune");
    const test::ProgramRun bare = runWithoutDisplay({"kestrune", (elsewhere / "bin" / "kestrune").string(), {}}, "-h", empty.path());
    ASSERT_EQ(bare.exitCode, 0);
    EXPECT_NE(bare.out.find("  help page         none found (help/kestrune.html in " +
                            fs::canonical(empty.path()).string()),
              std::string::npos)
        << bare.out;

    // Past Qt's own options, anything left is refused before a window opens.
    for (const char *argument : {"--bogus", "somefile.zip"}) {
        SCOPED_TRACE(argument);
        // Qt takes "-style Fusion" out of the arguments while the application object is made, and
        // that needs a platform; offscreen provides one without a display. Only the last argument
        // is left to be refused.
        const test::ProgramRun run = test::runProgram(
            "/usr/bin/env", {"QT_QPA_PLATFORM=offscreen", kestrune.program, "-style", "Fusion", argument});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("see kestrune --help"), std::string::npos) << run.err;
    }
}

TEST(ProgramOptions, KestruneStartsHelpMakesNoFolder)
{
    test::TempDir home;
    // With KESTRUNE_FOLDER unset and HOME pointing at an empty folder, the user's own setup stays
    // out of the run, and a folder made by default would show up as arcade under home.
    const test::ProgramRun run = test::runProgram(
        "/usr/bin/env", {"-u", "KESTRUNE_FOLDER", "HOME=" + home.path().string(), "/bin/sh",
                         KESTRUNE_SOURCE_DIR "/data/kestrune-start", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(home / "arcade"));
}

} // namespace
} // namespace kestrune
