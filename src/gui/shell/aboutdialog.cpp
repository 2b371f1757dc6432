/*
 * Paints a fixed-size picture and shows it in a modal window with translated text over it. The
 * constructor builds two labels, picture and text, then fills in the text; a language change later
 * rewrites that text and the title while the picture stays as it was painted. Position is worked
 * out anew at each show, and a mouse press ends the dialog.
 */
#include "gui/shell/aboutdialog.h"

#include "gui/frame/imageset.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#ifndef KESTRUNE_BUILD_DATE
// Must expand to a string literal, since it is passed to QStringLiteral; this fallback gives the
// day this source was compiled.
#define KESTRUNE_BUILD_DATE __DATE__
#endif

namespace kestrune {

QPixmap aboutPicture()
{
    QPixmap picture(385, 288);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 288);
    sky.setColorAt(0.0, QColor(0x26, 0x32, 0x41));
    sky.setColorAt(1.0, QColor(0x10, 0x16, 0x20));
    painter.fillRect(picture.rect(), sky);
    // The five colours of the logo's bar as thin rules along the bottom.
    const QColor bars[] = {QColor(0xe0, 0x46, 0x3a), QColor(0xf5, 0x98, 0x2f), QColor(0xf7, 0xc8, 0x43),
                           QColor(0x52, 0xb0, 0x43), QColor(0x4a, 0x90, 0xd9)};
    // Five rules of 77 pixels fill the 385-pixel width exactly, and 280 + 8 reaches the bottom
    // edge at 288.
    for (int i = 0; i < 5; ++i)
        painter.fillRect(QRect(i * 77, 280, 77, 8), bars[i]);
    painter.drawPixmap(QRect(10, 8, 365, 69), logoPixmap());
    return picture;
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm6"));
    setFixedSize(385, 288);
    setModal(true);

    // Created before the text label, because later siblings stack on top.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setGeometry(rect());
    m_picture->setScaledContents(true);
    m_picture->setPixmap(aboutPicture());

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("abouttext"));
    // Starts below the logo, which ends at 8 + 69 = 77, and stops at 274, above the rules at 280.
    m_text->setGeometry(16, 84, 353, 190);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setAttribute(Qt::WA_TranslucentBackground);
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The window takes every click, so that one anywhere closes it.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs m_text to exist already, as it writes into it.
    retranslateUi();
}

QString AboutDialog::aboutText() const
{
    return m_text->text();
}

void AboutDialog::retranslateUi()
{
    setWindowTitle(tr("About"));
    const QStringList lines{
        tr("Kestrune is free software. It comes without any warranty; you may use, copy and share it."),
        tr("Written by the Kestrune developers."),
        tr("Version ") + QStringLiteral(KESTRUNE_VERSION),
        tr("Thanks to the MAME team for the emulator, to the Qt project for the toolkit, to the libzip "
           "authors, and to everyone who keeps the history, category and player lists."),
        tr("Built on %1").arg(QStringLiteral(KESTRUNE_BUILD_DATE)),
    };
    m_text->setText(lines.join(QStringLiteral("\n\n")));
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // A hidden or absent owner falls back to the screen's free area; with neither, the rectangle
    // is invalid and the window isn't moved.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                       : screen()                   ? screen()->availableGeometry()
                                                    : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps the press from passing on to the parent; the next call closes the
    // dialog with the Accepted result.
    event->accept();
    accept();
}

void AboutDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace kestrune
