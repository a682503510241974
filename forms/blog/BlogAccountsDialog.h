#pragma once
// ブログのアカウント: the blogs the user posts to. An account is a kind of blog, where its posting interface is
// and as whom; its secret goes to the desktop's secret store, the rest to the settings. Without a secret
// store the user is told, and asked for the secret at each post instead.
#include "net/BlogAccount.h"
#include "platform/Platform.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace harmona {

class NotifyingLabel;
struct BlogServices;
struct SecretOutcome;

class BlogAccountsDialog : public QDialog {
    Q_OBJECT
public:
    BlogAccountsDialog(Platform& platform, BlogServices& services, QWidget* owner);
    ~BlogAccountsDialog() override;

    // Opens it (window-modal) with the account of `id` chosen, or a new one.
    void showDialog(const QString& id = {});
    // The account last saved, for the post dialog to choose it.
    const QString& lastSaved() const { return m_lastSaved; }

private:
    void createControls();
    void fillList(const QString& chosen);
    void onAccountChosen();
    void showKind(BlogKind kind);
    void startNew();
    void save();
    void removeChosen();
    BlogKind kindShown() const;
    void noteSecret(const QString& key);

    QListWidget* accountList;
    QPushButton* newButton;
    QPushButton* removeButton;
    QLabel* kindCaption;
    QComboBox* kindCombo;
    QLabel* nameCaption;
    QLineEdit* nameEdit;
    QLabel* addressCaption;
    QLineEdit* addressEdit;
    QLabel* userCaption;
    QLineEdit* userEdit;
    QLabel* blogIdCaption;
    QLineEdit* blogIdEdit;
    QLabel* authCaption;
    QComboBox* authCombo;
    QLabel* secretCaption;
    QLineEdit* secretEdit;
    QLabel* whereLabel;          // where the kind's blog shows the secret
    NotifyingLabel* stateLabel;  // whether the secret is kept, what saving did
    QPushButton* saveButton;
    QPushButton* closeButton;

    Platform& m_platform;
    BlogServices& m_services;
    QString m_editing;  // the id of the account shown; empty for a new one
    QString m_lastSaved;
    QObject* m_secretCheck = nullptr;
};

}  // namespace harmona
