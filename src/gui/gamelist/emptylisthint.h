#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;
class QLabel;

namespace kestrune {

// A few words in the middle of a list that has no rows, saying what fills it: an empty list
// with no hint leaves a new player guessing. The text shows only while the view's model is
// empty; the view keeps its model for the hint's lifetime.
class EmptyListHint : public QObject
{
    Q_OBJECT

public:
    explicit EmptyListHint(QAbstractItemView *view);

    void setText(const QString &text);
    QString text() const;
    QLabel *label() const { return m_label; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    QAbstractItemView *m_view;
    QLabel *m_label;
};

} // namespace kestrune
