#pragma once

#include <QDialog>

namespace kestrune {

// The Initialize Roms window (TForm3); created once at start, filled by its own feature.
class InitRomsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InitRomsDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
