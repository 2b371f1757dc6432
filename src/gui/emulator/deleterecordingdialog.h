#pragma once

#include <QDialog>

namespace kestrune {

// The deleting the recording window (TOKBottomDlg1); created once at start, filled by its own feature.
class DeleteRecordingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeleteRecordingDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
