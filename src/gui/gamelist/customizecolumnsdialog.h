#pragma once

#include <QDialog>

namespace kestrune {

// The Customize Columns window (TFormcolumn); created once at start, filled by its own feature.
class CustomizeColumnsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomizeColumnsDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
