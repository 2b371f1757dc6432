#pragma once

#include <QLineEdit>
#include <QString>

namespace kestrune {

// A one-line edit that takes only some characters. Every typed character is tested on its own,
// and a paste is taken as if its characters had been typed one after the other, so a paste can
// never put in what typing could not. maxLength keeps its usual meaning: a character that
// would make the text longer is refused.
class FilteredLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // allowed: the characters the edit takes (Backspace and the editing keys always work).
    FilteredLineEdit(const QString &allowed, int maxLength, QWidget *parent = nullptr);

    // Types text character by character under the filter; what a paste does.
    void typeText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_allowed;
};

} // namespace kestrune
