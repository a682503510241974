/*
 * Builds the Japanese messages for blog posting: a platform's name and account words, read
 * straight from the kind's own fields, and texts for address problems, steps under way, failed
 * posts, unkept secrets and empty boxes. The functions keep no state and can be called in any
 * order. blogPostMessage picks one text per error reason and reuses blogAddressMessage and
 * scheduleNotTakenText for it. It then adds the server's own words or code, and a closing line on
 * whether a post or a rewrite may already have happened.
 */
#include "forms/blog/BlogMessages.h"

#include "forms/CoreText.h"

namespace harmona {

namespace {

// A word before a particle: a blank after it when it ends in Latin letters ("WordPress に", "はてな ID か").
QString beforeParticle(const QString& word)
{
    // Only a last character below 0x80 that is a letter or digit earns the blank: "WordPress"
    // becomes "WordPress ", "ID" becomes "ID ", while "はてなブログ" and an empty word come back
    // unchanged.
    return !word.isEmpty() && word.back().unicode() < 0x80 && word.back().isLetterOrNumber() ? word + QLatin1Char(' ') : word;
}

}  // namespace

QString blogKindName(BlogKind kind)
{
    // `kind` is dereferenced without a check, so callers must pass a real platform.
    return kind->name;
}

AccountWords accountWords(BlogKind kind)
{
    return kind->words;
}

QString blogAddressMessage(AddressProblem problem, const QString& address)
{
    if (problem == AddressProblem::notEncrypted)
        return QStringLiteral("「%1」へは、パスワードが暗号化されずに送られてしまいます。\n"
                              "https:// で始まるアドレスにして下さい（http:// はこのコンピューターの中のサイトにだけ使えます）。")
            .arg(address);
    return QStringLiteral("「%1」はブログのアドレスとして使えません。\nhttps:// で始まるアドレスを入れて下さい。").arg(address);
}

QString blogPostMessage(const BlogError& e, BlogKind kind, bool publishing)
{
    const AccountWords words = accountWords(kind);
    QString text;
    switch (e.why) {
    case BlogError::Why::notAnAddress:
    case BlogError::Why::notEncrypted:
        // Two error reasons map onto the two address problems; `detail` carries the refused
        // address.
        text = blogAddressMessage(e.why == BlogError::Why::notEncrypted ? AddressProblem::notEncrypted : AddressProblem::notAnAddress,
                                  e.detail);
        // A note on where the address came from is added only for a redirect or the server's
        // answer; any other source adds no line.
        if (e.addressFrom == BlogError::From::redirect)
            text += QStringLiteral("\n（ブログのサーバーが、このアドレスへ転送しようとしました。）");
        else if (e.addressFrom == BlogError::From::answer)
            text += QStringLiteral("\n（ブログのサーバーが、投稿の窓口としてこのアドレスを示しました。）");
        break;
    case BlogError::Why::otherSite:
        // `detail` is the other site's address; the second sentence names the account's secret
        // word, since that word is what was kept from the other site.
        text = (e.addressFrom == BlogError::From::redirect
                    ? QStringLiteral("ブログのサーバーが、別のサイト「%1」へ転送しようとしました。\n")
                    : QStringLiteral("ブログのサーバーが、投稿の窓口として別のサイト「%1」を示しました。\n"))
                   .arg(e.detail) +
               QStringLiteral("%1を別のサイトへ送らないよう、つなぐのをやめました。\nアカウントのアドレスを確かめて下さい。")
                   .arg(words.secret);
        break;
    case BlogError::Why::wrongPassword:
        // The platform name and the user word go through beforeParticle, so "WordPress" reads
        // "WordPress にログイン…"; the secret word comes last and takes no blank.
        text = QStringLiteral("%1にログインできませんでした。\n%2か%3が違います。")
                   .arg(beforeParticle(blogKindName(kind)), beforeParticle(words.user), words.secret);
        break;
    case BlogError::Why::noRight:
        // Only a failed publish suggests posting as a draft instead; a failed draft just says the
        // right is missing.
        text = publishing ? QStringLiteral("このユーザーには、記事を公開する権限がありません。\n下書きとして投稿し、公開はブログの管理画面から頼んで下さい。")
                          : QStringLiteral("このユーザーには、記事を投稿する権限がありません。");
        break;
    case BlogError::Why::notFound:
        // An empty `detail` gives the general text, naming the platform's blog-ID caption or ユーザー名
        // where the platform has none; a non-empty one is the blog ID that was not found.
        text = e.detail.isEmpty() ? QStringLiteral("投稿先が見つかりませんでした。\nアカウントのアドレスや%1を確かめて下さい。")
                                        .arg(words.blogId.isEmpty() ? QStringLiteral("ユーザー名") : words.blogId)
                                  : QStringLiteral("このユーザーのブログに、ID が「%1」のブログはありません。").arg(e.detail);
        break;
    case BlogError::Why::notTheInterface:
        // Where the platform names its interface, both names are shown raw after a blank;
        // otherwise the platform name alone goes through beforeParticle.
        text = !kind->interfaceName.isEmpty()
                   ? QStringLiteral("このアドレスは %1 のサイトではないようです（投稿の窓口の %2 が見つかりません）。\nサイトのアドレスを確かめて下さい。")
                         .arg(kind->name, kind->interfaceName)
                   : QStringLiteral("このアドレスは%1の投稿の窓口として答えませんでした。\nアカウントのアドレスを確かめて下さい。")
                         .arg(beforeParticle(blogKindName(kind)));
        break;
    case BlogError::Why::moved:
        text = QStringLiteral("投稿先が「%1」に移っています。\nアカウントのアドレスを直して下さい。").arg(e.detail);
        break;
    case BlogError::Why::unknownCategory:
        text = QStringLiteral("カテゴリー「%1」がブログにありません。\nブログの管理画面でカテゴリーを作るか、名前を直して下さい。").arg(e.detail);
        break;
    case BlogError::Why::refused: text = QStringLiteral("ブログが投稿を受け付けませんでした。"); break;
    case BlogError::Why::serverError:
        text = QStringLiteral("ブログのサーバーでエラーが起きました。\nしばらくしてから、やり直して下さい。");
        break;
    case BlogError::Why::certificate:
        text = QStringLiteral("ブログのサーバーの証明書が信頼できないため、接続をやめました。\n%1").arg(e.detail);
        break;
    case BlogError::Why::network: text = QStringLiteral("ブログのサーバーにつながりませんでした。\n%1").arg(e.detail); break;
    case BlogError::Why::cutOff:
        text = QStringLiteral("ブログのサーバーが、返事の途中で接続を切りました。\n%1").arg(e.detail);
        break;
    case BlogError::Why::tooLarge:
        // Integer division rounds down to whole MB: a limit of 5 242 880 bytes shows 5, and 5 500
        // 000 bytes would also show 5.
        text = QStringLiteral("ブログのサーバーの返事が大きすぎるため（%1 MB を超えました）、読むのをやめました。")
                   .arg(MostAnswerBytes / (1024 * 1024));
        break;
    case BlogError::Why::tooDeep:
        text = QStringLiteral("ブログのサーバーの返事は、入れ子が深すぎるため（%1 段を超えました）、読めませんでした。").arg(MostAnswerDepth);
        break;
    case BlogError::Why::timeout: text = QStringLiteral("ブログのサーバーから、決まった時間のうちに返事がありませんでした。"); break;
    case BlogError::Why::cancelled: text = QStringLiteral("投稿を中止しました。"); break;
    case BlogError::Why::postGone:
        text = QStringLiteral("ブログにその記事がありません（削除されたか、ゴミ箱に入っています）。新しく投稿して下さい。");
        break;
    case BlogError::Why::partGone:
        text = QStringLiteral("ブログの記事から、このレースの出走表がなくなっています。新しく投稿して下さい。");
        break;
    case BlogError::Why::cannotUpdate:
        text = QStringLiteral("%1 の記事に結果を追加することはできません。").arg(kind->name);
        break;
    case BlogError::Why::statusUnknown:
        text = QStringLiteral("この記事が公開されているか下書きかが、ブログの返事からも記録からも分からないため、"
                              "書き換えませんでした（書き換えると、公開か下書きかが変わってしまうおそれがあります）。");
        break;
    // The same text the dialog puts on the greyed 予約 button's tooltip.
    case BlogError::Why::cannotSchedule: text = scheduleNotTakenText(kind->name); break;
    case BlogError::Why::conflict:
        text = QStringLiteral("記事を読んでから書き換えるまでの間に、ブログで記事が変わりました。もう一度やり直して下さい。");
        break;
    }
    // The status is HTTP's, or an XML-RPC fault's own code.
    const QString code = e.status == 0 ? QString()
                         : e.isFault   ? QStringLiteral("エラー番号 %1").arg(e.status)
                                       : QStringLiteral("HTTP %1").arg(e.status);
    // Server words come first, with the code in brackets. A code without words says the answer had
    // no explanation, except for tooLarge and tooDeep, whose answers were not read through.
    if (!e.serverWords.isEmpty())
        text += QStringLiteral("\n\nブログからの返事：%1").arg(e.serverWords) + (code.isEmpty() ? QString() : QStringLiteral("（%1）").arg(code));
    else if (!code.isEmpty() && e.why != BlogError::Why::tooLarge && e.why != BlogError::Why::tooDeep)
        text += QStringLiteral("\n\nブログからの返事には、説明がありませんでした（%1）。").arg(code);
    // Every message ends with one of four lines: ofUpdate picks rewrite or new-post wording, and
    // mayHavePosted asks the user to look at the blog before trying again.
    if (e.ofUpdate)
        text += e.mayHavePosted ? QStringLiteral("\n\n書き換えの途中で止まったため、記事が書き換わったかどうか分かりません。\n"
                                                 "ブログの管理画面で確かめてから、やり直して下さい。")
                                : QStringLiteral("\n\n記事は書き換えていません。");
    else
        text += e.mayHavePosted ? QStringLiteral("\n\n投稿の途中で止まったため、記事ができたかどうか分かりません。\n"
                                                 "ブログの管理画面で確かめてから、やり直して下さい。")
                                : QStringLiteral("\n\n記事は投稿していません。");
    return text;
}

QString postStepText(PostStep step)
{
    switch (step) {
    case PostStep::connecting: return QStringLiteral("サイトにつないでいます…");
    case PostStep::checkingLogin: return QStringLiteral("ログインを確かめています…");
    case PostStep::findingCategories: return QStringLiteral("カテゴリーとタグを確かめています…");
    case PostStep::posting: return QStringLiteral("投稿しています…");
    case PostStep::readingPost: return QStringLiteral("ブログの記事を読んでいます…");
    // readingAddress falls out of the switch to the text below, as does any value outside the
    // enum.
    case PostStep::readingAddress: break;
    }
    return QStringLiteral("記事のアドレスを読んでいます…");
}

QString secretNotKeptMessage(const SecretOutcome& outcome, BlogKind kind)
{
    // noStore gets its own sentence; any other status adds the store's detail only when that
    // detail is non-empty. The last line is added in every case.
    QString text = QStringLiteral("%1を保管できませんでした。").arg(beforeParticle(accountWords(kind).secret));
    if (outcome.status == SecretOutcome::Status::noStore)
        text += QStringLiteral("\nこのデスクトップには、パスワードを保管する場所（キーリング）がありません。");
    else if (!outcome.detail.isEmpty())
        text += QStringLiteral("\nパスワードを保管する場所（キーリング）が使えません：%1").arg(outcome.detail);
    text += QStringLiteral("\n\nファイルには書きません。投稿するたびに入れて下さい。");
    return text;
}

QString boxMissingMessage(const QString& caption)
{
    return QStringLiteral("「%1」を入れて下さい。").arg(caption);
}

QString scheduleNotTakenText(const QString& platformName)
{
    return QStringLiteral("予約投稿は WordPress だけです。%1 の投稿の窓口には公開する日時を決めるやり方がなく、"
                          "日時を付けても投稿日になるだけで、すぐに公開されます。").arg(platformName);
}

QString scheduleInThePastText()
{
    return QStringLiteral("予約投稿の日時が過ぎています。これから先の日時を入れて下さい。");
}

QString postAccountGoneMessage()
{
    return QStringLiteral("その記事を投稿したブログのアカウントがありません（削除されています）。記事は書き換えていません。");
}

QString postSecretNotKeptMessage(const QString& secretName, const QString& accountName)
{
    // The template names %2 before %1, but arg fills %1 with secretName and %2 with accountName,
    // whatever their order in the text.
    return QStringLiteral("アカウント「%2」の%1が保存されていないため、記事を書き換えられませんでした。"
                          "「ブログのアカウント」で%1を保存してから、やり直して下さい。")
        .arg(secretName, accountName);
}

QString titleMissingMessage()
{
    return QStringLiteral("タイトルを入れて下さい。");
}

QString accountsNotWrittenMessage(const QString& path)
{
    // The path is shown through shownPath, not raw.
    return QStringLiteral("アカウントを設定ファイルに書けませんでした。\n%1").arg(shownPath(path));
}

QString postNotOpenedMessage(const QString& address)
{
    return QStringLiteral("ブラウザを開けませんでした。\n記事のアドレスは次のとおりです。\n%1").arg(address);
}

}  // namespace harmona
