// The blog's windows as the rest of the program reaches them (BlogWindows.h): what the module gives, and
// what a program that links them in puts in its place as it starts.
#include "forms/blog/BlogAccountsDialog.h"
#include "forms/blog/BlogPostDialog.h"
#include "forms/blog/BlogWindows.h"
#include "net/BlogServices.h"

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

const BlogWindows windows{postTable, showAccounts};

// Linked into a program, the windows take the module's place before main() runs.
[[maybe_unused]] const bool inPlace = (useLinkedBlogWindows(windows), true);

}  // namespace

}  // namespace harmona

const harmona::BlogWindows* harmona_blog_windows()
{
    return &harmona::windows;
}
