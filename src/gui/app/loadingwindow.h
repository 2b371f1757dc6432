#pragma once

#include <QDialog>

namespace kestrune {

// The loading window window (TForm11); created once at start, filled by its own feature.
class LoadingWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingWindow(QWidget *parent = nullptr);
};

} // namespace kestrune
