// The Preferences window on its own: what its controls keep consistent by themselves.
#include "gui/frame/messages.h"
#include "gui/preferences/controllerpictures.h"
#include "gui/preferences/preferencesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrune {
namespace {

// Drives a PreferencesDialog with no program behind it: the tests click, type or set texts on its
// widgets, then read back what the dialog did to its other controls, flags and signals. The
// fixture gives each test a new dialog and collects message texts in a list instead of showing
// boxes. The message handler and folder picker it replaces are static hooks that outlast a test,
// so they are emptied again after each one. The last test needs no dialog: it renders the key
// pictures and measures label contrast pixel by pixel.
class PreferencesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this fixture and keeps only the text; the icon and the first string
        // are dropped. A message that comes while the dialog is being constructed is not caught,
        // since the members are built before SetUp runs.
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so no later message can reach the list
        // through a dangling pointer.
        Messages::setMessageHandler({});
        // A test may install a picker that refers to its own local variable; it must not stay
        // installed once that test is over.
        PreferencesDialog::setFolderPicker({});
    }
    QStringList messages;
    PreferencesDialog dialog;
};

TEST_F(PreferencesWindow, TabsAndGroupsCarryTheirCaptions)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TForm4"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    // Captions are compared exactly, so the two leading spaces of "  Options" count, as does the
    // trailing space of "Quick Search Mode " further down.
    const QStringList tabs{QStringLiteral("  Options"), QStringLiteral("Folders"), QStringLiteral("Mame"),
                           QStringLiteral("Appearance"), QStringLiteral("X-Arcade"), QStringLiteral("HotRod"),
                           QStringLiteral("SlikStik")};
    // The counts must agree before the loop, which asks for a tab text at each index of the
    // expected list.
    ASSERT_EQ(dialog.pages->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(dialog.pages->tabText(i), tabs[i]);
    QStringList groups;
    for (auto *group : dialog.findChildren<QGroupBox *>())
        groups << group->title();
    // Only presence is checked here: a further group would pass. The button list below is compared
    // whole, so an extra button fails.
    for (const char *title : {"Counters", "GUI Options", "Rom list", "GUI Folders", "Optional Files", "Mame Folders",
                              "Game List", "Picture Area", "GUI Skinning", "Toolbar"})
        EXPECT_TRUE(groups.contains(QString::fromLatin1(title))) << title;
    // The two buttons, and no cancel button.
    QStringList buttons;
    // A ColorBox is itself a push button, so the search finds the colour boxes too and they have
    // to be filtered out. Sorting makes the comparison independent of the order in which the
    // children were created.
    for (auto *button : dialog.findChildren<QPushButton *>())
        if (!qobject_cast<ColorBox *>(button))
            buttons << button->text();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Default", "Font", "Font", "OK"}));
    EXPECT_EQ(dialog.findChild<QCheckBox *>(QStringLiteral("realtimesearch"))->text(), QStringLiteral("Quick Search Mode "));

    // Every folder edit has its browse button and its "C".
    for (const auto &row : dialog.folders()) {
        SCOPED_TRACE(row.edit);
        ASSERT_NE(row.line, nullptr);
        EXPECT_EQ(row.line->objectName(), QString::fromLatin1(row.edit));
        EXPECT_EQ(row.clear->text(), QStringLiteral("C"));
        // Each folder row is tied together by object names built from the edit's name: for
        // "mamesnapdir" the caption is "mamesnapdirlabel", and the buttons are "mamesnapdirbrowse"
        // and "mamesnapdirclear".
        EXPECT_EQ(dialog.findChild<QLabel *>(QString::fromLatin1(row.edit) + QStringLiteral("label"))->text(),
                  QString::fromLatin1(row.caption));
    }
}

TEST_F(PreferencesWindow, OneControllerBoxAtMost)
{
    struct Step {
        QCheckBox *tick;
        std::array<bool, 3> expected;  // X-Arcade, HotRod, SlikStik
    };
    // The steps build on each other: each click ticks a box while another is still ticked, except
    // the first. X-Arcade comes again at the end because by then it has been unticked by the
    // others, so a single click must tick it once more.
    for (const Step &step : {Step{dialog.xarcadegui, {true, false, false}}, Step{dialog.slikstikgui, {false, false, true}},
                             Step{dialog.hotrodgui, {false, true, false}}, Step{dialog.xarcadegui, {true, false, false}}}) {
        SCOPED_TRACE(step.tick->objectName().toStdString());
        step.tick->click();
        EXPECT_EQ(dialog.xarcadegui->isChecked(), step.expected[0]);
        EXPECT_EQ(dialog.hotrodgui->isChecked(), step.expected[1]);
        EXPECT_EQ(dialog.slikstikgui->isChecked(), step.expected[2]);
    }
    // Clicking the ticked box itself unticks it and ticks no other, so having no controller at all
    // is a valid state, unlike in a radio group.
    dialog.xarcadegui->click();
    EXPECT_FALSE(dialog.xarcadegui->isChecked() || dialog.hotrodgui->isChecked() || dialog.slikstikgui->isChecked());
}

TEST_F(PreferencesWindow, TheCycleTimeTakesOneDigitFromOneToNine)
{
    dialog.show();
    // The edit is enabled only while cycling is on, and a disabled widget ignores key presses.
    dialog.cycle->setChecked(true);
    struct Case {
        const char *typed;
        const char *shown;
    };
    // For "57" the 5 is taken and the 7 refused, so the first digit stays rather than being
    // replaced. Zero, letters and the minus sign leave the field empty.
    for (const Case &c : {Case{"0", ""}, Case{"5", "5"}, Case{"57", "5"}, Case{"a", ""}, Case{"-", ""}, Case{"9", "9"}}) {
        SCOPED_TRACE(c.typed);
        // Without this the digit of the case before would fill the one place there is, and the
        // next digit would be refused.
        dialog.cycletimer->clear();
        QTest::keyClicks(dialog.cycletimer, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.cycletimer->text(), QString::fromLatin1(c.shown));
    }
    // The last case left "9" in the field. Deleting it must work, so empty is an allowed state
    // while editing even though it is no valid time.
    QTest::keyClick(dialog.cycletimer, Qt::Key_Backspace);
    EXPECT_EQ(dialog.cycletimer->text(), QString());
}

TEST_F(PreferencesWindow, ScalingAndCyclingControlsFollowTheirSwitches)
{
    // The link is inverse: the scale choice is open only while stretching is off.
    dialog.stretchssyesno->setChecked(true);
    EXPECT_FALSE(dialog.scaletimes->isEnabled());
    EXPECT_FALSE(dialog.scaletimesLabel->isEnabled());
    dialog.stretchssyesno->setChecked(false);
    EXPECT_TRUE(dialog.scaletimes->isEnabled());

    // Both directions are tested, as the starting state is not assumed. If the box is already
    // unticked, this call emits no toggled signal and the loop checks the state the dialog set up
    // by itself.
    dialog.cycle->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *>{dialog.cycletimer, dialog.cycletimerLabel, dialog.cyclesnaps, dialog.cycletabs})
        EXPECT_FALSE(w->isEnabled());
    dialog.cycle->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{dialog.cycletimer, dialog.cycletimerLabel, dialog.cyclesnaps, dialog.cycletabs})
        EXPECT_TRUE(w->isEnabled());
}

TEST_F(PreferencesWindow, DefaultSetsTheSwitchesAndKeepsFoldersColoursSkinMouseAndToolbar)
{
    // Everything up to the click is moved away from the value expected afterwards, or, for the
    // settings that must be kept, to a recognisable value. A Default button that did nothing would
    // therefore fail on the switches, and one that reset too much on the kept ones.
    dialog.folderEdit("mamesnapdir")->setText(QStringLiteral("/games/snap/"));
    dialog.listcolor->setColor(QColor(10, 20, 30));
    dialog.Toolbarskinned->setChecked(true);
    dialog.hidemouse->setChecked(true);
    dialog.bigtoolbar->setChecked(true);
    dialog.showcommand->setChecked(true);
    dialog.showhints->setChecked(false);
    dialog.reinitialise->setChecked(false);
    dialog.keepfavorites->setChecked(true);
    dialog.keepcounters->setChecked(true);
    dialog.Notepadedit->setChecked(true);
    dialog.showclones->setChecked(false);
    dialog.nodump->setChecked(false);
    dialog.onlygood->setChecked(true);
    dialog.resetcounter->setChecked(true);
    dialog.resetcounter2->setChecked(true);
    dialog.stretchssyesno->setChecked(false);
    dialog.scaletimes->setCurrentIndex(3);
    dialog.stretchfilter->setCurrentIndex(4);
    dialog.cycle->setChecked(true);
    dialog.cycletabs->setChecked(true);
    dialog.cycletimer->setText(QStringLiteral("7"));
    dialog.slikstikgui->setChecked(true);
    dialog.smoothscrolling->setChecked(false);
    dialog.cyclemove->setChecked(true);
    dialog.realtimesearch->setChecked(true);
    dialog.commandline->setText(QStringLiteral("-nowindow"));

    dialog.defaultbutton->click();

    struct Box {
        QCheckBox *box;
        bool checked;
    };
    // The first group holds the values Default sets, with all three controller boxes off. The last
    // three boxes were ticked above and must still be ticked.
    for (const Box &b : {Box{dialog.showcommand, false}, Box{dialog.showhints, true}, Box{dialog.reinitialise, true},
                         Box{dialog.keepfavorites, false}, Box{dialog.keepcounters, false}, Box{dialog.Notepadedit, false},
                         Box{dialog.showclones, true}, Box{dialog.nodump, true}, Box{dialog.onlygood, false},
                         Box{dialog.resetcounter, false}, Box{dialog.resetcounter2, false}, Box{dialog.stretchssyesno, true},
                         Box{dialog.cycle, false}, Box{dialog.xarcadegui, false}, Box{dialog.hotrodgui, false},
                         Box{dialog.slikstikgui, false}, Box{dialog.smoothscrolling, true}, Box{dialog.cyclemove, false},
                         Box{dialog.realtimesearch, false},
                         // kept
                         Box{dialog.Toolbarskinned, true}, Box{dialog.hidemouse, true}, Box{dialog.bigtoolbar, true}}) {
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.box->objectName().toStdString();
    }
    EXPECT_EQ(dialog.scaletimes->currentIndex(), 0);
    EXPECT_EQ(dialog.stretchfilter->currentIndex(), 0);
    // The test chose cycletabs before the click, so this shows that Default moves the choice back
    // to the pictures.
    EXPECT_TRUE(dialog.cyclesnaps->isChecked());
    EXPECT_EQ(dialog.cycletimer->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.commandline->text().isEmpty());
    EXPECT_EQ(dialog.folderEdit("mamesnapdir")->text(), QStringLiteral("/games/snap/"));
    EXPECT_EQ(dialog.listcolor->color(), QColor(10, 20, 30));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PreferencesWindow, ClearAndBrowseReportTheFolderAndTheIconFolderNeedsARestart)
{
    QSignalSpy cleared(&dialog, &PreferencesDialog::folderCleared);
    QSignalSpy chosen(&dialog, &PreferencesDialog::folderChosen);
    dialog.folderEdit("mamesnapdir")->setText(QStringLiteral("/x/"));
    dialog.findChild<QToolButton *>(QStringLiteral("mamesnapdirclear"))->click();
    EXPECT_TRUE(dialog.folderEdit("mamesnapdir")->text().isEmpty());
    ASSERT_EQ(cleared.size(), 1);
    // The signal carries the object name of the edit, not its caption or its old text.
    EXPECT_EQ(cleared[0][0].toString(), QStringLiteral("mamesnapdir"));
    EXPECT_TRUE(messages.isEmpty());

    dialog.findChild<QToolButton *>(QStringLiteral("mameicondirclear"))->click();
    // The notice comes although the test never filled this field, so it belongs to the button and
    // not to a change of text.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Requires a restart !")});

    // The picker of the icon folder says it too, even when it was cancelled.
    messages.clear();
    // The picker holds this variable by reference, so changing it later changes what the next
    // browse returns. An empty string stands for a cancelled dialog.
    QString answer = QStringLiteral("/art/icons");
    PreferencesDialog::setFolderPicker([&answer](QWidget *, const QString &) { return answer; });
    dialog.findChild<QToolButton *>(QStringLiteral("mameicondirbrowse"))->click();
    // The picker returned no trailing slash; the dialog adds one.
    EXPECT_EQ(dialog.folderEdit("mameicondir")->text(), QStringLiteral("/art/icons/"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Requires a restart !")});
    answer.clear();
    dialog.findChild<QToolButton *>(QStringLiteral("mameicondirbrowse"))->click();
    // The second notice joins the first, as the list was not emptied between them. The cancelled
    // pick changes neither the text nor the count of folderChosen signals.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(dialog.folderEdit("mameicondir")->text(), QStringLiteral("/art/icons/"));
    EXPECT_EQ(chosen.size(), 1);

    // A chosen ROM folder joins the search path; any change of it marks the ROM set as changed.
    dialog.emulatorFoldersChanged = false;
    // The flag was lowered just before, so it is this change of text alone, with no button
    // involved, that raises it.
    dialog.folderEdit("mameromdir")->setText(QStringLiteral("/roms/"));
    EXPECT_TRUE(dialog.emulatorFoldersChanged);
    answer = QStringLiteral("/more/roms");
    dialog.findChild<QToolButton *>(QStringLiteral("mameromdirbrowse"))->click();
    // Browsing replaces the icon folder but appends here: "/roms/" and the picked "/more/roms"
    // become two entries parted by a semicolon, the new one with its slash.
    EXPECT_EQ(dialog.folderEdit("mameromdir")->text(), QStringLiteral("/roms/;/more/roms/"));
}

TEST_F(PreferencesWindow, LeavingAListSwitchIsNoted)
{
    dialog.show();
    // Focus moves only within an active window; without it the two setFocus calls below might send
    // no focus events.
    QApplication::setActiveWindow(&dialog);
    dialog.listSwitchesLeft = false;
    dialog.showclones->setFocus();
    dialog.onlygood->setFocus();
    QCoreApplication::processEvents();
    // The flag is judged only if focus really went from the first box to the second. A platform
    // without window activation skips the test instead of failing it.
    if (!dialog.showclones->hasFocus() && QApplication::focusWidget() == dialog.onlygood)
        EXPECT_TRUE(dialog.listSwitchesLeft);
    else
        GTEST_SKIP() << "the platform gave no focus";
}

TEST_F(PreferencesWindow, OptionalFilesShowAvailableOrUnavailable)
{
    // The four flags fill the four boxes in order. The fifth argument, left out here, chooses
    // between the two names of the history file.
    dialog.setOptionalFiles(true, false, false, true);
    EXPECT_EQ(dialog.optionalFiles[0]->text(), QStringLiteral("Available"));
    EXPECT_EQ(dialog.optionalFiles[1]->text(), QStringLiteral("Unavailable"));
    EXPECT_EQ(dialog.optionalFiles[2]->text(), QStringLiteral("Unavailable"));
    EXPECT_EQ(dialog.optionalFiles[3]->text(), QStringLiteral("Available"));
    for (QLineEdit *box : dialog.optionalFiles)
        EXPECT_TRUE(box->isReadOnly());
    // The history box names the file found: today's history.xml, or history.dat.
    const auto labelled = [&](const QString &text) {
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    };
    dialog.setOptionalFiles(true, false, false, true, true);
    EXPECT_TRUE(labelled(QStringLiteral("History.xml :")));
    EXPECT_FALSE(labelled(QStringLiteral("History.dat :")));
    EXPECT_EQ(dialog.optionalFiles[0]->text(), QStringLiteral("Available"));
    dialog.setOptionalFiles(true, false, false, true, false);
    EXPECT_TRUE(labelled(QStringLiteral("History.dat :")));
    // The fifth argument asks for the xml name, but the first says no history file was found, and
    // that one wins.
    dialog.setOptionalFiles(false, false, false, true, true);
    EXPECT_TRUE(labelled(QStringLiteral("History.dat :"))) << "nothing found: the usual name";
}

// The key pictures can be read: each key's label stands out from its cap (a contrast of 3 to 1
// at least, as large or bold text needs), light caps included.
TEST(ControllerPictures, KeyLabelsStandOutFromTheirCaps)
{
    // WCAG's relative luminance and contrast ratio.
    const auto luminance = [](QColor c) {
        // Turns a gamma-encoded channel from 0 to 1 into linear light: a straight line near black,
        // a power curve above it.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const auto contrast = [&](QColor a, QColor b) {
        const double la = luminance(a), lb = luminance(b);
        // Putting the lighter colour on top makes the order of the arguments irrelevant. Black
        // against white gives 1.05 / 0.05 = 21, equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (const auto controller : {ArcadeController::XArcade, ArcadeController::HotRod, ArcadeController::SlikStik}) {
        const QImage picture = keyLayoutPicture(controller).toImage();
        // Nine caps, three to a row, 118 pixels apart, 42 × 30 from (8, 8): their inner parts.
        for (int i = 0; i < 9; ++i) {
            // Leaves a margin of 6 pixels inside each cap. Key 4 is in column 1 and row 1, so its
            // inner part starts at 8 + 118 + 6 = 132 across and 8 + 40 + 6 = 54 down.
            const QRect inner(8 + (i % 3) * 118 + 6, 8 + (i / 3) * 40 + 6, 30, 18);
            // The cap's colour is read near the corner of the inner part, which relies on the
            // label not reaching there.
            const QColor cap = picture.pixelColor(inner.left() + 1, inner.top() + 1);
            // 1 is the lowest ratio there is, so a cap with no label on it stays at 1 and fails
            // the check.
            double best = 1;
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    best = std::max(best, contrast(cap, picture.pixelColor(x, y)));
            EXPECT_GE(best, 3.0) << "controller " << int(controller) << ", key " << i;
        }
    }
}

} // namespace
} // namespace kestrune
