#pragma once
// The runner list window: one runner of the runner list at a time, copied into the record editor with
// 追加. It tells what it copies and which file a dialog chose by signals; what it must know of the editor
// it asks a function given at its making.
#include "core/files/RunnerList.h"
#include "forms/runners/RunnerCopy.h"
#include "platform/Platform.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace harmona {

class CaptionFrame;
class NotifyingLabel;
class PictureButton;
class RunnerSearchDialog;
class ShiftJisPlainTextEdit;

class RunnerListWindow : public QDialog {
    Q_OBJECT
public:
    // A tool window of `owner`, above which its dialogs open. `shownHorseName` gives the horse name the
    // record editor shows, which 追加 asks about before it overwrites it.
    RunnerListWindow(Platform& platform, QWidget* owner, std::function<QString()> shownHorseName);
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

signals:
    // 追加: the runner to take over into the record editor, after the questions were answered Yes.
    void runnerCopied(const harmona::RunnerCopy& runner);
    // A runner list file was chosen in the open dialog (before it is read): the table files follow it.
    void fileChosen(const QString& path);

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
    std::function<QString()> m_shownHorseName;
    RunnerList m_runnerList;
    RunnerList m_readList;  // as last read
    int m_runnerCursor = 1;
    QPointer<RunnerSearchDialog> m_runnerSearchDialog;
    // True while a runner is being shown: the boxes then only show what the list holds.
    bool m_showingRunner = false;
};

}  // namespace harmona
