/*
 * Builds the software page and turns clicks, Enter and the pop-up menu into signals. showMachine
 * stores the machine and its offered items, refill narrows them by the search text and the switch
 * and resets the model, and showCount then updates the line below. Starts go through requestStart,
 * which emits itemChosen and then startRequested. The model points at m_offered and the database,
 * so a change to either must be followed by refill before the view reads rows again.
 */
#include "gui/software/softwaretab.h"

#include "gui/frame/textcodec.h"
#include "gui/software/softwaremodel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace kestrune {

SoftwareTab::SoftwareTab(QWidget *parent)
    : QWidget(parent)
    , m_search(new QLineEdit(this))
    , m_available(new QCheckBox(this))
    , m_count(new QLabel(this))
    , m_view(new QTableView(this))
    , m_model(new SoftwareModel(this))
{
    setObjectName(QStringLiteral("softwarepage"));
    m_search->setObjectName(QStringLiteral("softwaresearch"));
    m_search->setClearButtonEnabled(true);
    m_available->setObjectName(QStringLiteral("softwareavailable"));
    m_count->setObjectName(QStringLiteral("softwarecount"));
    m_view->setObjectName(QStringLiteral("softwarelist"));
    // The model goes in before the column widths: a header without sections ignores them.
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // Rows of one height, set once: measuring 3,000 rows' contents would cost more than filling them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font height of 16, for example, gives rows of 20 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Status, the last column, is given no width below because it takes the room that is left.
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(static_cast<int>(SoftwareModel::Column::Description), 260);
    m_view->setColumnWidth(static_cast<int>(SoftwareModel::Column::Year), 50);
    m_view->setColumnWidth(static_cast<int>(SoftwareModel::Column::Publisher), 140);
    m_view->setColumnWidth(static_cast<int>(SoftwareModel::Column::List), 110);
    // Key presses go to the view when it has the focus, so Enter is caught by a filter on it.
    m_view->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &SoftwareTab::showPopup);

    auto *top = new QHBoxLayout;
    top->addWidget(m_search, 1);
    top->addWidget(m_available);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_count);

    connect(m_search, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(m_available, &QCheckBox::toggled, this, [this](bool on) {
        // Refilled first, so that a receiver of the signal already finds the new rows.
        refill();
        emit onlyAvailableChanged(on);
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { requestStart(index.row()); });
    // A single click reports the choice without starting it. Moving the cursor by the arrow keys
    // or by selectItem does not emit itemChosen.
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (const SoftwareEntry *e = m_model->entry(index.row()))
            emit itemChosen(m_machine, decodeText(e->list), decodeText(e->name));
    });
    // Also sets the first texts; the count stands at 0 until showMachine brings items.
    retranslate();
}

void SoftwareTab::retranslate()
{
    m_search->setPlaceholderText(tr("Search software"));
    m_available->setText(tr("Only available software"));
    showCount();
}

void SoftwareTab::showCount()
{
    QString text = tr("%1 items").arg(m_model->rowCount());
    // A list the machine names but the hash folders lack is said, not silently empty.
    if (!m_missingLists.isEmpty())
        text += QStringLiteral("  ") + tr("Not in the hash folders: %1").arg(m_missingLists.join(QStringLiteral(", ")));
    m_count->setText(text);
}

void SoftwareTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool SoftwareTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without a current row this passes -1, which requestStart ignores. Returning true
            // keeps the key from the view itself.
            requestStart(m_view->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SoftwareTab::showPopup(const QPoint &position)
{
    // The position is in viewport coordinates, as indexAt expects, so the viewport also maps it to
    // the screen below. A click under the last row opens no menu.
    const QModelIndex index = m_view->indexAt(position);
    if (!index.isValid())
        return;
    m_view->setCurrentIndex(index);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("softwarepopup"));
    QAction *play = menu.addAction(tr("Play Game"));
    QAction *record = menu.addAction(tr("Play Game and Record"));
    QAction *chosen = menu.exec(m_view->viewport()->mapToGlobal(position));
    // A dismissed menu returns nullptr, which matches neither action.
    if (chosen == play || chosen == record)
        requestStart(index.row(), chosen == record);
}

void SoftwareTab::requestStart(int row, bool record)
{
    const SoftwareEntry *e = m_model->entry(row);
    if (!e || m_machine.isEmpty())
        return;
    // The choice goes out before the start, so a receiver can store it first.
    emit itemChosen(m_machine, decodeText(e->list), decodeText(e->name));
    emit startRequested(m_machine, decodeText(e->list), decodeText(e->name), record);
}

void SoftwareTab::showMachine(const QString &machine, const SoftwareDatabase &database,
                              const std::vector<MachineSoftwareList> &lists)
{
    m_machine = machine;
    m_database = &database;
    // From here until refill the model's rows still index the old items, so nothing in between may
    // let the view read them.
    m_offered = machine.isEmpty() ? std::vector<OfferedSoftware>{} : SoftwareForMachine(database, lists);
    m_missingLists.clear();
    for (const MachineSoftwareList &list : lists) {
        const QString name = decodeText(list.list);
        // A list named twice is reported once, and without a machine none is reported.
        if (!machine.isEmpty() && !database.hasList(list.list) && !m_missingLists.contains(name))
            m_missingLists << name;
    }
    // The search text and the switch are left as they were, so they filter the new machine's items
    // too.
    refill();
}

void SoftwareTab::refill()
{
    std::vector<std::size_t> rows;
    // Before the first showMachine there is no database and the rows stay empty.
    if (m_database)
        rows = ShownSoftware(*m_database, m_offered, encodeText(m_search->text()), m_available->isChecked());
    m_model->setRows(m_database, &m_offered, std::move(rows));
    showCount();
}

bool SoftwareTab::selectItem(const std::string &list, const std::string &name)
{
    // Only shown rows are searched, so an item hidden by the search or the switch gives false and
    // the cursor stays where it was.
    const int row = m_model->rowOf(list, name);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, 0);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

QString SoftwareTab::countText() const
{
    return m_count->text();
}

int SoftwareTab::rowCount() const
{
    return m_model->rowCount();
}

const SoftwareEntry *SoftwareTab::currentItem() const
{
    // Without a cursor the row is -1 and the model gives nullptr.
    return m_model->entry(m_view->currentIndex().row());
}

bool SoftwareTab::onlyAvailable() const
{
    return m_available->isChecked();
}

void SoftwareTab::setOnlyAvailable(bool on)
{
    // The box emits toggled only on a change, which then refills and emits onlyAvailableChanged as
    // a click would; setting the present value does nothing.
    m_available->setChecked(on);
}

} // namespace kestrune
