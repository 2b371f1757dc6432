#pragma once

#include <QDialog>

class QLabel;

namespace kestrune {

// The loading window (TForm11): a small borderless notice, "Loading Game..." until a game's
// name is given.
class LoadingWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingWindow(QWidget *parent = nullptr);

    // "Loading " followed by the game's name.
    void setGameName(const QString &name);
    QString text() const;

private:
    QLabel *m_label;
};

} // namespace kestrune
