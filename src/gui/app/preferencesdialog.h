#pragma once

#include <QDialog>

namespace kestrune {

// The Preferences window (TForm4); created once at start, filled by its own feature.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget *parent = nullptr);
};

} // namespace kestrune
