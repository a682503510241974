#pragma once
// ブログに投稿: one table to one blog, as a draft (the default) or published. The user chooses the account,
// the title, the texts before and after the table (each account remembers its last ones), categories and
// tags where the blog takes them; nothing goes out before 投稿. The post is made or not made; on success
// the dialog shows its address with a button that opens it.
#include "core/publish/TableHtml.h"
#include "net/BlogAccount.h"
#include "net/BlogPoster.h"
#include "platform/Platform.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace harmona {

class BlogPoster;
class NotifyingLabel;
struct BlogServices;
struct SecretOutcome;

class BlogPostDialog : public QDialog {
    Q_OBJECT
public:
    // The post's body from the texts before and after what is posted (the user's plain text).
    using BodyMaker = std::function<std::string(std::string_view textBefore, std::string_view textAfter)>;
    // `table` is what is posted; `title` is offered as the post's title.
    BlogPostDialog(Platform& platform, BlogServices& services, HtmlTable table, const QString& title, QWidget* owner);
    // Any body: a day's races.
    BlogPostDialog(Platform& platform, BlogServices& services, BodyMaker body, const QString& title, QWidget* owner);
    ~BlogPostDialog() override;

    // Heard once the post is made, with the account it went to and the post: a day's post is remembered so.
    void whenPosted(std::function<void(const BlogAccount& account, const PostedEntry& entry)> heard)
    {
        m_whenPosted = std::move(heard);
    }

    // Opens it beside its owner, which it keeps from other input while open (window-modal).
    void showDialog();

protected:
    void reject() override;  // キャンセル, Esc and the close box: stops a post under way first

private:
    void createControls();
    void fillAccounts(const QString& chosen);
    void onAccountChosen();
    void onSecretRead(const SecretOutcome& outcome);
    void showScheduling(const BlogAccount& account);
    void showSecretBox(const QString& note);
    void openAccounts();
    void post();
    void onPosted();
    void openPostedAddress();
    void setPosting(bool posting);
    std::optional<BlogAccount> chosenAccount() const;

    QLabel* accountCaption;
    QComboBox* accountCombo;
    QPushButton* accountsButton;
    QLabel* titleCaption;
    QLineEdit* titleEdit;
    QLabel* textBeforeCaption;
    QPlainTextEdit* textBeforeEdit;
    QLabel* textAfterCaption;
    QPlainTextEdit* textAfterEdit;
    QLabel* categoriesCaption;
    QLineEdit* categoriesEdit;
    QLabel* tagsCaption;
    QLineEdit* tagsEdit;
    QLabel* statusCaption;
    QRadioButton* draftButton;
    QRadioButton* publishButton;
    QRadioButton* scheduleButton;  // 予約: published at scheduleEdit's moment, where the platform takes one
    QDateTimeEdit* scheduleEdit;
    QLabel* secretCaption;
    QLineEdit* secretEdit;
    QLabel* secretNote;
    NotifyingLabel* stateLabel;  // what is under way, or how it ended
    QLineEdit* addressEdit;      // the post's address, to be read or copied
    QPushButton* openButton;
    QPushButton* postButton;
    QPushButton* cancelButton;

    Platform& m_platform;
    BlogServices& m_services;
    BodyMaker m_body;
    std::function<void(const BlogAccount&, const PostedEntry&)> m_whenPosted;
    std::optional<BlogAccount> m_postedAccount;
    QString m_storedSecret;  // read from the secret store for the chosen account; empty: asked in the box
    bool m_secretPending = false;
    QPointer<BlogPoster> m_poster;
    BlogKind m_postedKind = &WordPressPlatform;
    bool m_publishing = false;
    QObject* m_secretReader = nullptr;  // the chosen account's read; replaced when another is chosen
};

}  // namespace harmona
