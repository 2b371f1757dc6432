/*
 * Drives the bad-ROMs dialog through its own widgets, over archives in a temporary folder, and
 * checks both the report it prints and where the files end up. Dialog finds the text box and the
 * button by object name, while LockedFolder supplies the one archive that cannot be moved. Files
 * meant for the locked folder must be written before it is locked, since nothing can be created
 * there afterwards.
 */
#include "gui/database/badromsdialog.h"

#include "support/tempdir.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Tries a real write instead of reading the permission bits, because root may write whatever the
// bits say.
bool canCreateIn(const fs::path &folder)
{
    const fs::path probe = folder / ".probe";
    // The unnamed stream is closed at the end of this statement, so the probe is complete before
    // it is looked for and removed.
    std::ofstream(probe) << "x";
    // With an error code the file calls do not throw, so a folder that refuses the probe simply
    // gives false.
    std::error_code ec;
    const bool created = fs::exists(probe, ec);
    fs::remove(probe, ec);
    return created;
}

// Makes a folder whose files cannot be moved away: read-only for an ordinary user, immutable
// for root (who ignores permissions). Undone when it goes, so the temporary folder can go too.
class LockedFolder
{
public:
    explicit LockedFolder(fs::path folder)
        : m_folder(std::move(folder))
    {
        fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
        // A write that still succeeds means the permission bits are being ignored. The flag
        // records whether chattr worked, so the destructor only clears what was really set.
        if (canCreateIn(m_folder))
            m_immutable = std::system(("chattr +i '" + m_folder.string() + "' 2>/dev/null").c_str()) == 0;
        // Probed again rather than assumed: chattr may be absent or the file system may not
        // support the attribute. The test skips itself when this stays false.
        m_locked = !canCreateIn(m_folder);
    }
    ~LockedFolder()
    {
        // The immutable attribute has to go first, because the permissions cannot be changed while
        // it is set.
        if (m_immutable)
            (void)std::system(("chattr -i '" + m_folder.string() + "'").c_str());
        fs::permissions(m_folder, fs::perms::owner_all);
    }
    bool locked() const { return m_locked; }

private:
    fs::path m_folder;
    bool m_immutable = false;
    bool m_locked = false;
};

struct Dialog
{
    // Must stay the first member: the two pointers below are initialised from it in order of
    // declaration, and are null if no child has that name.
    BadRomsDialog dialog;
    QPlainTextEdit *list = dialog.findChild<QPlainTextEdit *>(QStringLiteral("badromlist"));
    QPushButton *move = dialog.findChild<QPushButton *>(QStringLiteral("Button2"));

    void show()
    {
        dialog.show();
        QApplication::processEvents();
    }
};

TEST(BadRomsDialog, SaysWhenThereIsNothingToMove)
{
    Dialog d;
    ASSERT_TRUE(d.list && d.move);
    EXPECT_EQ(d.dialog.objectName(), QStringLiteral("TForm9"));
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Bad Roms"));
    d.dialog.setBadRoms({});
    d.show();
    EXPECT_EQ(d.list->toPlainText(), QStringLiteral("No bad Roms found."));
    EXPECT_FALSE(d.move->isEnabled());
}

TEST(BadRomsDialog, MovesTheListedArchivesAndReportsEachOne)
{
    TempDir front;
    writeFile(front / "mame.ini", "rompath                   \"romsA;romsB;locked\"\r\n");
    writeFile(front / "romsA" / "twice.zip", "A");
    writeFile(front / "romsB" / "twice.zip", "B");
    writeFile(front / "locked" / "stuck.zip", "S");
    // Declared after the temporary folder, so it is destroyed first and the folder is writable
    // again before the tree is deleted.
    LockedFolder lock(front / "locked");
    if (!lock.locked())
        GTEST_SKIP() << "cannot make a folder whose files stay put here";

    Dialog d;
    d.dialog.setFrontDir(front.path());
    d.dialog.setBadRoms({"twice.zip", "merged.zip", "stuck.zip"});
    d.show();
    EXPECT_EQ(d.list->toPlainText(), QStringLiteral("twice.zip\nmerged.zip\nstuck.zip\n\nBad roms found : 3"));
    ASSERT_TRUE(d.move->isEnabled());

    d.move->click();
    const QStringList lines = d.list->toPlainText().split(QLatin1Char('\n'));
    // Three names give six lines: two for twice.zip, which lies in both romsA and romsB, one each
    // for merged.zip (in no folder) and stuck.zip, then an empty line and the closing one.
    ASSERT_EQ(lines.size(), 6) << d.list->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("twice.zip Moved."));
    EXPECT_EQ(lines[1], QStringLiteral("twice.zip Moved."));
    EXPECT_EQ(lines[2], QStringLiteral("merged.zip is a merged rom file. Not Moved!"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("stuck.zip could not be moved from "))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("Done."));
    EXPECT_FALSE(d.move->isEnabled());

    // The folders are taken in rompath order, so the copy from romsA keeps its name and the one
    // from romsB gets a number instead of overwriting it.
    EXPECT_EQ(test::readFile(front / "badroms" / "twice.zip"), "A");
    EXPECT_EQ(test::readFile(front / "badroms" / "twice (2).zip"), "B");
    EXPECT_FALSE(fs::exists(front / "romsA" / "twice.zip"));
    EXPECT_TRUE(fs::exists(front / "locked" / "stuck.zip"));
    EXPECT_FALSE(fs::exists(front / "badroms" / "stuck.zip"));

    // Shown again, the dialog offers the move again.
    d.dialog.hide();
    d.show();
    EXPECT_TRUE(d.move->isEnabled());
}

} // namespace
} // namespace kestrune
