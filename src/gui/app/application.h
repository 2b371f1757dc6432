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

    // Kestrune keeps its folder's path in the settings file, one line per value: a folder whose
    // path holds a line break would start a new line there, and the next start would take
    // another folder (and keys or sections of the path's making). Such a folder is refused at
    // start, with this message (empty for a usable folder).
    static QString frontDirRefusal(const QString &folder);

    // The application's standard error box.
    static void showStandardError(const QString &message);

    // A message box of the program (warnings, save failures). Goes through one place so that
    // tests can read what the user would have been told instead of facing a modal box.
    static void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

    using MessageHandler = std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)>;
    // Tests install a handler; while one is set, no box is shown.
    static void setMessageHandler(MessageHandler handler);

    // A question with Yes and No; true for Yes. While a message handler is set, the question
    // goes to the question handler when one is set, and otherwise to the message handler and
    // is answered No.
    static bool askQuestion(QWidget *parent, const QString &title, const QString &text);
    using QuestionHandler = std::function<bool(const QString &title, const QString &text)>;
    static void setQuestionHandler(QuestionHandler handler);
};

} // namespace kestrune
