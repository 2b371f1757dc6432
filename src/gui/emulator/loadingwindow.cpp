/*
 * Builds a small frameless notice of fixed size whose single label shows a general loading text
 * until a game's name replaces it.
 */
#include "gui/emulator/loadingwindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrune {

LoadingWindow::LoadingWindow(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool)
    , m_label(new QLabel(tr("Loading Game..."), this))
{
    setObjectName(QStringLiteral("TForm11"));
    setFixedSize(339, 39);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_label);
}

void LoadingWindow::setGameName(const QString &name)
{
    // Just the prefix is translated; the name is appended unchanged, so an empty one leaves
    // "Loading " alone.
    m_label->setText(tr("Loading ") + name);
}

QString LoadingWindow::text() const
{
    return m_label->text();
}

} // namespace kestrune
