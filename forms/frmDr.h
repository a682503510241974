#pragma once
// The runner list window: one runner of the runner list at a time, copied into the record editor
// with 追加.
#include "Controls.h"
#include "Platform.h"
#include "RunnerList.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QScrollBar;

namespace harmona {

class frmUj;
class frmSh;

// A multi-line box that holds only what its file gives back: what is typed, composed or pasted goes
// through the same rule as the one-line boxes' validator.
class ShiftJisPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    ShiftJisPlainTextEdit(std::function<void()> onRefused, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::optional<QString> accepted(QString text);
    std::function<void()> m_onRefused;
};

class frmDr : public QDialog {
    Q_OBJECT
public:
    frmDr(Platform& platform, frmUj& mainWindow);
    ~frmDr() override;

    // Shows the window above all others and fills it from the runner at the scroll bar's place.
    void openWindow();
    // Shows runner k, as a search that found it does; opens the window again when it is closed.
    void showFoundRunner(int k);

    const RunnerList& runnerList() const { return m_runnerList; }
    int runnerCursor() const { return m_runnerCursor; }
    frmSh* searchDialog() const { return m_frmSh; }

    Frame* Frame1;
    QLabel* Label3;            // "馬名"
    QLineEdit* Text4;          // column 1, horse name
    QLabel* Label4;            // "馬主"
    QLineEdit* Text1;          // header ownerName
    QLabel* Label5;            // "性齢"
    QLineEdit* Text12;         // column 9, sex-age
    ShiftJisPlainTextEdit* Text7;  // column 4, horse weight
    NotifyingLabel* Label12;   // record counter
    QScrollBar* VScroll1;      // chooses the runner
    QPushButton* Command3;     // 追加
    PictureButton* Command19;  // open a runner list file
    PictureButton* Command16;  // runner search
    QPushButton* Command1;     // 閉じる
    // Hidden: the columns nobody edits, the other two header fields, the last dialog's outcome.
    QLineEdit *Text5, *Text6, *Text8, *Text9, *Text10, *Text11, *Text13, *Text14, *Text15;
    QLabel* Label1;
    QLineEdit *Text2, *Text3;
    QLabel* Label2;

    // The order Tab takes through the window; Shift+Tab goes back.
    QList<QWidget*> tabChain() const;

protected:
    void reject() override;  // the window has no cancel button: Esc does nothing
    bool focusNextPrevChild(bool next) override;

private:
    void setUpControls();
    void connectHandlers();
    void showList();
    void showRunner();
    void VScroll1_Change(int value);
    void Command19_Click();
    void Command16_Click();
    void Command3_Click();
    void storeColumn(int column, const QString& text);

    Platform& m_platform;
    frmUj& m_main;
    RunnerList m_runnerList;
    int m_runnerCursor = 1;
    QPointer<frmSh> m_frmSh;
    // True while a runner is being shown: the boxes then only show what the list holds.
    bool m_showingRunner = false;
};

}  // namespace harmona
