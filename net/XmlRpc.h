#pragma once
// XML-RPC as MetaWeblog uses it: a call's bytes, and the value or fault of an answer. Values are
// QVariants: QString, int, bool, double, QDateTime, QByteArray (base64), QVariantList (array) and
// QVariantMap (struct).
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace harmona {

// <?xml …?><methodCall> with the method's name and its parameters, UTF-8.
QByteArray xmlRpcCall(const QString& method, const QVariantList& params);

struct XmlRpcAnswer {
    bool fault = false;
    int faultCode = 0;
    QString faultString;
    QVariant value;  // the one parameter of a successful answer
};
// The answer of a methodResponse; nullopt when the bytes are not one.
std::optional<XmlRpcAnswer> readXmlRpcAnswer(const QByteArray& bytes);

}  // namespace harmona
