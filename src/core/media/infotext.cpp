/*
 * Assembles the CR-separated text of the info pane, builds the driver text, and cuts such texts
 * back into lines for display. MakeInfoText lets both parts append to one string, history first,
 * while the link leaves through a separate string that the history part alone may change.
 */
#include "core/media/infotext.h"

namespace kestrune {

namespace {

constexpr char kCr = '\r';

// Ends the last line with a CR too, so a part appended later starts on a line of its own.
void appendLines(std::string &text, const std::vector<std::string_view> &lines)
{
    for (const std::string_view line : lines) {
        text += line;
        text += kCr;
    }
}

} // namespace

std::string LinkFromLinkLine(std::string_view line)
{
    const std::size_t href = line.find("href=\"");
    const std::size_t quote = line.find("\" ");
    if (href == std::string_view::npos || quote == std::string_view::npos)
        return {};
    // Positions counted from 1, as the rule gives them.
    const long long h = static_cast<long long>(href) + 1;
    const long long q = static_cast<long long>(quote) + 1;
    // With href=" at index 4 and the closing quote at index 13, h is 5 and q is 14, so 3
    // characters are taken from position 11.
    const long long start = h + 6;
    const long long count = q - 11;
    const long long length = static_cast<long long>(line.size());
    // A closing quote at position 11 or earlier gives no positive count, and a negative one would
    // turn huge when cast to size_t.
    if (count <= 0 || start > length)
        return {};
    const long long taken = std::min(count, length - start + 1);
    return std::string(line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(taken)));
}

void AppendHistoryEntry(std::string &infoText, std::string &historyLink, const HistoryFile &history,
                        const Tgameinfo &game, std::string_view historySite)
{
    const auto entry = history.find(game.romname);
    if (!entry)
        return;
    std::string first;
    if (history.format() == HistoryFile::Format::Dat) {
        historyLink.clear();
        if (entry->secondLine && entry->secondLine->find("href=\"") != std::string_view::npos) {
            historyLink = LinkFromLinkLine(*entry->secondLine);
            first += kCr;
            first += "Edit this entry at ";
            first += historySite;
        }
    }
    infoText += first;
    // After the Edit line the first CR ends it and the second leaves an empty line; without that
    // line both stand as empty lines.
    infoText += kCr;
    infoText += kCr;
    appendLines(infoText, entry->lines);
}

void AppendGameInfoEntry(std::string &infoText, const DriverInfoFile &driverInfo, const Tgameinfo &game)
{
    infoText += kCr;
    // A clone is looked up under its parent only, with no second try under its own name.
    const std::string &key = game.cloneof.empty() ? game.romname : game.cloneof;
    const auto notes = driverInfo.gameNotes(key);
    if (!notes)
        return;
    infoText += kCr;
    appendLines(infoText, *notes);
}

std::string MakeInfoText(const Tgameinfo &game, const InfoTextSources &sources, std::string &historyLink)
{
    std::string infoText;
    if (sources.history && sources.history->loaded())
        AppendHistoryEntry(infoText, historyLink, *sources.history, game, sources.historySite);
    if (sources.driverInfo && sources.driverInfo->loaded())
        AppendGameInfoEntry(infoText, *sources.driverInfo, game);
    return infoText;
}

std::string BuildDriverInfoText(const Tgameinfo &game, const DriverInfoFile &driverInfo)
{
    std::string text = "Driver : " + game.sourcefile;
    text += kCr;
    const auto notes = driverInfo.driverNotes(game.sourcefile);
    if (!notes)
        return text;
    text += kCr;
    appendLines(text, *notes);
    return text;
}

// The views point into infoText, which must outlive them. The text a, CR, CR, b, CR gives three
// lines: a, an empty one and b.
std::vector<std::string_view> SplitInfoText(std::string_view infoText)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < infoText.size()) {
        const std::size_t cr = infoText.find(kCr, start);
        if (cr == std::string_view::npos) {
            lines.push_back(infoText.substr(start));
            break;
        }
        lines.push_back(infoText.substr(start, cr - start));
        start = cr + 1;
    }
    return lines;
}

} // namespace kestrune
