#pragma once

#include "core/media/artworkarchives.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// A set name from the emulator's list becomes part of an artwork file or entry name only when
// it is made of ASCII letters, digits and '_' (every name of today's list is). Anything else is
// never joined into a path: its pictures are simply not found.
bool isArtworkSetName(std::string_view name);

// The picture kind of pane tab 0 and 2–6 (Screenshot, Flyer, Cabinet, Marquee, Control Panel,
// Titles); nothing for the History and Movie tabs and any other index.
std::optional<ArtworkKind> PictureKindOfTab(int tab);

// The numbered screenshot file name: "000" followed by the number, then ".png" (0 → "0000.png").
std::string NumberedSnapshotName(int number);

// The files the folder lookup of a pane tries, in order; the first that loads is shown.
// For the screenshot: the game's own numbered 0000.png, the game's picture, the parent's
// picture, the parent's numbered 0000.png. For the other kinds the game's picture, then the
// parent's. Candidates whose name is empty (a parent has no parent) or not a set name are left
// out rather than tried as ".png".
std::vector<std::filesystem::path> FolderCandidates(ArtworkKind kind, const std::filesystem::path &folder,
                                                    std::string_view romname, std::string_view cloneof);

// The entry names the archive lookup tries: the game's picture, then the parent's.
std::vector<std::string> ArchiveCandidates(std::string_view romname, std::string_view cloneof);

// Pictures larger than the limits (core/media/picturelimits.h) are refused before they are
// decoded.
bool ArtworkPictureSizeAcceptable(long long width, long long height);

// --- cycling -------------------------------------------------------------------------------
// The screen kinds of "Cycle Screens", in cycling order: 0 snapshot, 1 cabinet, 2 control
// panel, 3 flyer, 4 marquee, 5 title.
ArtworkKind ScreenKind(int screen);

// The folder files "Cycle Screens" tries for one kind. The snapshot tried first (position 0)
// takes the numbered pictures too: the game's 0000.png, its picture, the parent's 0000.png, the
// parent's picture; the snapshot tried at the end of a step only the two plain pictures.
std::vector<std::filesystem::path> ScreenCycleCandidates(int screen, bool snapshotFirst,
                                                         const std::filesystem::path &folder,
                                                         std::string_view romname, std::string_view cloneof);

// What trying one kind in a "Cycle Screens" step gave.
enum class ScreenTry {
    Shown,       // a picture is now in the screenshot pane
    Missing,     // the kind has no picture for the game
    Undecodable, // an archive entry was found but does not decode: the step ends there
};

// One "Cycle Screens" step from position p: the kinds p … 5 (the snapshot first when p is 0),
// then the snapshot once more. Returns the new position: the kind after the one shown (0 after
// the title, 1 after a snapshot), or 0 when nothing was shown or an entry did not decode.
std::uint8_t CycleScreensStep(std::uint8_t position,
                              const std::function<ScreenTry(int screen, bool snapshotFirst)> &tryScreen);

// One "Cycle Snapshots" step through the numbered screenshots of snapFolder/<name>/, where name
// is the parent's for a clone. exists tells whether a file is there, show loads one into the
// screenshot pane. Returns the new position. Only the numbers 0 to 8 take part: a position
// above 9 starts again at 0000.
std::uint8_t CycleSnapshotsStep(std::uint8_t position, const std::filesystem::path &snapFolder,
                                std::string_view romname, std::string_view cloneof,
                                const std::function<bool(const std::filesystem::path &)> &exists,
                                const std::function<void(const std::filesystem::path &)> &show);

} // namespace kestrune
