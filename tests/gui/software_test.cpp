// The Software tab in the real windows: shown for machines with software lists, their items
// filtered, sorted, searched and marked; the last item chosen kept per machine; and the game
// list's switch that leaves out consoles without an available item.

#include "launchharness.h"

#include "core/software/softwaredatabase.h"
#include "gui/frame/mainframe.h"
#include "gui/view/panetabscontroller.h"
#include "gui/preferences/preferencesdialog.h"
#include "gui/software/softwarecontroller.h"
#include "gui/software/softwaretab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::LaunchHarness;
using test::launchGameLine;

void writeSoftwareFiles(const LaunchHarness &h)
{
    test::writeFile(h.dir / "ini" / "software.dat",
                    "a2600|zork||Zork|1982|Infocom|yes|a2600_cart|0|NTSC\r\n"
                    "a2600|alpha||alpha beam|1983|Atari|yes|a2600_cart|2|\r\n"
                    "a2600|palgame||PAL Game|1983|Maker|yes|a2600_cart|0|PAL\r\n"
                    "a2600|bad name||Zebra With Blanks|1984|Maker|yes|a2600_cart|0|\r\n"
                    "a2600_cass|tape||Tape Game|1984|Cassettes|partial|a2600_cass|1|\r\n"
                    "nes|mario||Mario|1985|Nintendo|yes|nes_cart|2|\r\n");
    test::writeFile(h.dir / "ini" / "softwarelists.dat",
                    "a2600|a2600|original|NTSC\r\na2600|a2600_cass|compatible|\r\nnes|nes|original|\r\n"
                    "nes|nes_ade|original|\r\n");
}

QStringList column(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

struct SoftwareHarness : LaunchHarness
{
    SoftwareHarness(const std::function<void(SettingsStore &)> &settings = {})
        : LaunchHarness(false, {launchGameLine("a2600"), launchGameLine("pong"), launchGameLine("nes")}, settings)
    {
        writeSoftwareFiles(*this);
    }
    void select(const std::string &romname)
    {
        const int index = FindGameLine(state().database(), romname);
        ASSERT_GE(index, 0);
        selected = ParseGameLine(state().database()[static_cast<std::size_t>(index)]);
        state().notifySelectionChanged();
    }
    QTabWidget *pages() { return windows->frame->PageControl1; }
    int page() { return windows->software->pageIndex(); }
    QTableView *list() { return main().findChild<QTableView *>(QStringLiteral("softwarelist")); }
};

TEST(SoftwareTab, ShowsTheItemsOfTheSelectedMachinesLists)
{
    SoftwareHarness h;
    h.start();
    ASSERT_NE(h.list(), nullptr);
    EXPECT_EQ(h.pages()->tabText(h.page()), QStringLiteral("Software"));
    EXPECT_TRUE(h.pages()->isTabVisible(h.page())) << "a2600 has software lists";
    ASSERT_TRUE(h.windows->paneTabs->combined()) << "the first start shows the combined pane";
    EXPECT_FALSE(h.pages()->tabBar()->isHidden()) << "its tab bar comes up for the Software tab";
    h.pages()->setCurrentIndex(h.page());

    QTableView *list = h.list();
    // Sorted by description; the PAL item stays out of an NTSC machine's list; the cassette
    // list, which the machine only runs, is marked.
    EXPECT_EQ(column(list, 0), (QStringList{"alpha beam", "Tape Game", "Zebra With Blanks", "Zork"}));
    EXPECT_EQ(column(list, 1), (QStringList{"1983", "1984", "1984", "1982"}));
    EXPECT_EQ(column(list, 2), (QStringList{"Atari", "Cassettes", "Maker", "Infocom"}));
    EXPECT_EQ(column(list, 3), (QStringList{"a2600", "a2600_cass (compatible)", "a2600", "a2600"}));
    EXPECT_EQ(column(list, 4), (QStringList{"Rom not found", "No good dump known", "OK", "OK"}));

    auto *search = h.main().findChild<QLineEdit *>(QStringLiteral("softwaresearch"));
    auto *available = h.main().findChild<QCheckBox *>(QStringLiteral("softwareavailable"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->text(), QStringLiteral("Only available software"));
    QTest::keyClicks(search, QStringLiteral("ZO"));
    EXPECT_EQ(column(list, 0), (QStringList{"Zork"}));
    search->clear();
    available->setChecked(true);
    EXPECT_EQ(column(list, 0), (QStringList{"Tape Game", "Zebra With Blanks", "Zork"}));
    EXPECT_EQ(h.state().settings().readText("software", "onlyavailable"), "1");
    available->setChecked(false);

    // A machine without lists hides the tab; a console whose list holds nothing available
    // shows it with what there is.
    h.select("pong");
    EXPECT_FALSE(h.pages()->isTabVisible(h.page()));
    EXPECT_NE(h.pages()->currentIndex(), h.page());
    EXPECT_TRUE(h.pages()->tabBar()->isHidden()) << "the combined pane alone again";
    h.select("nes");
    EXPECT_TRUE(h.pages()->isTabVisible(h.page()));
    h.pages()->setCurrentIndex(h.page());
    EXPECT_EQ(column(list, 0), (QStringList{"Mario"}));
    // A list the machine names that the hash folders do not hold is told below the rows.
    EXPECT_EQ(h.windows->software->tab()->countText(), QStringLiteral("1 items  Not in the hash folders: nes_ade"));
}

TEST(SoftwareTab, KeepsTheLastItemChosenPerMachineAndRefusesNamesOutsideTheRule)
{
    SoftwareHarness h;
    h.start();
    h.pages()->setCurrentIndex(h.page());
    QTableView *list = h.list();
    const QModelIndex zork = list->model()->index(3, 0);
    list->setCurrentIndex(zork);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(zork).center());
    EXPECT_EQ(h.state().settings().readText("software", "a2600"), "a2600:zork");

    h.select("nes");
    h.select("a2600");
    h.pages()->setCurrentIndex(h.page());
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(list->currentIndex().row(), 3) << "Zork under the cursor again";

    // Listed, but never started: the name would not pass as one argument.
    h.messages.clear();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(h.launch()->running());
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages[0].contains(QStringLiteral("bad name"))) << h.messages[0].toStdString();
    EXPECT_EQ(h.databaseRecord("a2600").played, "0");
}

TEST(SoftwareTab, TheListSwitchLeavesOutConsolesWithNothingToRun)
{
    for (const bool on : {false, true}) {
        SoftwareHarness h([on](SettingsStore &s) { s.writeText("kestruneui", "onlysoftware", on ? "1" : "0"); });
        h.start(true);
        auto *view = h.main().findChild<QTableView *>(QStringLiteral("gameviewDetails"));
        ASSERT_NE(view, nullptr);
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << QString::fromStdString(h.gameList()->listed().at(row).romname);
        names.sort();
        // nes has a list but no available item; pong has no list and stays.
        EXPECT_EQ(names, on ? (QStringList{"a2600", "pong"}) : (QStringList{"a2600", "nes", "pong"})) << on;
        auto *box = h.windows->preferences->findChild<QCheckBox *>(QStringLiteral("onlysoftware"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), on);
        EXPECT_EQ(box->text(), QStringLiteral("Only Show Machines With Software"));
    }
}

} // namespace
} // namespace kestrune
