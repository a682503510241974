#pragma once
// The main window: the record editor over the horse table, the race slots and the buttons that build the
// race card and the results table. Everything it shows is the desk's (core/race/Desk.h): each act of the
// user goes to the desk, and the window draws the desk whole in one path (draw()), reading nothing back
// from a control. MainWindow.cpp makes its controls, MainWindowEditor.cpp holds the record editor's acts
// and the horse table file, MainWindowRaceTables.cpp the race tables' acts and the drawing.
#include "core/files/FileIO.h"
#include "core/history/History.h"
#include "core/paste/PasteActs.h"
#include "core/race/Desk.h"
#include "core/race/HorseTable.h"
#include "core/recovery/Recovery.h"
#include "core/publish/TableHtml.h"
#include "forms/widgets/EditorBinding.h"
#include "forms/runners/RunnerCopy.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;

namespace harmona {

class CaptionFrame;
class HorseSearchDialog;
class NotifyingLabel;
class GuideWindow;
class PictureButton;
class PreviewWindow;
class RaceHistory;
class RecoverySession;
class RunnerListWindow;
class PayoutsWindow;
class ScoreboardWindow;
class ShiftJisValidator;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Files are written through `fileOps`, which tests replace to make writes fail. While anything is
    // unsaved, the working state goes into the recovery file of `recovery` (none: nothing is kept).
    explicit MainWindow(Platform& platform, FileOps& fileOps = systemFileOps(), RecoverySession* recovery = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's start: the window shown centred on the screen, as the race being built shows (the idle
    // start, or the race a restore brought back).
    void showAtStart();

    // Shows record k as the horse search found it: moved to with the scroll bar, then its fields (all but
    // the note) and the counter shown once more.
    void showFoundHorse(int k);

    // The text the editor shows for a field.
    QString shownField(HorseField f) const { return QString::fromStdString(m_desk.editorText(f)); }

    // Sets the editor's fields from a runner, in that order and through the binding, as typing would: a
    // changed sex-age sets the burden weight.
    void copyRunnerIn(const RunnerCopy& runner);

    // The folder the table files go to: the program's folder from a table mode on, until a file dialog
    // chooses a file elsewhere. Each file dialog tells it here.
    QString tableFolder() const { return QString::fromStdString(m_desk.tableFolder()); }
    void fileChosenIn(const QString& path);

    // The runner list window (made at its first opening) and the horse search dialog, if open.
    RunnerListWindow* runnerListWindow() const { return m_runnerListWindow; }
    HorseSearchDialog* horseSearchDialog() const;

    const HorseTable& horseTable() const { return m_desk.horseTable(); }
    // True while the table differs from what was last saved or opened.
    bool hasUnsavedChanges() const { return m_desk.hasUnsavedChanges(); }
    // True while the race being built differs from what CHANGE last wrote (or from none at all).
    bool hasUnwrittenRace() const { return m_desk.hasUnwrittenRace(); }

    // The whole working state: the table, where it belongs, the record shown and the race being built.
    WorkingState workingState() const;
    // Brings back a working state as it was, marked as not saved.
    void restoreWorkingState(const WorkingState& state);
    // Writes the recovery file now (or removes it, when nothing is unsaved), rather than a second after
    // the last change.
    void keepRecoveryNow();
    int horseCursor() const { return m_desk.cursor(); }
    const RaceBuild& race() const { return m_desk.race(); }
    TableMode tableMode() const { return m_desk.race().mode(); }
    const RaceSlots& raceSlots() const { return m_desk.race().raceSlots(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    // Making the window (MainWindow.cpp).
    void createControls();
    void createMenus();
    void centreOnScreen();
    void centreOnceFramed();
    void setUpControls();
    void fillLists();
    void guardBoxes();
    void chainTabOrder();
    void connectHandlers();

    QWidget* face;  // the window below the menu bar, as it was drawn

    // --- menus (MainWindowMenus.cpp)
    QMenuBar* mainMenu;
    QMenu* fileMenu;
    QAction* openAction;
    QAction* saveAction;
    QAction* openFolderAction;
    QAction* blogAccountsAction;
    QAction* quitAction;
    QMenu* tableMenu;
    QAction* previewAction;
    QAction* copyAction;
    QAction* pictureAction;
    QAction* pageAction;
    QAction* browserAction;
    QAction* blogPostAction;
    QAction* dayAction;
    QAction* resultsToBlogAction;
    QAction* pasteEntriesAction;
    QAction* pasteResultsAction;
    QAction* marksAction;
    QAction* copyMarksAction;
    QMenu* historyMenu;
    QAction* scoreboardAction;
    QAction* importAction;
    QAction* payoutsAction;
    QAction* payoutImportAction;
    QMenu* helpMenu;
    QAction* guideAction;
    QAction* aboutAction;

    // --- top bar: runner counts and the banner
    CaptionFrame* topFrame;
    QFrame* runnerCountBox;
    PictureButton* sixteenRunnersButton;   // "ps"
    PictureButton* twelveRunnersButton;    // "98"
    PictureButton* eighteenRunnersButton;  // "SS"
    NotifyingLabel* tableNameBanner;       // the table being built

    // --- record editor
    CaptionFrame* editorFrame;
    std::array<QLabel*, 9> fieldCaptions;  // 馬名 馬主 性齢 馬重 単勝 斤量 騎手 調子 印
    QLineEdit* horseNameEdit;
    NotifyingLabel* recordCounter;
    QLineEdit* ownerNameEdit;
    NotifyingLabel* noteLabel;  // read-only
    QLineEdit* sexAgeEdit;
    QComboBox* burdenWeightCombo;
    QScrollBar* recordScrollBar;
    QLineEdit* horseWeightEdit;
    QComboBox* jockeyCombo;
    QLineEdit* winOddsEdit;
    QComboBox* conditionCombo;
    QComboBox* marginCombo;  // results: where the condition is
    QLabel* marginCaption;
    PictureButton* clearButton;
    std::array<QListWidget*, 5> markLists;
    QLineEdit* pointsEdit;  // results
    QLabel* pointsCaption;
    QLineEdit* timeEdit;  // results: the winner's time
    QLabel* timeCaption;
    PictureButton* searchButton;
    QLineEdit* finalThreeFEdit;  // results
    QLabel* finalThreeFCaption;
    PictureButton* openButton;
    std::array<NotifyingLabel*, 5> markLabels;
    PictureButton* saveButton;
    QCheckBox* allDashesCheck;  // "All --"

    // --- registration and race slots
    QPushButton* registerButton;  // 登録, race card
    QPushButton* confirmButton;   // 確定, results
    std::array<QLabel*, 18> slotNumberLabels;
    std::array<QLineEdit*, 18> slotNameEdits;

    // --- table buttons
    CaptionFrame* tableButtonsFrame;
    QFrame* raceCardButtonBox;
    PictureButton* raceCardButton;  // 出走表作成
    QFrame* resultsButtonBox;
    PictureButton* resultsButton;  // 結果表作成
    QFrame* listMakingButtonBox;
    PictureButton* listMakingButton;  // リスト作成
    QFrame* resetButtonBox;
    PictureButton* resetButton;  // 表組全消去
    CaptionFrame* outputFrame;
    QFrame* writeTableButtonBox;
    PictureButton* writeTableButton;  // CHANGE
    QFrame* exitButtonBox;
    PictureButton* exitButton;  // EXIT

    // The record editor (MainWindowEditor.cpp): each field of the record at the cursor and the control that
    // shows it. Drawing, connecting and clearing the editor all follow from this one table.
    struct FieldBinding {
        HorseField field;
        BoundControl control;
    };
    std::array<FieldBinding, HorseRecord::FieldCount> m_editor{};
    void bindEditor();

    // The user's acts on the editor, each given to the desk and then drawn.
    void onFieldTyped(HorseField f, const QString& text);
    void onMarkChosen(int index, QListWidget* list);
    void onAllDashesTicked(bool ticked);
    void onRecordScrolled(int value);
    void clearEditor();
    void saveHorseTableFile();
    void openHorseTableFile();
    void askToExit();
    void openHorseSearch();
    FileDialogSettings horseFileDialog() const;
    // A file with other names (hard links) is replaced under this name only when the user says so.
    bool askToSplitLinks(const FileError& error);
    void endProgram();

    // The one path that draws the desk onto the controls (MainWindowRaceTables.cpp): every control shows
    // what the desk says, set only where it shows something else, so that a box's cursor, selection and
    // undo stay where the user's typing put them. The margin box's place in its list goes back to the top
    // when an act emptied it for the next finisher, so that the arrow keys start from the top.
    enum class MarginPlace { asItIs, top };
    void draw(MarginPlace margin = MarginPlace::asItIs);
    void drawEditor();
    void drawRace(MarginPlace margin);
    // An act was given to the desk: it is noted (recovery, preview) and drawn.
    void acted(MarginPlace margin = MarginPlace::asItIs);

    // The race tables (MainWindowRaceTables.cpp).
    void startRaceCard();
    void startResults();
    void startListMaking();
    std::optional<QString> askRaceName(TableMode mode);
    void enteredOrTold(const Expected<void, ModeRefusal>& entered);
    void showRunners(int count);
    void resetTables();
    void onSlotNameChanged(int index, const QString& text);
    void onResultsBoxChanged(ResultsBox box, const QString& text);
    void registerRunner();
    void confirmFinisherShown();
    void applyRegistration(const Expected<Registration, Refusal>& outcome);
    void writeTableFile();
    void closeRunnerListWindow();

    // Something the user may lose changed: the recovery file follows within a second, the preview at once.
    void noteChange();
    // The recovery file stopped being written (`errorNumber`) or is written again (0): the user is told,
    // and while it fails it is tried again now and then, changes or not.
    void followRecoveryWriting(int errorNumber);

    // From the table to the web page (MainWindowPublishing.cpp).
    // The text CHANGE would write now, and the name of its file; nullopt outside the two table modes.
    std::optional<QString> tableText() const;
    QString tableFileName() const;
    void followTableModeInMenus(const RaceControls& controls);
    void showPreview();
    void refreshPreview();
    void copyTable();
    void saveTablePicture();
    void saveTablePage();
    void openTableInBrowser();
    std::optional<HtmlTable> tableNow() const;
    std::optional<std::string> tablePageNow();
    void openProgramFolder();
    // Posting to a blog (MainWindowBlog.cpp).
    void postTableToBlog();
    void showBlogAccounts();
    void showDayWindow();
    void addResultsToBlog();
    void showGuide();
    void showAbout();

    // Pasting a race site's tables and the marks as text (MainWindowPaste.cpp).
    void pasteEntries();
    void takePastedEntries(const std::vector<EntryRow>& rows, bool refresh);
    void pasteResults();
    void takePastedResults(const ResultsPaste& paste, const PastedStatuses& statuses);
    void enterMarks();
    void copyMarks();
    // The tables of the clipboard that name a 馬名 in a heading row; nothing (the user told why) when none do.
    std::optional<std::vector<PastedTable>> clipboardTables(bool results);
    // Each predictor's name for the marks as text: the scoreboard's, else 予想1 … 予想5.
    std::array<std::string, MarkPredictors> predictorNames();
    int predictorsShown() const;

    // The race history and the scoreboard (MainWindowHistory.cpp).
    // The history, opened at its first need; nullptr when it cannot be used (the user is told why).
    // The history, opened when first needed; a failure is told, between `before` and `after`.
    History* openHistory(const QString& before = {}, const QString& after = {});
    void showScoreboard();
    void importPastRaces();
    // The payouts window, with the race of `id` (none: the race CHANGE recorded last) chosen.
    void showPayouts(std::optional<std::int64_t> id = std::nullopt);
    void importPayoutFile();
    // Records the race whose results CHANGE has just written, when its race card is beside them.
    void recordWrittenResults();

    Platform& m_platform;
    FileOps& m_fileOps;
    ShiftJisValidator* m_raceNameValidator = nullptr;  // the race name is typed under the boxes' rule
    Desk m_desk;  // everything the window shows
    // True while the desk is drawn: the controls then only show it, and tell it nothing.
    bool m_drawing = false;
    bool m_ending = false;

    RecoverySession* m_recovery;
    QTimer m_recoveryTimer;
    QTimer m_recoveryRetryTimer;
    std::int64_t m_lastChange = 0;

    bool m_centringWithFrame = false;
    QElapsedTimer m_frameWatch;
    PreviewWindow* m_preview = nullptr;
    QTimer m_previewTimer;
    GuideWindow* m_guide = nullptr;
    RaceHistory* m_history = nullptr;  // made at its first need
    // What pasted results said of the runners that did not start or finish, for the race when CHANGE
    // records it; emptied with the slots and by a new results table.
    PastedStatuses m_pastedStatuses;
    ScoreboardWindow* m_scoreboard = nullptr;
    PayoutsWindow* m_payouts = nullptr;
    // Pages shown in the browser without being saved, until the program ends; made at the first such page.
    std::unique_ptr<QTemporaryDir> m_browserPages;
    QString m_savedPagePath;       // the page last saved with Web ページとして保存, and what it holds
    std::string m_savedPage;

    QList<QWidget*> m_tabChain;
    RunnerListWindow* m_runnerListWindow = nullptr;
    QPointer<HorseSearchDialog> m_horseSearchDialog;
};

}  // namespace harmona
