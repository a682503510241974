// What travels: the WSSE token, XML-RPC answers as servers write them, and a server's words taken from
// whatever it answered.
#include "net/BlogPoster.h"
#include "net/atompub/Wsse.h"
#include "net/metaweblog/XmlRpc.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace harmona;

// A fixed nonce and time make the token exact. The creation time, 21:00 at nine hours east of UTC,
// goes out as 12:00Z, and the nonce goes out base64-encoded.
TEST(WireFormat, WsseTokenDigestsNonceCreatedAndKey)
{
    // The digest worked out apart from the program: printf '%s' "$nonce$created$key" | openssl sha1 -binary | base64
    const QByteArray token = wsseToken(QStringLiteral("harmona"), QStringLiteral("api-key-ハルモナ"),
                                       QByteArray("0123456789abcdefghij"),
                                       QDateTime(QDate(2024, 5, 1), QTime(21, 0), QTimeZone(9 * 3600)));
    EXPECT_EQ(token, "UsernameToken Username=\"harmona\", PasswordDigest=\"VKtJXpLGt6a3dP81f5jCTOiV8Y0=\", "
                     "Nonce=\"MDEyMzQ1Njc4OWFiY2RlZmdoaWo=\", Created=\"2024-05-01T12:00:00Z\"");
    // Fresh nonces differ from call to call and are 20 bytes long, the same length as the fixed
    // one above.
    EXPECT_NE(freshNonce(), freshNonce());
    EXPECT_EQ(freshNonce().size(), 20);
}

TEST(WireFormat, XmlRpcAnswersAsServersWriteThem)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<QVariant> value;  // nullopt: not an answer
        bool fault = false;
    };
    // The cases cover a typed string and an untyped value read as a string, with its entity
    // decoded and the blanks between elements ignored. They cover an i4, a boolean and an int too
    // big for 32 bits, which stays a 64-bit integer, and nested structs read as nested maps. A
    // date loses its leading blank and keeps its text otherwise. Last come a fault and three
    // inputs that are no answer at all.
    const Case cases[] = {
        {"a typed string", "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>77</string></value></param></params></methodResponse>",
         QVariant(QStringLiteral("77"))},
        {"an untyped value, with blanks", "<methodResponse>\n <params>\n  <param>\n   <value>ハルモナ &amp; 1</value>\n  </param>\n </params>\n</methodResponse>",
         QVariant(QStringLiteral("ハルモナ & 1"))},
        {"an i4 and a boolean in an array",
         "<methodResponse><params><param><value><array><data><value><i4>-3</i4></value><value><boolean>1</boolean></value>"
         "<value><int>12345678901</int></value></data></array></value></param></params></methodResponse>",
         QVariant(QVariantList{-3, true, 12345678901LL})},
        {"a struct in a struct",
         "<methodResponse><params><param><value><struct><member><name>blog</name><value><struct><member><name>id</name>"
         "<value><string>x</string></value></member></struct></value></member><member><name>n</name><value><double>2.5</double>"
         "</value></member></struct></value></param></params></methodResponse>",
         QVariant(QVariantMap{{QStringLiteral("blog"), QVariantMap{{QStringLiteral("id"), QStringLiteral("x")}}}, {QStringLiteral("n"), 2.5}})},
        {"a date, kept as the server wrote it (no zone is named)",
         "<methodResponse><params><param><value><dateTime.iso8601> 20261214T09:30:00</dateTime.iso8601></value></param></params></methodResponse>",
         QVariant::fromValue(XmlRpcDate{QStringLiteral("20261214T09:30:00")})},
        {"a fault",
         "<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>4</int></value></member>"
         "<member><name>faultString</name><value><string>Too many parameters.</string></value></member></struct></value></fault></methodResponse>",
         QVariant(), true},
        {"an HTML page", "<html><body>Not here</body></html>", std::nullopt},
        {"cut short", "<methodResponse><params><param><value><struct><member><name>a</name>", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = readXmlRpcAnswer(c.bytes);
        // Whether an answer was read must match before anything in it is compared.
        ASSERT_EQ(answer.has_value(), c.value.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->fault, c.fault);
        // A fault carries its code and string in place of a value.
        if (c.fault) {
            EXPECT_EQ(answer->faultCode, 4);
            EXPECT_EQ(answer->faultString, QStringLiteral("Too many parameters."));
        } else {
            EXPECT_EQ(answer->value, *c.value);
        }
    }
}

TEST(WireFormat, TheServersWordsFromWhateverItAnswered)
{
    struct Case {
        QByteArray body;
        QString words;
    };
    // The words come from a JSON message, or from an HTML title with its line break and spaces
    // folded into one space. With no title they come from the text with scripts dropped, so only
    // the heading remains. A fragment has its tags taken out and its line break turned into a
    // space, and plain text is trimmed. 400 characters are cut to 300 plus an ellipsis, and an
    // empty body gives an empty string.
    const Case cases[] = {
        {R"({"code":"rest_cannot_publish","message":"Sorry, you are not allowed to publish posts as this user.","data":{"status":403}})",
         QStringLiteral("Sorry, you are not allowed to publish posts as this user.")},
        {"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>503 Service\n Unavailable</title></head><body><p>x</p></body></html>",
         QStringLiteral("503 Service Unavailable")},
        {"<html><body><h1>エラー</h1><script>var a = 1 < 2;</script></body></html>", QStringLiteral("エラー")},
        {"<p>no <b>title</b><br>here", QStringLiteral("no title here")},
        {"  401 Unauthorized\r\n", QStringLiteral("401 Unauthorized")},
        {QByteArray(400, 'a'), QString(300, QLatin1Char('a')) + QStringLiteral("…")},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serverWordsOf(c.body), c.words) << c.body.toStdString();
}
