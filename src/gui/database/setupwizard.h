#pragma once

#include "gui/database/databaserun.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kestrune {

class MachineListRun;

// The first-run setup wizard (TForm5): finds or lets the user choose the emulator, then runs
// the machine list, the ROM audit of the front-end folder's roms/ and the database build, and
// leaves the main window on the available games.
class SetupWizard : public QDialog
{
    Q_OBJECT

public:
    explicit SetupWizard(QWidget *parent = nullptr);

    // How "Choose" asks for the emulator (a file dialog); tests put their own answer here.
    // An empty answer is a cancelled dialog.
    using FileChooser = std::function<QString(QWidget *parent, const QString &folder)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    MachineListRun *mameini2() const { return m_mameini2; }
    // The run's state and frame the wizard reads and fills.
    void attach(const DatabaseRun &run) { m_run = run; }

protected:
    void showEvent(QShowEvent *event) override;
    // The first page's texts: the emulator found, or how to choose one.
    void showWelcome();
    void done(int result) override;
    void reject() override;

private:
    void centreOnScreen();
    void Button1Click();
    void Button2Click();
    void mameini2Terminate();
    void runFailed(const QString &reason);
    QString optionalFileLines(bool aligned) const;
    void setBusy(bool busy);
    void setStatus(const QString &text);

    QLabel *m_banner;
    QLabel *heading;
    QLabel *memo1;
    QLabel *pre_vordering2;
    QLabel *vordering2;
    QProgressBar *balk3;
    QCheckBox *showbadroms;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *exitbutton;
    QPushButton *stopbutton; // shown while the emulator prints its list
    DatabaseRun m_run;
    MachineListRun *m_mameini2;
    FileChooser m_chooser;
    bool m_running = false;
};

} // namespace kestrune
