#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QTranslator;

namespace kestrune {

// Sets every caption of every window again when the language changes, so that a window needs
// no code of its own for its fixed texts: action and menu texts, tool tips, window titles,
// button, label and group captions, tab titles, combo-box entries and placeholders.
//
// It keeps the English wording of each text. The first switch notes what every window shows
// (all windows exist by then, in English); a text that a window set again since the last
// switch is taken back to its English wording through the previous language's texts (a text
// the previous language does not know is its own English). Texts built from state ("Roms : 123")
// belong to their window, which sets them again itself (see UiTexts).
class WindowRetranslator : public QObject
{
    Q_OBJECT

public:
    explicit WindowRetranslator(QObject *parent = nullptr);

    // Before the switch: notes the English of every text, with the language being left.
    // previous: that language's texts, nullptr for English.
    using ReverseLookup = std::function<QString(const QString &translated)>;
    void noteSources(const ReverseLookup &previous);
    // After the switch: every noted text in the new language.
    void apply();

    int textCount() const;

private:
    enum class Kind : quint8 { Text, ToolTip, Title, WindowTitle, Placeholder, Tab, TabTip, Item, MenuTitle };
    struct Entry
    {
        Kind kind;
        int index;
        QString source;
        QString applied;
    };
    struct Holder
    {
        QPointer<QObject> object;
        std::vector<Entry> entries;
    };

    void note(QObject *object, const ReverseLookup &previous);
    static QString current(QObject *object, Kind kind, int index);
    static void set(QObject *object, Kind kind, int index, const QString &text);

    QHash<QObject *, Holder> m_holders;
};

} // namespace kestrune
