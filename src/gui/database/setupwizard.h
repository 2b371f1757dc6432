#pragma once

#include <QDialog>

namespace kestrune {

// The setup wizard window (TForm5); created once at start, filled by its own feature.
class SetupWizard : public QDialog
{
    Q_OBJECT

public:
    explicit SetupWizard(QWidget *parent = nullptr);
};

} // namespace kestrune
