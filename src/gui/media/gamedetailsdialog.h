#pragma once

#include <QDialog>

namespace kestrune {

// The Game Details window (TForm12); created once at start, filled by its own feature.
class GameDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GameDetailsDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
