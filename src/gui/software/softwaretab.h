#pragma once

#include "core/software/softwareselection.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace kestrune {

class SoftwareModel;

// The Software tab's page: the items the selected machine's software lists offer it, a
// search box of its own and the "Only available software" switch. A double click or Enter on
// a row asks for the item to be started; the wiring decides how.
class SoftwareTab : public QWidget
{
    Q_OBJECT

public:
    explicit SoftwareTab(QWidget *parent = nullptr);

    // The machine's items (none for an empty machine). database stays valid until the next call.
    void showMachine(const QString &machine, const SoftwareDatabase &database,
                     const std::vector<MachineSoftwareList> &lists);
    // Puts the cursor on the item of that name (from that list, when given); false when it is
    // not shown.
    bool selectItem(const std::string &list, const std::string &name);

    int rowCount() const;
    QString machine() const { return m_machine; }
    // The item under the cursor, or nullptr.
    const SoftwareEntry *currentItem() const;
    // The line below the list: the number of rows, and the lists the hash folders lack.
    QString countText() const;

    bool onlyAvailable() const;
    void setOnlyAvailable(bool on);

signals:
    // record: the player's input is recorded as for a game ("Play Game and Record" in the
    // list's pop-up menu).
    void startRequested(const QString &machine, const QString &list, const QString &item, bool record);
    void itemChosen(const QString &machine, const QString &list, const QString &item);
    void onlyAvailableChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refill();
    void retranslate();
    void showCount();
    void requestStart(int row, bool record = false);
    void showPopup(const QPoint &position);

    QLineEdit *m_search;
    QCheckBox *m_available;
    QLabel *m_count;
    QTableView *m_view;
    SoftwareModel *m_model;
    QString m_machine;
    const SoftwareDatabase *m_database = nullptr;
    std::vector<OfferedSoftware> m_offered;
    QStringList m_missingLists; // named by the machine, not in the hash folders
};

} // namespace kestrune
