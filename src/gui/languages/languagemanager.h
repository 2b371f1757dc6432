#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kestrune {

class LanguageTranslator;
class WindowRetranslator;

// The switch of the user-interface language (taalmanager). A language other than "english" is
// the file <name>.lng in the first of the language folders that has it: the front-end folder's
// lang/ before the installed one. Switching installs its texts in the application, and every
// window sets its texts again on the QEvent::LanguageChange that follows; "english" removes
// them and the built-in texts come back.
class LanguageManager : public QObject
{
    Q_OBJECT

public:
    explicit LanguageManager(QObject *parent = nullptr);
    ~LanguageManager() override;

    void setFolders(const QStringList &folders) { m_folders = folders; }
    const QStringList &folders() const { return m_folders; }

    // The file a language would be read from; empty when no folder has it.
    QString filePath(const QString &name) const;
    bool available(const QString &name) const { return name == QLatin1String("english") || !filePath(name).isEmpty(); }

    struct Result
    {
        bool switched = false;
        // For the user: why the language was not switched, or which lines of its file were
        // skipped. Empty when everything went well.
        QString message;
    };
    // Switches to the language. A file that cannot be read or holds no translation leaves the
    // current language as it is; lines that cannot be read keep their English text.
    Result switchTo(const QString &name);

    QString current() const { return m_current; }
    // The texts in use; nullptr for English.
    const LanguageTranslator *translator() const { return m_translator; }

private:
    QStringList m_folders;
    QString m_current = QStringLiteral("english");
    LanguageTranslator *m_translator = nullptr;
    WindowRetranslator *m_windows = nullptr;

    // The windows' texts noted in the language being left, the new texts installed, the
    // windows' texts set in the new language.
    void install(LanguageTranslator *translator);
};

} // namespace kestrune
