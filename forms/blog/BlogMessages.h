#pragma once
// The words of posting to a blog: the names of the kinds of blog, what each calls its user and secret and
// where it shows the secret, and why a post or a secret failed.
#include "net/BlogAccount.h"
#include "net/BlogPoster.h"
#include "net/SecretStore.h"

#include <QString>

namespace harmona {

// The platform's name: "WordPress", "はてなブログ", "livedoor Blog", "FC2ブログ", "Seesaa ブログ".
QString blogKindName(BlogKind kind);

// The captions of an account's boxes for its platform, and where the blog shows the secret.
AccountWords accountWords(BlogKind kind);

// Why the post was not made, or may have been, in the program's words and then the server's own; and
// whether the user should look at the blog before trying again. `publishing`: it was to be 公開.
QString blogPostMessage(const BlogError& error, BlogKind kind, bool publishing);

// What the post dialog says of a step under way ("ログインを確かめています…").
QString postStepText(PostStep step);

// Why an account's address is not one to post to.
QString blogAddressMessage(AddressProblem problem, const QString& address);

// A box of the account or of the post left empty (its caption), or a title missing.
QString boxMissingMessage(const QString& caption);
QString titleMissingMessage();
// 予約 greyed for a platform the program does not schedule posts on, and a moment already past.
QString scheduleNotTakenText(const QString& platformName);
QString scheduleInThePastText();
// Adding results to a post: its account is gone, or keeps no secret to sign in with.
QString postAccountGoneMessage();
QString postSecretNotKeptMessage(const QString& secretName, const QString& accountName);
// The accounts could not be written into their settings file (`path`).
QString accountsNotWrittenMessage(const QString& path);
// The desktop could not open the post's page; its address, to open by hand.
QString postNotOpenedMessage(const QString& address);

// That a secret could not be kept in the secret store, why, and that it will be asked for each time.
QString secretNotKeptMessage(const SecretOutcome& outcome, BlogKind kind);

}  // namespace harmona
