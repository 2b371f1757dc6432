#include "gui/frame/imageset.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>

// The resource registration function lives at global scope, so the macro must be used there.
static void registerImageResources()
{
    Q_INIT_RESOURCE(images);
}

namespace kestrune {

namespace {

// A static library's resources are only linked in and registered when something asks for them;
// doing it here spares every caller (the program, the tests) from knowing that.
void ensureImageResources()
{
    static const bool registered = [] {
        registerImageResources();
        return true;
    }();
    Q_UNUSED(registered);
}

QPixmap renderSvg(const QString &path, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return pixmap;
}

// Each picture is rendered at its drawn size and at twice that for high-density screens,
// instead of letting QIcon scale one pixmap up.
QIcon iconFromSvg(const QString &path, int size)
{
    QIcon icon;
    icon.addPixmap(renderSvg(path, QSize(size, size)));
    icon.addPixmap(renderSvg(path, QSize(size * 2, size * 2)));
    return icon;
}

std::array<QIcon, 29> &skinned(bool large)
{
    static std::array<QIcon, 29> largeSet;
    static std::array<QIcon, 29> smallSet;
    return large ? largeSet : smallSet;
}

} // namespace

void setSkinnedToolbarIcon(int index, bool large, const QIcon &icon)
{
    if (index >= 0 && index < 29)
        skinned(large)[static_cast<std::size_t>(index)] = icon;
}

void clearSkinnedToolbarIcons()
{
    skinned(true).fill(QIcon());
    skinned(false).fill(QIcon());
}

QStringList toolbarImageNames()
{
    return {
        QStringLiteral("options"),        QStringLiteral("run"),
        QStringLiteral("playrecord"),     QStringLiteral("playback"),
        QStringLiteral("list"),           QStringLiteral("details"),
        QStringLiteral("help"),           QStringLiteral("all_roms"),
        QStringLiteral("favorites_roms"), QStringLiteral("available_roms"),
        QStringLiteral("filter_roms"),    QStringLiteral("filter_konami"),
        QStringLiteral("filter_capcom"),  QStringLiteral("filter_vs"),
        QStringLiteral("filter_pgm"),     QStringLiteral("filter_neogeo"),
        QStringLiteral("filter_sega"),    QStringLiteral("filter_taito"),
        QStringLiteral("filter_all"),     QStringLiteral("filter_vector"),
        QStringLiteral("filter_raster"),  QStringLiteral("filter_playchoice"),
        QStringLiteral("filter_namco"),   QStringLiteral("filter_arcadia"),
        QStringLiteral("icons"),          QStringLiteral("game_info"),
        QStringLiteral("game_details"),   QStringLiteral("filter_vertical"),
        QStringLiteral("filter_horizontal"),
    };
}

QIcon toolbarIcon(int index, bool large)
{
    const QStringList names = toolbarImageNames();
    if (index < 0 || index >= names.size())
        return {};
    if (const QIcon &skin = skinned(large)[static_cast<std::size_t>(index)]; !skin.isNull())
        return skin;
    ensureImageResources();
    const QString folder = large ? QStringLiteral(":/toolbar/") : QStringLiteral(":/toolbar/small/");
    return iconFromSvg(folder + names.at(index) + QStringLiteral(".svg"), large ? 32 : 16);
}

QIcon listIcon(int index)
{
    if (index < 0 || index > 2)
        return {};
    ensureImageResources();
    const QString path = index == 2 ? QStringLiteral(":/list/rom_notworking.svg")
                                    : QStringLiteral(":/list/rom_working.svg");
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addPixmap(renderSvg(path, QSize(size, size)));
    return icon;
}

QPixmap logoPixmap()
{
    ensureImageResources();
    return renderSvg(QStringLiteral(":/logo.svg"), QSize(400, 76));
}

} // namespace kestrune
