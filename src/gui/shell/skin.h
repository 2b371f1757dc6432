#pragma once

#include <QIcon>
#include <QString>

#include <array>
#include <optional>

namespace kestrune {

// What a skin archive (skin/skin.zip) replaces: each image on its own, so that an archive that
// holds only some entries, or some unreadable ones, keeps the built-in images for the rest.
struct SkinImages
{
    static constexpr int kToolbarImages = 29;

    // The first line of credits.txt; empty when there is none.
    QString credits;
    // Tool-bar image i from "<name>.ico" (large) and "<name>_small.ico" (small).
    std::array<std::optional<QIcon>, kToolbarImages> large;
    std::array<std::optional<QIcon>, kToolbarImages> small;
    // The list images 0 and 1 (rom_working.ico) and 2 (rom_notworking.ico).
    std::optional<QIcon> romWorking;
    std::optional<QIcon> romNotWorking;
    // Why the archive could not be opened; empty when it was read.
    QString error;

    int replacedCount() const;
};

// Reads the skin archive. An archive that cannot be opened gives no replacement and says why.
SkinImages ReadSkin(const QString &zipPath);

// The caption with the skin's credits: "<caption> - <credits>", or the caption unchanged.
QString SkinnedCaption(const QString &caption, const QString &credits);

} // namespace kestrune
