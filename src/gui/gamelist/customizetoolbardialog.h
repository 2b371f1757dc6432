#pragma once

#include "core/gamelist/toolbarlayout.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace kestrune {

// The Customize Toolbar window (TForm13): one box per tool-bar element. The boxes are the state
// the close sequence saves; Cancel leaves them as the user left them, so they show so again at
// the next opening.
class CustomizeToolbarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomizeToolbarDialog(QWidget *parent = nullptr);

    ToolbarBoxes boxes() const;
    void setBoxes(const ToolbarBoxes &boxes);

    std::array<QCheckBox *, kToolbarBoxCount> checkBoxes{};
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *defaultButton = nullptr;
};

} // namespace kestrune
