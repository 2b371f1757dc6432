#include "gui/app/application.h"

#include "core/text/strictconversion.h"
#include "gui/app/picturedecoding.h"

namespace kestrune {

namespace {

Application::MessageHandler &messageHandler()
{
    static Application::MessageHandler handler;
    return handler;
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No display name: the platform would add it to every window title (" — Kestrune"), and
    // the captions are to be shown exactly as the windows give them.
    setApplicationName(QStringLiteral("Kestrune"));
    setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
    ApplyPictureLimits();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ConversionError &error) {
        showStandardError(QString::fromUtf8(error.what()));
    }
    return false;
}

QString Application::frontDirRefusal(const QString &folder)
{
    if (!folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r')))
        return {};
    QString shown = folder;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return tr("Kestrune cannot run in the folder \"%1\": its path holds a line break, which its settings file cannot "
              "keep.\nRename the folder, or start Kestrune in another one.")
        .arg(shown);
}

void Application::showStandardError(const QString &message)
{
    showMessage(activeWindow(), QMessageBox::Critical, QStringLiteral("Kestrune"), message);
}

void Application::showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (messageHandler()) {
        messageHandler()(icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

void Application::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

namespace {

Application::QuestionHandler &questionHandler()
{
    static Application::QuestionHandler handler;
    return handler;
}

} // namespace

bool Application::askQuestion(QWidget *parent, const QString &title, const QString &text)
{
    if (questionHandler())
        return questionHandler()(title, text);
    if (messageHandler()) {
        messageHandler()(QMessageBox::Question, title, text);
        return false;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void Application::setQuestionHandler(QuestionHandler handler)
{
    questionHandler() = std::move(handler);
}

} // namespace kestrune
