#pragma once

#include <QDialog>

namespace kestrune {

// The Customize Toolbar window (TForm13); created once at start, filled by its own feature.
class CustomizeToolbarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomizeToolbarDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
