#pragma once

#include <QObject>

namespace kestrune {

class LanguageManager;
class MainFrame;
class RunState;
class StartupSequence;

// Setup > "Language": the ten entries, those whose language file can be found enabled, the
// stored language switched to at start, and the switch on a click.
class LanguageController : public QObject
{
    Q_OBJECT

public:
    LanguageController(RunState &state, MainFrame &frame, StartupSequence &sequence);

    LanguageManager *languages() const { return m_languages; }

    // Switches to language index 0–9 and ticks its entry; an index outside 0–9, or a language
    // whose file cannot be used, changes nothing. False when nothing changed.
    bool setLanguage(int index);

private:
    void enableLanguageEntries();

    RunState &m_state;
    MainFrame &m_frame;
    LanguageManager *m_languages;
};

// The language names of the ten entries of Setup > "Language", index 0–9.
const char *languageName(int index);

} // namespace kestrune
