/*
 * Presents a machine's software as a read-only table without copying the entries. A row passes
 * through two indexes: m_rows picks a place among the offered items, and that item's entry number
 * picks the database record. setRows swaps all three parts inside one reset, and the readers check
 * a row through entry. The database and the offered vector belong to the caller and must outlive
 * their use here.
 */
#include "gui/software/softwaremodel.h"

#include "core/database/gameinfo.h"

#include "gui/frame/textcodec.h"

#include <QCoreApplication>
#include <QFont>

namespace kestrune {

SoftwareModel::SoftwareModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The rows must index the very vector passed, as only its address is kept. Views drop their old
// indexes, the cursor included, on the reset.
void SoftwareModel::setRows(const SoftwareDatabase *database, const std::vector<OfferedSoftware> *offered,
                            std::vector<std::size_t> rows)
{
    beginResetModel();
    m_database = database;
    m_offered = offered;
    m_rows = std::move(rows);
    endResetModel();
}

int SoftwareModel::rowCount(const QModelIndex &parent) const
{
    // Table cells have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SoftwareModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Column::Count);
}

const SoftwareEntry *SoftwareModel::entry(int row) const
{
    if (!m_database || !m_offered || row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    // With m_rows[2] = 5 and offered item 5 holding entry 40, row 2 shows entries()[40]. The
    // checks above cover the row alone; the two inner indexes are taken as given.
    return &m_database->entries()[(*m_offered)[m_rows[static_cast<std::size_t>(row)]].entry];
}

bool SoftwareModel::compatible(int row) const
{
    if (!entry(row))
        return false;
    return (*m_offered)[m_rows[static_cast<std::size_t>(row)]].compatible;
}

int SoftwareModel::rowOf(const std::string &list, const std::string &name) const
{
    // The search runs from the top, so an empty list name gives the first shown row with that item
    // name, whichever list it is from.
    for (int row = 0; row < rowCount(); ++row) {
        const SoftwareEntry *e = entry(row);
        if (e->name == name && (list.empty() || e->list == list))
            return row;
    }
    return -1;
}

QVariant SoftwareModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which entry gives nullptr and the cell stays empty.
    const SoftwareEntry *e = entry(index.row());
    if (!e)
        return {};
    const auto column = static_cast<Column>(index.column());
    if (role == Qt::DisplayRole) {
        switch (column) {
        case Column::Description: return decodeText(e->description);
        case Column::Year: return decodeText(e->year);
        case Column::Publisher: return decodeText(e->publisher);
        case Column::List:
            // Lists the machine runs without being made for them are marked.
            return compatible(index.row())
                ? QCoreApplication::translate("SoftwareModel", "%1 (compatible)").arg(decodeText(e->list))
                : decodeText(e->list);
        case Column::Status: {
            const std::string code = std::to_string(e->status);
            // StatusText takes the number as decimal text; the std::string copy gives translate()
            // the zero-terminated text it needs.
            return QCoreApplication::translate("SoftwareModel", std::string(StatusText(code)).c_str());
        }
        case Column::Count: break;
        }
        return {};
    }
    if (role == Qt::FontRole && compatible(index.row())) {
        QFont font;
        // Only the italic is set; the delegate takes the rest from the view's font.
        font.setItalic(true);
        return font;
    }
    if (role == Qt::ToolTipRole && column == Column::Description)
        return decodeText(e->name);
    return {};
}

QVariant SoftwareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (static_cast<Column>(section)) {
    case Column::Description: return QCoreApplication::translate("SoftwareModel", "Description");
    case Column::Year: return QCoreApplication::translate("SoftwareModel", "Year");
    case Column::Publisher: return QCoreApplication::translate("SoftwareModel", "Publisher");
    case Column::List: return QCoreApplication::translate("SoftwareModel", "List");
    case Column::Status: return QCoreApplication::translate("SoftwareModel", "Status");
    case Column::Count: break;
    }
    return {};
}

} // namespace kestrune
