#pragma once

#include <QColor>
#include <QTextBrowser>

#include <string_view>

namespace kestrune {

// A history text pane (historyscherm on the History tab, historyscherm2 below the screenshot):
// read-only, the web addresses in its text shown as links. A click on a link is only reported
// (linkClicked); what opens is the owner's choice, never the clicked text by itself.
class InfoTextPane : public QTextBrowser
{
    Q_OBJECT

public:
    explicit InfoTextPane(QWidget *parent = nullptr);

    // Replaces the text with infoText, whose lines are separated by CR; each line's bytes are
    // decoded as UTF-8, or Latin-1 where they are not valid UTF-8.
    void setInfoText(std::string_view infoText);
    // The plain text shown, lines joined with LF.
    QString shownText() const { return toPlainText(); }

    // The font colour of the text (the list's master-game colour); an invalid colour keeps the
    // palette's.
    void setTextColour(const QColor &colour);

signals:
    void linkClicked();
};

} // namespace kestrune
