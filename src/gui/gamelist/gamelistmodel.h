#pragma once

#include "gui/gamelist/gameicons.h"

#include <QAbstractTableModel>
#include <QColor>

namespace kestrune {

class ListedGames;

// The game list's one model: a thin adapter over the listed-games array. It is reset once per
// rebuild, never row by row, and never sorts by itself (a header click sorts the database).
class GameListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Style { Details = 0, List = 1, LargeIcons = 2 };

    GameListModel(ListedGames &listed, GameIcons &icons, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Wrap a rebuild of the listed games: the views learn the new row count once.
    void beginRebuild();
    void endRebuild();

    Style style() const { return m_style; }
    void setStyle(Style style);
    void setMasterColour(const QColor &colour);
    void setCloneColour(const QColor &colour);
    QColor masterColour() const { return m_master; }
    QColor cloneColour() const { return m_clone; }
    // Repaint every row (icons reset, colours changed).
    void refreshAll();

private:
    ListedGames &m_listed;
    GameIcons &m_icons;
    Style m_style = Details;
    QColor m_master;
    QColor m_clone;
};

} // namespace kestrune
