/*
 * Connects the Help, homepage and About actions of the main window and puts a skin's images on the
 * frame. The constructor does the wiring and registers the skin work as a step that runs later.
 * That step reads the archive into a SkinImages, and applySkin passes on just the images it holds,
 * so a built-in one stays wherever an entry gave none. The skinned tool-bar icons are kept outside
 * this class, so they are cleared at construction.
 */
#include "gui/shell/shellcontroller.h"

#include "core/settings/homepages.h"
#include "gui/frame/datafolders.h"
#include "gui/frame/imageset.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"
#include "gui/frame/webpages.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/skin.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>


namespace kestrune {

ShellController::ShellController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                 std::function<AboutDialog *()> about)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_about(std::move(about))
{
    setObjectName(QStringLiteral("shellController"));
    // Every run starts with the built-in images; the skin step replaces them.
    clearSkinnedToolbarIcons();
    using S = StartupSequence;
    // Registered here and run later by the sequence, which leaves time to fill setListImage after
    // construction.
    sequence.add(S::Show::Skin, [this] { applySkinAtStart(); });

    m_frame.actHelp->setEnabled(true);
    connect(m_frame.actHelp, &QAction::triggered, this, [this] { OpenHelpPage(m_frame.mainWindow, m_state.frontDir()); });

    const std::pair<QAction *, Homepage> homepages[] = {
        {m_frame.actHomepage, Homepage::Kestrune},       {m_frame.actMameHomepage, Homepage::Mame},
        {m_frame.actXArcadeHomepage, Homepage::XArcade}, {m_frame.actSlikStikHomepage, Homepage::SlikStik},
        {m_frame.actHotRodHomepage, Homepage::HotRod},
    };
    for (const auto &[action, page] : homepages) {
        action->setEnabled(true);
        // A structured binding cannot be captured directly before C++20, so page = page makes a
        // copy. The address is read at each click, so a changed setting counts without a new
        // connection.
        connect(action, &QAction::triggered, this, [this, page = page] {
            const QString address = decodeText(HomepageAddress(m_state.settings(), page));
            // The message explains a refused scheme; a web address that fails to open gives none
            // here.
            if (!OpenWebPage(address) && !IsWebAddress(encodeText(address)))
                Messages::showMessage(m_frame.mainWindow, QMessageBox::Information, tr("Kestrune"),
                                         tr("Only http and https addresses are opened: %1").arg(address));
        });
    }

    m_frame.actAbout->setEnabled(true);
    connect(m_frame.actAbout, &QAction::triggered, this, [this] {
        if (AboutDialog *dialog = m_about ? m_about() : nullptr)
            dialog->exec();
    });
}

void ShellController::applySkinAtStart()
{
    if (!m_state.preferences().skinned)
        return;
    // frontDir() is joined as it stands and must end with a separator: "/games/" gives
    // "/games/skin/skin.zip".
    const QString archive = m_state.frontDir() + QStringLiteral("skin/skin.zip");
    if (!QFileInfo(archive).isFile())
        return;
    const SkinImages skin = ReadSkin(archive);
    if (!skin.error.isEmpty()) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
        // taken for a placeholder.
        Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The skin %1 cannot be read (%2); the built-in images are used.")
                                     .arg(archive, skin.error));
        return;
    }
    applySkin(skin);
}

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
    // Calling an empty std::function throws, so the list images are skipped until a game list has
    // provided the function.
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
        // The credits are added to the title as it stands: "Kestrune" with "Blue set" becomes
        // "Kestrune - Blue set".
        window->setWindowTitle(SkinnedCaption(window->windowTitle(), skin.credits));
    }
}

} // namespace kestrune
