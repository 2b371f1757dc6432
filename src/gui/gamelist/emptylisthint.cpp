/*
 * Lays a label over a view's viewport and shows it while there are no rows and the text is not
 * empty. Model signals, viewport resizes and setText() all lead to refresh(), which alone decides
 * on visibility and position. Signals are connected once, in the constructor, so the view needs
 * its model by then.
 */
#include "gui/gamelist/emptylisthint.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace kestrune {

EmptyListHint::EmptyListHint(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
    , m_label(new QLabel(view->viewport()))
{
    m_label->setObjectName(QStringLiteral("emptyListHint"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    // The label covers most of the viewport; mouse events pass through it to the list.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();
    view->viewport()->installEventFilter(this);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyListHint::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyListHint::refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyListHint::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyListHint::refresh);
    }
    refresh();
}

void EmptyListHint::setText(const QString &text)
{
    m_label->setText(text);
    refresh();
}

QString EmptyListHint::text() const
{
    return m_label->text();
}

bool EmptyListHint::eventFilter(QObject *watched, QEvent *event)
{
    // The label is in no layout, so it has to be fitted again here.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QObject::eventFilter(watched, event);
}

void EmptyListHint::refresh()
{
    const QAbstractItemModel *model = m_view->model();
    const bool empty = !model || model->rowCount() == 0;
    const bool shown = empty && !m_label->text().isEmpty();
    if (shown) {
        // Leaves 12 pixels on each side: a 300×200 viewport gives a 276×176 label.
        const QRect area = m_view->viewport()->rect().adjusted(12, 12, -12, -12);
        m_label->setGeometry(area);
    }
    m_label->setVisible(shown);
}

} // namespace kestrune
