#pragma once

#include "core/gamepad/gamepadnavigator.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kestrune {

// Where the controller events come from: SDL's game-controller interface, or nothing in a
// build without SDL. Only the controller part of SDL is used: no window, no event loop of its
// own; poll() runs on the user-interface thread from the feature's timer.
class GamepadBackend
{
public:
    virtual ~GamepadBackend() = default;

    // Opens the controller interface; false with the reason when it cannot be opened.
    virtual bool start(QString *error) = 0;
    virtual void stop() = 0;
    virtual bool started() const = 0;
    // Takes in the controllers' state and appends every controller event since the last call;
    // controllers plugged in are opened here and unplugged ones closed.
    virtual void poll(std::vector<GamepadEvent> &events) = 0;
    // The names of the open controllers, in the order they were plugged in.
    virtual QStringList controllerNames() const = 0;
    // The device files the open controllers are read from, in the same order; empty for one
    // without a file (SDL's virtual pads). The file turns readable when its controller sends.
    virtual QStringList deviceFiles() const = 0;
};

// SDL's controllers, or nullptr in a build without SDL.
std::unique_ptr<GamepadBackend> CreateGamepadBackend();

} // namespace kestrune
