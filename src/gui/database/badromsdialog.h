#pragma once

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace kestrune {

// The Bad Roms window (TForm9): lists the archives of the sets the audit found bad and moves
// them out of the ROM folders into the front-end folder's quarantine folder on request.
class BadRomsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BadRomsDialog(QWidget *parent = nullptr);

    // The archive names ("<set>.zip") of the bad sets, in the order of the machine list.
    void setBadRoms(std::vector<std::string> badRoms);
    void setFrontDir(const std::filesystem::path &frontDir);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void moveToFolder();

    QPlainTextEdit *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_move = nullptr;
    std::vector<std::string> m_badRoms;
    std::filesystem::path m_frontDir;
};

} // namespace kestrune
