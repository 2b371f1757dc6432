#pragma once

#include <QDialog>

namespace kestrune {

// The emulator options window (TForm2); created once at start, filled by its own feature.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
