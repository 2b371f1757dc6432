#include "gui/media/infotextpane.h"

#include "core/media/infotext.h"
#include "gui/frame/textcodec.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace kestrune {

namespace {

// Web addresses as a rich edit's link detection marks them: a scheme or "www." and everything
// up to a blank, a quote or an angle bracket, without punctuation that ends a sentence.
const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\b(?:(?:https?|ftp)://|www\.)[^\s<>"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString trimmedAddress(QString address)
{
    while (!address.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(address.back()))
        address.chop(1);
    return address;
}

} // namespace

InfoTextPane::InfoTextPane(QWidget *parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    // Links are never followed by the pane itself: neither inside it nor in a browser.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &) { emit linkClicked(); });
}

void InfoTextPane::setTextColour(const QColor &colour)
{
    QPalette p = palette();
    if (colour.isValid())
        p.setColor(QPalette::Text, colour);
    else
        p.setColor(QPalette::Text, QPalette().color(QPalette::Text));
    setPalette(p);
}

void InfoTextPane::setInfoText(std::string_view infoText)
{
    // One update for the whole text: the pane is not repainted line by line.
    setUpdatesEnabled(false);
    auto *doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    QTextCharFormat plain;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(palette().color(QPalette::Link));
    bool first = true;
    for (const std::string_view bytes : SplitInfoText(infoText)) {
        if (!first)
            cursor.insertBlock();
        first = false;
        const QString line = decodeText(bytes);
        qsizetype at = 0;
        auto matches = addressPattern().globalMatch(line);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString address = trimmedAddress(match.captured());
            if (address.isEmpty())
                continue;
            cursor.insertText(line.mid(at, match.capturedStart() - at), plain);
            link.setAnchorHref(address);
            cursor.insertText(address, link);
            at = match.capturedStart() + address.size();
        }
        cursor.insertText(line.mid(at), plain);
    }
    moveCursor(QTextCursor::Start);
    setUpdatesEnabled(true);
}

} // namespace kestrune
