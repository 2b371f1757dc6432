/*
 * Lets the user move columns between an available and a shown list and put the shown ones in
 * order. The buttons change m_chooser first and then rebuild both tree widgets from it, so the
 * widgets are only a picture of the chooser, and a row number in a widget is the position handed
 * to it. The constructor builds widgets and connections but leaves the lists empty; load()
 * supplies captions and columns before an opening. A click in one list decides which move buttons
 * are enabled.
 */
#include "gui/gamelist/customizecolumnsdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// A tree without header or branches serves as a plain list, owned by parent. Single selection is
// what lets selectedRow() answer with one row.
QTreeWidget *flatList(QWidget *parent, const char *name)
{
    auto *view = new QTreeWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setColumnCount(1);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// Gives -1 when nothing is selected. The current item alone does not settle it, since Qt can hold
// a current item that is not selected.
int selectedRow(const QTreeWidget *view)
{
    const QTreeWidgetItem *item = view->currentItem();
    return item && item->isSelected() ? view->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

} // namespace

CustomizeColumnsDialog::CustomizeColumnsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormcolumn"));
    setWindowTitle(tr("Customize Columns"));
    setModal(true);

    leftview = flatList(this, "leftview");
    rightview = flatList(this, "rightview");
    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so Enter would otherwise press one of them.
        b->setAutoDefault(false);
        return b;
    };
    addButton = button(tr("Add ->"), "addButton");
    removeButton = button(tr("<- Remove"), "removeButton");
    upButton = button(tr("Move Up"), "upButton");
    downButton = button(tr("Move Down"), "downButton");
    okButton = button(tr("OK"), "okButton");
    cancelButton = button(tr("Cancel"), "cancelButton");
    defaultButton = button(tr("Default"), "defaultButton");

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(addButton);
    middle->addWidget(removeButton);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(upButton);
    right->addWidget(downButton);
    right->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Available columns"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Shown columns (in order)"), this), 0, 2);
    grid->addWidget(leftview, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(rightview, 1, 2);
    grid->addLayout(right, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(leftview, &QTreeWidget::itemClicked, this, &CustomizeColumnsDialog::availableClicked);
    connect(rightview, &QTreeWidget::itemClicked, this, &CustomizeColumnsDialog::shownClicked);
    // Without a selection -1 goes to the chooser as well; its return value decides whether the
    // lists are refilled. The refill selects no row, which turns the move buttons off.
    connect(addButton, &QPushButton::clicked, this, [this] {
        if (m_chooser.add(selectedRow(leftview)))
            fillLists();
    });
    connect(removeButton, &QPushButton::clicked, this, [this] {
        if (m_chooser.remove(selectedRow(rightview)))
            fillLists();
    });
    connect(upButton, &QPushButton::clicked, this, [this] {
        const int row = selectedRow(rightview);
        // The row returned by the chooser is selected after the refill, so the button stays
        // enabled and can be pressed again at once.
        if (row >= 0)
            fillLists(m_chooser.moveUp(row));
    });
    connect(downButton, &QPushButton::clicked, this, [this] {
        const int row = selectedRow(rightview);
        if (row >= 0)
            fillLists(m_chooser.moveDown(row));
    });
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        m_chooser.setDefault();
        fillLists();
    });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomizeColumnsDialog::load(const QStringList &captions, const ColumnLayout &current)
{
    // The captions must be in place before fillLists(), which looks them up by column index.
    m_captions = captions;
    m_chooser.load(current);
    for (QPushButton *b : {addButton, removeButton, upButton, downButton})
        b->setEnabled(false);
    fillLists();
}

// Rebuilds both widgets from the chooser. Clearing a view deletes its items and the selection with
// them, so a row that is to be selected afterwards has to be passed in. With five shown columns, 0
// to 4 select a row, while -1 or 5 end in the branch that disables the buttons.
void CustomizeColumnsDialog::fillLists(int selectShownRow)
{
    auto fill = [this](QTreeWidget *view, const std::vector<int> &columns) {
        view->clear();
        for (int column : columns) {
            // An item made with the view as parent is appended, so rows follow the order of the
            // vector. value() gives an empty caption for an index outside the list instead of
            // failing.
            auto *item = new QTreeWidgetItem(view, QStringList{m_captions.value(column)});
            item->setData(0, Qt::UserRole, column);
        }
    };
    fill(leftview, m_chooser.available());
    fill(rightview, m_chooser.shown());
    if (selectShownRow >= 0 && selectShownRow < rightview->topLevelItemCount()) {
        QTreeWidgetItem *item = rightview->topLevelItem(selectShownRow);
        // Selecting from code emits no itemClicked, so shownClicked() does not run and the buttons
        // keep the state they had.
        rightview->setCurrentItem(item);
        item->setSelected(true);
        rightview->setFocus();
    } else {
        // Nothing is selected any more, so nothing can be moved.
        for (QPushButton *b : {addButton, removeButton, upButton, downButton})
            b->setEnabled(false);
    }
}

void CustomizeColumnsDialog::availableClicked()
{
    addButton->setEnabled(true);
    // The selection in the shown list is not cleared by this click, so its buttons are disabled to
    // keep them from acting on it.
    for (QPushButton *b : {removeButton, upButton, downButton})
        b->setEnabled(false);
}

void CustomizeColumnsDialog::shownClicked()
{
    // The reverse case: a row may still be selected in the available list, and Add would act on
    // it.
    addButton->setEnabled(false);
    for (QPushButton *b : {removeButton, upButton, downButton})
        b->setEnabled(true);
}

} // namespace kestrune
