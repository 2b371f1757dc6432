/*
 * Turns an option set into the text of the emulator's ini files and saves them. WriteEmulatorIni
 * first normalizes the set, settles the folders and the path, and for mame.ini collects the
 * foreign options of the file it is about to replace. EmulatorIniText then builds the whole text
 * in memory through IniLines, and only after that is a file replaced; for the defaults the BIOS
 * files follow. The keys that count as the format's own are found by generating a default file and
 * reading its keys back, so a key written there is known to the carry-over code without a second
 * list.
 */
#include "core/options/emulatoriniwrite.h"

#include "core/options/searchlist.h"
#include "core/options/valuelabels.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace kestrune {

namespace {

// Builds the file as a list of lines: the emulator reads the value from the column after the
// padded key, so every option goes through one of these shapes.
class IniLines
{
public:
    // A game's file holds only keys the emulator takes: it warns about every other one there.
    explicit IniLines(const EmulatorInstallation *onlyTaken = nullptr)
        : m_onlyTaken(onlyTaken)
    {
    }

    // A CR or LF inside a value (a folder typed with one, a game name from a crafted list) is
    // dropped: the emulator would take what follows it for a line, and a key, of its own.
    void line(std::string_view text) { m_lines.push_back(withoutLineBreaks(text)); }

    // Pads the key with blanks up to width, so "rotate" (6 characters) gets 18 blanks and its
    // value starts after column 24. A key as long as width or longer still gets one blank, because
    // without it key and value would run together.
    void option(std::string_view key, std::string_view value, std::size_t width = 24)
    {
        // Without an installation to ask, every key is written; the filter works only when the
        // constructor was given one.
        if (m_onlyTaken && !m_onlyTaken->takes(key))
            return;
        std::string text = withoutLineBreaks(key);
        text.append(text.size() < width ? width - text.size() : 1, ' ');
        text += withoutLineBreaks(value);
        m_lines.push_back(std::move(text));
    }
    void switchOption(std::string_view key, bool on) { option(key, on ? "1" : "0"); }
    void hundredths(std::string_view key, int level) { option(key, HundredthsText(level, '.')); }
    void number(std::string_view key, int value) { option(key, std::to_string(value)); }
    void quoted(std::string_view key, std::string_view path) { option(key, "\"" + std::string(path) + "\""); }
    // Writes a commented placeholder for an option without a value. The "# " counts towards the 24
    // columns, so "# state" gets 17 blanks. formatLineKeys recognizes these lines by the leading
    // "# " and the "<NULL>", so both must stay as they are for the key to count as the format's
    // own.
    void notSet(std::string_view key)
    {
        std::string text = "# ";
        text += key;
        text.append(text.size() < 24 ? 24 - text.size() : 1, ' ');
        text += "<NULL> (not set)";
        m_lines.push_back(std::move(text));
    }
    // Each heading line starts with '#', which makes CarriedOptions and formatLineKeys pass over
    // it. A title must not contain "<NULL>", or formatLineKeys would take its first word for a
    // key.
    void section(std::string_view title)
    {
        m_lines.emplace_back();
        m_lines.emplace_back("#");
        m_lines.push_back("# " + std::string(title));
        m_lines.emplace_back("#");
    }
    // Writes the caption for index when the choice has one; no line for no selection.
    template<std::size_t N>
    void choice(std::string_view key, int index, const std::string_view (&values)[N], std::size_t width = 24)
    {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. With the five snapname values, index 4 writes "%g/%i" while 5 and -1
        // write nothing.
        if (index >= 0 && static_cast<std::size_t>(index) < N)
            option(key, values[index], width);
    }

    std::string text() const { return joinCrLf(m_lines); }

private:
    // Not owned; null means that no key is filtered out.
    const EmulatorInstallation *m_onlyTaken = nullptr;
    std::vector<std::string> m_lines;
};

// Both branches mention the key, so it is found among the format's keys whether or not recording
// is switched on.
void recording(IniLines &ini, std::string_view key, bool on, const std::string &fileName)
{
    if (on)
        ini.quoted(key, fileName);
    else
        ini.notSet(key);
}

// Writes the four options of one screen group. A negative number stands for the group whose keys
// have no digit ("screen"), while 2 gives "screen2", "aspect2" and so on; the digit is a single
// character, so numbers above 9 do not fit.
void screenGroup(IniLines &ini, const OptionSet &o, int number)
{
    const ScreenOptions &group = o.screenGroup(number);
    const std::string digit = number < 0 ? std::string() : std::string(1, static_cast<char>('0' + number));
    // A screenshow outside 0 to 2 is written as the value at index 2, which keeps the array access
    // in range.
    ini.option("screen" + digit, kScreenValues[group.screenshow >= 0 && group.screenshow <= 2 ? group.screenshow : 2]);
    // Both aspect texts must be filled by now, which PrepareOptionsForWrite sees to; otherwise the
    // value would have nothing on one side of the colon.
    ini.option("aspect" + digit, group.aspectauto ? "auto" : group.aspectx + ":" + group.aspecty);
    // ressize counts from 1 because 0 is taken by "auto": with three display modes, 1 picks
    // displayModes[0] and 3 picks displayModes[2], while 4 falls through to "auto" again.
    if (group.ressize == 0)
        ini.option("resolution" + digit, "auto");
    else if (group.ressize > 0 && static_cast<std::size_t>(group.ressize) <= o.displayModes.size())
        ini.option("resolution" + digit, o.displayModes[static_cast<std::size_t>(group.ressize) - 1]);
    else
        ini.option("resolution" + digit, "auto"); // the list no longer has that mode
    static constexpr std::string_view views[] = {"auto", "standard", "pixel aspect", "cocktail"};
    ini.choice("view" + digit, group.view, views);
}

// The beam width became a range in today's emulator; both ends take the width, so that the
// vectors are drawn as wide as the slider says.
constexpr std::string_view kBeamWidthKeys[] = {"beam_width_min", "beam_width_max"};

// True only when the emulator could be asked, no longer takes "beam" and does take the first of
// the new keys. A true result also means that the pointer is not null, and EmulatorIniText relies
// on this when it dereferences it.
bool renamedBeam(const EmulatorInstallation *installation)
{
    return installation && installation->known() && !installation->takes("beam") && installation->takes(kBeamWidthKeys[0]);
}

// Whether a number written for a key differs from the emulator's built-in default for it.
bool differsFromDefault(const EmulatorInstallation &installation, std::string_view key, std::string_view value)
{
    // A key missing from the built-in defaults counts as different, so its value is written rather
    // than silently dropped.
    const std::string *builtIn = installation.defaults.find(key);
    if (!builtIn)
        return true;
    // Compared as numbers, not as text, so that "1.0" and "1.00" are equal. The value is copied
    // into a string first because strtod needs a terminating zero, which a string_view does not
    // promise.
    return std::strtod(builtIn->c_str(), nullptr) != std::strtod(std::string(value).c_str(), nullptr);
}

// The search paths of the format that the installed emulator fills from its own folders too.
bool keepsInstalledFolders(std::string_view key)
{
    return key == "samplepath" || key == "artpath" || key == "ctrlrpath" || key == "fontpath" || key == "cheatpath";
}

// Returns a view into the line itself, not a copy: CarriedOptions subtracts the two data pointers
// to find where the value starts. A line that is empty or all blanks gives an empty key.
std::string_view lineKey(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    const std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

// Written as a comment heading, so the next save skips it when reading the file and builds the
// section afresh instead of stacking up a second one.
const std::string_view kCarriedSectionTitle = "OPTIONS OF THE INSTALLED EMULATOR";

namespace {

// The keys the format's own lines hold.
const std::set<std::string, std::less<>> &formatLineKeys()
{
    // Built once, at the first call. EmulatorIniText must not call this function or IsFormatKey,
    // directly or through a helper, because entering the initialization of a static again while it
    // is running is undefined behaviour.
    static const std::set<std::string, std::less<>> keys = [] {
        OptionSet o;
        ResetOptions(o);
        // The joystick_map line is written only for the values 0 and 1, so the value is set here
        // to make sure that its key is found.
        o.joystick_axes = 0;
        EmulatorFolders folders;
        // Only the keys of the generated text are kept, so the folder given here has no effect on
        // the result.
        DefaultEmptyFolders(folders, "/");
        std::set<std::string, std::less<>> found;
        for (const std::string &line : splitTextLines(EmulatorIniText(o, folders, OptionsTarget::Defaults, {}))) {
            std::string_view text = line;
            // Placeholders written by notSet, such as "# state ... <NULL>", name a real key and
            // lose their "# " first; other lines starting with '#' are headings and are skipped.
            if (text.starts_with("# ") && text.find("<NULL>") != std::string_view::npos)
                text.remove_prefix(2);
            else if (text.starts_with("#"))
                continue;
            if (const std::string_view key = lineKey(text); !key.empty())
                found.emplace(key);
        }
        return found;
    }();
    return keys;
}

} // namespace

// The generated default file is made without an installation and therefore lacks the beam width
// keys, so they are added here along with the current names of the two joystick settings. If they
// were missing, an old beam width in mame.ini would be carried over and written a second time
// beside the one taken from the option set.
bool IsFormatKey(std::string_view key)
{
    return formatLineKeys().contains(key) || key == kBeamWidthKeys[0] || key == kBeamWidthKeys[1]
        || key == CurrentOptionName("joy_deadzone") || key == CurrentOptionName("joy_saturation");
}

// Unlike IsFormatKey, this leaves out the beam width keys. A commented line does not match either,
// because its first word is "#" or starts with it.
bool IsFormatLineKey(std::string_view line)
{
    return formatLineKeys().contains(lineKey(line));
}

std::vector<CarriedOption> CarriedOptions(const std::vector<std::string> &existingLines,
                                          const EmulatorInstallation *installation)
{
    EmulatorConfiguration held;
    for (std::size_t i = 0; i < existingLines.size(); ++i) {
        std::string_view line = existingLines[i];
        // A UTF-8 byte order mark can only stand at the start of the file. Left in place it would
        // become part of the first key, which would then look foreign and be carried over.
        if (i == 0 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        // A lone CR inside a line would start a line of its own in the emulator's reading.
        const std::string_view key = lineKey(line);
        // The tests use the cleaned key, since that is the form in which it would be written; a
        // line break inside it could otherwise hide one of the format's own keys.
        const std::string cleanKey = withoutLineBreaks(key);
        if (cleanKey.empty() || cleanKey.front() == '#' || IsFormatKey(cleanKey))
            continue;
        // Uses the raw key's length, because the cleaned key can be shorter than what stands in
        // the line. For "  foo  1" the key starts at 2 and is 3 long, so the value is read from 5
        // and trimmed to "1".
        const std::size_t valueAt = static_cast<std::size_t>(key.data() - line.data()) + key.size();
        held.set(cleanKey, std::string(trimBlanks(withoutLineBreaks(line.substr(valueAt)))));
    }
    // Runs after the file's lines so that it only fills gaps: a value that the user's file holds
    // wins over the installed emulator's.
    if (installation)
        for (const auto &[key, value] : installation->installed.entries())
            if (!held.knows(key) && !IsFormatKey(key) && installation->ownValue(key))
                held.set(key, value);
    std::vector<CarriedOption> carried;
    carried.reserve(held.size());
    for (const auto &[key, value] : held.entries())
        carried.push_back({key, value});
    return carried;
}

void PrepareOptionsForWrite(OptionSet &options)
{
    const auto fill = [](ScreenOptions &group) {
        if (group.aspectx.empty())
            group.aspectx = "4";
        if (group.aspecty.empty())
            group.aspecty = "3";
    };
    fill(options.screen);
    for (auto &group : options.screens)
        fill(group);
    // The empty text is replaced before the conversion, which requires a number. The conversion
    // comes last, so when it throws the aspect texts have already been filled in.
    if (options.frames.empty())
        options.frames = "0";
    options.frames = std::to_string(toInt(options.frames));
}

std::string EmulatorIniText(const OptionSet &o, const EmulatorFolders &folders, OptionsTarget target,
                            std::string_view romname, const EmulatorIniExtras &extras)
{
    const bool defaults = target == OptionsTarget::Defaults;
    const EmulatorInstallation *installation = extras.installation;
    // Only a game's file is filtered, and only when the emulator could be asked. mame.ini gets
    // every key of the format.
    IniLines ini(!defaults && installation && installation->known() ? installation : nullptr);
    ini.line(defaults ? std::string("### mame.ini ###") : "### " + std::string(romname) + ".ini ###");

    ini.section("CORE SEARCH PATH OPTIONS");
    ini.switchOption("readconfig", o.readconfig);

    ini.section("CORE SEARCH PATH OPTIONS");
    if (defaults)
        for (std::size_t i = 0; i < 7; ++i) {
            // The first seven entries of kEmulatorFolderKeys are the search paths and the rest the
            // output directories. A new entry must go into the right part of the table, and a
            // changed count must be changed in both loops.
            const std::string_view key = kEmulatorFolderKeys[i].key;
            const std::string &folder = folders.*kEmulatorFolderKeys[i].folder;
            // The installed emulator's own value comes with its quotes, which are taken off before
            // its folders are joined to the front-end's, because quoted() puts one pair around the
            // whole list.
            const std::string *own = installation && keepsInstalledFolders(key) ? installation->ownValue(key) : nullptr;
            ini.quoted(key, own ? AppendMissingPieces(folder, unquoted(*own)) : folder);
        }

    ini.section("CORE OUTPUT DIRECTORY OPTIONS");
    if (defaults)
        for (std::size_t i = 7; i < kEmulatorFolderKeys.size(); ++i)
            ini.quoted(kEmulatorFolderKeys[i].key, folders.*kEmulatorFolderKeys[i].folder);
    ini.line("comment_directory       comments");

    ini.section("CORE STATE/PLAYBACK OPTIONS");
    ini.notSet("state");
    ini.switchOption("autosave", o.autosavestate);
    ini.notSet("playback");
    ini.notSet("record");
    recording(ini, "mngwrite", o.savemng, o.mngfile);
    recording(ini, "aviwrite", o.saveavi, o.avifile);
    recording(ini, "wavwrite", o.savesound, o.soundfile);
    // The three snap options start their values one column further right than the others, hence
    // the width of 25.
    static constexpr std::string_view snapnames[] = {"%g", "%g%i", "%g/%g", "%g/%g%i", "%g/%i"};
    ini.choice("snapname", o.snapshotformat, snapnames, 25);
    static constexpr std::string_view snapviews[] = {"auto", "internal", "standard", "native", "cocktail", "pixel aspect"};
    ini.choice("snapview", o.snapshotview, snapviews, 25);
    ini.option("snapsize", o.snapshotresolution == 0 ? std::string("auto") : o.Snapshotcustom, 25);

    ini.section("CORE PERFORMANCE OPTIONS");
    ini.switchOption("autoframeskip", o.autoframeskip);
    ini.number("frameskip", o.frameskip);
    ini.option("seconds_to_run", o.frames);
    ini.switchOption("throttle", o.throttle);
    ini.switchOption("sleep", o.sleep);
    ini.hundredths("speed", o.speed);
    ini.switchOption("refreshspeed", o.refreshspeed);

    ini.section("CORE ROTATION OPTIONS");
    // One rotation number is spread over five switches, of which at most one departs from the
    // plain state. 0 gives rotate 1 and the rest 0; 3 gives rotate 0; 1, 2, 4 and 5 keep rotate 1
    // and turn on ror, rol, autoror or autorol.
    ini.option("rotate", o.rotation == 3 ? "0" : "1");
    ini.switchOption("ror", o.rotation == 1);
    ini.switchOption("rol", o.rotation == 2);
    ini.switchOption("autoror", o.rotation == 4);
    ini.switchOption("autorol", o.rotation == 5);
    ini.switchOption("flipx", o.flipupdown);
    ini.switchOption("flipy", o.flipleftright);

    ini.section("CORE ARTWORK OPTIONS");
    ini.switchOption("artwork_crop", o.artworkcrop);
    ini.switchOption("use_backdrops", o.backdrops);
    ini.switchOption("use_overlays", o.overlays);
    ini.switchOption("use_bezels", o.bezels);

    ini.section("CORE SCREEN OPTIONS");
    ini.hundredths("brightness", o.brightness);
    ini.hundredths("contrast", o.contrast);
    ini.hundredths("gamma", o.gamma);
    ini.hundredths("pause_brightness", o.pauzebright);

    ini.section("CORE VECTOR OPTIONS");
    ini.switchOption("antialias", o.antivector);
    ini.hundredths("beam", o.beam);
    // In a game's file the filter drops the "beam" line for such an emulator, so the width goes
    // out under the new keys here. For mame.ini they go into the last section instead.
    if (!defaults && renamedBeam(installation))
        for (const std::string_view key : kBeamWidthKeys)
            ini.hundredths(key, o.beam);
    ini.number("flicker", o.flicker);

    ini.section("CORE SOUND OPTIONS");
    ini.option("sound", o.sound ? "auto" : "none");
    ini.option("samplerate", o.samplerate >= 0 ? kSampleRateCaptions[static_cast<std::size_t>(int(o.samplerate))] : std::string_view());
    ini.switchOption("samples", o.samples);
    // The level counts up to 32 and is written as its distance below that: 32 gives "0", 20 gives
    // "-12" and 0 gives "-32". Full volume is a case of its own so that it does not come out as
    // "-0"; the level must not exceed 32.
    ini.option("volume", o.volume == 32 ? std::string("0") : "-" + std::to_string(32 - o.volume));

    ini.section("CORE INPUT OPTIONS");
    ini.switchOption("coin_lockout", o.coin_lockout);
    // 0 means no controller file and is written as a placeholder. The empty first entry in the
    // list below is never written; it keeps "hotrod" at index 1.
    if (o.controller == 0) {
        ini.notSet("ctrlr");
    } else {
        static constexpr std::string_view controllers[] = {"", "hotrod", "hotrodse", "slikstik", "xarcade"};
        ini.choice("ctrlr", o.controller, controllers);
    }
    ini.switchOption("mouse", o.mouse);
    ini.switchOption("joystick", o.joystick);
    ini.switchOption("lightgun", o.lightgun);
    ini.switchOption("multikeyboard", o.multikeyboard);
    ini.switchOption("multimouse", o.multimouse);
    ini.switchOption("offscreen_reload", o.offscreen);
    ini.switchOption("steadykey", o.steadykey);
    if (o.joystick_axes == 0)
        ini.option("joystick_map", "auto");
    else if (o.joystick_axes == 1)
        ini.option("joystick_map", o.joystick_custom_map);
    ini.hundredths("joy_deadzone", o.deadzone);
    ini.hundredths("joy_saturation", o.saturation);

    ini.section("CORE INPUT AUTOMATIC ENABLE OPTIONS");
    static constexpr std::string_view devices[] = {"keyboard", "mouse", "joystick", "lightgun"};
    ini.choice("paddle_device", o.paddle_controller, devices);
    ini.choice("adstick_device", o.adstick_controller, devices);
    ini.choice("pedal_device", o.pedal_controller, devices);
    ini.choice("dial_device", o.dial_controller, devices);
    ini.choice("trackball_device", o.trackball_controller, devices);
    ini.choice("lightgun_device", o.lightgun_controller, devices);
    ini.choice("positional_device", o.positional_controller, devices);
    ini.choice("mouse_device", o.mouse_controller, devices);

    ini.section("CORE DEBUGGING OPTIONS");
    ini.switchOption("log", o.errorlog);
    ini.switchOption("verbose", o.verbose);
    ini.switchOption("update_in_pause", o.updateinpause);
    ini.switchOption("debug", o.debug);
    // A bare key without a value; lineKey still finds it, so it counts as one of the format's
    // keys.
    ini.line("debugscript");

    ini.section("CORE MISC OPTIONS");
    if (defaults)
        ini.line("bios                    default");
    ini.switchOption("cheat", o.cheats);
    ini.switchOption("skip_gameinfo", o.gameinfo);

    ini.section("WINDOWS DEBUGGING OPTIONS");
    ini.switchOption("oslog", o.oslog);
    ini.switchOption("watchdog", o.watchdog);

    ini.section("WINDOWS PERFORMANCE OPTIONS");
    ini.number("priority", o.highpriority);
    ini.switchOption("multithreading", o.multithreading);

    ini.section("WINDOWS VIDEO OPTIONS");
    // The two buttons that used to write three letters keep the column of those lines.
    if (!o.keptVideo.empty())
        ini.option("video", o.keptVideo);
    else
        ini.option("video", kRendererValues[static_cast<std::size_t>(o.renderer)],
                   o.renderer == Renderer::opengl || o.renderer == Renderer::none ? 23 : 24);
    // The option counts from 0, the file from 1: a stored 0 is written as 1.
    ini.number("numscreens", o.numscreens + 1);
    ini.switchOption("window", o.runwin);
    ini.switchOption("maximize", o.maxwin);
    ini.switchOption("keepaspect", o.keepaspect);
    // The emulator takes factors up to 8; no other choice is offered.
    if (o.prescale >= 0 && o.prescale <= kMaxPrescale)
        ini.number("prescale", o.prescale);
    ini.option("effect", o.effect.empty() ? std::string("none") : o.effect);
    ini.switchOption("waitvsync", o.waitvsync);
    ini.switchOption("syncrefresh", o.syncmonitor);

    ini.section("DIRECTDRAW-SPECIFIC OPTIONS");
    ini.switchOption("hwstretch", o.stretch);

    ini.section("DIRECT3D-SPECIFIC OPTIONS");
    static constexpr std::string_view d3dversions[] = {"8", "9"};
    ini.choice("d3dversion", o.directxversion, d3dversions);
    ini.switchOption("filter", o.ddfilter);

    ini.section("PER-WINDOW VIDEO OPTIONS");
    // -1 writes the group without a digit, then 0 to 3 write the numbered ones.
    for (int number = -1; number < 4; ++number)
        screenGroup(ini, o, number);

    ini.section("FULL SCREEN OPTIONS");
    ini.switchOption("triplebuffer", o.triplebuffer);
    ini.switchOption("switchres", o.switchres);
    ini.hundredths("full_screen_brightness", o.fullbrightness);
    ini.hundredths("full_screen_contrast", o.fullcontrast);
    ini.hundredths("full_screen_gamma", o.fullgamma);

    ini.section("WINDOWS SOUND OPTIONS");
    ini.number("audio_latency", o.latency);

    ini.section("INPUT DEVICE OPTIONS");
    ini.switchOption("dual_lightgun", o.dual);

    if (defaults) {
        std::vector<CarriedOption> own;
        // The new beam keys are written only where the width differs from the emulator's built-in
        // default. They cannot clash with the carried options, because IsFormatKey keeps both
        // names out of those.
        if (renamedBeam(installation))
            for (const std::string_view key : kBeamWidthKeys)
                if (const std::string width = HundredthsText(o.beam, '.'); differsFromDefault(*installation, key, width))
                    own.push_back({std::string(key), width});
        own.insert(own.end(), extras.carried.begin(), extras.carried.end());
        // With nothing to add, the heading is left out as well.
        if (!own.empty()) {
            ini.section(kCarriedSectionTitle);
            for (const CarriedOption &option : own)
                ini.option(option.key, option.value);
        }
    }

    ini.line(std::string());
    return ini.text();
}

std::string BiosIniText(const BiosIniFile &file, const OptionSet &options)
{
    std::vector<std::string> lines{std::string(file.header), std::string(), "### Mame CORE misc options ###"};
    const int index = file.choice(options);
    // The position in the table is worked out from the address of file, so the argument must be a
    // reference to an element of kBiosIniFiles itself; a copy would give a meaningless index.
    const BiosList &list = options.biosLists[static_cast<std::size_t>(&file - kBiosIniFiles.data())];
    if (index >= 0 && static_cast<std::size_t>(index) < list.entries.size()) {
        // Four letters and 20 blanks put the value after column 24, as in the main file.
        std::string line = "bios";
        line.append(20, ' ');
        line += list.entries[static_cast<std::size_t>(index)].value;
        lines.push_back(std::move(line));
    }
    return joinCrLf(lines);
}

EmulatorIniWriteResult WriteEmulatorIni(const OptionsContext &context, OptionSet &options, EmulatorFolders &folders)
{
    EmulatorIniWriteResult result;
    // Comes before everything else because it can throw, and at this point neither the folders nor
    // any file has been changed.
    PrepareOptionsForWrite(options);
    // The defaults can fall back on a folder below the front-end's, but a game's file has nowhere
    // to go without an ini folder, so that save is refused.
    if (context.target == OptionsTarget::Defaults)
        DefaultEmptyFolders(folders, context.frontDir);
    else if (folders.inipath.empty()) {
        result.ok = false;
        result.error = "No ini folder is set";
        return result;
    }
    const auto path = EmulatorIniPath(context, folders);
    if (!path) {
        result.ok = false;
        result.error = GameNameRefusal(context.romname);
        return result;
    }
    EmulatorIniExtras extras;
    // Borrowed from the context, which outlives this call.
    extras.installation = context.installation.get();
    if (context.target == OptionsTarget::Defaults) {
        // What the emulator knows beyond the format stays: the file's own other keys, or at the
        // first run the installed emulator's own configuration.
        std::vector<std::string> existing;
        std::error_code ec;
        // An existing file that cannot be read ends the save. Going on would replace it with one
        // that lacks its carried options.
        if (std::filesystem::exists(*path, ec) && !readTextLines(*path, existing, &result.error)) {
            result.ok = false;
            return result;
        }
        extras.carried = CarriedOptions(existing, extras.installation);
    }
    const std::string text = EmulatorIniText(options, folders, context.target, context.romname, extras);
    if (!writeFileAtomically(*path, text, &result.error)) {
        result.ok = false;
        result.unsaved.push_back(*path);
        // The BIOS files are not attempted after this failure, yet they are part of the save, so
        // they are reported as unsaved too.
        if (context.target == OptionsTarget::Defaults && !folders.inipath.empty())
            for (const auto &file : kBiosIniFiles)
                result.unsaved.push_back(std::filesystem::path(folders.inipath) / file.fileName);
        return result;
    }
    result.saved.push_back(*path);
    if (context.target == OptionsTarget::Defaults) {
        // From here on the BIOS result is the one returned, so its ok and error decide the
        // outcome; mame.ini is put at the front of its list because it was written first.
        EmulatorIniWriteResult bios = WriteBiosInis(folders.inipath, options);
        bios.saved.insert(bios.saved.begin(), *path);
        return bios;
    }
    return result;
}

EmulatorIniWriteResult WriteBiosInis(std::string_view iniFolder, const OptionSet &options)
{
    EmulatorIniWriteResult result;
    if (iniFolder.empty()) {
        result.ok = false;
        result.error = "No ini folder is set";
        return result;
    }
    // Each file stands on its own: one that fails does not keep the others from being saved.
    for (const auto &file : kBiosIniFiles) {
        const std::filesystem::path path = std::filesystem::path(std::string(iniFolder)) / file.fileName;
        std::string error;
        if (writeFileAtomically(path, BiosIniText(file, options), &error)) {
            result.saved.push_back(path);
            continue;
        }
        // Tested before ok is cleared, so the error text stays that of the first failure while
        // later ones only add their paths.
        if (result.ok)
            result.error = error;
        result.ok = false;
        result.unsaved.push_back(path);
    }
    return result;
}

} // namespace kestrune
