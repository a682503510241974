#pragma once
// 印をまとめて入力: the predictors' marks typed or pasted as text, a line a predictor ("◎3 ○7 ▲12 △1 △5",
// horse names for numbers), shown as a grid of the race card's runners as it is typed, and given to the
// runners with 入力. It opens with the marks the runners have now, written the same way.
#include "core/paste/MarksText.h"
#include "platform/Platform.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace harmona {

class NotifyingLabel;

class MarksDialog : public QDialog {
    Q_OBJECT
public:
    // The runners are the slots'; `text` the marks they have now, as text.
    MarksDialog(Platform& platform, const RaceSlots& runners, int predictorsShown, const QString& text, QWidget* owner);

    // Called with the marks read when the user gives them; the dialog then closes.
    std::function<void(const MarksGrid& grid)> onMarksGiven;

    void showDialog();

private:
    void createControls();
    void readText();
    void give();

    QLabel* textCaption;
    QPlainTextEdit* textEdit;
    QLabel* gridCaption;
    QTableView* gridView;
    NotifyingLabel* stateLabel;
    QPushButton* giveButton;
    QPushButton* cancelButton;

    Platform& m_platform;
    RaceSlots m_slots;
    int m_predictors;
    std::optional<MarksGrid> m_grid;
    QStandardItemModel* m_model = nullptr;
};

}  // namespace harmona
