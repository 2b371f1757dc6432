#pragma once

#include <QDialog>

namespace kestrune {

// The deleting the game ini window (TOKBottomDlg); created once at start, filled by its own feature.
class DeleteIniDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeleteIniDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
