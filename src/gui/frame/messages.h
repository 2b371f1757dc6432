#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kestrune {

// The program's message boxes (warnings, save failures, questions). Every window shows them
// through here, so that tests can read what the user would have been told instead of facing a
// modal box.
class Messages
{
public:
    // The application's standard error box.
    static void showStandardError(const QString &message);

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
