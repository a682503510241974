#pragma once
// The windows that post to a blog and keep its accounts. They need Qt Network and the desktop's secret
// store, which nothing else in the program does; so that a start does not load them, the program keeps
// them in a module of their own (harmona-blog.so beside the program, or in its private library folder)
// loaded the first time one is opened. Tests and a build without that module link them in.
#include "core/publish/TableHtml.h"
#include "platform/Platform.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace harmona {

// A day's post's body from the user's texts before and after its races.
using DayBody = std::function<std::string(std::string_view textBefore, std::string_view textAfter)>;
// Heard when a post is made: the id of the account it went to, the post's id and address, and whether it
// was published (not a draft or a post for later).
using PostMade = std::function<void(const QString& accountId, const QString& postId, const QString& address, bool published)>;
// What becomes of a post's body as the blog holds it now; nullopt when the part it changes is gone.
using PostChange = std::function<std::optional<QString>(const QString& body)>;

struct BlogWindows {
    // ブログに投稿: `table` posted, `title` offered as the post's title; the dialog belongs to `owner`.
    void (*postTable)(Platform& platform, const HtmlTable& table, const QString& title, QWidget* owner);
    // ブログのアカウント.
    void (*showAccounts)(Platform& platform, QWidget* owner);
    // ブログに投稿 of a day's races: its body made from the texts the user gives.
    void (*postDay)(Platform& platform, const DayBody& body, const QString& title, const PostMade& made, QWidget* owner);
    // A post the program made, changed in its body alone with the account's stored secret; a failure is told
    // over `owner`. `madePublished`: whether it was published when made, where that is known. `finished`
    // hears whether the post now holds the change.
    void (*changePost)(Platform& platform, const QString& accountId, const QString& postId, std::optional<bool> madePublished,
                       const PostChange& change, const std::function<void(bool changed)>& finished, QWidget* owner);
};

// The blog's windows, loaded at their first use; on failure nullptr, having told the user why over `owner`.
const BlogWindows* blogWindows(Platform& platform, QWidget* owner);

// The windows linked into this program, used from then on instead of the module.
void useLinkedBlogWindows(const BlogWindows& windows);

}  // namespace harmona

// What the module gives: the name looked up when it is loaded.
extern "C" const harmona::BlogWindows* harmona_blog_windows();
