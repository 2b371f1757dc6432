#pragma once

#include <QList>
#include <QString>

#include <vector>

class QWidget;

namespace kestrune::test {

// One text a user can read: a caption, a title, a tool tip, a menu entry, a list heading.
struct ShownText
{
    QString where;  // window / widget path : what (stable across languages)
    QString text;
};

// Every text of these windows and everything in them: window titles, button, label, group,
// tab, menu and action texts and tool tips, combo-box entries, placeholders, column headings.
// Texts of data (edit contents, list rows) are not taken.
std::vector<ShownText> collectShownTexts(const QList<QWidget *> &windows);

// A text that is written in a language: it holds a run of two letters. "2x", "0.1.0",
// "640x480" and "..." are not.
bool isLanguageText(const QString &text);

} // namespace kestrune::test
