#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kestrune {

// The progress and confirmation box of "Initialize Roms" (scannen): a title, an instruction,
// content lines, a progress bar, one OK button and a verification check box. It cannot be
// closed while OK is disabled, so the run behind it always finishes.
class TaskDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TaskDialog(QWidget *parent = nullptr);

    void setInstruction(const QString &text);
    QString instruction() const;
    // Lines separated by carriage returns (or line feeds).
    void setContent(const QString &text);
    QString content() const;
    void setProgress(int percent);
    int progress() const;
    void setOkEnabled(bool enabled);
    // The Stop button, shown while the emulator prints its list: the one way out of a run whose
    // emulator hangs.
    void setStopShown(bool shown);
    bool verificationChecked() const;

signals:
    // Emitted once the dialog is on screen: the run starts from here.
    void created();
    void stopRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QLabel *m_instruction;
    QLabel *m_content;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    QPushButton *m_stop;
    QCheckBox *m_verification;
};

} // namespace kestrune
