/*
 * Shows one check box per entry of a fixed table and converts their ticks to and from a
 * ToolbarBoxes array. Position i means the same element in kBoxes, checkBoxes and ToolbarBoxes, so
 * the three must keep one order. OK and Cancel only close the dialog with a result; state goes in
 * through setBoxes() and comes out through boxes().
 */
#include "gui/gamelist/customizetoolbardialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// The object name of a check box and its untranslated caption, which the constructor passes to
// tr().
struct Box
{
    const char *name;
    const char *text;
};

// An entry's place here is its index everywhere else. More entries than kToolbarBoxCount do not
// compile; fewer would leave null pointers at the end.
constexpr std::array<Box, kToolbarBoxCount> kBoxes = {{
    {"button_run", "Play Game"},
    {"button_playrecord", "Play and recorded game"},
    {"button_playback", "Playback recorded game"},
    {"button_details", "Show Details"},
    {"button_list", "Show List"},
    {"button_icons", "Show Icons"},
    {"button_availability", "List Filter"},
    {"button_filter", "Game Filter"},
    {"button_options", "Default Mame Options"},
    {"button_drivers", "Show Game Details"},
    {"button_info", "Show Game Driver Info"},
    {"button_help", "Help"},
    {"button_search", "Search"},
}};

} // namespace

CustomizeToolbarDialog::CustomizeToolbarDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(tr("Customize Toolbar"));
    setModal(true);

    auto *group = new QGroupBox(tr("Toolbar Icons"), this);
    auto *grid = new QGridLayout(group);
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        auto *box = new QCheckBox(tr(kBoxes[i].text), group);
        box->setObjectName(QLatin1String(kBoxes[i].name));
        box->setChecked(true);
        // Fills the grid column by column, seven boxes to a column: box 6 lands in row 6 of column
        // 0, box 7 in row 0 of column 1.
        grid->addWidget(box, static_cast<int>(i % 7), static_cast<int>(i / 7));
        checkBoxes[i] = box;
    }
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    defaultButton = new QPushButton(tr("Default"), this);
    defaultButton->setObjectName(QStringLiteral("defaultButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Default only ticks the boxes; nothing changes on the tool bar before OK.
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : checkBoxes)
            box->setChecked(true);
    });
}

// Reads the ticks as they stand at the call, whether or not the dialog was accepted; that has to
// be told from the dialog's result.
ToolbarBoxes CustomizeToolbarDialog::boxes() const
{
    ToolbarBoxes result{};
    for (std::size_t i = 0; i < checkBoxes.size(); ++i)
        result[i] = checkBoxes[i]->isChecked();
    return result;
}

void CustomizeToolbarDialog::setBoxes(const ToolbarBoxes &boxes)
{
    // Box and value are paired by position alone, and earlier ticks are overwritten.
    for (std::size_t i = 0; i < checkBoxes.size(); ++i)
        checkBoxes[i]->setChecked(boxes[i]);
}

} // namespace kestrune
