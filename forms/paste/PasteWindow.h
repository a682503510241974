#pragma once
// 出馬表を貼り付け and 結果を貼り付け: a race site's table from the clipboard, shown before anything changes.
// The user picks the table where the copy held several, sees each column and the field it goes to (and
// may send any column elsewhere), the rows as they will go in and the rows that cannot be used and why;
// gives what the page does not show (the owner and the condition of the entries, one value for every row
// or row by row; the winner's time, final 3F and points of the results); and takes them in with 取り込む.
#include "core/paste/EntriesPaste.h"
#include "core/paste/PasteActs.h"
#include "core/paste/ResultsPaste.h"
#include "platform/Platform.h"

#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace harmona {

class NotifyingLabel;

class PasteWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { entries, results };
    // What the window says it will do with the rows.
    enum class Outcome { fillRegister, registerRunners, refreshRunners, confirmFinishers };

    // `tables` are those of the copy that name a 馬名 in a heading row, at least one. The results boxes
    // start as the main window's (`points`).
    PasteWindow(Platform& platform, Kind kind, std::vector<PastedTable> tables, Outcome outcome, const QString& points,
                QWidget* owner);

    // Called when the user takes the rows in: the entries, or the results with what did not finish. The
    // window then closes.
    std::function<void(const std::vector<EntryRow>& rows)> onEntriesTaken;
    std::function<void(const ResultsPaste& paste, const PastedStatuses& statuses)> onResultsTaken;

    // Opens it beside its owner, which it keeps from other input while open (window-modal).
    void showDialog();

private:
    void createControls();
    void onTableChosen(int index);
    void onColumnChosen();
    void onTargetChosen(int index);
    // The chosen table read again with the columns where they now go, and shown.
    void readTable();
    void showColumns();
    void showRows();
    void onRowEdited(QStandardItem* item);
    void fillEveryRow(HorseField field, const QString& text);
    void take();

    QLabel* tableCaption;
    QComboBox* tableCombo;
    QLabel* columnsCaption;
    QListWidget* columnsList;
    QLabel* targetCaption;
    QComboBox* targetCombo;
    QLabel* rowsCaption;
    QTableView* rowsView;
    QLabel* ownerCaption;
    QLineEdit* ownerEdit;
    QLabel* conditionCaption;
    QComboBox* conditionCombo;
    QLabel* timeCaption;
    QLineEdit* timeEdit;
    QLabel* finalThreeFCaption;
    QLineEdit* finalThreeFEdit;
    QLabel* pointsCaption;
    QLineEdit* pointsEdit;
    QLabel* problemsCaption;
    QListWidget* problemsList;
    NotifyingLabel* stateLabel;  // what 取り込む will do, or why it cannot
    QPushButton* takeButton;
    QPushButton* cancelButton;

    Platform& m_platform;
    Kind m_kind;
    Outcome m_outcome;
    std::vector<PastedTable> m_tables;
    size_t m_table = 0;
    // Where each column of each table goes, as the user last chose.
    std::vector<std::vector<EntryTarget>> m_entryTargets;
    std::vector<std::vector<ResultTarget>> m_resultTargets;
    std::optional<EntriesReading> m_entries;
    std::optional<ResultsReading> m_results;
    QString m_readProblem;  // why the table as it now goes is not entries or results
    // What the user typed for a horse, by 馬番: its owner and its condition.
    std::map<int, std::pair<QString, QString>> m_given;
    QStandardItemModel* m_rows = nullptr;
    bool m_showing = false;
};

}  // namespace harmona
