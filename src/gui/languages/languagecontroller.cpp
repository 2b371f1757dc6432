/*
 * Connects the language menu entries to LanguageManager and to the stored language index. The
 * constructor adds two steps to the startup sequence, one that enables entries and one that
 * switches to the stored language, and connects the menu clicks. The start step and the clicks
 * both go through setLanguage(), which records the index and ticks the entry only after the
 * manager has switched.
 */
#include "gui/languages/languagecontroller.h"

#include "gui/frame/datafolders.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/languages/languagemanager.h"

#include <QAction>
#include <QMainWindow>

#include <array>

namespace kestrune {

namespace {

// The position is the index kept in the preferences and used for actLanguage, so reordering
// changes what a stored index means. The spelling counts too: index 1 is read from "dutch.lng".
constexpr std::array<const char *, 10> kLanguageNames = {
    "english", "dutch", "german", "french", "italian", "chinese(simp)", "spanish", "russian", "greek", "swedisch",
};

} // namespace

const char *languageName(int index)
{
    // Index 9 gives the last name; -1 and 10 give nullptr, which setLanguage() takes as a refusal.
    return index >= 0 && index < static_cast<int>(kLanguageNames.size()) ? kLanguageNames[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

LanguageController::LanguageController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_languages(new LanguageManager(this))
{
    setObjectName(QStringLiteral("languageController"));
    // Both startup steps look for language files in these folders.
    m_languages->setFolders(languageFolders(m_state.frontDir()));
    using S = StartupSequence;
    sequence.add(S::Creation::LanguageEntries, [this] { enableLanguageEntries(); });
    sequence.add(S::Show::Language, [this] {
        // English until the stored language is switched to; an index outside 0–9 or a file
        // that cannot be used leaves it.
        const int stored = m_state.preferences().languageIndex;
        m_state.preferences().languageIndex = 0;
        setLanguage(stored);
    });

    for (int i = 0; i < static_cast<int>(m_frame.actLanguage.size()); ++i) {
        connect(m_frame.actLanguage[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
            if (!setLanguage(i)) {
                // The entry the user clicked stays unticked: the language did not change.
                m_frame.actLanguage[static_cast<std::size_t>(m_state.preferences().languageIndex)]->setChecked(true);
            }
        });
    }
}

void LanguageController::enableLanguageEntries()
{
    // Starts at 1 because English is built in and needs no file.
    for (std::size_t i = 1; i < kLanguageNames.size(); ++i)
        m_frame.actLanguage[i]->setEnabled(m_languages->available(QString::fromLatin1(kLanguageNames[i])));
}

bool LanguageController::setLanguage(int index)
{
    const char *name = languageName(index);
    if (!name)
        return false;
    const auto result = m_languages->switchTo(QString::fromLatin1(name));
    // Shown before the result is tested, since a successful switch can also carry a message about
    // skipped lines.
    if (!result.message.isEmpty())
        Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"), result.message);
    if (!result.switched)
        return false;
    m_state.preferences().languageIndex = index;
    m_frame.actLanguage[static_cast<std::size_t>(index)]->setChecked(true);
    return true;
}

} // namespace kestrune
