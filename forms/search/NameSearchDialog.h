#pragma once
// A search by exact horse name: the horse search over the horse table and the runner search over the
// runner list are this one dialog with two faces.
#include "platform/Platform.h"

#include <QDialog>

#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QPushButton;

namespace harmona {

class NameSearchDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog (with its text and history when it was only hidden) or brings it to the front.
    void showDialog();

protected:
    // Where each dialog puts its controls (twips) and how it behaves.
    struct Layout {
        std::string_view windowClass;  // its row in the table of control names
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
    void search();
    void cancel();

    QLabel* nameCaption;
    QComboBox* nameCombo;  // the name to search for; its list is the search history
    QPushButton* cancelButton;  // キャンセル: closes the dialog for good
    QPushButton* searchButton;  // 検索, the default button
    // The order Tab takes through the dialog: the name, 検索, キャンセル.
    QList<QWidget*> m_tabChain;

    Platform& m_platform;
    bool m_escapeCancels;
    bool m_centred;
};

}  // namespace harmona
