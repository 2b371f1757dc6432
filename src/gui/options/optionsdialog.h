#pragma once

#include "core/options/optionscontext.h"
#include "core/options/optionset.h"
#include "core/options/valuelabels.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace kestrune {

class WindowPlace;

class EmulatorOptions;
struct EmulatorIniWriteResult;
class SettingsStore;

// What a file picker asks for: the title, the filter and whether the file is one to write.
struct FileChoice
{
    QString title;
    QString filter;
    QString current;
    bool forWriting = false;
};

// The emulator options window (TForm2). Its controls show and edit the option set of the run
// directly: every change goes into the set at once and a reading, a reset or a preset puts the
// set back on the controls, so there is never a second copy of a value. A showing reads the
// file of the context's target; OK writes it.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // The run's option set and folders, and the settings store that keeps the preset. Until it
    // is bound the dialog shows the initial values and reads and writes nothing.
    void bind(EmulatorOptions *options, SettingsStore *settings);

    // Which file the next showing reads and OK writes, and where the front-end folder is.
    void setContext(const OptionsContext &context);
    const OptionsContext &context() const { return m_context; }

    // The file dialogs; tests put their own chooser in. Returns the chosen name, empty when the
    // user cancelled.
    using FileChooser = std::function<QString(const FileChoice &)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Puts the option set on every control (after a change made outside the dialog). Runs
    // UpdateDependentControls when a switch it depends on changed, as a click would.
    void showOptions();

    // Brings the dependent controls' enabled state in line with the set.
    void updateDependentControls();

    // The label beside a slider.
    QLabel *valueLabel(ValueLabel label) const { return m_valueLabels[static_cast<std::size_t>(label)]; }

    // The name rules of the file pickers: the effect is the chosen file's name without folder
    // and extension; a recording name gets its extension when it does not hold it anywhere.
    static QString effectName(const QString &chosenFile);
    static QString withExtension(const QString &chosenFile, const QString &extension);

signals:
    // The user-interface language changed: the caption of the new language is due.
    void languageChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The size of the design, the smallest; the width the texts of the language shown need.
    static constexpr QSize kDesignSize{425, 552};
    void fitToContent();
    WindowPlace *m_place = nullptr;
    OptionSet &o();
    bool bound() const { return m_options != nullptr; }

    // Building the tabs (one function per tab).
    QWidget *buildDisplayTab();
    QWidget *buildScreensTab();
    QWidget *buildVectorTab();
    QWidget *buildSoundTab();
    QWidget *buildInputTab();
    QWidget *buildMiscTab();
    QWidget *buildBiosTab();
    void buildBottomRow();
    void applyHints();

    // Controls bound to the option set through accessors; each registers how it is refreshed.
    QCheckBox *check(QWidget *parent, const char *name, const char *caption, std::function<bool &(OptionSet &)> field,
                     bool updatesDependents = false);
    // The captions of a pick, each in the language shown.
    static std::vector<QString> captionsOf(std::initializer_list<const char *> texts);
    QComboBox *choice(QWidget *parent, const char *name, const std::vector<QString> &captions,
                      std::function<int(const OptionSet &)> get, std::function<void(OptionSet &, int)> set);
    QSlider *slider(QWidget *parent, const char *name, int minimum, int maximum, int initial,
                    std::function<int(const OptionSet &)> get, std::function<void(OptionSet &, int)> set,
                    ValueLabel label, int tickInterval = 0);
    QLineEdit *text(QWidget *parent, const char *name, std::function<std::string &(OptionSet &)> field);
    QLineEdit *filtered(QWidget *parent, const char *name, const QString &allowed, int maxLength,
                        std::function<std::string &(OptionSet &)> field);
    // Names edit and keeps it and the option's text the same, both ways.
    QLineEdit *bindText(QLineEdit *edit, const char *name, std::function<std::string &(OptionSet &)> field);
    QLabel *label(QWidget *parent, const char *caption, const char *name = nullptr);
    QGroupBox *group(QWidget *parent, const char *caption, const char *name = nullptr);
    QWidget *filePicker(QWidget *parent, QLineEdit *edit, const char *buttonName, FileChoice choice,
                        std::function<void(const QString &)> chosen);
    QWidget *recordingPicker(QWidget *parent, QLineEdit *edit, const char *buttonName, const char *filter,
                         const char *extension, std::string_view defaultName, std::function<std::string &(OptionSet &)> field);

    void fillScreenLists();
    void fillBiosLists();
    void showReadLabels(const std::vector<ValueLabel> &labels);
    void setRendererButtons();
    void setHint(const char *name, const char *hint);
    // The controls whose key the emulator does not take: disabled, the tool tip saying why.
    void disableNotTaken();

    // The switches and the pick whose change runs UpdateDependentControls.
    struct DependentTrigger
    {
        QCheckBox *box = nullptr;
        std::function<bool &(OptionSet &)> field;
    };

    void onOk();
    // The message of a save that failed: the reason, and which files were saved and which not.
    static QString saveFailureText(const EmulatorIniWriteResult &written);
    void onDefault();
    void onPreset(int index);
    void activatePresets();

    EmulatorOptions *m_options = nullptr;
    SettingsStore *m_settings = nullptr;
    OptionsContext m_context;
    std::vector<QString> m_notTaken;
    std::vector<QPointer<QWidget>> m_disabledAsNotTaken;
    FileChooser m_chooseFile;
    OptionSet m_unbound; // what an unbound dialog shows
    bool m_refreshing = false;

    std::vector<std::function<void()>> m_refreshers;
    std::vector<DependentTrigger> m_triggers;
    struct RecordingBox
    {
        QLineEdit *edit = nullptr;
        std::function<std::string &(OptionSet &)> field;
        std::string defaultName;
    };
    std::vector<RecordingBox> m_recordings;
    std::array<QLabel *, static_cast<std::size_t>(ValueLabel::Count)> m_valueLabels{};
    std::vector<std::string> m_listedAdapters;
    std::vector<std::string> m_listedModes;
    BiosLists m_listedBios;

public:
    // Controls the window's logic reaches by name.
    QTabWidget *pagecontrol1 = nullptr;
    QComboBox *presets = nullptr;
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel
    QPushButton *Button3 = nullptr; // Default
    std::array<QRadioButton *, 4> rendererButtons{};
    QButtonGroup *rendererGroup = nullptr;
    std::array<QComboBox *, 5> screenLists{};     // screenshow, screenshow0 … screenshow3
    std::array<QComboBox *, 5> resolutionLists{}; // ressize, ressize0 … ressize3
    std::array<QComboBox *, kBiosSystemCount> biosBoxes{};
    QLineEdit *soundfile = nullptr;
    QLineEdit *mngfile = nullptr;
    QLineEdit *avifile = nullptr;
    QLineEdit *effect = nullptr;
    QLineEdit *Snapshotcustom = nullptr;
    QComboBox *snapshotresolution = nullptr;
};

} // namespace kestrune
