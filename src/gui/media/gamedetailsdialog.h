#pragma once

#include "core/media/gamedetails.h"

#include <QDialog>

#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kestrune {

// The Game Details window (TForm12): the selected game's record in three groups of labels,
// with Next, Previous and Play. The window only shows values; moving the selection and
// starting the game are its owner's (nextClicked, previousClicked, playClicked).
class GameDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GameDetailsDialog(QWidget *parent = nullptr);

    // Sets the caption and every value label (FillGameDetails).
    void showDetails(const GameDetailsTexts &texts);

    // A value label by its name (game_description, company, … sound_status).
    QLabel *valueLabel(const char *name) const;
    QPushButton *nextButton() const { return m_next; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *playButton() const { return m_play; }

signals:
    void nextClicked();
    void previousClicked();
    // The window has closed; the owner starts the game.
    void playClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        const char *caption;
        const char *name;
        QLabel *captionLabel = nullptr;
        QLabel *value = nullptr;
    };
    void retranslateUi();

    std::vector<Row> m_rows;
    std::vector<QGroupBox *> m_groups;
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_play = nullptr;
    std::optional<std::string> m_caption;
};

} // namespace kestrune
