/*
 * Typed keys and both ways of pasting, shortcut and context menu, end in typeText, which inserts
 * the allowed characters one by one and drops the rest, so a mixed paste keeps its usable part.
 */
#include "gui/options/filteredlineedit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kestrune {

FilteredLineEdit::FilteredLineEdit(const QString &allowed, int maxLength, QWidget *parent)
    : QLineEdit(parent)
    , m_allowed(allowed)
{
    if (maxLength > 0)
        setMaxLength(maxLength);
    // Whatever reaches the text another way (dropping, the selection's middle-click paste) is
    // held to the same characters.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[") + QRegularExpression::escape(allowed) + QStringLiteral("]*")), this));
}

void FilteredLineEdit::typeText(const QString &text)
{
    for (const QChar c : text) {
        if (!m_allowed.contains(c))
            continue;
        const bool replacing = hasSelectedText();
        // A selection is replaced by the first insert, so a full field still takes it; after that
        // the limit counts again. With a limit of 3 and "bc" selected in "abc", "xyz" gives "axy".
        if (!replacing && maxLength() > 0 && this->text().size() >= maxLength())
            continue;
        insert(QString(c));
    }
}

void FilteredLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        typeText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString text = event->text();
    // Backspace, Enter and Ctrl or Alt combinations fall through to QLineEdit; a printable
    // character that is not allowed is swallowed here.
    if (text.size() == 1 && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (m_allowed.contains(text.at(0)))
            typeText(text);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Without this the built-in paste would run as well as typeText.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { typeText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

} // namespace kestrune
