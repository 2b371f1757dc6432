#pragma once

#include <QDialog>

namespace kestrune {

// The Game Driver Info window (TForm10); created once at start, filled by its own feature.
class DriverInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DriverInfoDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
