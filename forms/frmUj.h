#pragma once
// The main window: the record editor over the horse table, the race slots, the table buttons.
#include "Controls.h"
#include "FileIO.h"
#include "HorseTable.h"
#include "NameSearch.h"
#include "Platform.h"
#include "RaceSlots.h"
#include "Registration.h"
#include "Texts.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QScrollBar;

namespace harmona {

class frmDr;

class frmUj : public QWidget {
    Q_OBJECT
public:
    // Files are written through `fileOps`, which tests replace to make writes fail.
    explicit frmUj(Platform& platform, FileOps& fileOps = systemFileOps(), QWidget* parent = nullptr);
    ~frmUj() override;

    // Shows the window centred and takes the start state.
    void Form_Load();

    // Makes record n (1 to 80) the record at HorseCursor and shows it in the editor.
    void LoadHorseRecord(int n);

    // Shows record k as the horse search found it: moved to with the scroll bar, then its fields
    // (all but the note) and the counter shown once more.
    void showFoundHorse(int k);

    // The text the editor shows for a field.
    QString shownField(HorseField f) const;

    // What 追加 in the runner list window takes over into the editor.
    struct RunnerCopy {
        QString horseName, ownerName, sexAge, horseWeight, jockey, note;
    };
    // Sets the editor's fields from a runner, in that order and through the binding, as typing would:
    // a changed sex-age sets the burden weight.
    void copyRunnerIn(const RunnerCopy& runner);

    // The runner list window (created at its first opening) and the horse search dialog, if loaded.
    frmDr* runnerListWindow() const { return m_frmDr; }
    frmShh* searchDialog() const { return m_frmShh; }

    const HorseTable& horseTable() const { return m_horseTable; }
    int horseCursor() const { return m_horseCursor; }

    enum class TableMode { Idle, RaceCard, Results, ListMaking };
    TableMode tableMode() const { return m_tableMode; }
    const RaceSlots& raceSlots() const { return m_raceSlots; }
    // Bare file names from the typed race names; the results one ends with "結果".
    const QString& raceCardPath() const { return RaceCardPath; }
    const QString& resultsPath() const { return ResultsPath; }

    // --- top bar
    Frame* Frame4;
    QFrame* Picture1;
    PictureButton* Command5;   // "ps": 16 runners
    PictureButton* Command6;   // "98": 12 runners
    PictureButton* Command12;  // "SS": 18 runners
    NotifyingLabel* Label16;   // banner naming the table being built

    // --- record editor
    Frame* Frame2;
    std::array<QLabel*, 9> Label6;  // 馬名 馬主 性齢 馬重 単勝 斤量 騎手 調子 印
    QLineEdit* Text16;         // horseName
    NotifyingLabel* Label7;    // record counter
    QLineEdit* Text17;         // ownerName
    NotifyingLabel* Label15;   // note (read-only)
    QLineEdit* Text18;         // sexAge
    QComboBox* Combo3;         // burdenWeight
    QScrollBar* VScroll2;      // record navigation
    QLineEdit* Text19;         // horseWeight
    QComboBox* Combo1;         // jockey
    QLineEdit* Text20;         // winOdds
    QComboBox* Combo2;         // condition
    QComboBox* Combo4;         // margin (results)
    QLabel* Label1;            // "着差"
    PictureButton* Command7;   // clear
    QListWidget* List2;        // mark pickers
    QListWidget* List3;
    QListWidget* List4;
    QListWidget* List5;
    QListWidget* List6;
    QLineEdit* Text3;          // points (results)
    QLabel* Label21;           // "ポイント"
    QLineEdit* Text1;          // winner's time (results)
    QLabel* Label20;           // "タイム"
    PictureButton* Command10;  // horse-name search
    QLineEdit* Text2;          // final-3F time (results)
    QLabel* Label3;            // "３Ｆ"
    PictureButton* Command4;   // open a horse table file
    NotifyingLabel* Label9;    // mark1 … mark5
    NotifyingLabel* Label10;
    NotifyingLabel* Label11;
    NotifyingLabel* Label13;
    NotifyingLabel* Label14;
    PictureButton* Command1;   // save the horse table file
    QCheckBox* Check1;         // "All --"

    // --- registration and race slots
    QPushButton* Command8;     // 登録
    QPushButton* Command15;    // 確定
    std::array<QLabel*, 18> Label8;      // slot numbers
    std::array<QLineEdit*, 18> Text22;   // slot horse names

    // --- table buttons
    Frame* Frame3;
    QFrame* Picture5;
    PictureButton* Command3;   // 出走表作成
    QFrame* Picture10;
    PictureButton* Command13;  // 結果表作成
    QFrame* Picture9;
    PictureButton* Command14;  // リスト作成
    QFrame* Picture8;
    PictureButton* Command11;  // 表組全消去
    Frame* Frame1;
    QFrame* Picture3;
    PictureButton* Command9;   // CHANGE: write the table file
    QFrame* Picture2;
    PictureButton* Command2;   // EXIT

    // The order Tab takes through the window; Shift+Tab goes back.
    const QList<QWidget*>& tabChain() const { return m_tabChain; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void setUpControls();
    void fillLists();
    void guardBoxes();
    void setTabOrder();
    void connectHandlers();
    void applyModeState(TableMode mode);

    // The record editor: each field of the record at HorseCursor and the control that shows it. Reading,
    // showing, connecting and clearing the editor all follow from this one table.
    struct FieldBinding {
        HorseField field;
        BoundControl control;
    };
    std::array<FieldBinding, HorseRecord::FieldCount> m_editor{};
    void bindEditor();
    const BoundControl& controlOf(HorseField f) const { return m_editor[static_cast<size_t>(f) - 1].control; }
    void showRecord(int n, bool withNote);
    std::array<NotifyingLabel*, 5> markLabels() const { return {Label9, Label10, Label11, Label13, Label14}; }
    std::array<QListWidget*, 5> markLists() const { return {List2, List3, List4, List5, List6}; }

    // Handlers.
    void fieldChanged(HorseField f, const QString& text);
    void Text16_Change(const QString& text);
    void Text18_Change(const QString& text);
    void markListChosen(int index, QListWidget* list);
    void Check1_Click(bool ticked);
    void VScroll2_Change(int value);
    void Command7_Click();
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command10_Click();

    // Table modes, runner counts, registration and the table file.
    void Command3_Click();
    void Command13_Click();
    void Command14_Click();
    std::optional<QString> askRaceName(TableMode mode, const QString& alreadyMessage);
    bool endsOnEmptyName(const QString& raceName, const QString& endMessage);
    void Command6_Click();
    void Command5_Click();
    void Command12_Click();
    void showSlots(int count);
    void showFifthMarkWithTheOthers();
    void Command11_Click();
    void Text22_Change(int index, const QString& text);
    void Command8_Click();
    void Command15_Click();
    void applyRegistration(const Expected<Registration>& outcome);
    EditorValues editorValues() const;
    void Command9_Click();
    void closeRunnerListWindow();

    FileDialogSettings horseFileDialog() const;
    void endProgram();

    Platform& m_platform;
    FileOps& m_fileOps;
    ShiftJisValidator* m_raceNameValidator = nullptr;  // the race name is typed under the boxes' rule
    HorseTable m_horseTable;
    int m_horseCursor = 1;

    // True while LoadHorseRecord shows a stored record: the editor then only shows values, so it
    // stores nothing and the sex-age rule leaves the stored burden weight alone.
    bool m_loadingRecord = false;
    // True while moving to another record unticks "All --": the marks of the record now shown stay.
    bool m_untickingAfterMove = false;
    bool m_ending = false;

    TableMode m_tableMode = TableMode::Idle;
    QString RaceCardPath;
    QString ResultsPath;
    RaceSlots m_raceSlots;

    QList<QWidget*> m_tabChain;
    frmDr* m_frmDr = nullptr;
    QPointer<frmShh> m_frmShh;
};

}  // namespace harmona
