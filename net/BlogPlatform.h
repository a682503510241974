#pragma once
// A kind of blog the program posts to, described by itself: the words of its account's boxes and which
// boxes it has, where its posting interface is and the poster that speaks to it. Each platform is made in
// the file of its poster and is one row of the registry (BlogPlatform.cpp); nothing else in the program
// tells one platform from another. The accounts file keeps an account's platform by its `id`.
#include <QString>
#include <QUrl>

#include <chrono>
#include <vector>

class QNetworkAccessManager;
class QObject;

namespace harmona {

struct BlogAccount;
struct BlogPost;
class BlogPoster;

// The captions of an account's boxes, and where the blog shows the secret.
struct AccountWords {
    QString address;      // the address box's caption
    QString user;
    QString blogId;       // empty: the platform has no blog ID
    QString secret;       // アプリケーションパスワード, API キー, パスワード
    QString where;        // where to find or make the secret
    QString addressHint;  // shown in an empty address box
    QString blogIdHint;
};

struct BlogPlatform {
    QString id;    // the word the accounts file keeps it under: never changed once accounts were saved
    QString name;  // as the windows show it ("WordPress", "はてなブログ")
    AccountWords words;
    QString usualAddress;         // the interface's address offered in a new account; empty: none
    bool addressNeeded = true;    // false: an empty address box stands for the usual one of the user's blog
    bool blogIdNeeded = false;
    bool authChoice = false;      // the account says how requests are signed (WSSE or Basic)
    bool takesTags = false;       // (every platform takes categories, by name)
    QString interfaceName;        // what a site must have to be the platform ("REST API"); empty: none named
    // The address the posting interface is asked at, for the account.
    QUrl (*interfaceAddress)(const BlogAccount& account) = nullptr;
    // The poster for a post to the account, not yet started; the caller owns it (and its parent).
    BlogPoster* (*makePoster)(const BlogAccount& account, const QString& secret, const BlogPost& post,
                              QNetworkAccessManager& network, std::chrono::milliseconds timeout,
                              QObject* parent) = nullptr;
    // The program posts for a future moment (予約投稿) only where it does so through the platform's
    // documented interface and has been tried on it.
    bool takesSchedule = false;
    // Likewise, changing a post it made (the results added to a day's post).
    bool updatesPosts = false;
};

// The platforms, in the order the windows list them.
const std::vector<const BlogPlatform*>& blogPlatforms();
// The platform of an id; nullptr when no platform has it (an account of a later version's).
const BlogPlatform* blogPlatformOf(const QString& id);
// Adds a platform after the program's own, as a test's: its id must be new and its description whole.
// False (and nothing added) otherwise.
bool addBlogPlatform(const BlogPlatform& platform);

// The program's own platforms, each in its poster's file.
extern const BlogPlatform WordPressPlatform;
extern const BlogPlatform HatenaPlatform;
extern const BlogPlatform LivedoorPlatform;
extern const BlogPlatform Fc2Platform;
extern const BlogPlatform SeesaaPlatform;

}  // namespace harmona
