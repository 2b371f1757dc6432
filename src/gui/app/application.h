#pragma once

#include <QApplication>


namespace kestrune {

// The event boundary: a conversion error that escapes a handler ends that handler and is shown
// in the application's standard error box, instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Kestrune keeps its folder's path in the settings file, one line per value: a folder whose
    // path holds a line break would start a new line there, and the next start would take
    // another folder (and keys or sections of the path's making). Such a folder is refused at
    // start, with this message (empty for a usable folder).
    static QString frontDirRefusal(const QString &folder);
};

} // namespace kestrune
