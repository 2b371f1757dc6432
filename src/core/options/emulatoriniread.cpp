#include "core/options/emulatoriniread.h"

#include "core/options/biosinifiles.h"
#include "core/options/dependentcontrols.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/inilinevalue.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cmath>
#include <optional>

namespace kestrune {

namespace {

// A decimal number in a number format whose decimal separator is sep: sign, digits, at most
// one separator, an optional exponent. No thousands separators, as the user's conversion.
std::optional<double> parseNumber(std::string_view text, char sep)
{
    std::string normal;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        normal += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == sep) {
        normal += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            normal += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        bool exponentDigits = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            normal += text[i++];
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // Out of range ("1e999") is no number either, as in the whole-number conversions.
    const double number = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// Files written by us use "."; a user whose format uses "," reads them through the first try,
// a user with "." through the second.
double numberRule(const std::string &value, char sep)
{
    std::string swapped = value;
    for (char &c : swapped)
        if (c == '.')
            c = ',';
    if (auto number = parseNumber(swapped, sep))
        return *number;
    if (auto number = parseNumber(value, sep))
        return *number;
    throw ConversionError::notAFloat(value);
}

// Round half to even, as the conversion of a float to a whole number does; clamped to int
// before the level clamps it to its range.
int roundToLevel(double number)
{
    const double rounded = std::nearbyint(number);
    if (!(rounded > -1e9))
        return -1000000000;
    if (rounded > 1e9)
        return 1000000000;
    return static_cast<int>(rounded);
}

template<int Min, int Max>
void hundredths(Level<Min, Max> &level, const std::string &value, char sep)
{
    level = roundToLevel(numberRule(value, sep) * 100.0);
}

// Sums of a read integer and an offset, held within int so that an absurd value clamps
// instead of overflowing.
int offsetInteger(const std::string &value, int offset)
{
    const long long sum = static_cast<long long>(toInt(value)) + offset;
    return sum > 1000000000 ? 1000000000 : (sum < -1000000000 ? -1000000000 : static_cast<int>(sum));
}

bool switchRule(const std::string &value)
{
    return value == "1";
}

// The three file-writing keys: the file name is taken by column, past the 24 characters of the
// key and the opening quote, up to the closing quote.
void recordingRule(std::string_view line, const std::string &value, bool &on, std::string &fileName,
                   std::string_view frontDir, std::string_view defaultName)
{
    // "<NULL> (not set)" is our own way of saying off; the emulator's own files leave the value
    // empty, which IniLineValue reports as "Error".
    if ((!value.empty() && value.front() == '<') || value == "Error") {
        on = false;
        fileName.clear();
        return;
    }
    on = true;
    if (value.front() == '"')
        fileName = line.size() > 26 ? std::string(line.substr(25, line.size() - 26)) : std::string();
    else
        fileName = value; // the emulator writes the name unquoted, at its own column
    // A line break is never written back, so it is no part of the name.
    fileName = withoutLineBreaks(fileName);

    if (fileName.empty())
        fileName = std::string(frontDir) + std::string(defaultName);
}

int deviceIndex(const std::string &value, int current)
{
    static constexpr std::string_view devices[] = {"keyboard", "mouse", "joystick", "lightgun"};
    for (int i = 0; i < 4; ++i)
        if (value == devices[i])
            return i;
    return current;
}

class LineReader
{
public:
    LineReader(OptionSet &options, EmulatorFolders &folders, const OptionsContext &context,
               std::vector<ValueLabel> *labels)
        : o(options)
        , m_folders(folders)
        , m_context(context)
        , m_labels(labels)
    {
    }

    void apply(std::string_view line);

private:
    void label(ValueLabel which)
    {
        if (m_labels)
            m_labels->push_back(which);
    }
    void screenRow(int number, std::string_view kind, const std::string &value);

    OptionSet &o;
    EmulatorFolders &m_folders;
    const OptionsContext &m_context;
    std::vector<ValueLabel> *m_labels;
};

void LineReader::screenRow(int number, std::string_view kind, const std::string &value)
{
    ScreenOptions &group = o.screenGroup(number);
    if (kind == "screen") {
        group.screenshow = value == "auto" ? 0 : (value == kScreenValues[1] || value == kOldScreenValues[1] ? 1 : 2);
    } else if (kind == "aspect") {
        if (value == "auto") {
            group.aspectauto = true;
            group.aspectx.clear();
            group.aspecty.clear();
        } else {
            group.aspectauto = false;
            group.aspectx = value.substr(0, 1);
            // A blank in the second place is no character of the ratio: the writer's line would
            // end in it, and the next reading would lose it.
            group.aspecty = value.size() > 2 ? std::string(trimBlanks(value.substr(2, 1))) : std::string();
        }
    } else if (kind == "resolution") {
        group.ressize = 0;
        if (value != "auto") {
            for (std::size_t i = 0; i < o.displayModes.size(); ++i) {
                if (equalsNoCase(o.displayModes[i], value)) {
                    group.ressize = static_cast<int>(i) + 1;
                    break;
                }
            }
        }
    } else {
        group.view = value == "standard" ? 1 : value == "pixel aspect" ? 2 : value == "cocktail" ? 3 : 0;
    }
}

void LineReader::apply(std::string_view line)
{
    // Some two hundred keys are tried on every line: the first character turns most away.
    const auto begins = [line](std::string_view test) {
        return !line.empty() && line.front() == test.front() && line.starts_with(test);
    };
    const auto contains = [line](std::string_view test) { return line.find(test) != std::string_view::npos; };
    // The recording keys stand first on their line, or first after the '#' that comments them
    // out: a file name or another key's value that holds "aviwrite" is not the aviwrite line.
    const auto recordingKey = [line](std::string_view key) {
        std::string_view rest = line;
        if (rest.starts_with('#'))
            rest = trimBlanks(rest.substr(1));
        return rest.starts_with(key);
    };
    const std::string value = IniLineValue(line);
    const char sep = m_context.decimalSeparator;

    if (begins("readconfig")) { o.readconfig = switchRule(value); return; }
    if (begins("skip_game")) { o.gameinfo = switchRule(value); return; }
    if (begins("rompath")) { m_folders.rompath = UnquotedFolderValue(value); return; }
    if (begins("cheat ")) { o.cheats = switchRule(value); return; }
    if (begins("autosave")) { o.autosavestate = switchRule(value); return; }

    // These rows let the line go on to the tests after them.
    if (recordingKey("mngwrite"))
        recordingRule(line, value, o.savemng, o.mngfile, m_context.frontDir, kMngClipName);
    if (recordingKey("aviwrite"))
        recordingRule(line, value, o.saveavi, o.avifile, m_context.frontDir, kAviClipName);
    if (recordingKey("wavwrite"))
        recordingRule(line, value, o.savesound, o.soundfile, m_context.frontDir, kSoundClipName);
    if (begins("snapname")) {
        static constexpr std::string_view formats[] = {"%g", "%g%i", "%g/%g", "%g/%g%i", "%g/%i"};
        for (int i = 0; i < 5; ++i)
            if (value == formats[i])
                o.snapshotformat = i;
    }
    if (begins("snapview")) {
        static constexpr std::string_view views[] = {"auto", "internal", "standard", "native", "cocktail", "pixel aspect"};
        for (int i = 0; i < 6; ++i)
            if (value == views[i])
                o.snapshotview = i;
    }
    if (begins("snapsize")) {
        if (value == "auto") {
            o.snapshotresolution = 0;
            o.Snapshotcustom.clear();
        } else {
            o.snapshotresolution = 1;
            o.Snapshotcustom = value;
        }
    }

    if (begins("log")) { o.errorlog = switchRule(value); return; }
    if (begins("oslog")) { o.oslog = switchRule(value); return; }
    if (begins("watchdog")) { o.watchdog = switchRule(value); return; }
    if (begins("verbose")) { o.verbose = switchRule(value); return; }
    if (begins("update_in_pause")) { o.updateinpause = switchRule(value); return; }
    if (begins("debug ")) { o.debug = switchRule(value); return; }
    if (begins("autoframeskip")) { o.autoframeskip = switchRule(value); return; }
    if (begins("frameskip")) { o.frameskip = toInt(value); return; }
    if (begins("seconds_to"))
        o.frames = value;
    if (begins("thro")) { o.throttle = switchRule(value); return; }
    if (begins("sleep ")) { o.sleep = switchRule(value); return; }
    if (begins("speed ")) {
        hundredths(o.speed, value, sep);
        label(ValueLabel::speedlabel);
        return;
    }
    if (begins("refreshspeed")) { o.refreshspeed = switchRule(value); return; }
    if (begins("priority")) {
        o.highpriority = toInt(value);
        label(ValueLabel::prioritylabel);
        return;
    }
    if (begins("multithreading")) { o.multithreading = switchRule(value); return; }
    if (begins("video ")) {
        // A line without a value leaves the choice to the emulator, as "auto" does.
        const std::string_view video = value == "Error" ? kRendererValues[0] : std::string_view(value);
        for (std::size_t i = 0; i < kRendererValues.size(); ++i) {
            if (video == kRendererValues[i] || video == kOldRendererValues[i]) {
                o.setRenderer(static_cast<Renderer>(i));
                return;
            }
        }
        o.keptVideo = value;
        return;
    }
    if (begins("numscreens")) { o.numscreens = offsetInteger(value, -1); return; }
    if (begins("window")) { o.runwin = switchRule(value); return; }
    if (begins("maximi")) { o.maxwin = switchRule(value); return; }
    if (begins("keep")) { o.keepaspect = switchRule(value); return; }
    if (begins("prescale")) {
        if (value.size() == 1 && value[0] >= '0' && value[0] - '0' <= kMaxPrescale)
            o.prescale = value[0] - '0';
        return;
    }
    if (begins("effect")) { o.effect = value; return; }
    if (begins("pause_br")) { hundredths(o.pauzebright, value, sep); return; }
    if (begins("waitvsync")) { o.waitvsync = switchRule(value); return; }
    if (begins("syncrefresh")) { o.syncmonitor = switchRule(value); return; }

    // The writer keeps "None" only in the rotate line ("0"); every other choice writes "1" there
    // and names itself in the lines that follow, so this line sets the base they refine.
    if (begins("rotate "))
        o.rotation = value == "0" ? 3 : 0;
    if (begins("ror") && value == "1")
        o.rotation = 1;
    if (begins("rol") && value == "1")
        o.rotation = 2;
    if (begins("autoror") && value == "1")
        o.rotation = 4;
    if (begins("autorol") && value == "1")
        o.rotation = 5;

    if (begins("flipx")) { o.flipupdown = switchRule(value); return; }
    if (begins("flipy")) { o.flipleftright = switchRule(value); return; }
    if (begins("hwstretch")) { o.stretch = switchRule(value); return; }
    if (begins("d3dversion")) { o.directxversion = value == "8" ? 0 : 1; return; }
    if (begins("filter")) { o.ddfilter = value != "0"; return; }
    if (begins("screen ")) { screenRow(-1, "screen", value); return; }
    if (begins("aspect ")) { screenRow(-1, "aspect", value); return; }
    if (begins("resolution ")) { screenRow(-1, "resolution", value); return; }
    if (begins("view ")) { screenRow(-1, "view", value); return; }
    static constexpr std::string_view numbered[4][4] = {
        {"screen0", "aspect0", "resolution0", "view0"},
        {"screen1", "aspect1", "resolution1", "view1"},
        {"screen2", "aspect2", "resolution2", "view2"},
        {"screen3", "aspect3", "resolution3", "view3"},
    };
    static constexpr std::string_view kinds[4] = {"screen", "aspect", "resolution", "view"};
    for (int number = 0; number < 4; ++number) {
        for (int kind = 0; kind < 4; ++kind) {
            if (begins(numbered[number][kind])) {
                screenRow(number, kinds[kind], value);
                return;
            }
        }
    }
    if (begins("triplebuffer")) { o.triplebuffer = switchRule(value); return; }
    if (begins("switchr")) { o.switchres = switchRule(value); return; }
    if (begins("full_screen_brightness")) { hundredths(o.fullbrightness, value, sep); return; }
    if (begins("full_screen_contrast")) { hundredths(o.fullcontrast, value, sep); return; }
    if (begins("full_screen_gamma")) { hundredths(o.fullgamma, value, sep); return; }
    if (begins("brig")) { hundredths(o.brightness, value, sep); return; }
    if (begins("contrast")) { hundredths(o.contrast, value, sep); return; }
    if (begins("gamma")) { hundredths(o.gamma, value, sep); return; }
    if (begins("anti")) { o.antivector = switchRule(value); return; }
    if (begins("bea")) { hundredths(o.beam, value, sep); return; }
    if (begins("flic")) { o.flicker = roundToLevel(numberRule(value, sep)); return; }
    if (begins("artwork_c")) { o.artworkcrop = switchRule(value); return; }
    if (begins("use_ba")) { o.backdrops = switchRule(value); return; }
    if (begins("use_ov")) { o.overlays = switchRule(value); return; }
    if (begins("use_be")) { o.bezels = switchRule(value); return; }
    // Today's emulator mutes with "none"; "0" is how the switch used to be written.
    if (begins("soun")) { o.sound = value != "none" && value != "0"; return; }
    if (begins("sampler")) {
        for (int i = 0; i < 5; ++i)
            if (value == kSampleRateCaptions[static_cast<std::size_t>(i)])
                o.samplerate = i;
        return;
    }
    if (begins("samples")) { o.samples = switchRule(value); return; }
    if (begins("vol")) {
        o.volume = offsetInteger(value, 32);
        label(ValueLabel::volumescherm);
        return;
    }
    // audiodriver names the sound library ("auto"), not a latency.
    if (begins("aud") && !begins("audiodriver")) {
        o.latency = toInt(value);
        label(ValueLabel::latencyscherm);
        return;
    }
    if (begins("coin_lockout")) { o.coin_lockout = switchRule(value); return; }
    if (contains("ctrlr ")) {
        if ((line.size() > 24 && line[24] == '<') || value == "Error")
            o.controller = 0;
        static constexpr std::string_view controllers[] = {"hotrod", "hotrodse", "slikstik", "xarcade"};
        for (int i = 0; i < 4; ++i)
            if (value == controllers[i])
                o.controller = i + 1;
        return;
    }
    if (begins("mouse ")) { o.mouse = switchRule(value); return; }
    if (begins("joystick ")) { o.joystick = switchRule(value); return; }
    if (begins("lightgun ")) { o.lightgun = switchRule(value); return; }
    if (begins("multikeyboard")) { o.multikeyboard = switchRule(value); return; }
    if (begins("multimouse")) { o.multimouse = switchRule(value); return; }
    if (begins("dual")) { o.dual = switchRule(value); return; }
    if (begins("offscreen")) { o.offscreen = switchRule(value); return; }
    if (begins("steady")) { o.steadykey = switchRule(value); return; }
    if (begins("joy_deadzone")) { hundredths(o.deadzone, value, sep); return; }
    if (begins("joy_saturation")) { hundredths(o.saturation, value, sep); return; }
    // The emulator's own name for the two keys; it takes ours as aliases.
    if (begins("joystick_deadzone")) { hundredths(o.deadzone, value, sep); return; }
    if (begins("joystick_saturation")) { hundredths(o.saturation, value, sep); return; }
    if (begins("joystick_map")) {
        if (value == "auto") {
            o.joystick_axes = 0;
        } else {
            o.joystick_axes = 1;
            o.joystick_custom_map = value;
        }
        return;
    }
    if (begins("paddle_dev")) { o.paddle_controller = deviceIndex(value, o.paddle_controller); return; }
    if (begins("adstick_dev")) { o.adstick_controller = deviceIndex(value, o.adstick_controller); return; }
    if (begins("pedal_dev")) { o.pedal_controller = deviceIndex(value, o.pedal_controller); return; }
    if (begins("dial_dev")) { o.dial_controller = deviceIndex(value, o.dial_controller); return; }
    if (begins("trackball_dev")) { o.trackball_controller = deviceIndex(value, o.trackball_controller); return; }
    if (begins("lightgun_dev")) { o.lightgun_controller = deviceIndex(value, o.lightgun_controller); return; }
    if (begins("positional_dev")) { o.positional_controller = deviceIndex(value, o.positional_controller); return; }
    if (begins("mouse_dev")) { o.mouse_controller = deviceIndex(value, o.mouse_controller); return; }
}

} // namespace

void ReadEmulatorIniLines(const std::vector<std::string> &lines, OptionSet &options, EmulatorFolders &folders,
                          const OptionsContext &context, std::vector<ValueLabel> *labelsShown)
{
    LineReader reader(options, folders, context, labelsShown);
    // The options carried over after the format's sections are the emulator's own: their keys
    // begin like some of ours ("beam_dot_size" like "bea") and must not set our fields. A key of
    // ours that the player wrote there is still read, so that the next save keeps its value.
    const std::string carriedTitle = "# " + std::string(kCarriedSectionTitle);
    bool carried = false;
    for (const auto &line : lines) {
        carried = carried || line == carriedTitle;
        if (!carried || IsFormatLineKey(line))
            reader.apply(line);
    }
}

EmulatorIniReadResult ReadEmulatorIni(const OptionsContext &context, OptionSet &options, EmulatorFolders &folders)
{
    EmulatorIniReadResult result;
    result.presetsEnabled = context.target == OptionsTarget::Defaults;
    const auto path = EmulatorIniPath(context, folders);
    if (!path) {
        result.ok = false;
        result.error = GameNameRefusal(context.romname);
        return result;
    }
    std::vector<std::string> lines;
    if (!readTextLines(*path, lines, &result.error)) {
        result.ok = false;
        return result;
    }
    // The emulator's own mame.ini begins with a UTF-8 byte-order mark.
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF"))
        lines.front().erase(0, 3);
    ReadEmulatorIniLines(lines, options, folders, context, &result.labelsShown);
    if (context.target == OptionsTarget::Defaults) {
        const EmulatorIniReadResult bios = ReadBiosInis(folders.inipath, options);
        result.ok = bios.ok;
        result.error = bios.error;
    }
    return result;
}

EmulatorIniReadResult ReadBiosInis(std::string_view iniFolder, OptionSet &options)
{
    EmulatorIniReadResult result;
    for (const auto &file : kBiosIniFiles) {
        std::vector<std::string> lines;
        if (!readTextLines(std::filesystem::path(std::string(iniFolder)) / file.fileName, lines, &result.error)) {
            result.ok = false;
            return result;
        }
        for (const auto &line : lines) {
            if (!std::string_view(line).starts_with("bios"))
                continue;
            const int index = BiosChoiceIndex(options.biosLists[static_cast<std::size_t>(&file - kBiosIniFiles.data())],
                                              IniLineValue(line));
            if (index >= 0)
                file.setChoice(options, index);
        }
    }
    return result;
}

} // namespace kestrune
