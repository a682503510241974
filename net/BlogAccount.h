#pragma once
// A blog the user posts to: which kind of blog, where its posting interface is, and as whom. The secret
// (application password, API key or password) is no part of it: it lives in the desktop's secret store.
#include "net/BlogPlatform.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace harmona {

// The kind of blog an account is on: one of the platforms (BlogPlatform.h).
using BlogKind = const BlogPlatform*;

// How an AtomPub request proves who sends it. はてなブログ takes both; livedoor Blog takes WSSE.
enum class AtomAuth { wsse, basic };

struct BlogAccount {
    QString id;  // made once; names the account's settings and its secret
    BlogKind kind = &WordPressPlatform;
    QString name;     // as the lists show it
    QString address;  // WordPress: the site; FC2, Seesaa: the XML-RPC endpoint; AtomPub: empty for the usual one
    QString user;     // the user name, はてな ID or livedoor ID
    QString blogId;   // はてなブログ: the blog's domain; livedoor: the blog ID; MetaWeblog: which of the user's blogs
    AtomAuth atomAuth = AtomAuth::wsse;
    // What the user last wrote before and after the table for this blog.
    QString textBefore;
    QString textAfter;
    // The name its secret is kept under in the secret store; empty for an account whose secret was kept
    // before secrets were named (under the bare id).
    QString secretKey;

    bool operator==(const BlogAccount&) const = default;
};

// The address the posting interface is asked at: the platform's (the site for WordPress, the collection
// of entries for AtomPub, the XML-RPC endpoint for MetaWeblog).
QUrl interfaceAddress(const BlogAccount& account);

// The name the account's secret is kept under now, and the name a secret written now is given: the program
// and the account, as the desktop's list of passwords shows them (Windows' Credential Manager lists them by
// this name alone), with the id that tells two accounts of one name apart.
QString storedSecretKey(const BlogAccount& account);
QString newSecretKey(const BlogAccount& account);

// Why an address is not one to send a password to.
enum class AddressProblem {
    none,
    notAnAddress,  // not an http(s) address with a host
    notEncrypted,  // plain http to a host other than this computer
};
// Passwords travel encrypted: https to any host, plain http only to a loopback address (a test site on
// this computer).
AddressProblem checkAddress(const QUrl& address);

// Whether two addresses are of one site: the same scheme, host and port (the usual port when none is
// written). A password is sent to the account's own site alone.
bool sameSite(const QUrl& a, const QUrl& b);

// Names typed in one box: separated by commas (, 、 ，), blanks around them dropped, empty ones left out,
// each once.
QStringList splitNames(const QString& text);

}  // namespace harmona
