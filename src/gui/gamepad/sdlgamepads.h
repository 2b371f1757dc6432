#pragma once

#include "gui/gamepad/gamepadbackend.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <vector>

namespace kestrune {

// The game controllers through SDL2: SDL's own mapping database names the buttons of the common
// pads, and a joystick it has no mapping for gets a generic one (JoystickMapping) so that arcade
// sticks and encoder boards navigate too. Events arrive without the window having the focus:
// a cabinet's front end often has none after the emulator closed.
class SdlGamepads : public GamepadBackend
{
public:
    SdlGamepads() = default;
    ~SdlGamepads() override;

    bool start(QString *error) override;
    void stop() override;
    bool started() const override { return m_started; }
    void poll(std::vector<GamepadEvent> &events) override;
    QStringList controllerNames() const override;
    QStringList deviceFiles() const override;

private:
    void open(int deviceIndex, std::vector<GamepadEvent> &events);
    void close(SDL_JoystickID id, std::vector<GamepadEvent> &events);
    void mapJoystick(int deviceIndex, std::vector<GamepadEvent> &events);

    struct Open
    {
        SDL_JoystickID id;
        SDL_GameController *controller;
    };
    std::vector<Open> m_open;
    bool m_started = false;
};

} // namespace kestrune
