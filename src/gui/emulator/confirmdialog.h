#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrune {

// A modal question about one of the selected game's files: a centred text label over an accept
// and a reject button, the window centred on the screen when it is asked.
class ConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    QString text() const;
    void setText(const QString &text);
    QLabel *label() const { return m_label; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *rejectButton() const { return m_reject; }

    // Centres the dialog on the screen and runs it; true when the accept button closed it.
    bool ask();

protected:
    ConfirmDialog(const QString &objectName, QWidget *parent);
    void changeEvent(QEvent *event) override;
    // Captions and button texts in the current language.
    virtual void retranslate() = 0;

private:
    QLabel *m_label = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_reject = nullptr;
};

// "Warning !" with "Yes" and "No": the question before one of the game's files goes to the trash.
class DeleteWarningDialog : public ConfirmDialog
{
    Q_OBJECT

protected:
    DeleteWarningDialog(const QString &objectName, QWidget *parent);
    void retranslate() override;
};

} // namespace kestrune
