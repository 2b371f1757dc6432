#include "gui/media/driverinfodialog.h"

#include "core/media/infotext.h"
#include "gui/frame/textcodec.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kestrune {

DriverInfoDialog::DriverInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm10"));
    resize(480, 360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("gamedrivermemo"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_memo);
    retranslateUi();
}

void DriverInfoDialog::setDriverText(std::string_view text)
{
    QStringList lines;
    for (const std::string_view line : SplitInfoText(text))
        lines << decodeText(line);
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void DriverInfoDialog::retranslateUi()
{
    setWindowTitle(tr("Game Driver Info"));
}

void DriverInfoDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace kestrune
