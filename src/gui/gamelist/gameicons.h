#pragma once

#include "core/database/gameinfo.h"

#include <QIcon>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrune {

class ArtworkArchives;

// The game list's two image lists (16×16 for the details and list styles, 32×32 for large
// icons) and the look-up that fills them. A record's iconindex is resolved once per style: the
// icon is found, decoded and scaled here, and painting only ever hands out the stored QIcon.
class GameIcons
{
public:
    enum Size { Small = 0, Large = 1 };
    static constexpr int kWorking = 1;
    static constexpr int kNotWorking = 2;

    GameIcons(ArtworkArchives &artwork, std::function<QString()> iconFolder);

    // The record's icon in the image list of size; resolves iconindex when it is 0.
    QIcon icon(Tgameinfo &game, Size size);
    // Replaces one of the three starting images (a skin's).
    void setBaseImage(int index, const QIcon &icon);
    int imageCount(Size size) const { return static_cast<int>(m_lists[size].size()); }

private:
    int resolve(const Tgameinfo &game, Size size);
    // Index of the decoded icon of entry or file name, adding it once; -1 when it cannot be read.
    int addIcon(const std::string &key, const QByteArray &bytes, Size size);
    std::optional<QByteArray> readIcon(const std::string &name, bool &found);

    ArtworkArchives &m_artwork;
    std::function<QString()> m_iconFolder;
    std::array<std::vector<QIcon>, 2> m_lists;
    // An icon seen before (after a reset, or shared by clones) is not decoded again.
    std::array<std::unordered_map<std::string, int>, 2> m_known;
};

} // namespace kestrune
