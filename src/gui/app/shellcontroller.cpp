/*
 * Wires the main window's language, help, homepage and about actions to what they do, and adds the
 * language and skin steps to the start-up sequence. The constructor connects the actions at once
 * but only registers the steps, which run when the sequence reaches them. Start-up and a menu
 * click both change the language through setLanguage, and they share the language index kept in
 * the preferences. The skin step reads an archive and lays its images over the built-in ones.
 */
#include "gui/app/shellcontroller.h"

#include "core/settings/homepages.h"
#include "gui/app/aboutdialog.h"
#include "gui/app/application.h"
#include "gui/app/datafolders.h"
#include "gui/app/imageset.h"
#include "gui/app/languagemanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/runstate.h"
#include "gui/app/skin.h"
#include "gui/app/startupsequence.h"
#include "gui/app/textcodec.h"
#include "gui/app/webpages.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMainWindow>

#include <array>

namespace kestrune {

namespace {

// A position here is also the index of the language's menu action and the number kept in the
// preferences, so reordering would change what a stored number means: 2 is german in all three
// places.
constexpr std::array<const char *, 10> kLanguageNames = {
    "english", "dutch", "german", "french", "italian", "chinese(simp)", "spanish", "russian", "greek", "swedisch",
};

} // namespace

// Gives null outside the table, which setLanguage takes as a refusal: 9 is the last valid index,
// while -1 and 10 both give null.
const char *languageName(int index)
{
    return index >= 0 && index < static_cast<int>(kLanguageNames.size()) ? kLanguageNames[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// The main window is the parent and deletes this object. The steps registered below capture this,
// so the controller must still exist when the sequence runs them.
ShellController::ShellController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                 std::function<AboutDialog *()> about)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_about(std::move(about))
    , m_languages(new LanguageManager(this))
{
    setObjectName(QStringLiteral("shellController"));
    m_languages->setFolders(languageFolders(m_state.frontDir()));
    // Every run starts with the built-in images; the skin step replaces them.
    clearSkinnedToolbarIcons();
    using S = StartupSequence;
    sequence.add(S::Creation::LanguageEntries, [this] { enableLanguageEntries(); });
    sequence.add(S::Show::Language, [this] {
        // English until the stored language is switched to; an index outside 0–9 or a file
        // that cannot be used leaves it.
        const int stored = m_state.preferences().languageIndex;
        // The stored index is copied before this reset, and setLanguage writes the preference only
        // on success. A stored 12 therefore ends as 0.
        m_state.preferences().languageIndex = 0;
        setLanguage(stored);
    });
    sequence.add(S::Show::Skin, [this] { applySkinAtStart(); });

    for (int i = 0; i < static_cast<int>(m_frame.actLanguage.size()); ++i) {
        connect(m_frame.actLanguage[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
            // After a failure languageIndex still names the language in use: with 3 active, a
            // failed click on 7 ticks 3 again.
            if (!setLanguage(i)) {
                // The entry the user clicked stays unticked: the language did not change.
                m_frame.actLanguage[static_cast<std::size_t>(m_state.preferences().languageIndex)]->setChecked(true);
            }
        });
    }

    m_frame.actHelp->setEnabled(true);
    connect(m_frame.actHelp, &QAction::triggered, this, [this] { OpenHelpPage(m_frame.mainWindow, m_state.frontDir()); });

    const std::pair<QAction *, Homepage> homepages[] = {
        {m_frame.actHomepage, Homepage::Kestrune},       {m_frame.actMameHomepage, Homepage::Mame},
        {m_frame.actXArcadeHomepage, Homepage::XArcade}, {m_frame.actSlikStikHomepage, Homepage::SlikStik},
        {m_frame.actHotRodHomepage, Homepage::HotRod},
    };
    for (const auto &[action, page] : homepages) {
        action->setEnabled(true);
        // The copy page = page is needed because C++17 does not let a lambda capture a structured
        // binding directly. The address is looked up at each click, so a changed setting counts
        // without a restart.
        connect(action, &QAction::triggered, this, [this, page = page] {
            const QString address = decodeText(HomepageAddress(m_state.settings(), page));
            // OpenWebPage also returns false when the desktop cannot open the page, so the address
            // is tested again and the message appears only for one that fails the check.
            if (!OpenWebPage(address) && !IsWebAddress(encodeText(address)))
                Application::showMessage(m_frame.mainWindow, QMessageBox::Information, tr("Kestrune"),
                                         tr("Only http and https addresses are opened: %1").arg(address));
        });
    }

    m_frame.actAbout->setEnabled(true);
    connect(m_frame.actAbout, &QAction::triggered, this, [this] {
        if (AboutDialog *dialog = m_about ? m_about() : nullptr)
            dialog->exec();
    });
}

void ShellController::enableLanguageEntries()
{
    // Starts at 1: English is the fallback and its entry does not depend on a language file.
    for (std::size_t i = 1; i < kLanguageNames.size(); ++i)
        m_frame.actLanguage[i]->setEnabled(m_languages->available(QString::fromLatin1(kLanguageNames[i])));
}

// Returns true only if the switch took place; otherwise the preference and the ticked entry stay
// as they were.
bool ShellController::setLanguage(int index)
{
    const char *name = languageName(index);
    if (!name)
        return false;
    const auto result = m_languages->switchTo(QString::fromLatin1(name));
    // The message is shown before the result is tested, so a switch that succeeded can carry a
    // warning too.
    if (!result.message.isEmpty())
        Application::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"), result.message);
    if (!result.switched)
        return false;
    m_state.preferences().languageIndex = index;
    m_frame.actLanguage[static_cast<std::size_t>(index)]->setChecked(true);
    return true;
}

// A skin that is switched off or not there is passed over silently. One that cannot be read is
// reported and returns before applySkin, so none of its images are used.
void ShellController::applySkinAtStart()
{
    if (!m_state.preferences().skinned)
        return;
    const QString archive = m_state.frontDir() + QStringLiteral("skin/skin.zip");
    if (!QFileInfo(archive).isFile())
        return;
    const SkinImages skin = ReadSkin(archive);
    if (!skin.error.isEmpty()) {
        Application::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The skin %1 cannot be read (%2); the built-in images are used.")
                                     .arg(archive, skin.error));
        return;
    }
    applySkin(skin);
}

// Each image is optional, and a slot the skin leaves out keeps the image it has.
void ShellController::applySkin(const SkinImages &skin)
{
    for (int i = 0; i < SkinImages::kToolbarImages; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (skin.large[index])
            setSkinnedToolbarIcon(i, true, *skin.large[index]);
        if (skin.small[index])
            setSkinnedToolbarIcon(i, false, *skin.small[index]);
    }
    // The tool bar takes the images of its current size again.
    m_frame.setBigToolbar(m_frame.bigToolbar());
    // setListImage may be unset. Images 0 and 1 share the working picture, and 2 takes the one for
    // sets that do not work.
    if (setListImage) {
        if (skin.romWorking) {
            setListImage(0, *skin.romWorking);
            setListImage(1, *skin.romWorking);
        }
        if (skin.romNotWorking)
            setListImage(2, *skin.romNotWorking);
    }
    if (!skin.credits.isEmpty()) {
        QMainWindow *window = m_frame.mainWindow;
        window->setWindowTitle(SkinnedCaption(window->windowTitle(), skin.credits));
    }
}

} // namespace kestrune
