/*
 * A dialog that gathers one post: account, title, texts around the body, categories, tags and
 * draft, publish or scheduled status. It sends the post through a BlogPoster and reports how it
 * ended. Choosing an account refills its remembered texts and starts an asynchronous read of its
 * secret; m_secretPending keeps 投稿 disabled until that read answers. post() checks the title,
 * secret, address and schedule before anything is remembered or sent. It then builds the body with
 * the BodyMaker and starts the poster, which is non-null exactly while a post is under way.
 * setPosting is the one place that re-derives which controls are enabled, and it is called after
 * every change of state.
 */
#include "forms/blog/BlogPostDialog.h"

#include "core/publish/BlogBody.h"
#include "forms/blog/BlogAccountsDialog.h"
#include "forms/blog/BlogMessages.h"
#include "forms/blog/SecretBox.h"
#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"
#include "net/AccountStore.h"
#include "net/BlogPoster.h"
#include "net/BlogServices.h"
#include "net/SecretStore.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QRadioButton>

namespace harmona {

BlogPostDialog::BlogPostDialog(Platform& platform, BlogServices& services, HtmlTable table, const QString& title,
                               QWidget* owner)
    : BlogPostDialog(platform, services,
                     [table = std::move(table)](std::string_view before, std::string_view after) {
                         // The table is moved into the lambda, so the dialog owns it; each call
                         // builds the body from that table and the two texts.
                         return blogBody(table, before, after);
                     },
                     title, owner)
{
}

BlogPostDialog::BlogPostDialog(Platform& platform, BlogServices& services, BodyMaker body, const QString& title,
                               QWidget* owner)
    : QDialog(owner), m_platform(platform), m_services(services), m_body(std::move(body))
{
    setWindowTitle(QStringLiteral("ブログに投稿 - ハルモナ"));
    setFont(windowFont());
    // Closing the dialog deletes it, so no one should keep a plain pointer to it once it is
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    titleEdit->setText(title);
    // Connected before fillAccounts, which blocks this signal and then calls onAccountChosen
    // exactly once itself.
    connect(accountCombo, &QComboBox::currentIndexChanged, this, &BlogPostDialog::onAccountChosen);
    connect(accountsButton, &QPushButton::clicked, this, &BlogPostDialog::openAccounts);
    connect(postButton, &QPushButton::clicked, this, &BlogPostDialog::post);
    connect(openButton, &QPushButton::clicked, this, &BlogPostDialog::openPostedAddress);
    // While posting, キャンセル only cancels; the poster's finished signal then reaches onPosted, which
    // reports the end.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_poster)
            m_poster->cancel();  // the dialog stays, to say how it ended
        else
            reject();
    });
    // The last-used account is chosen again; an id no longer in the list falls back to the first
    // row.
    fillAccounts(m_services.accounts.lastUsed());
}

BlogPostDialog::~BlogPostDialog() = default;

void BlogPostDialog::createControls()
{
    accountCaption = new QLabel(QStringLiteral("アカウント(&A)"), this);
    accountCombo = new QComboBox(this);
    accountCaption->setBuddy(accountCombo);
    accountsButton = new QPushButton(QStringLiteral("アカウントの設定(&K)…"), this);
    titleCaption = new QLabel(QStringLiteral("タイトル(&T)"), this);
    titleEdit = new QLineEdit(this);
    titleCaption->setBuddy(titleEdit);
    textBeforeCaption = new QLabel(QStringLiteral("表の前の文章(&B)"), this);
    textBeforeEdit = new QPlainTextEdit(this);
    textBeforeCaption->setBuddy(textBeforeEdit);
    textAfterCaption = new QLabel(QStringLiteral("表の後の文章(&F)"), this);
    textAfterEdit = new QPlainTextEdit(this);
    textAfterCaption->setBuddy(textAfterEdit);
    for (QPlainTextEdit* edit : {textBeforeEdit, textAfterEdit}) {
        edit->setTabChangesFocus(true);
        // Room for four lines of text, plus 10 pixels for the frame.
        edit->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
    }
    categoriesCaption = new QLabel(QStringLiteral("カテゴリー(&G)"), this);
    categoriesEdit = new QLineEdit(this);
    categoriesEdit->setPlaceholderText(QStringLiteral("競馬, 予想（いくつかは , で区切ります）"));
    categoriesCaption->setBuddy(categoriesEdit);
    tagsCaption = new QLabel(QStringLiteral("タグ(&U)"), this);
    tagsEdit = new QLineEdit(this);
    tagsEdit->setPlaceholderText(QStringLiteral("重賞, 出走表（ないタグは作ります）"));
    tagsCaption->setBuddy(tagsEdit);
    statusCaption = new QLabel(QStringLiteral("投稿のしかた"), this);
    draftButton = new QRadioButton(QStringLiteral("下書き(&D)"), this);
    publishButton = new QRadioButton(QStringLiteral("公開(&P)"), this);
    scheduleButton = new QRadioButton(QStringLiteral("予約(&R)"), this);
    // The default moment is one hour ahead (3600 seconds). The edit stays disabled until 予約 is
    // checked, through the toggled connection below.
    scheduleEdit = new QDateTimeEdit(QDateTime::currentDateTime().addSecs(3600), this);
    scheduleEdit->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    scheduleEdit->setCalendarPopup(true);
    scheduleEdit->setEnabled(false);
    draftButton->setChecked(true);
    auto* statusGroup = new QButtonGroup(this);
    statusGroup->addButton(draftButton);
    statusGroup->addButton(publishButton);
    statusGroup->addButton(scheduleButton);
    connect(scheduleButton, &QRadioButton::toggled, scheduleEdit, &QWidget::setEnabled);
    // makeSecretBox returns the caption and the box as a pair.
    std::tie(secretCaption, secretEdit) = makeSecretBox(this);
    secretNote = new QLabel(this);
    secretNote->setWordWrap(true);
    stateLabel = new NotifyingLabel(this);
    addressEdit = new QLineEdit(this);
    addressEdit->setReadOnly(true);
    openButton = new QPushButton(QStringLiteral("記事を開く(&O)"), this);
    postButton = new QPushButton(QStringLiteral("投稿(&S)"), this);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    // Nothing is posted by Enter in a box: only by 投稿 itself.
    for (QPushButton* button : {accountsButton, openButton, postButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Captions go in column 0 and controls in column 1; row++ advances after each row's second
    // item. The state, address and button rows span both columns.
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(accountCombo, 1);
    accountRow->addWidget(accountsButton);
    grid->addWidget(accountCaption, row, 0);
    grid->addLayout(accountRow, row++, 1);
    grid->addWidget(titleCaption, row, 0);
    grid->addWidget(titleEdit, row++, 1);
    grid->addWidget(textBeforeCaption, row, 0, Qt::AlignTop);
    grid->addWidget(textBeforeEdit, row++, 1);
    grid->addWidget(textAfterCaption, row, 0, Qt::AlignTop);
    grid->addWidget(textAfterEdit, row++, 1);
    grid->addWidget(categoriesCaption, row, 0);
    grid->addWidget(categoriesEdit, row++, 1);
    grid->addWidget(tagsCaption, row, 0);
    grid->addWidget(tagsEdit, row++, 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(draftButton);
    statusRow->addWidget(publishButton);
    statusRow->addWidget(scheduleButton);
    statusRow->addWidget(scheduleEdit);
    statusRow->addStretch(1);
    grid->addWidget(statusCaption, row, 0);
    grid->addLayout(statusRow, row++, 1);
    grid->addWidget(secretCaption, row, 0);
    grid->addWidget(secretEdit, row++, 1);
    grid->addWidget(secretNote, row++, 1);
    grid->addWidget(stateLabel, row++, 0, 1, 2);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressEdit, 1);
    addressRow->addWidget(openButton);
    grid->addLayout(addressRow, row++, 0, 1, 2);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(postButton);
    buttonRow->addWidget(cancelButton);
    grid->addLayout(buttonRow, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(560);

    // The address row appears only after a successful post, and the secret box only when no secret
    // is stored for the account.
    addressEdit->hide();
    openButton->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{secretCaption, secretEdit, secretNote})
        w->hide();

    nameControls(this, "BlogPostDialog",
                 {ROLE(accountCaption), ROLE(accountCombo), ROLE(accountsButton), ROLE(titleCaption), ROLE(titleEdit),
                  ROLE(textBeforeCaption), ROLE(textBeforeEdit), ROLE(textAfterCaption), ROLE(textAfterEdit),
                  ROLE(categoriesCaption), ROLE(categoriesEdit), ROLE(tagsCaption), ROLE(tagsEdit), ROLE(statusCaption),
                  ROLE(draftButton), ROLE(publishButton), ROLE(scheduleButton), ROLE(scheduleEdit), ROLE(secretCaption), ROLE(secretEdit), ROLE(secretNote),
                  ROLE(stateLabel), ROLE(addressEdit), ROLE(openButton), ROLE(postButton), ROLE(cancelButton)});
}

void BlogPostDialog::showDialog()
{
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
    titleEdit->setFocus();
}

void BlogPostDialog::fillAccounts(const QString& chosen)
{
    // Without the blocker, clear and each addItem could fire currentIndexChanged, starting an
    // account change and a secret read per row.
    QSignalBlocker quiet(accountCombo);  // one choice below, once the list is whole
    accountCombo->clear();
    for (const BlogAccount& a : m_services.accounts.accounts())
        accountCombo->addItem(QStringLiteral("%1（%2）").arg(a.name, blogKindName(a.kind)), a.id);
    const int index = accountCombo->findData(chosen);
    // findData gives -1 for an unknown id, so row 0 is chosen: with three accounts and a chosen id
    // matching the third, index 2; with no match, index 0.
    accountCombo->setCurrentIndex(index >= 0 ? index : 0);
    quiet.unblock();
    onAccountChosen();
}

std::optional<BlogAccount> BlogPostDialog::chosenAccount() const
{
    // Looked up by id each time, so it reflects the account store at the moment of the call.
    return m_services.accounts.account(accountCombo->currentData().toString());
}

void BlogPostDialog::onAccountChosen()
{
    delete m_secretReader;  // an earlier account's secret arrives nowhere
    m_secretReader = nullptr;
    // Cleared so an earlier account's secret is never sent with the new one.
    m_storedSecret.clear();
    secretEdit->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{secretCaption, secretEdit, secretNote})
        w->hide();
    const auto account = chosenAccount();
    // No account: 投稿 stays disabled because setPosting finds none, and no secret read starts.
    if (!account) {
        stateLabel->setText(QStringLiteral("ブログのアカウントがありません。「アカウントの設定」で作って下さい。"));
        m_secretPending = false;
        setPosting(false);
        return;
    }
    // The account's remembered texts replace whatever the user typed for the previous account.
    textBeforeEdit->setPlainText(account->textBefore);
    textAfterEdit->setPlainText(account->textAfter);
    // Every platform takes categories; tags, only some.
    categoriesEdit->setEnabled(true);
    categoriesCaption->setEnabled(true);
    tagsEdit->setEnabled(account->kind->takesTags);
    tagsCaption->setEnabled(account->kind->takesTags);
    showScheduling(*account);
    stateLabel->setText(QStringLiteral("%1を読んでいます…").arg(accountWords(account->kind).secret));
    // Keeps 投稿 disabled until onSecretRead clears it.
    m_secretPending = true;
    setPosting(false);
    // A fresh context object for this read, owned by the dialog; deleting it on the next choice is
    // what drops an outdated answer.
    m_secretReader = new QObject(this);
    m_services.secrets.read(storedSecretKey(*account), m_secretReader, [this](const SecretOutcome& outcome) { onSecretRead(outcome); });
}

// 予約 only where the program posts a future date as the blog documents it; elsewhere greyed, saying why.
void BlogPostDialog::showScheduling(const BlogAccount& account)
{
    const bool takes = account.kind->takesSchedule;
    // A platform without scheduling never keeps 予約 checked: switching to one moves the choice back
    // to 下書き.
    if (!takes && scheduleButton->isChecked())
        draftButton->setChecked(true);
    scheduleButton->setEnabled(takes);
    scheduleButton->setToolTip(takes ? QString() : scheduleNotTakenText(account.kind->name));
    // Mirrors the tooltip, so it is empty where scheduling is taken.
    scheduleButton->setAccessibleDescription(scheduleButton->toolTip());
}

void BlogPostDialog::onSecretRead(const SecretOutcome& outcome)
{
    m_secretPending = false;
    const auto account = chosenAccount();
    // The secret word for the notes; empty if the chosen account has vanished meanwhile.
    const QString secret = account ? accountWords(account->kind).secret : QString();
    switch (outcome.status) {
    case SecretOutcome::Status::done:
        if (!outcome.secret.isEmpty()) {
            m_storedSecret = outcome.secret;
            break;
        }
        // A "done" read with an empty secret is treated as nothing stored, so the box is shown.
        [[fallthrough]];
    case SecretOutcome::Status::notFound:
        showSecretBox(QStringLiteral("%1は保管されていません。投稿のたびに入れて下さい。").arg(secret));
        break;
    case SecretOutcome::Status::noStore:
        showSecretBox(QStringLiteral("パスワードを保管する場所（キーリング）がありません。%1は投稿のたびに入れて下さい。").arg(secret));
        break;
    case SecretOutcome::Status::failed:
        showSecretBox(QStringLiteral("保管した%1を読めませんでした（%2）。投稿のたびに入れて下さい。").arg(secret, outcome.detail));
        break;
    }
    // Clears the "reading" text; setPosting now enables 投稿, since pending is false.
    stateLabel->setText(QString());
    setPosting(false);
}

void BlogPostDialog::showSecretBox(const QString& note)
{
    const auto account = chosenAccount();
    // If the account is gone, the box is captioned as for the first known platform.
    nameSecretBox(secretCaption, account ? account->kind : blogPlatforms().front());
    secretNote->setText(note);
    for (QWidget* w : std::initializer_list<QWidget*>{secretCaption, secretEdit, secretNote})
        w->show();
}

void BlogPostDialog::openAccounts()
{
    auto* accounts = new BlogAccountsDialog(m_platform, m_services, this);
    const QString chosen = accountCombo->currentData().toString();
    // On close, the list is refilled with the newly saved account, or else the earlier choice.
    // Either way onAccountChosen runs again, rereading the secret and replacing the texts.
    connect(accounts, &QDialog::finished, this, [this, accounts, chosen] {
        const QString made = accounts->lastSaved();
        fillAccounts(made.isEmpty() ? chosen : made);
    });
    accounts->showDialog(chosen);
}

void BlogPostDialog::setPosting(bool posting)
{
    const bool free = !posting;
    for (QWidget* w : std::initializer_list<QWidget*>{accountCombo, accountsButton, titleEdit, textBeforeEdit, textAfterEdit,
                                                      draftButton, publishButton, secretEdit})
        w->setEnabled(free);
    scheduleEdit->setEnabled(free && scheduleButton->isChecked());
    // While posting, `account` is empty, so categories and tags lock too; when free, tags also
    // need a platform that takes them.
    const auto account = free ? chosenAccount() : std::nullopt;
    categoriesEdit->setEnabled(account.has_value());
    tagsEdit->setEnabled(account && account->kind->takesTags);
    // 投稿 needs no post under way, an account and a finished secret read.
    postButton->setEnabled(free && account && !m_secretPending);
    cancelButton->setText(posting ? QStringLiteral("中止(&C)") : QStringLiteral("キャンセル"));
}

void BlogPostDialog::post()
{
    const auto account = chosenAccount();
    // A non-null poster means a post is under way, so a second click does nothing.
    if (!account || m_poster)
        return;
    const QString title = titleEdit->text().trimmed();
    if (title.isEmpty()) {
        m_platform.stop(this, titleMissingMessage(), AppTitle);
        titleEdit->setFocus();
        return;
    }
    // A stored secret takes precedence; the box is read only when nothing was stored, which is
    // also the only time it is shown.
    const QString secret = m_storedSecret.isEmpty() ? secretEdit->text() : m_storedSecret;
    if (secret.isEmpty()) {
        m_platform.stop(this, boxMissingMessage(accountWords(account->kind).secret), AppTitle);
        secretEdit->setFocus();
        return;
    }
    // The address is checked before anything is remembered or sent.
    const QUrl address = interfaceAddress(*account);
    if (const AddressProblem problem = checkAddress(address); problem != AddressProblem::none) {
        m_platform.stop(this, blogAddressMessage(problem, address.toString()), AppTitle);
        return;
    }
    const QString before = textBeforeEdit->toPlainText();
    const QString after = textAfterEdit->toPlainText();
    // The texts and last-used account are remembered before posting, so they stay even if the post
    // fails.
    m_services.accounts.rememberTexts(account->id, before, after);
    m_services.accounts.setLastUsed(account->id);

    BlogPost post;
    post.title = title;
    post.body = fromCore(m_body(toCore(before), toCore(after)));
    post.categories = splitNames(categoriesEdit->text());
    if (account->kind->takesTags)
        post.tags = splitNames(tagsEdit->text());
    // Both 公開 and 予約 publish; 予約 also sets the moment.
    post.publish = publishButton->isChecked() || scheduleButton->isChecked();
    if (scheduleButton->isChecked()) {
        // Compared when 投稿 is clicked: a default one hour ahead is already past if the dialog
        // stayed open longer than that.
        if (scheduleEdit->dateTime() <= QDateTime::currentDateTime()) {
            m_platform.stop(this, scheduleInThePastText(), AppTitle);
            scheduleEdit->setFocus();
            return;
        }
        post.at = scheduleEdit->dateTime();
    }
    // Kept for onPosted, which reports against the account and status the post was made with.
    m_postedKind = account->kind;
    m_postedAccount = account;
    m_publishing = post.publish;

    addressEdit->clear();
    addressEdit->hide();
    openButton->hide();
    m_poster = makePoster(*account, secret, post, m_services.network, m_services.timeout, this);
    connect(m_poster, &BlogPoster::stepStarted, this, [this](PostStep step) { stateLabel->setText(postStepText(step)); });
    connect(m_poster, &BlogPoster::finished, this, &BlogPostDialog::onPosted);
    // Controls lock before start, so no step signal arrives while they are still free.
    setPosting(true);
    m_poster->start();
}

void BlogPostDialog::onPosted()
{
    // The poster is taken and cleared before anything else, so a second finished signal returns
    // early. deleteLater keeps it alive until the event loop, so its outcome can still be read
    // below.
    BlogPoster* poster = m_poster;
    if (!poster)
        return;
    m_poster = nullptr;
    poster->deleteLater();
    const auto outcome = poster->outcome();
    setPosting(false);
    if (outcome) {
        // Published says 公開; otherwise a checked 予約 shows its moment, and anything else reads as a
        // draft.
        stateLabel->setText(outcome->published                ? QStringLiteral("公開しました。")
                            : scheduleButton->isChecked()     ? QStringLiteral("予約投稿しました（%1 に公開されます）。")
                                                                .arg(scheduleEdit->dateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")))
                                                              : QStringLiteral("下書きとして投稿しました。"));
        // Called only when a listener was set and the posted account was kept.
        if (m_whenPosted && m_postedAccount)
            m_whenPosted(*m_postedAccount, *outcome);
        if (!outcome->address.isEmpty()) {
            addressEdit->setText(outcome->address.toString());
            addressEdit->show();
            openButton->show();
            openButton->setFocus();
        } else {
            // Appended to the success text already in the label.
            stateLabel->setText(stateLabel->text() + QStringLiteral("記事のアドレスは分かりませんでした。"));
        }
        postButton->setEnabled(false);  // the same post twice would be two posts
        // 閉じる now reaches reject(), since no poster is left to cancel.
        cancelButton->setText(QStringLiteral("閉じる"));
        return;
    }
    const BlogError& error = outcome.error();
    // A cancel that surely posted nothing is reported in the label only, with no message box.
    if (error.why == BlogError::Why::cancelled && !error.mayHavePosted) {
        stateLabel->setText(QStringLiteral("投稿を中止しました。記事は投稿していません。"));
        return;
    }
    // The label gives the short verdict, and a message box gives the full reason from
    // blogPostMessage.
    stateLabel->setText(error.mayHavePosted ? QStringLiteral("投稿できたかどうか分かりません。")
                                            : QStringLiteral("投稿できませんでした。"));
    m_platform.stop(this, blogPostMessage(error, m_postedKind, m_publishing), AppTitle);
}

void BlogPostDialog::openPostedAddress()
{
    const QUrl address(addressEdit->text());
    // If the desktop cannot open the page, its address is shown so it can be copied by hand.
    if (!m_platform.openUrl(address))
        m_platform.stop(this, postNotOpenedMessage(address.toString()), AppTitle);
}

void BlogPostDialog::reject()
{
    // The cancel is asked for before the dialog closes, so a post under way is stopped first.
    if (m_poster)
        m_poster->cancel();  // told at once; a post that may have been made is still said
    QDialog::reject();
}

}  // namespace harmona
