#pragma once

#include "core/gamelist/columnchooser.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

namespace kestrune {

// The Customize Columns window (TFormcolumn): which of the list's columns are shown and in which
// order. It works on column indices; the captions come from the list each time it opens, so
// translated captions are shown.
class CustomizeColumnsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomizeColumnsDialog(QWidget *parent = nullptr);

    // Fills both lists from the list's current layout: columns of width 0 are available.
    void load(const QStringList &captions, const ColumnLayout &current);
    // After OK: the layout to apply.
    ColumnLayout result(bool categoryFilePresent) const { return m_chooser.result(categoryFilePresent); }
    const ColumnChooser &chooser() const { return m_chooser; }

    QTreeWidget *leftview = nullptr;
    QTreeWidget *rightview = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *upButton = nullptr;
    QPushButton *downButton = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *defaultButton = nullptr;

private:
    void fillLists(int selectShownRow = -1);
    void availableClicked();
    void shownClicked();

    ColumnChooser m_chooser;
    QStringList m_captions;
};

} // namespace kestrune
