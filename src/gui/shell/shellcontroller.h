#pragma once

#include <QIcon>
#include <QObject>

#include <functional>

namespace kestrune {

class AboutDialog;
class MainFrame;
class RunState;
class StartupSequence;
struct SkinImages;

// The application shell's commands on the main window: Help > "Help" (F1 and the tool button),
// the five homepages, About, and the skin applied at start.
class ShellController : public QObject
{
    Q_OBJECT

public:
    // about: the About window, asked for when it is opened (it is created after the features).
    ShellController(RunState &state, MainFrame &frame, StartupSequence &sequence, std::function<AboutDialog *()> about);

    // Applies a skin's images and credits to the frame.
    void applySkin(const SkinImages &skin);

    // Replaces the game list's images 0–2 from a skin (the game list provides it).
    std::function<void(int index, const QIcon &icon)> setListImage;

private:
    void applySkinAtStart();

    RunState &m_state;
    MainFrame &m_frame;
    std::function<AboutDialog *()> m_about;
};

} // namespace kestrune
