#pragma once

#include "core/database/gameinfo.h"

#include <optional>
#include <string>

namespace kestrune {

// The values of the Game Details window for one game, in the order of its labels.
struct GameDetailsTexts
{
    std::string caption; // "\"pacman\" Details"
    std::string gameDescription;
    std::string company;
    std::string gameYear;
    std::string timesPlayed;
    std::string timePlayed;
    std::string sound;
    std::string controls;
    std::string frequency;
    std::string video;
    std::string resolution;
    std::string players;
    std::string orientation;
    std::string category;
    std::string romName;
    std::string cloneName;
    std::string driver;
    std::string bios;
    // nullopt when the record's status is not a number: the label keeps what it showed.
    std::optional<std::string> status;
    std::string driverStatus;
    std::string emulationStatus;
    std::string graphicStatus;
    std::string colorStatus;
    std::string soundStatus;
};

// First character upper case, the others lower case (ASCII: the emulator's status words).
std::string Capitalised(std::string_view text);

GameDetailsTexts MakeGameDetails(const Tgameinfo &game);

} // namespace kestrune
