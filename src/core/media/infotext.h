#pragma once

#include "core/database/gameinfo.h"
#include "core/media/driverinfofile.h"
#include "core/media/historyfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The history website named in the "Edit this entry at" line, when the settings name none
// (kestruneui historysite). A full address, so that the pane's link detection marks it.
inline constexpr std::string_view kDefaultHistorySite = "https://www.arcade-history.com/";

// What the text panes show is built as lines separated by CR, as the panes take it.
struct InfoTextSources
{
    const HistoryFile *history = nullptr;     // null or not loaded: no history part
    const DriverInfoFile *driverInfo = nullptr; // null or not loaded: no notes part
    std::string_view historySite = kDefaultHistorySite;
};

// The address of a link line: with h the position (from 1) of the first href=" and q that of
// the first double quote followed by a blank, the q - 11 characters from position h + 6 (the
// address between the quotes when href=" starts at the fifth character). Empty when the line
// has no such quote.
std::string LinkFromLinkLine(std::string_view line);

// The history part for game: an empty line or the "Edit this entry at" line, an empty line,
// then the entry's text. historyLink is replaced when a history.dat entry is found (empty
// when its second line is no link line); it keeps its value when no entry is found and for
// history.xml entries, which carry no link.
void AppendHistoryEntry(std::string &infoText, std::string &historyLink, const HistoryFile &history,
                        const Tgameinfo &game, std::string_view historySite = kDefaultHistorySite);

// The notes part: an empty line, and when the game (a clone: its parent) has notes, another
// empty line and the notes.
void AppendGameInfoEntry(std::string &infoText, const DriverInfoFile &driverInfo, const Tgameinfo &game);

// Both parts, each only when its file is loaded; empty when neither is.
std::string MakeInfoText(const Tgameinfo &game, const InfoTextSources &sources, std::string &historyLink);

// The Game Driver Info text: "Driver : " and the source file, then an empty line and the
// driver's notes when there are any.
std::string BuildDriverInfoText(const Tgameinfo &game, const DriverInfoFile &driverInfo);

// Cuts a CR-separated text into the lines a pane shows; a final CR opens no further line.
std::vector<std::string_view> SplitInfoText(std::string_view infoText);

} // namespace kestrune
