#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>
#include <QFont>
#include <QPushButton>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace kestrune {

// A push button showing a colour; a click opens the colour picker.
class ColorBox : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    // Shows the colour; emits colorChanged only when it differs.
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

private:
    QColor m_color;
};

// The Preferences window (TForm4): seven tabs of list, display and folder settings, appearance
// and controller navigation, with "OK" and "Default" and no cancel button. Many of its boxes are
// the run's live switches: the controller that owns the dialog passes each change on at once,
// so closing the window with its title-bar button keeps them.
//
// The dialog itself only keeps its controls consistent (what is enabled, which controller box
// is ticked, what the cycle-time edit accepts) and reports what the user does; reading and
// writing settings is its controller's work.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget *parent = nullptr);

    // The folder edits in the order of their tables: the ten of "Folders", then the twelve of
    // "Mame".
    struct FolderRow
    {
        const char *edit;       // objectName of the edit
        const char *caption;    // its label
        bool mameTab;
        QLineEdit *line = nullptr;
        QToolButton *browse = nullptr;
        QToolButton *clear = nullptr;
    };
    static constexpr int kFolderCount = 22;
    std::array<FolderRow, kFolderCount> &folders() { return m_folders; }
    QLineEdit *folderEdit(const char *objectName) const;

    // The boxes and fields, named as the window's objectNames.
    QCheckBox *resetcounter = nullptr;
    QCheckBox *resetcounter2 = nullptr;
    QCheckBox *showcommand = nullptr;
    QCheckBox *showhints = nullptr;
    QCheckBox *reinitialise = nullptr;
    QCheckBox *keepfavorites = nullptr;
    QCheckBox *keepcounters = nullptr;
    QCheckBox *stretchssyesno = nullptr;
    QLabel *scaletimesLabel = nullptr;
    QComboBox *scaletimes = nullptr;
    QComboBox *stretchfilter = nullptr;
    QCheckBox *cycle = nullptr;
    QLabel *cycletimerLabel = nullptr;
    QLineEdit *cycletimer = nullptr;
    QRadioButton *cyclesnaps = nullptr;
    QRadioButton *cycletabs = nullptr;
    QCheckBox *cyclemove = nullptr;
    QCheckBox *realtimesearch = nullptr;
    QCheckBox *hidemouse = nullptr;
    QCheckBox *Notepadedit = nullptr;
    QLineEdit *commandline = nullptr;
    QCheckBox *showclones = nullptr;
    QCheckBox *nodump = nullptr;
    QCheckBox *onlygood = nullptr;
    QCheckBox *onlysoftware = nullptr; // consoles and computers only with an available software item
    // Videos: their sound and its volume (0–100), and videos in the combined pane.
    QCheckBox *videosound = nullptr;
    QSlider *videovolume = nullptr;
    QCheckBox *videoinscreenshot = nullptr;

    QLineEdit *mamefiledisplay = nullptr;
    QToolButton *mamefilebrowse = nullptr;
    // "History.dat :", "Mameinfo.dat :", "Catver.ini :", "NPlayers.ini :"
    std::array<QLineEdit *, 4> optionalFiles{};

    ColorBox *listcolor = nullptr;
    ColorBox *clonecolor = nullptr;
    ColorBox *mastercolor = nullptr;
    QPushButton *listfontbutton = nullptr;
    QCheckBox *smoothscrolling = nullptr;
    QPushButton *areafontbutton = nullptr;
    QCheckBox *Toolbarskinned = nullptr;
    QCheckBox *bigtoolbar = nullptr;

    QCheckBox *xarcadegui = nullptr;
    QCheckBox *hotrodgui = nullptr;
    QCheckBox *slikstikgui = nullptr;
    // The key-layout pictures of the three controller tabs.
    std::array<QLabel *, 3> layoutPictures{};

    QPushButton *okbutton = nullptr;
    QPushButton *defaultbutton = nullptr;
    QTabWidget *pages = nullptr;

    // "Available" or "Unavailable" in the four optional-file boxes.
    // historyXml: the history file found is history.xml, and its box is named so.
    void setOptionalFiles(bool history, bool mameinfo, bool catver, bool nplayers, bool historyXml = false);

    // PreferencesDefault: the switches back to their defaults; folders, colours, fonts, the
    // skin box, "Hide Mouse" and the tool-bar box keep their values. Nothing is written.
    void PreferencesDefault();

    // The addresses the three controller tabs' link labels open (X-Arcade, HotRod, SlikStik).
    void setControllerHomepages(const std::array<QString, 3> &addresses);

    // Tool tips of the first tab on or off.
    void setHintsShown(bool shown);

    // The marks of one showing: a changed ROM search path or emulator, and the focus having
    // left one of the two list switches.
    bool emulatorFoldersChanged = false;
    bool listSwitchesLeft = false;

    // The pickers, replaceable so that tests can answer them: a folder picker gets the edit's
    // current text, the file picker the current emulator path; an empty answer is a cancel.
    using Picker = std::function<QString(QWidget *parent, const QString &current)>;
    static void setFolderPicker(Picker picker);
    static void setFilePicker(Picker picker);
    using FontPicker = std::function<bool(QWidget *parent, QFont &font)>;
    static void setFontPicker(FontPicker picker);

signals:
    // The user cleared a folder with "C" or chose one with its browse button (edit's objectName).
    void folderCleared(const QString &edit);
    void folderChosen(const QString &edit, const QString &folder);
    // The "Mame File:" picker was confirmed with this path.
    void emulatorFileChosen(const QString &path);
    void listFontChosen(const QFont &font);
    void areaFontChosen(const QFont &font);
    void okClicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The smallest size; longer texts make the window wider when it opens.
    static constexpr QSize kDesignSize{560, 560};
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOptionsTab();
    void buildFoldersTab();
    // The rows of the folders of one tab (the emulator's or the front end's) into group: the
    // edit, its browse and clear buttons and its caption.
    void addFolderRows(QGroupBox *group, bool mameTab);
    void buildMameTab();
    void buildAppearanceTab();
    QWidget *buildControllerTab(int index);
    void retranslateUi();
    void updateEnabling();
    void controllerTicked(QCheckBox *ticked);
    void clearFolder(FolderRow &row);
    void browseFolder(FolderRow &row);
    void browseEmulator();

    std::array<FolderRow, kFolderCount> m_folders;
    std::array<QWidget *, 7> m_tabs{};
    // Every caption that is not on a control above: group boxes, labels, link labels.
    std::array<QGroupBox *, 10> m_groups{};
    std::array<QLabel *, 4> m_optionalLabels{};
    std::array<bool, 4> m_optionalPresent{};
    bool m_historyXml = false;
    QGroupBox *m_videoGroup = nullptr;
    QLabel *m_stretchfilterLabel = nullptr;
    QLabel *m_commandlineLabel = nullptr;
    QLabel *m_mamefileLabel = nullptr;
    QLabel *m_listcolorLabel = nullptr;
    QLabel *m_clonecolorLabel = nullptr;
    QLabel *m_mastercolorLabel = nullptr;
    std::array<QLabel *, 3> m_links{};
    std::array<QString, 3> m_linkAddresses;
    std::array<QLabel *, 3> m_controllerPictures{};
};

} // namespace kestrune
