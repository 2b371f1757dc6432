#include "gui/media/gamedetailsdialog.h"

#include "gui/frame/textcodec.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace kestrune {

namespace {

struct RowDef
{
    int group;
    const char *caption;
    const char *name;
};

// The labels in the order of the window; each group's rows follow one another.
constexpr std::array kRows = {
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Game description :"), "game_description"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Company :"), "company"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Year :"), "game_year"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Times Played :"), "times_played"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Playing Time : "), "time_played"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Sound :"), "sound"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Controls :"), "controls"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Frequency :"), "frequency"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Video :"), "video"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Resolution :"), "resolution"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Players :"), "players"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Orientation :"), "orientation"},
    RowDef{0, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Category :"), "category"},
    RowDef{1, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Rom Name :"), "rom_name"},
    RowDef{1, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Clone Of :"), "clone_name"},
    RowDef{1, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Driver :"), "driver"},
    RowDef{1, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Bios :"), "bios"},
    RowDef{1, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Rom File Status :"), "status"},
    RowDef{2, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Driver Status :"), "driver_status"},
    RowDef{2, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Emulation Status :"), "emulation_status"},
    RowDef{2, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Graphics Status :"), "graphic_status"},
    RowDef{2, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Color Status :"), "color_status"},
    RowDef{2, QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Sound Status :"), "sound_status"},
};

constexpr std::array kGroupTitles = {
    QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Global Details"),
    QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Rom Details"),
    QT_TRANSLATE_NOOP("kestrune::GameDetailsDialog", "Status"),
};

} // namespace

GameDetailsDialog::GameDetailsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm12"));
    auto *layout = new QVBoxLayout(this);
    std::array<QGridLayout *, kGroupTitles.size()> grids{};
    for (std::size_t g = 0; g < kGroupTitles.size(); ++g) {
        auto *box = new QGroupBox(this);
        grids[g] = new QGridLayout(box);
        grids[g]->setColumnStretch(1, 1);
        m_groups.push_back(box);
        layout->addWidget(box);
    }
    for (const RowDef &def : kRows) {
        Row row{def.caption, def.name};
        QGridLayout *grid = grids[static_cast<std::size_t>(def.group)];
        row.captionLabel = new QLabel(this);
        row.captionLabel->setObjectName(QString::fromLatin1(def.name) + QStringLiteral("_caption"));
        row.value = new QLabel(this);
        row.value->setObjectName(QString::fromLatin1(def.name));
        row.value->setTextFormat(Qt::PlainText);
        row.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int r = grid->rowCount();
        grid->addWidget(row.captionLabel, r, 0);
        grid->addWidget(row.value, r, 1);
        m_rows.push_back(row);
    }
    auto *buttons = new QHBoxLayout;
    m_previous = new QPushButton(this);
    m_previous->setObjectName(QStringLiteral("previousbutton"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("nextbutton"));
    m_play = new QPushButton(this);
    m_play->setObjectName(QStringLiteral("playbutton"));
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    buttons->addWidget(m_play);
    layout->addLayout(buttons);
    connect(m_next, &QPushButton::clicked, this, &GameDetailsDialog::nextClicked);
    connect(m_previous, &QPushButton::clicked, this, &GameDetailsDialog::previousClicked);
    connect(m_play, &QPushButton::clicked, this, [this] {
        accept();
        emit playClicked();
    });
    retranslateUi();
}

QLabel *GameDetailsDialog::valueLabel(const char *name) const
{
    for (const Row &row : m_rows) {
        if (std::strcmp(row.name, name) == 0)
            return row.value;
    }
    return nullptr;
}

void GameDetailsDialog::showDetails(const GameDetailsTexts &t)
{
    m_caption = t.caption;
    setWindowTitle(decodeText(t.caption));
    const std::pair<const char *, const std::string *> values[] = {
        {"game_description", &t.gameDescription}, {"company", &t.company}, {"game_year", &t.gameYear},
        {"times_played", &t.timesPlayed}, {"time_played", &t.timePlayed}, {"sound", &t.sound},
        {"controls", &t.controls}, {"frequency", &t.frequency}, {"video", &t.video},
        {"resolution", &t.resolution}, {"players", &t.players}, {"orientation", &t.orientation},
        {"category", &t.category}, {"rom_name", &t.romName}, {"clone_name", &t.cloneName},
        {"driver", &t.driver}, {"bios", &t.bios}, {"driver_status", &t.driverStatus},
        {"emulation_status", &t.emulationStatus}, {"graphic_status", &t.graphicStatus},
        {"color_status", &t.colorStatus}, {"sound_status", &t.soundStatus},
    };
    for (const auto &[name, value] : values)
        valueLabel(name)->setText(decodeText(*value));
    if (t.status)
        valueLabel("status")->setText(decodeText(*t.status));
}

void GameDetailsDialog::retranslateUi()
{
    if (!m_caption)
        setWindowTitle(tr("Game Details"));
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g]->setTitle(tr(kGroupTitles[g]));
    for (Row &row : m_rows)
        row.captionLabel->setText(tr(row.caption));
    m_next->setText(tr("Next"));
    m_previous->setText(tr("Previous"));
    m_play->setText(tr("Play"));
}

void GameDetailsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace kestrune
