#pragma once
// The two name search dialogs: frmShh over the horse table, frmSh over the runner list. One search,
// two faces.
#include "Platform.h"

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace harmona {

class frmDr;
class frmUj;

class NameSearchDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog (with its text and history when it was only hidden) or brings it to the front.
    void showDialog();

    QLabel* Label1;
    QComboBox* Combo1;       // the name to search for; its list is the search history
    QPushButton* Command2;   // キャンセル: unloads the dialog
    QPushButton* Command1;   // 検索, the default button

    // The order Tab takes through the dialog: the name, 検索, キャンセル.
    QList<QWidget*> tabChain() const;

protected:
    // Where each dialog puts its controls (twips) and how it behaves.
    struct Layout {
        int clientWidth, clientHeight;
        QString labelText;
        int labelLeft, labelTop;
        int comboLeft, comboTop, comboWidth;
        int buttonTop, buttonWidth, cancelLeft, searchLeft;
        bool escapeCancels;  // Esc presses キャンセル
        bool centred;        // centred on the screen at its first showing
    };
    NameSearchDialog(Platform& platform, const Layout& layout);

    // The first record, 1 to N, whose name equals the text; 0 when none does.
    virtual int find(const std::string& name) const = 0;
    // Brings record k into view in the target window.
    virtual void showFound(int k) = 0;

    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    void Command1_Click();
    void Command2_Click();

    Platform& m_platform;
    bool m_escapeCancels;
    bool m_centred;
};

class frmShh : public NameSearchDialog {
    Q_OBJECT
public:
    frmShh(Platform& platform, frmUj& mainWindow);

protected:
    int find(const std::string& name) const override;
    void showFound(int k) override;

private:
    frmUj& m_main;
};

class frmSh : public NameSearchDialog {
    Q_OBJECT
public:
    frmSh(Platform& platform, frmDr& runnerListWindow);

protected:
    int find(const std::string& name) const override;
    void showFound(int k) override;

private:
    frmDr& m_runnerList;
};

}  // namespace harmona
