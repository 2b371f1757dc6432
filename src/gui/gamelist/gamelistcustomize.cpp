/*
 * Carries the table's column order and widths, and the tool bar's visible elements, between the
 * widgets and plain layout values. The column dialog is loaded with a layout read from the header,
 * and its result goes back through the same apply step that other callers use. The tool-bar dialog
 * hands over a set of boxes, which is stored and then drives the elements, the search box's
 * estimated left edge and the separators. Cancelling either dialog changes nothing here.
 */
#include "gui/gamelist/gamelistcontroller.h"

// The game list's customization: the column layout and the tool-bar boxes.

#include "core/gamelist/gamelistcolumns.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

namespace kestrune {

ColumnLayout GameListController::columnLayout() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    ColumnLayout layout;
    layout.positions.resize(kGameColumnCount);
    layout.widths.resize(kGameColumnCount);
    for (int i = 0; i < kGameColumnCount; ++i) {
        // The two vectors are indexed differently: positions by place on screen, widths by logical
        // column. With column 2 shown first, positions[0] is 2 while its width stays in widths[2].
        layout.positions[static_cast<std::size_t>(i)] = header->logicalIndex(i);
        layout.widths[static_cast<std::size_t>(i)] = header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    }
    return layout;
}

void GameListController::applyColumnLayout(const ColumnLayout &layout)
{
    QHeaderView *header = m_table->horizontalHeader();
    const std::vector<int> positions = NormalizedPositions(layout.positions);
    // Filling places from left to right keeps the finished ones still, as each column comes from
    // place i or further right. This needs every column named once: from order 0,1,2, positions
    // {2,0,1} move column 2 to the front, and the later steps change nothing.
    for (int i = 0; i < kGameColumnCount; ++i)
        header->moveSection(header->visualIndex(positions[static_cast<std::size_t>(i)]), i);
    // A layout with fewer widths leaves the remaining columns' size and visibility as they were.
    for (int column = 0; column < kGameColumnCount && column < static_cast<int>(layout.widths.size()); ++column) {
        const int width = layout.widths[static_cast<std::size_t>(column)];
        // A width of 0 hides a column; the header cannot draw a section that narrow.
        header->setSectionHidden(column, width <= 0);
        if (width > 0)
            header->resizeSection(column, width);
    }
}

void GameListController::openCustomizeColumns()
{
    CustomizeColumnsDialog *dialog = m_customizeColumns;
    if (!dialog)
        return;
    QStringList captions;
    for (int column = 0; column < kGameColumnCount; ++column)
        captions << m_model->headerData(column, Qt::Horizontal).toString();
    dialog->load(captions, columnLayout());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Holds back painting so the separate moves and resizes appear as one change.
    m_table->setUpdatesEnabled(false);
    applyColumnLayout(dialog->result(m_state.catverPresent()));
    m_table->setUpdatesEnabled(true);
}

void GameListController::setSeparators(const ToolbarBoxes &boxes)
{
    const auto visible = ToolbarSeparatorsVisible(boxes);
    for (std::size_t i = 0; i < visible.size(); ++i)
        m_frame.toolbarSeparators[i]->setVisible(visible[i]);
}

void GameListController::applyToolbarBoxes(const ToolbarBoxes &boxes)
{
    // Keeps the boxes as chosen, before the Info condition below narrows what is shown.
    m_toolbarBoxes = boxes;
    for (int i = 0; i < kToolbarBoxCount; ++i) {
        bool shown = boxes[static_cast<std::size_t>(i)];
        if (i == static_cast<int>(ToolbarBox::Info))
            shown = shown && m_state.mameinfoLoaded();
        m_frame.toolbarElements[static_cast<std::size_t>(i)]->setVisible(shown);
    }
    // The tool bar lays its elements out itself; the estimate is kept for the box's place.
    m_searchBoxLeft = kSearchBoxLeftMargin + EstimatedToolbarWidth(boxes, !m_frame.bigToolbar());
    setSeparators(boxes);
}

void GameListController::openCustomizeToolbar()
{
    CustomizeToolbarDialog *dialog = m_customizeToolbar;
    if (!dialog)
        return;
    if (dialog->exec() == QDialog::Accepted)
        applyToolbarBoxes(dialog->boxes());
}

} // namespace kestrune
