#pragma once

#include <QDialog>

class QLabel;

namespace kestrune {

// The About window (TForm6): 385 x 288, centred on the main window, without title-bar buttons;
// a picture stretched over the whole window with the text on it. A click anywhere closes it.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The text shown: notice, author line, version line, thanks and build date.
    QString aboutText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_picture = nullptr;
    QLabel *m_text = nullptr;
};

// The picture behind the About text, drawn by the program.
QPixmap aboutPicture();

} // namespace kestrune
