#include "core/database/listline.h"
#include "core/database/machinelist.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

struct CleanCase
{
    const char *raw;
    const char *cleaned;
};

TEST(CleanListLine, CleansReferencesAndEnds)
{
    const CleanCase cases[] = {
        {"\t\t<description>Pac-Man</description>\r", "<description>Pac-Man</description>"},
        {" \n x \t", "x"},
        {"\x01keep\x01", "\x01keep\x01"}, // only tab, LF, CR and blank are trimmed
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&quot;&lt;&gt;&apos;&amp;&nbsp;", "\"<>'& "},
        {"&amp;lt;", "&lt;"},       // the scan resumes after the character put in
        {"&amp;amp;", "&amp;"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"A&#66", "AB"},            // ended by the end of the line
        {"&#x41 B", "AB"},          // a blank ends the reference and goes with it
        {"caf&#233;", "caf\xC3\xA9"}, // UTF-8 of the code point
        {"&#x263A;", "\xE2\x98\xBA"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#zz;x", " x"},           // a number that does not parse gives a blank
        {"&#;", " "},
        {"&#x110000;", " "},
        {"&copy; &foo;", "&copy; &foo;"}, // other names stay
        {"a & b", "a & b"},
        {"&", "&"},
        {"&;", "&;"},
        {"&AMP;", "&AMP;"},          // names match exactly
        {"&amp", "&"},
        {"x&&amp;y", "x&&y"},
    };
    for (const CleanCase &c : cases)
        EXPECT_EQ(CleanListLine(c.raw), c.cleaned) << "raw: " << c.raw;
}

TEST(MachineList, CleansEveryLineOnceInPlace)
{
    MachineList list;
    list.assign("<a>\r\n\t<b x=\"&amp;lt;\"/>\r\n\n  &#233;&amp;  \nlast");
    ASSERT_EQ(list.lines().size(), 5u);
    EXPECT_EQ(list.lines()[0], "<a>");
    EXPECT_EQ(list.lines()[1], "<b x=\"&lt;\"/>");
    EXPECT_EQ(list.lines()[2], "");
    EXPECT_EQ(list.lines()[3], "\xC3\xA9&");
    EXPECT_EQ(list.lines()[4], "last");

    // What the wizard leaves behind: the cleaned lines with CR LF.
    test::TempDir dir;
    ASSERT_TRUE(list.save(dir / "roms.dat"));
    EXPECT_EQ(test::readFile(dir / "roms.dat"), "<a>\r\n<b x=\"&lt;\"/>\r\n\r\n\xC3\xA9&\r\nlast\r\n");
    MachineList missing;
    std::string error;
    EXPECT_FALSE(missing.load(dir / "absent.dat", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AttributeValue, FindsNameWithElementInFront)
{
    const std::string_view line = R"(<control type="joy" player="1" buttons="2"/>)";
    EXPECT_EQ(AttributeValue(line, "control type"), "joy");
    EXPECT_EQ(AttributeValue(line, "buttons"), "2");
    EXPECT_EQ(AttributeValue(line, "ways"), "");
    EXPECT_EQ(AttributeValue(R"(<machine name="pong" sourcefile="x">)", "machine name"), "pong");
    EXPECT_EQ(AttributeValue(R"(<rom name="a" cloneof = "b">)", "cloneof"), ""); // blanks around '=' are not read
    EXPECT_EQ(Capitalize("rASTER"), "Raster");
    EXPECT_EQ(Capitalize(""), "");
}

} // namespace
} // namespace kestrune
