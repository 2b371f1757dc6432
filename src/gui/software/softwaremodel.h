#pragma once

#include "core/software/softwareselection.h"

#include <QAbstractTableModel>

#include <vector>

namespace kestrune {

// The Software tab's rows: a thin adapter over the items offered to the selected machine and
// the rows the search and the switch let through. Reset once per change, never row by row.
class SoftwareModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Column { Description, Year, Publisher, List, Status, Count };

    explicit SoftwareModel(QObject *parent = nullptr);

    // database stays valid until the next call; offered and rows as the core gave them.
    void setRows(const SoftwareDatabase *database, const std::vector<OfferedSoftware> *offered,
                 std::vector<std::size_t> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const SoftwareEntry *entry(int row) const;
    bool compatible(int row) const;
    // The row showing the item of that list and name, or -1.
    int rowOf(const std::string &list, const std::string &name) const;

private:
    const SoftwareDatabase *m_database = nullptr;
    const std::vector<OfferedSoftware> *m_offered = nullptr;
    std::vector<std::size_t> m_rows;
};

} // namespace kestrune
