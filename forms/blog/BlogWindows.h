#pragma once
// The windows that post to a blog and keep its accounts. They need Qt Network and the desktop's secret
// store, which nothing else in the program does; so that a start does not load them, the program keeps
// them in a module of their own (harmona-blog.so beside the program, or in its private library folder)
// loaded the first time one is opened. Tests and a build without that module link them in.
#include "core/publish/TableHtml.h"
#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace harmona {

struct BlogWindows {
    // ブログに投稿: `table` posted, `title` offered as the post's title; the dialog belongs to `owner`.
    void (*postTable)(Platform& platform, const HtmlTable& table, const QString& title, QWidget* owner);
    // ブログのアカウント.
    void (*showAccounts)(Platform& platform, QWidget* owner);
};

// The blog's windows, loaded at their first use; on failure nullptr, having told the user why over `owner`.
const BlogWindows* blogWindows(Platform& platform, QWidget* owner);

// The windows linked into this program, used from then on instead of the module.
void useLinkedBlogWindows(const BlogWindows& windows);

}  // namespace harmona

// What the module gives: the name looked up when it is loaded.
extern "C" const harmona::BlogWindows* harmona_blog_windows();
