/*
 * Covers the choices a user makes about the game list's look: which columns show and in what
 * order, which toolbar buttons are on, and which filter entry applies. Column layouts pass through
 * their settings string and the chooser, which splits them into shown and available lists and
 * builds a new layout from those. Toolbar settings become boxes from which separators and width
 * are worked out, and filter entries are applied to a state and reset again.
 */
#include "core/gamelist/columnchooser.h"
#include "core/gamelist/filterentry.h"
#include "core/gamelist/toolbarlayout.h"
#include "core/settings/settingsdefaults.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using Columns = std::vector<int>;

// ReadColumnOrder fills an existing layout, so it starts from the defaults.
ColumnLayout layoutFrom(std::string_view order)
{
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(order, layout);
    return layout;
}

TEST(ColumnChooser, ListsFollowTheOrderStringIncludingTwoDigitIndices)
{
    // "Played" moved to the top, "Bios" and "Sound" hidden.
    ColumnLayout layout = layoutFrom(kDefaultColumnOrder);
    // Each entry is a column index and its place in the list is the display position. A width of 0
    // is what hides a column, so 4 and 5 keep their positions here but end up in the available
    // list.
    layout.positions = {14, 0, 1, 2, 3, 15, 16, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18};
    layout.widths[4] = 0;
    layout.widths[5] = 0;
    ColumnLayout reread = DefaultColumnLayout();
    ReadColumnOrder(WriteColumnOrder(layout), reread);
    ColumnChooser chooser;
    chooser.load(reread);
    EXPECT_EQ(chooser.shown(), (Columns{14, 0, 1, 2, 3, 15, 16, 17, 6, 7, 8, 9, 10, 11, 12, 13, 18}));
    EXPECT_EQ(chooser.available(), (Columns{4, 5}));
}

TEST(ColumnChooser, EditingRules)
{
    ColumnLayout layout = DefaultColumnLayout();
    // Only columns 0 and 1 keep a width, so the available list starts with column 2.
    layout.widths.assign(kGameColumnCount, 0);
    layout.widths[0] = 270;
    layout.widths[1] = 50;
    ColumnChooser chooser;
    chooser.load(layout);
    EXPECT_EQ(chooser.shown(), (Columns{0, 1}));
    // The move calls return the row where the entry ends up, so the top row stays 0 and the bottom
    // row stays 1.
    EXPECT_EQ(chooser.moveUp(0), 0);
    EXPECT_EQ(chooser.moveDown(0), 1);
    EXPECT_EQ(chooser.shown(), (Columns{1, 0}));
    EXPECT_EQ(chooser.moveDown(1), 1);
    // The arguments are list rows, not column indices: row 0 holds column 1 after the move above.
    // That column goes to the end of the available list, so add(0) brings back column 2, not 1.
    EXPECT_TRUE(chooser.remove(0));
    EXPECT_FALSE(chooser.remove(0)); // the last shown column stays
    EXPECT_EQ(chooser.shown(), (Columns{0}));
    EXPECT_EQ(chooser.available().back(), 1);
    EXPECT_TRUE(chooser.add(0));
    EXPECT_EQ(chooser.shown(), (Columns{0, 2}));
    EXPECT_FALSE(chooser.add(99));
    chooser.setDefault();
    EXPECT_EQ(chooser.shown(), DefaultColumnLayout().positions);
    EXPECT_TRUE(chooser.available().empty());
}

TEST(ColumnChooser, OkResetsWidthsAndKeepsCatverColumnsHiddenWithoutTheFile)
{
    ColumnLayout layout = DefaultColumnLayout();
    layout.widths[2] = 400; // a width the user dragged
    layout.widths[13] = 0;
    ColumnChooser chooser;
    chooser.load(layout);
    // The flag tells whether the category file is present. Without it columns 3 and 11 get width
    // 0; with it they get their defaults, 160 and 91. The dragged 400 is replaced by the default
    // 197.
    const ColumnLayout without = chooser.result(false);
    EXPECT_EQ(without.widths[2], 197);
    EXPECT_EQ(without.widths[3], 0); // Category stays hidden although it is in the shown list
    EXPECT_EQ(without.widths[11], 0);
    EXPECT_EQ(without.widths[13], 0);
    EXPECT_EQ(without.positions.back(), 13); // available columns come after the shown ones
    EXPECT_EQ(without.positions.size(), 19u);
    const ColumnLayout with = chooser.result(true);
    EXPECT_EQ(with.widths[3], 160);
    EXPECT_EQ(with.widths[11], 91);
}

TEST(ToolbarLayout, SeparatorsFollowTheirGroupsAndTheSearchBoxFollowsTheWidth)
{
    ToolbarBoxes boxes = ToolbarBoxesFromSetting("1111111111111");
    EXPECT_EQ(ToolbarSeparatorsVisible(boxes), (std::array<bool, 5>{true, true, true, true, true}));
    // Large buttons give 390 + 104 + 40 + 8 = 542 and small ones 250 + 80 + 40 + 8 = 378. With
    // every box off the result is 0, so the fixed 8 is dropped too.
    EXPECT_EQ(EstimatedToolbarWidth(boxes, false), 10 * 39 + 2 * 52 + 5 * 8 + 8);
    EXPECT_EQ(EstimatedToolbarWidth(boxes, true), 10 * 25 + 2 * 40 + 5 * 8 + 8);

    // Characters 1 and 2, counted from zero, are the recording buttons. With both off, the
    // separator at index 1 has no group left and disappears.
    boxes = ToolbarBoxesFromSetting("1001111111111"); // both recording buttons off
    EXPECT_EQ(ToolbarSeparatorsVisible(boxes), (std::array<bool, 5>{true, false, true, true, true}));
    boxes = ToolbarBoxesFromSetting("1111111110011"); // details and driver info off
    EXPECT_EQ(ToolbarSeparatorsVisible(boxes), (std::array<bool, 5>{true, true, true, true, false}));
    boxes = ToolbarBoxesFromSetting("0000000000000");
    EXPECT_EQ(EstimatedToolbarWidth(boxes, false), 0);
    // A character other than 0 or 1 counts as on, and so do the missing ones, so "10x" is written
    // back as thirteen characters with a single 0.
    EXPECT_EQ(ToolbarSetting(ToolbarBoxesFromSetting("10x")), "1011111111111");
}

TEST(FilterEntries, TableShape)
{
    ASSERT_EQ(FilterEntries().size(), 33u);
    // An index inside the table can also give a null pointer, not just one past the end, so
    // callers have to check before using the entry.
    EXPECT_EQ(FilterEntryAt(5), nullptr);
    EXPECT_EQ(FilterEntryAt(33), nullptr);
    EXPECT_EQ(FilterEntryAt(32)->caption, "Arcadia System");
    EXPECT_FALSE(FilterEntryAt(17)->keepsSelection);
    FilterState state;
    // Entry 18 sets the BIOS filter and its name but leaves the driver filter off; the reset must
    // then clear what the entry had set.
    ApplyFilterEntry(state, *FilterEntryAt(18));
    EXPECT_TRUE(state.biosFilter);
    EXPECT_EQ(state.biosName, "Taitofx1");
    EXPECT_FALSE(state.driverFilter);
    ResetFilterEntry(state);
    EXPECT_FALSE(state.biosFilter);
    EXPECT_TRUE(state.exclusionWord.empty());
}

} // namespace
} // namespace kestrune
