// The blog's windows as the rest of the program reaches them (BlogWindows.h): what the module gives, and
// what a program that links them in puts in its place as it starts.
#include "forms/blog/BlogAccountsDialog.h"
#include "forms/blog/BlogMessages.h"
#include "forms/blog/BlogPostDialog.h"
#include "forms/blog/BlogWindows.h"
#include "forms/Texts.h"
#include "net/AccountStore.h"
#include "net/BlogServices.h"
#include "net/SecretStore.h"

namespace harmona {

namespace {

void postTable(Platform& platform, const HtmlTable& table, const QString& title, QWidget* owner)
{
    (new BlogPostDialog(platform, blogServices(), table, title, owner))->showDialog();
}

void showAccounts(Platform& platform, QWidget* owner)
{
    (new BlogAccountsDialog(platform, blogServices(), owner))->showDialog();
}

void postDay(Platform& platform, const DayBody& body, const QString& title, const PostMade& made, QWidget* owner)
{
    auto* dialog = new BlogPostDialog(platform, blogServices(), body, title, owner);
    dialog->whenPosted([made](const BlogAccount& account, const PostedEntry& entry) {
        made(account.id, entry.id, entry.address.toString(), entry.published);
    });
    dialog->showDialog();
}

void changePost(Platform& platform, const QString& accountId, const QString& postId, std::optional<bool> madePublished,
                const PostChange& change, const std::function<void(bool)>& finished, QWidget* owner)
{
    BlogServices& services = blogServices();
    const auto account = services.accounts.account(accountId);
    if (!account || !account->kind) {
        platform.stop(owner, postAccountGoneMessage(), AppTitle);
        finished(false);
        return;
    }
    // The secret as the account keeps it: an update runs without a form to type one into.
    auto* reading = new QObject(owner);
    services.secrets.read(storedSecretKey(*account), reading, [=, &platform, &services](const SecretOutcome& outcome) {
        reading->deleteLater();
        if (outcome.status != SecretOutcome::Status::done || outcome.secret.isEmpty()) {
            platform.stop(owner, postSecretNotKeptMessage(accountWords(account->kind).secret, account->name), AppTitle);
            finished(false);
            return;
        }
        BlogPost post;
        post.updateId = postId;
        post.changeBody = change;
        post.madePublished = madePublished;
        BlogPoster* poster = makePoster(*account, outcome.secret, post, services.network, services.timeout, owner);
        QObject::connect(poster, &BlogPoster::finished, owner, [=, &platform] {
            poster->deleteLater();
            const auto& done = poster->outcome();
            if (!done)
                platform.stop(owner, blogPostMessage(done.error(), account->kind, false), AppTitle);
            finished(done.has_value());
        });
        poster->start();
    });
}

const BlogWindows windows{postTable, showAccounts, postDay, changePost};

// Linked into a program, the windows take the module's place before main() runs.
[[maybe_unused]] const bool inPlace = (useLinkedBlogWindows(windows), true);

}  // namespace

}  // namespace harmona

const harmona::BlogWindows* harmona_blog_windows()
{
    return &harmona::windows;
}
