/*
 * Routes each message or question either to an installed handler or to a modal box. The handlers
 * are shared by the whole program, and a call that reaches one returns without creating a box, so
 * the parent goes unused.
 */
#include "gui/frame/messages.h"

#include <QApplication>

namespace kestrune {

namespace {

Messages::MessageHandler &messageHandler()
{
    static Messages::MessageHandler handler;
    return handler;
}

Messages::QuestionHandler &questionHandler()
{
    static Messages::QuestionHandler handler;
    return handler;
}

} // namespace

void Messages::showStandardError(const QString &message)
{
    // With no active window the parent is null and the box stands alone.
    showMessage(QApplication::activeWindow(), QMessageBox::Critical, QStringLiteral("Kestrune"), message);
}

void Messages::showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (messageHandler()) {
        messageHandler()(icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

void Messages::setMessageHandler(MessageHandler handler)
{
    // An empty function removes the handler and brings the boxes back.
    messageHandler() = std::move(handler);
}

bool Messages::askQuestion(QWidget *parent, const QString &title, const QString &text)
{
    // Looked at first, so it answers even when no message handler is set.
    if (questionHandler())
        return questionHandler()(title, text);
    if (messageHandler()) {
        messageHandler()(QMessageBox::Question, title, text);
        return false;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::Yes);
    // Enter gives Yes by default; Escape counts as No and returns false.
    return box.exec() == QMessageBox::Yes;
}

void Messages::setQuestionHandler(QuestionHandler handler)
{
    questionHandler() = std::move(handler);
}

} // namespace kestrune
