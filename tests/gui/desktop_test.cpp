/*
 * Checks three kinds of feedback to the user: the hint shown over an empty table, status panels
 * that widen with their font, and the text that explains a failed emulator run. The tests share no
 * state. The hint and the panels are checked on real widgets by visibility and size, the failure
 * text by the fragments it must contain, so the wording around those is free to change.
 */
#include "core/emulator/outputtail.h"
#include "gui/emulator/runfailure.h"
#include "gui/frame/statuspanels.h"
#include "gui/gamelist/emptylisthint.h"

#include "qtprint.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(EmptyListHint, ShowsItsTextExactlyWhileTheListIsEmpty)
{
    QStandardItemModel model(0, 2);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EmptyListHint hint(&view);
    QLabel *label = hint.label();
    EXPECT_FALSE(label->isVisible()); // no text yet: nothing to say
    hint.setText(QStringLiteral("Setup → Initialize Roms builds the game list"));
    EXPECT_TRUE(label->isVisible());
    // A label's geometry is relative to its parent, so comparing it with this rectangle relies on
    // the label sharing the viewport's coordinates.
    EXPECT_TRUE(view.viewport()->rect().contains(label->geometry()));

    // No events are processed between a model change and the check after it, so the hint has to
    // react within the model's own signals.
    model.appendRow({new QStandardItem(QStringLiteral("pong")), new QStandardItem(QStringLiteral("1972"))});
    EXPECT_FALSE(label->isVisible());
    model.removeRows(0, 1);
    EXPECT_TRUE(label->isVisible());
    model.appendRow({new QStandardItem(QStringLiteral("pong")), new QStandardItem(QStringLiteral("1972"))});
    // This emits a model reset rather than a row removal, so the hint has to follow both signals.
    model.clear(); // a reset to nothing
    EXPECT_TRUE(label->isVisible());
    view.resize(600, 200);
    // Lets pending resize and layout events run before the geometry is read again.
    QTest::qWait(0);
    EXPECT_TRUE(view.viewport()->rect().contains(label->geometry()));
    // The list is still empty here: the label needs both an empty list and a text to be visible.
    hint.setText(QString());
    EXPECT_FALSE(label->isVisible());
}

// A count must never be cut: "Listed : 20343" needs more room than the designed 80 pixels in
// many fonts. Small fonts keep the designed widths.
TEST(StatusPanels, EveryPanelHoldsItsLongestTextInItsFont)
{
    const std::array<QString, 4> longest = {QStringLiteral("Listed : 99999"), QStringLiteral("Roms : 99999/99999"),
                                            QStringLiteral("INI : N/A"), QStringLiteral("INP : N/A")};
    const std::array<int, 4> least = {80, 110, 58, 58};
    // The sizes run from tiny, where the least width should decide, to large, where the text
    // should.
    for (const int points : {4, 9, 14, 24}) {
        std::array<QLabel, 4> labels;
        std::array<QLabel *, 4> panels{};
        QFont font = labels[0].font();
        font.setPointSize(points);
        for (std::size_t i = 0; i < 4; ++i) {
            labels[i].setFont(font);
            panels[i] = &labels[i];
        }
        // The INI and INP panels list their longest text last and first respectively, so the
        // result may not depend on the order of the choices.
        FitStatusPanels(panels, {QStringList{longest[0]}, QStringList{longest[1]}, QStringList{QStringLiteral("INI : Yes"), longest[2]},
                                 QStringList{longest[3], QStringLiteral("INP : Yes")}},
                        least);
        for (std::size_t i = 0; i < 4; ++i) {
            const int needed = QFontMetrics(font).horizontalAdvance(longest[i]);
            EXPECT_GE(labels[i].width(), needed) << points << " pt, panel " << i;
            EXPECT_GE(labels[i].width(), least[i]) << points << " pt, panel " << i;
            // The exact least width is only demanded when the text leaves more than 8 pixels
            // spare. With a least width of 80, a text of 60 must give exactly 80 (68 < 80), while
            // one of 75 may give more (83 is not below 80).
            if (needed + 8 < least[i]) {
                EXPECT_EQ(labels[i].width(), least[i]) << points << " pt, panel " << i;
            }
        }
    }
}

TEST(RunFailure, TheMessageNamesTheGameTheCodeAndTheEmulatorsLastLines)
{
    OutputTail output;
    // The output arrives in two pieces, and lines from both must appear in the message.
    output.append("gg1_1b.3p NOT FOUND (tried in galaga)\n51xx.bin NOT FOUND (tried in namco51 galaga)\n");
    output.append("Fatal error: Required files are missing, the machine cannot be run.\n");
    const QString text = FailedRunText(QStringLiteral("Galaga (galaga)"), 2, false, output, true);
    for (const char *part : {"Galaga (galaga)", "exit code 2", "gg1_1b.3p NOT FOUND", "51xx.bin NOT FOUND",
                             "Required files are missing, the machine cannot be run.", "not counted"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Newest last, as the emulator wrote them.
    EXPECT_LT(text.indexOf(QStringLiteral("gg1_1b")), text.indexOf(QStringLiteral("Required files")));

    // Here the third argument selects the crash wording, the empty tail must be reported as such,
    // and the false at the end leaves out the remark about counting.
    const QString crash = FailedRunText(QStringLiteral("pong"), -1, true, OutputTail(), false);
    EXPECT_TRUE(crash.contains(QStringLiteral("crashed")));
    EXPECT_TRUE(crash.contains(QStringLiteral("wrote nothing")));
    EXPECT_FALSE(crash.contains(QStringLiteral("not counted"))); // a playback counts nothing anyway
}

} // namespace
} // namespace kestrune
