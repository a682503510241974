/*
 * Edits the blog accounts with a list on the left and a form on the right. Choosing a row makes
 * onAccountChosen load that account into the form, and startNew clears the form for a new account.
 * m_editing holds the id being edited. save checks the form, writes the account to the account
 * store and refills the list. Then, when a secret was typed, it writes that secret to the secret
 * store and, once it is kept, moves the account's key to the new one. The secret itself is never
 * shown: noteSecret only reports in the box's placeholder whether the store holds one.
 */
#include "forms/blog/BlogAccountsDialog.h"

#include "forms/blog/BlogMessages.h"
#include "forms/blog/SecretBox.h"
#include "forms/CoreText.h"
#include "forms/ControlNames.h"
#include "forms/Fonts.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"
#include "net/AccountStore.h"
#include "net/BlogServices.h"
#include "net/SecretStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace harmona {

BlogAccountsDialog::BlogAccountsDialog(Platform& platform, BlogServices& services, QWidget* owner)
    : QDialog(owner), m_platform(platform), m_services(services)
{
    setWindowTitle(QStringLiteral("ブログのアカウント - ハルモナ"));
    setFont(windowFont());
    // Closing the dialog deletes it, so each opening needs a new dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    connect(accountList, &QListWidget::currentRowChanged, this, &BlogAccountsDialog::onAccountChosen);
    // activated fires only for the user's choice, not for showKind's setCurrentIndex, so this does
    // not loop.
    connect(kindCombo, &QComboBox::activated, this, [this] {
        // The usual endpoint of the kind chosen, unless the user typed one of their own.
        const QString typed = addressEdit->text().trimmed();
        // The typed address counts as usual when it is empty or equals any kind's usual address.
        // Only then is it replaced, e.g. kind A's usual address becomes kind B's on switching,
        // while a custom endpoint stays.
        bool usual = typed.isEmpty();
        for (const BlogPlatform* platform : blogPlatforms())
            usual = usual || typed == platform->usualAddress;
        if (usual)
            addressEdit->setText(kindShown()->usualAddress);
        showKind(kindShown());
    });
    connect(newButton, &QPushButton::clicked, this, &BlogAccountsDialog::startNew);
    connect(removeButton, &QPushButton::clicked, this, &BlogAccountsDialog::removeChosen);
    connect(saveButton, &QPushButton::clicked, this, &BlogAccountsDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

BlogAccountsDialog::~BlogAccountsDialog() = default;

void BlogAccountsDialog::createControls()
{
    accountList = new QListWidget(this);
    newButton = new QPushButton(QStringLiteral("新規(&N)"), this);
    removeButton = new QPushButton(QStringLiteral("削除(&D)…"), this);
    kindCaption = new QLabel(QStringLiteral("種類(&K)"), this);
    kindCombo = new QComboBox(this);
    for (const BlogPlatform* platform : blogPlatforms())
        kindCombo->addItem(blogKindName(platform), platform->id);
    kindCaption->setBuddy(kindCombo);
    nameCaption = new QLabel(QStringLiteral("名前(&M)"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setPlaceholderText(QStringLiteral("一覧に出す名前（空欄ならブログ ID かアドレス）"));
    nameCaption->setBuddy(nameEdit);
    addressCaption = new QLabel(this);
    addressEdit = new QLineEdit(this);
    addressCaption->setBuddy(addressEdit);
    userCaption = new QLabel(this);
    userEdit = new QLineEdit(this);
    userCaption->setBuddy(userEdit);
    blogIdCaption = new QLabel(this);
    blogIdEdit = new QLineEdit(this);
    blogIdCaption->setBuddy(blogIdEdit);
    authCaption = new QLabel(QStringLiteral("認証(&H)"), this);
    authCombo = new QComboBox(this);
    authCombo->addItem(QStringLiteral("WSSE"), static_cast<int>(AtomAuth::wsse));
    authCombo->addItem(QStringLiteral("Basic"), static_cast<int>(AtomAuth::basic));
    authCaption->setBuddy(authCombo);
    std::tie(secretCaption, secretEdit) = makeSecretBox(this);
    whereLabel = new QLabel(this);
    whereLabel->setWordWrap(true);
    stateLabel = new NotifyingLabel(this);
    saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    // Without autoDefault, Enter in a line edit presses none of these buttons.
    for (QPushButton* button : {newButton, removeButton, saveButton, closeButton})
        button->setAutoDefault(false);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(accountList, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(newButton);
    listButtons->addWidget(removeButton);
    listColumn->addLayout(listButtons);
    auto* form = new QFormLayout;
    form->addRow(kindCaption, kindCombo);
    form->addRow(nameCaption, nameEdit);
    form->addRow(addressCaption, addressEdit);
    form->addRow(userCaption, userEdit);
    form->addRow(blogIdCaption, blogIdEdit);
    form->addRow(authCaption, authCombo);
    form->addRow(secretCaption, secretEdit);
    form->addRow(whereLabel);
    auto* editColumn = new QVBoxLayout;
    editColumn->addLayout(form);
    editColumn->addStretch(1);
    editColumn->addWidget(stateLabel);
    auto* columns = new QHBoxLayout;
    columns->addLayout(listColumn, 2);
    columns->addLayout(editColumn, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    nameControls(this, "BlogAccountsDialog",
                 {ROLE(accountList), ROLE(newButton), ROLE(removeButton), ROLE(kindCaption), ROLE(kindCombo), ROLE(nameCaption),
                  ROLE(nameEdit), ROLE(addressCaption), ROLE(addressEdit), ROLE(userCaption), ROLE(userEdit),
                  ROLE(blogIdCaption), ROLE(blogIdEdit), ROLE(authCaption), ROLE(authCombo), ROLE(secretCaption),
                  ROLE(secretEdit), ROLE(whereLabel), ROLE(stateLabel), ROLE(saveButton), ROLE(closeButton)});
}

void BlogAccountsDialog::showDialog(const QString& id)
{
    // The list is filled before showing, so the dialog opens on the chosen account or on a new
    // form.
    fillList(id);
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
}

void BlogAccountsDialog::fillList(const QString& chosen)
{
    // With signals blocked, clearing and adding items does not run onAccountChosen for each
    // change. The single setCurrentRow after unblocking loads the chosen account once.
    QSignalBlocker quiet(accountList);
    accountList->clear();
    int row = -1;
    for (const BlogAccount& a : m_services.accounts.accounts()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1（%2）").arg(a.name, blogKindName(a.kind)), accountList);
        item->setData(Qt::UserRole, a.id);
        // If several accounts share the id, the last one is chosen.
        if (a.id == chosen)
            row = accountList->count() - 1;
    }
    quiet.unblock();
    // An id that is empty or not found leads to the new-account form.
    if (row >= 0)
        accountList->setCurrentRow(row);
    else
        startNew();
}

BlogKind BlogAccountsDialog::kindShown() const
{
    const BlogPlatform* shown = blogPlatformOf(kindCombo->currentData().toString());
    // When the combo's data names no platform, the first platform is used.
    return shown ? shown : blogPlatforms().front();
}

void BlogAccountsDialog::showKind(BlogKind kind)
{
    const AccountWords words = accountWords(kind);
    kindCombo->setCurrentIndex(kindCombo->findData(kind->id));
    addressCaption->setText(words.address + QStringLiteral("(&R)"));
    addressEdit->setPlaceholderText(words.addressHint);
    userCaption->setText(words.user + QStringLiteral("(&U)"));
    blogIdCaption->setText(words.blogId + QStringLiteral("(&B)"));
    blogIdEdit->setPlaceholderText(words.blogIdHint);
    // Kinds whose words have no blog ID label hide that row. save then checks isVisibleTo and
    // stores an empty blog ID.
    blogIdCaption->setVisible(!words.blogId.isEmpty());
    blogIdEdit->setVisible(!words.blogId.isEmpty());
    authCaption->setVisible(kind->authChoice);
    authCombo->setVisible(kind->authChoice);
    nameSecretBox(secretCaption, kind);
    whereLabel->setText(words.where);
}

void BlogAccountsDialog::onAccountChosen()
{
    QListWidgetItem* item = accountList->currentItem();
    // A row whose id the store no longer has is treated like no row and starts a new account.
    const auto account = item ? m_services.accounts.account(item->data(Qt::UserRole).toString()) : std::nullopt;
    if (!account) {
        startNew();
        return;
    }
    m_editing = account->id;
    showKind(account->kind);
    nameEdit->setText(account->name);
    addressEdit->setText(account->address);
    userEdit->setText(account->user);
    blogIdEdit->setText(account->blogId);
    authCombo->setCurrentIndex(authCombo->findData(static_cast<int>(account->atomAuth)));
    // The box is emptied and only its placeholder tells, once noteSecret hears back, whether a
    // secret is stored.
    secretEdit->clear();
    removeButton->setEnabled(true);
    stateLabel->setText(QString());
    noteSecret(storedSecretKey(*account));
}

void BlogAccountsDialog::startNew()
{
    {
        // Without the blocker, clearing the row would call onAccountChosen, which finds no item
        // and calls startNew again, recursing.
        QSignalBlocker quiet(accountList);
        accountList->setCurrentRow(-1);
    }
    m_editing.clear();
    // This drops the check object of the account shown before. Clearing the placeholder leaves a
    // new account with no stored-secret text.
    delete m_secretCheck;
    m_secretCheck = nullptr;
    showKind(blogPlatforms().front());
    for (QLineEdit* edit : {nameEdit, addressEdit, userEdit, blogIdEdit, secretEdit})
        edit->clear();
    authCombo->setCurrentIndex(0);
    secretEdit->setPlaceholderText(QString());
    removeButton->setEnabled(false);
    stateLabel->setText(QStringLiteral("新しいアカウントです。"));
    kindCombo->setFocus();
}

// Whether the account's secret is in the store, said in its empty box.
void BlogAccountsDialog::noteSecret(const QString& key)
{
    delete m_secretCheck;
    // Each call replaces the previous check object. The placeholder stays blank until the store
    // answers. noStore and failed share one text.
    m_secretCheck = new QObject(this);
    secretEdit->setPlaceholderText(QString());
    m_services.secrets.read(key, m_secretCheck, [this](const SecretOutcome& outcome) {
        switch (outcome.status) {
        case SecretOutcome::Status::done:
            secretEdit->setPlaceholderText(QStringLiteral("保管してあります（変えるときだけ入れて下さい）"));
            break;
        case SecretOutcome::Status::notFound:
            secretEdit->setPlaceholderText(QStringLiteral("保管されていません（投稿のたびに入れます）"));
            break;
        case SecretOutcome::Status::noStore:
        case SecretOutcome::Status::failed:
            secretEdit->setPlaceholderText(QStringLiteral("キーリングが使えません（投稿のたびに入れます）"));
            break;
        }
    });
}

void BlogAccountsDialog::save()
{
    // The kind comes from the combo, so switching kinds in the form changes the saved kind.
    const BlogKind kind = kindShown();
    const AccountWords words = accountWords(kind);
    BlogAccount account;
    // An empty or vanished m_editing gives a fresh account. Otherwise fields the form does not
    // show are kept from the store.
    if (const auto existing = m_services.accounts.account(m_editing))
        account = *existing;  // keeps its id and its remembered texts
    account.kind = kind;
    account.user = userEdit->text().trimmed();
    account.blogId = blogIdEdit->isVisibleTo(this) ? blogIdEdit->text().trimmed() : QString();
    account.atomAuth = static_cast<AtomAuth>(authCombo->currentData().toInt());
    QString address = addressEdit->text().trimmed();
    if (!address.isEmpty() && !address.contains(QLatin1String("://")))
        address.prepend(QStringLiteral("https://"));  // a site typed without its scheme
    account.address = address;

    QString missing;
    // Only the first missing field is reported, checked in the order address, user, blog ID. The
    // user is required for every kind.
    if (kind->addressNeeded && address.isEmpty())
        missing = words.address;
    else if (account.user.isEmpty())
        missing = words.user;
    else if (kind->blogIdNeeded && account.blogId.isEmpty())
        missing = words.blogId;
    if (!missing.isEmpty()) {
        m_platform.stop(this, boxMissingMessage(missing), AppTitle);
        return;
    }
    const QUrl target = interfaceAddress(account);
    // The interface address built from the account is what gets checked, and focus returns to the
    // address box so it can be corrected.
    if (const AddressProblem problem = checkAddress(target); problem != AddressProblem::none) {
        m_platform.stop(this, blogAddressMessage(problem, target.toString()), AppTitle);
        addressEdit->setFocus();
        return;
    }
    account.name = nameEdit->text().trimmed();
    if (account.name.isEmpty())
        account.name = !account.blogId.isEmpty() ? account.blogId : !address.isEmpty() ? QUrl(address).host() : account.user;

    const QString id = m_services.accounts.save(account);
    // save gives the account's id, new for a new account. When the store cannot be written, this
    // stops before the list, m_lastSaved and the secret change.
    if (!m_services.accounts.writable()) {
        m_platform.stop(this, accountsNotWrittenMessage(AccountStore::usualPath()), AppTitle);
        return;
    }
    m_lastSaved = id;
    // The secret is taken before fillList, because fillList chooses the row and onAccountChosen
    // clears the secret box.
    const QString secret = secretEdit->text();
    fillList(id);
    if (secret.isEmpty()) {
        stateLabel->setText(QStringLiteral("保存しました。"));
        return;
    }
    stateLabel->setText(QStringLiteral("%1を保管しています…").arg(words.secret));
    // Kept under the account's name as it is now; once kept, the name it had before is dropped.
    account.id = id;
    const QString key = newSecretKey(account);
    const QString before = storedSecretKey(account);
    m_services.secrets.write(key, secret, this, [this, kind, words, account, key, before](const SecretOutcome& outcome) {
        if (outcome.status == SecretOutcome::Status::done) {
            // The account is fetched again from the store. Only when the key changed is the new
            // key recorded and the old entry removed, and that removal's outcome is ignored. With
            // the same key, the write replaced the entry in place.
            if (auto named = m_services.accounts.account(account.id); named && before != key) {
                named->secretKey = key;
                m_services.accounts.save(*named);
                m_services.secrets.remove(before, this, [](const SecretOutcome&) {});
            }
            stateLabel->setText(QStringLiteral("保存しました。%1はキーリングに保管しました。").arg(words.secret));
            // The box was emptied by fillList, so its placeholder now says the secret is stored.
            secretEdit->setPlaceholderText(QStringLiteral("保管してあります（変えるときだけ入れて下さい）"));
            return;
        }
        // The account stays saved without its secret, and the user is told why the secret was not
        // kept.
        stateLabel->setText(QStringLiteral("保存しました。%1は保管していません。").arg(words.secret));
        m_platform.notice(this, secretNotKeptMessage(outcome, kind), AppTitle);
    });
}

void BlogAccountsDialog::removeChosen()
{
    const auto account = m_services.accounts.account(m_editing);
    // Nothing is done for a new account, which has no id in the store.
    if (!account)
        return;
    // The question defaults to No, so Enter keeps the account.
    if (!m_platform.ask(this,
                        QStringLiteral("アカウント「%1」を削除しますか？\n保管した%2も削除します。").arg(account->name, accountWords(account->kind).secret),
                        QStringLiteral("確認 - ハルモナ"), Platform::Default::No))
        return;
    // The account goes first. Removing its secret is asynchronous and its outcome is not acted on.
    m_services.accounts.remove(account->id);
    m_services.secrets.remove(storedSecretKey(*account), this, [](const SecretOutcome&) {
        // Without a store nothing was kept; a store that refuses keeps an entry no account names.
    });
    // Refilling without a choice opens the new-account form.
    fillList({});
    stateLabel->setText(QStringLiteral("削除しました。"));
}

}  // namespace harmona
