#pragma once

#include <QDialog>

namespace kestrune {

// The moving the ROM archive window (TOKBottomDlg2); created once at start, filled by its own feature.
class MoveRomDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MoveRomDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
