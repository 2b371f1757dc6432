/*
 * Gathers the texts that a set of windows shows, each with a path saying where it was found. For
 * each window the collector visits the window and all widgets below it, picks the texts by widget
 * kind, then follows the actions attached to the widget into their menus. Captions lose their
 * shortcut marks on the way, and blank texts are dropped at one common point. One set of seen
 * actions is shared by the whole run, so an action reachable from several widgets is reported only
 * at the first place reached.
 */
#include "showntexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocument>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace kestrune::test {

namespace {

// Climbs from the object to root and prepends each name, so the path reads from the window down.
// An unnamed object gets its class and its position among all children of its parent, not only
// those of its class: an unnamed QLabel that is the third child of "main" gives "main/QLabel#2".
// Adding an earlier sibling therefore changes the path, while a translation does not.
QString pathOf(const QObject *object, const QObject *root)
{
    QStringList parts;
    for (const QObject *o = object; o && o != root->parent(); o = o->parent()) {
        QString name = o->objectName();
        if (name.isEmpty()) {
            const QObject *parent = o->parent();
            const int index = parent ? int(parent->children().indexOf(const_cast<QObject *>(o))) : 0;
            name = QStringLiteral("%1#%2").arg(QString::fromLatin1(o->metaObject()->className())).arg(index);
        }
        parts.prepend(name);
        if (o == root)
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Trimming only decides whether the text counts; what is stored keeps its outer blanks.
void add(std::vector<ShownText> &texts, const QString &where, const QString &text)
{
    if (!text.trimmed().isEmpty())
        texts.push_back({where, text});
}

QString withoutMnemonic(QString text)
{
    // A caption's "&" marks its shortcut letter; "&&" is a real ampersand.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Real ampersands are parked as \x01 by now, so every "&" left is a shortcut mark. "Save &&
    // E&xit" ends as "Save & Exit"; removing first would lose both kinds.
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

void addAction(std::vector<ShownText> &texts, QSet<const QAction *> &seen, const QString &where, const QAction *action)
{
    if (!action || seen.contains(action) || action->isSeparator())
        return;
    // Marked before the menu is entered, so a menu that leads back to this action ends the
    // recursion.
    seen.insert(action);
    add(texts, where + QStringLiteral(":text"), withoutMnemonic(action->text()));
    // An action without its own tip shows its text as tip; only a tip of its own counts.
    if (action->toolTip() != withoutMnemonic(action->text()))
        add(texts, where + QStringLiteral(":tooltip"), action->toolTip());
    if (QMenu *menu = action->menu()) {
        add(texts, where + QStringLiteral(":menutitle"), withoutMnemonic(menu->title()));
        int i = 0;
        // Only unnamed entries use up a number, and unnamed separators count too although they add
        // no text.
        for (const QAction *child : menu->actions())
            addAction(texts, seen, where + QStringLiteral("/") + (child->objectName().isEmpty() ? QString::number(i++) : child->objectName()), child);
    }
}

} // namespace

// Any character that is not a letter sets the run back to 0. "F5 key" reaches 1 at F, falls to 0
// at 5 and succeeds at "ke"; an empty text gives false.
bool isLanguageText(const QString &text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isLetter() ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

std::vector<ShownText> collectShownTexts(const QList<QWidget *> &windows)
{
    std::vector<ShownText> texts;
    QSet<const QAction *> seen;
    for (QWidget *window : windows) {
        QList<QWidget *> widgets{window};
        widgets += window->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            const QString where = pathOf(w, window);
            if (w->isWindow())
                add(texts, where + QStringLiteral(":title"), w->windowTitle());
            add(texts, where + QStringLiteral(":tooltip"), w->toolTip());
            if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                // A tool button with a default action takes its text from that action, which is
                // among the button's actions and is collected in the loop below.
                auto *tool = qobject_cast<QToolButton *>(button);
                if (!tool || !tool->defaultAction())
                    add(texts, where + QStringLiteral(":text"), withoutMnemonic(button->text()));
            } else if (auto *label = qobject_cast<QLabel *>(w)) {
                QString text = label->text();
                // A rich-text label (a link) is read as its words.
                if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
                add(texts, where + QStringLiteral(":text"), withoutMnemonic(text));
            } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
                add(texts, where + QStringLiteral(":title"), withoutMnemonic(group->title()));
            } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    add(texts, where + QStringLiteral(":tab%1").arg(i), withoutMnemonic(tabs->tabText(i)));
                    add(texts, where + QStringLiteral(":tabtip%1").arg(i), tabs->tabToolTip(i));
                }
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                // The entries of an editable box are left out; its inner line edit is a child
                // widget and is visited on its own.
                if (!combo->isEditable())
                    for (int i = 0; i < combo->count(); ++i)
                        add(texts, where + QStringLiteral(":item%1").arg(i), combo->itemText(i));
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                add(texts, where + QStringLiteral(":placeholder"), edit->placeholderText());
            } else if (auto *menu = qobject_cast<QMenu *>(w)) {
                add(texts, where + QStringLiteral(":title"), withoutMnemonic(menu->title()));
            }
            // Stands outside the chain above because it reads the model's headings rather than a
            // property of the widget. A view without a model adds nothing.
            if (auto *view = qobject_cast<QTableView *>(w)) {
                if (QAbstractItemModel *model = view->model())
                    for (int i = 0; i < model->columnCount(); ++i)
                        add(texts, where + QStringLiteral(":column%1").arg(i),
                            model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
            }
            int i = 0;
            for (const QAction *action : w->actions())
                addAction(texts, seen, where + QStringLiteral("/action") +
                                           (action->objectName().isEmpty() ? QString::number(i++) : action->objectName()),
                          action);
        }
    }
    return texts;
}

} // namespace kestrune::test
