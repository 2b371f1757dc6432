/*
 * Answers the views' requests for text, icon and text colour straight from the shared games array,
 * keeping no copy of the rows. Changes to that array therefore belong between beginRebuild() and
 * endRebuild(). The style narrows what data() returns, while the colour setters announce their
 * change through refreshAll().
 */
#include "gui/gamelist/gamelistmodel.h"

#include "core/gamelist/gamelistcolumns.h"
#include "core/gamelist/listedgames.h"
#include "gui/frame/textcodec.h"

#include <QCoreApplication>

namespace kestrune {

GameListModel::GameListModel(ListedGames &listed, GameIcons &icons, QObject *parent)
    : QAbstractTableModel(parent)
    , m_listed(listed)
    , m_icons(icons)
{
}

// The table is flat: a valid parent is a cell, and cells have no children.
int GameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listed.count();
}

int GameListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGameColumnCount;
}

QVariant GameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_listed.isValidRow(index.row()))
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Large icons carry a single caption, the text of column 0.
        if (m_style == LargeIcons && column != 0)
            return {};
        return decodeText(ColumnCellText(m_listed.at(index.row()), column));
    case Qt::DecorationRole:
        if (column != 0)
            return {};
        return m_icons.icon(m_listed.at(index.row()), m_style == LargeIcons ? GameIcons::Large : GameIcons::Small);
    case Qt::ForegroundRole: {
        if (m_style == LargeIcons)
            return {};
        // A game with an empty cloneof gets the master colour, any other the clone colour. A
        // colour never set is invalid and yields an empty variant, which leaves the view its
        // palette colour.
        const QColor &colour = m_listed.at(index.row()).cloneof.empty() ? m_master : m_clone;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QCoreApplication::translate("kestrune::GameListModel", ColumnCaption(section).data());
}

void GameListModel::beginRebuild()
{
    beginResetModel();
}

void GameListModel::endRebuild()
{
    endResetModel();
}

// Only records the style; no signal tells the views about it.
void GameListModel::setStyle(Style style)
{
    m_style = style;
}

void GameListModel::setMasterColour(const QColor &colour)
{
    m_master = colour;
    refreshAll();
}

void GameListModel::setCloneColour(const QColor &colour)
{
    m_clone = colour;
    refreshAll();
}

void GameListModel::refreshAll()
{
    // With 5 games the range ends at row 4; an empty list would give row -1, hence the check.
    if (m_listed.count() > 0)
        emit dataChanged(index(0, 0), index(m_listed.count() - 1, kGameColumnCount - 1));
}

} // namespace kestrune
