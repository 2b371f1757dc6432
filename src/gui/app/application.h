#pragma once

#include <QApplication>
#include <QMessageBox>

#include <functional>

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

    // A message box of the program (warnings, save failures). Goes through one place so that
    // tests can read what the user would have been told instead of facing a modal box.
    static void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

    using MessageHandler = std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)>;
    // Tests install a handler; while one is set, no box is shown.
    static void setMessageHandler(MessageHandler handler);
};

} // namespace kestrune
