#pragma once

#include <QDialog>

#include <string_view>

class QPlainTextEdit;

namespace kestrune {

// The Game Driver Info window (TForm10): the driver's notes in one read-only text box.
class DriverInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DriverInfoDialog(QWidget *parent = nullptr);

    // The text, lines separated by CR (BuildDriverInfoText).
    void setDriverText(std::string_view text);
    QPlainTextEdit *gamedrivermemo() const { return m_memo; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QPlainTextEdit *m_memo = nullptr;
};

} // namespace kestrune
