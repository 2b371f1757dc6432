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

    // The application's standard error box.
    static void showStandardError(const QString &message);
};

} // namespace kestrune
