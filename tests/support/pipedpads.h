#pragma once

// SDL's controllers as a player's pads are seen: each with a device file that turns readable
// when the pad sends. SDL's virtual pads have no file, so a pipe stands in for it; writing to it
// is what the kernel does to a real pad's event file.

#ifdef KESTRUNE_HAVE_SDL2

#include "gui/gamepad/sdlgamepads.h"

#include <fcntl.h>
#include <unistd.h>

namespace kestrune::test {

class PipedPads : public GamepadBackend
{
public:
    PipedPads()
    {
        if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            m_pipe[0] = m_pipe[1] = -1;
    }
    ~PipedPads() override
    {
        m_sdl.stop();
        for (int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }

    bool start(QString *error) override { return m_sdl.start(error); }
    void stop() override { m_sdl.stop(); }
    bool started() const override { return m_sdl.started(); }
    void poll(std::vector<GamepadEvent> &events) override { m_sdl.poll(events); }
    QStringList controllerNames() const override { return m_sdl.controllerNames(); }
    QStringList deviceFiles() const override
    {
        QStringList files;
        for (qsizetype i = 0; i < m_sdl.controllerNames().size(); ++i)
            files << (m_withFiles && m_pipe[0] >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_pipe[0]) : QString());
        return files;
    }

    // Whether the pads plugged in from now on have the file; without it they are SDL's plain
    // virtual pads.
    void setWithFiles(bool on) { m_withFiles = on; }
    // The pad sent something.
    void send()
    {
        if (m_pipe[1] >= 0)
            (void)!::write(m_pipe[1], "e", 1);
    }
    // The file ends, as a real pad's does when it is pulled out.
    void endFile()
    {
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
        m_pipe[1] = -1;
    }

private:
    SdlGamepads m_sdl;
    int m_pipe[2] = {-1, -1};
    bool m_withFiles = true;
};

} // namespace kestrune::test

#endif // KESTRUNE_HAVE_SDL2
