#pragma once

#include <QDialog>

namespace kestrune {

// The About window (TForm6); created once at start, filled by its own feature.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
