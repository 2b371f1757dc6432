#pragma once

#include <QDialog>

namespace kestrune {

// The Bad Roms window (TForm9); created once at start, filled by its own feature.
class BadRomsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BadRomsDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
