#pragma once
// XML-RPC as MetaWeblog uses it: a call's bytes, and the value or fault of an answer. Values are
// QVariants: QString, int, bool, double, QDateTime, QByteArray (base64), QVariantList (array) and
// QVariantMap (struct); a date an answer gave is an XmlRpcDate.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include "core/Expected.h"

#include <optional>

namespace harmona {

// A dateTime.iso8601 as a server wrote it. The format names no time zone, and each server reads it in its
// own: a date read from a post goes back to it exactly as it came, whatever the zone of this computer.
struct XmlRpcDate {
    QString text;
    bool operator==(const XmlRpcDate& other) const = default;
};

// <?xml …?><methodCall> with the method's name and its parameters, UTF-8.
QByteArray xmlRpcCall(const QString& method, const QVariantList& params);

struct XmlRpcAnswer {
    bool fault = false;
    int faultCode = 0;
    QString faultString;
    QVariant value;  // the one parameter of a successful answer
};
// Why bytes are no answer that can be read.
enum class XmlRpcProblem {
    notAnAnswer,  // not a methodResponse
    tooDeep,      // values nested deeper than `mostDepth` arrays and structs: no blog answers so
};
// The answer of a methodResponse. Values are read by recursion, so their depth is bounded.
Expected<XmlRpcAnswer, XmlRpcProblem> readXmlRpcAnswer(const QByteArray& bytes, int mostDepth = 64);

}  // namespace harmona

Q_DECLARE_METATYPE(harmona::XmlRpcDate)
