/*
 * Shows the progress of a run that is driven from outside: the dialog reports through created and
 * stopRequested, and its owner answers through the setters. The enabled state of OK doubles as the
 * lock on closing, so the owner has to disable it before the run and enable it again on every way
 * out, failure included.
 */
#include "gui/database/taskdialog.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrune {

TaskDialog::TaskDialog(QWidget *parent)
    : QDialog(parent)
    , m_instruction(new QLabel(this))
    , m_content(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_ok(new QPushButton(tr("OK"), this))
    , m_stop(new QPushButton(tr("Stop"), this))
    , m_verification(new QCheckBox(tr("Show badroms after initializing"), this))
{
    setObjectName(QStringLiteral("scannen"));
    setWindowTitle(tr("Initializing Roms"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_instruction->setObjectName(QStringLiteral("instruction"));
    m_content->setObjectName(QStringLiteral("content"));
    m_progress->setObjectName(QStringLiteral("progress"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_stop->setObjectName(QStringLiteral("stop"));
    m_stop->setVisible(false);
    m_verification->setObjectName(QStringLiteral("verification"));
    QFont big = m_instruction->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_instruction->setFont(big);
    m_content->setMinimumWidth(480);
    // Plain text keeps characters such as < in the content from being read as markup, and shows
    // line feeds as line breaks.
    m_content->setTextFormat(Qt::PlainText);
    m_progress->setRange(0, 100);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_verification);
    buttons->addStretch();
    buttons->addWidget(m_stop);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addWidget(m_content);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_stop, &QPushButton::clicked, this, &TaskDialog::stopRequested);
}

void TaskDialog::setInstruction(const QString &text)
{
    m_instruction->setText(text);
}

QString TaskDialog::instruction() const
{
    return m_instruction->text();
}

void TaskDialog::setContent(const QString &text)
{
    QString lines = text;
    // content() returns the converted text: "a\rb" comes back as "a\nb". A pair "\r\n" turns into
    // two line feeds and shows as an empty line.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_content->setText(lines);
}

QString TaskDialog::content() const
{
    return m_content->text();
}

void TaskDialog::setProgress(int percent)
{
    m_progress->setValue(percent);
}

int TaskDialog::progress() const
{
    return m_progress->value();
}

void TaskDialog::setOkEnabled(bool enabled)
{
    m_ok->setEnabled(enabled);
}

void TaskDialog::setStopShown(bool shown)
{
    m_stop->setVisible(shown);
}

bool TaskDialog::verificationChecked() const
{
    return m_verification->isChecked();
}

void TaskDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer emits created from the event loop, after this handler has returned. A long
    // run started directly from here would hold up the showing of the dialog itself.
    QTimer::singleShot(0, this, &TaskDialog::created);
}

void TaskDialog::reject()
{
    // Escape and the window's close button both arrive here; while OK is disabled the request is
    // dropped and the dialog stays open.
    if (m_ok->isEnabled())
        QDialog::reject();
}

} // namespace kestrune
