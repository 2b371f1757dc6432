#include "gui/gamepad/sdlgamepads.h"

#include "core/gamepad/devicefile.h"
#include "core/gamepad/joystickmapping.h"

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kestrune {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;

static_assert(SDL_CONTROLLER_BUTTON_MAX == kGamepadPlainButtonCount, "the buttons are numbered as SDL numbers them");
static_assert(SDL_CONTROLLER_AXIS_MAX == static_cast<int>(GamepadAxis::Count), "the axes are numbered as SDL numbers them");

} // namespace

std::unique_ptr<GamepadBackend> CreateGamepadBackend()
{
    return std::make_unique<SdlGamepads>();
}

SdlGamepads::~SdlGamepads()
{
    stop();
}

bool SdlGamepads::start(QString *error)
{
    if (m_started)
        return true;
    // The controllers are read while another program has the focus (the player just left the
    // emulator); SDL's own signal handlers would turn our SIGINT and SIGTERM into SDL events
    // nobody reads.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        if (error)
            *error = QString::fromUtf8(SDL_GetError());
        return false;
    }
    // SDL makes the controller events out of the raw joystick events, so those stay on (they
    // are dropped at each poll); the touch pads and motion sensors would only fill the queue.
    for (Uint32 type : {SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION, SDL_CONTROLLERTOUCHPADUP,
                        SDL_CONTROLLERSENSORUPDATE})
        SDL_EventState(type, SDL_IGNORE);
    m_started = true;
    return true;
}

void SdlGamepads::stop()
{
    if (!m_started)
        return;
    for (const Open &o : m_open)
        SDL_GameControllerClose(o.controller);
    m_open.clear();
    SDL_QuitSubSystem(kSubsystems);
    m_started = false;
}

void SdlGamepads::mapJoystick(int deviceIndex, std::vector<GamepadEvent> &events)
{
    if (SDL_IsGameController(deviceIndex))
        return;
    SDL_Joystick *joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick)
        return;
    std::array<char, 33> guid{};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid.data(), static_cast<int>(guid.size()));
    const char *name = SDL_JoystickName(joystick);
    const auto mapping = JoystickMapping(guid.data(), name ? name : "", SDL_JoystickNumButtons(joystick),
                                         SDL_JoystickNumHats(joystick), SDL_JoystickNumAxes(joystick));
    SDL_JoystickClose(joystick);
    // A mapping added after the joystick arrived is not announced: the joystick is opened as a
    // controller here.
    if (mapping && SDL_GameControllerAddMapping(mapping->c_str()) >= 0 && SDL_IsGameController(deviceIndex))
        open(deviceIndex, events);
}

void SdlGamepads::open(int deviceIndex, std::vector<GamepadEvent> &events)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL announces a controller again when its mapping changes.
    if (id < 0 || std::any_of(m_open.begin(), m_open.end(), [id](const Open &o) { return o.id == id; }))
        return;
    SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    m_open.push_back({id, controller});
    events.push_back({GamepadEvent::Kind::Added, static_cast<int>(id), 0, 0});
}

void SdlGamepads::close(SDL_JoystickID id, std::vector<GamepadEvent> &events)
{
    const auto found = std::find_if(m_open.begin(), m_open.end(), [id](const Open &o) { return o.id == id; });
    if (found == m_open.end())
        return;
    SDL_GameControllerClose(found->controller);
    m_open.erase(found);
    events.push_back({GamepadEvent::Kind::Removed, static_cast<int>(id), 0, 0});
}

void SdlGamepads::poll(std::vector<GamepadEvent> &events)
{
    if (!m_started)
        return;
    SDL_PumpEvents();
    std::array<SDL_Event, 256> batch;
    for (;;) {
        const int count = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                                         SDL_LASTEVENT);
        for (int i = 0; i < count; ++i) {
            const SDL_Event &e = batch[static_cast<std::size_t>(i)];
            switch (e.type) {
            case SDL_JOYDEVICEADDED:
                mapJoystick(e.jdevice.which, events);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                open(e.cdevice.which, events);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close(e.cdevice.which, events);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                events.push_back({GamepadEvent::Kind::Button, static_cast<int>(e.cbutton.which), e.cbutton.button,
                                  e.cbutton.state == SDL_PRESSED ? 1 : 0});
                break;
            case SDL_CONTROLLERAXISMOTION:
                events.push_back({GamepadEvent::Kind::Axis, static_cast<int>(e.caxis.which), e.caxis.axis, e.caxis.value});
                break;
            default:
                break;
            }
        }
        if (count < static_cast<int>(batch.size()))
            break;
    }
}

QStringList SdlGamepads::controllerNames() const
{
    QStringList names;
    for (const Open &o : m_open) {
        const char *name = SDL_GameControllerName(o.controller);
        names << (name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

QStringList SdlGamepads::deviceFiles() const
{
    QStringList files;
    for (const Open &o : m_open) {
#if SDL_VERSION_ATLEAST(2, 24, 0) && defined(Q_OS_UNIX)
        // The event device for most pads, the raw HID one for those SDL drives itself; that one
        // is watched through the pad's event file when the player may read it.
        const char *path = SDL_JoystickPath(SDL_GameControllerGetJoystick(o.controller));
        std::string file = path ? path : "";
        const std::string quiet = QuietDeviceFile("/sys", file);
        if (quiet != file && ::access(quiet.c_str(), R_OK) == 0)
            file = quiet;
        files << QString::fromLocal8Bit(file);
#else
        files << QString();
#endif
    }
    return files;
}

} // namespace kestrune
