#pragma once
// The runner list window: one runner of the runner list at a time, copied into the record editor with
// 追加.
#include "core/files/RunnerList.h"
#include "platform/Platform.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace harmona {

class CaptionFrame;
class MainWindow;
class NotifyingLabel;
class PictureButton;
class RunnerSearchDialog;
class ShiftJisPlainTextEdit;

class RunnerListWindow : public QDialog {
    Q_OBJECT
public:
    RunnerListWindow(Platform& platform, MainWindow& mainWindow);
    ~RunnerListWindow() override;

    // Shows the window above all others and fills it from the runner at the scroll bar's place.
    void openWindow();
    // Shows runner k, as a search that found it does; opens the window again when it is closed.
    void showFoundRunner(int k);

    const RunnerList& runnerList() const { return m_runnerList; }
    int runnerCursor() const { return m_runnerCursor; }
    // True when the list shown holds anything the user changed since it was read: a runner's name,
    // sex-age or weight, or the owner box.
    bool holdsChanges() const;
    RunnerSearchDialog* runnerSearchDialog() const;

protected:
    void reject() override;  // the window has no cancel button: Esc does nothing
    bool focusNextPrevChild(bool next) override;

private:
    void setUpControls();
    void connectHandlers();
    void showList();
    void showRunner();
    void onRunnerScrolled(int value);
    void openRunnerListFile();
    void openRunnerSearch();
    void addRunnerToEditor();
    void storeColumn(int column, const QString& text);

    CaptionFrame* runnerFrame;  // "Select"
    QLabel* horseNameCaption;
    QLineEdit* horseNameEdit;  // column 1
    QLabel* ownerNameCaption;
    QLineEdit* ownerNameEdit;  // the list's owner; a plain box, refilled by a read
    QLabel* sexAgeCaption;
    QLineEdit* sexAgeEdit;                   // column 9
    ShiftJisPlainTextEdit* horseWeightEdit;  // column 4
    NotifyingLabel* runnerCounter;
    QScrollBar* runnerScrollBar;
    QPushButton* addButton;      // 追加
    PictureButton* openButton;   // a runner list file
    PictureButton* searchButton;
    QPushButton* closeButton;    // 閉じる

    // The order Tab takes through the window; Shift+Tab goes back.
    QList<QWidget*> m_tabChain;

    Platform& m_platform;
    MainWindow& m_main;
    RunnerList m_runnerList;
    RunnerList m_readList;  // as last read
    int m_runnerCursor = 1;
    QPointer<RunnerSearchDialog> m_runnerSearchDialog;
    // True while a runner is being shown: the boxes then only show what the list holds.
    bool m_showingRunner = false;
};

}  // namespace harmona
