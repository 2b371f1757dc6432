/*
 * Shows the archives found bad and moves them away when asked. The owner hands over the names and
 * the front-end folder before showing the window; each show event then fills the list from them.
 * The move button replaces that list with a report, one line per archive, and stays disabled until
 * the list is filled again.
 */
#include "gui/database/badromsdialog.h"

#include "core/database/badroms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// Names come from the emulator's list; older data may not be UTF-8.
QString fromBytes(const std::string &text)
{
    // Invalid UTF-8 decodes to the replacement character, which triggers the Latin-1 reading,
    // where every byte is a character: a lone byte E9 becomes é.
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.contains(QChar::ReplacementCharacter))
        return QString::fromLatin1(bytes);
    return decoded;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons and only the title is asked for again,
// so the window is closed with OK or Escape. Until setFrontDir is called, the current directory
// serves as the front-end folder.
BadRomsDialog::BadRomsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_frontDir(std::filesystem::current_path())
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(tr("Bad Roms"));

    m_list = new QPlainTextEdit(this);
    m_list->setObjectName(QStringLiteral("badromlist"));
    m_list->setReadOnly(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_move = new QPushButton(tr("Move to Folder"), this);
    m_move->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_move);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_move, &QPushButton::clicked, this, &BadRomsDialog::moveToFolder);
}

// Does not touch the visible list; the new names appear at the next show event.
void BadRomsDialog::setBadRoms(std::vector<std::string> badRoms)
{
    m_badRoms = std::move(badRoms);
}

void BadRomsDialog::setFrontDir(const std::filesystem::path &frontDir)
{
    m_frontDir = frontDir;
}

void BadRomsDialog::showEvent(QShowEvent *event)
{
    fillList();
    QDialog::showEvent(event);
}

void BadRomsDialog::fillList()
{
    m_move->setEnabled(true);
    m_list->clear();
    if (m_badRoms.empty()) {
        m_list->setPlainText(tr("No bad Roms found."));
        m_move->setEnabled(false);
        return;
    }
    QStringList lines;
    // Two more than the archives, for the blank line and the total: 3 bad sets give 5 lines.
    lines.reserve(static_cast<qsizetype>(m_badRoms.size()) + 2);
    for (const std::string &entry : m_badRoms)
        lines << fromBytes(entry);
    lines << QString() << tr("Bad roms found : ") + QString::number(m_badRoms.size());
    m_list->setPlainText(lines.join(QLatin1Char('\n')));
}

// Runs to its end on the window's thread, hence the wait cursor. The folders are read at the
// click, and m_badRoms itself is left unchanged.
void BadRomsDialog::moveToFolder()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<BadRomMove> moves =
        MoveBadRoms(m_badRoms, ReadBadRomFolders(m_frontDir), BadRomsFolder(m_frontDir));
    m_list->clear();
    for (const BadRomMove &move : moves) {
        const QString entry = fromBytes(move.entry);
        switch (move.outcome) {
        case BadRomMove::Outcome::Moved:
            m_list->appendPlainText(entry + tr(" Moved."));
            break;
        case BadRomMove::Outcome::NotFound:
            m_list->appendPlainText(entry + tr(" is a merged rom file. Not Moved!"));
            break;
        case BadRomMove::Outcome::Failed:
            // arg belongs to the translated text alone, so a percent sign in the entry is left as
            // it is. Both values go in with one call, so a %2 inside the folder name is not
            // replaced.
            m_list->appendPlainText(entry + tr(" could not be moved from %1: %2")
                                                .arg(fromBytes(move.folder), fromBytes(move.error)));
            break;
        }
    }
    m_list->appendPlainText(QString());
    m_list->appendPlainText(tr("Done."));
    // Override cursors are stacked, so this must match the one call at the top.
    QApplication::restoreOverrideCursor();
    m_move->setEnabled(false);
}

} // namespace kestrune
