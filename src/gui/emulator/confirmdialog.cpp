/*
 * Puts a question with two buttons to the user and returns the answer as a bool. The base class
 * builds and places the dialog, while a derived class supplies title and button texts in
 * retranslate, which also runs again when the language changes. The question has to be set before
 * ask, which sizes the window to it.
 */
#include "gui/emulator/confirmdialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kestrune {

ConfirmDialog::ConfirmDialog(const QString &objectName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(objectName);
    setModal(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    // Without wrapping, line breaks come only from the text itself, and a long line widens the
    // window.
    m_label->setWordWrap(false);

    m_accept = new QPushButton(this);
    m_accept->setObjectName(QStringLiteral("OKBtn"));
    m_accept->setDefault(true);
    m_reject = new QPushButton(this);
    m_reject->setObjectName(QStringLiteral("CancelBtn"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(m_reject);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_reject, &QPushButton::clicked, this, &QDialog::reject);
}

QString ConfirmDialog::text() const
{
    return m_label->text();
}

void ConfirmDialog::setText(const QString &text)
{
    m_label->setText(text);
}

bool ConfirmDialog::ask()
{
    adjustSize();
    // Applies a smallest size: a fitted 200 by 90 becomes 340 by 130, while 500 by 90 becomes 500
    // by 130.
    resize(qMax(width(), 340), qMax(height(), 130));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // move takes the corner of the frame, so the frame's rectangle is the one centred.
        move(frame.topLeft());
    }
    // Escape ends in reject too and therefore counts as a no.
    return exec() == QDialog::Accepted;
}

void ConfirmDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

DeleteWarningDialog::DeleteWarningDialog(const QString &objectName, QWidget *parent)
    : ConfirmDialog(objectName, parent)
{
    // Called from this constructor because a virtual call in ConfirmDialog's would not reach this
    // class yet; without it the buttons would stay blank.
    retranslate();
}

void DeleteWarningDialog::retranslate()
{
    setWindowTitle(tr("Warning !"));
    acceptButton()->setText(tr("Yes"));
    rejectButton()->setText(tr("No"));
}

} // namespace kestrune
