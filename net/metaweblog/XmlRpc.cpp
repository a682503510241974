/*
 * Turns QVariant parameters into the bytes of an XML-RPC methodCall, and reads a methodResponse
 * back into one value or a fault. writeValue maps each QVariant type to its XML-RPC element by
 * recursion, falling back to a string. readXmlRpcAnswer walks the fixed frame (either
 * params/param/value or fault/value) and hands the value to readValue. readValue counts depthLeft
 * down at each array or struct it opens, so nesting past the limit fails as tooDeep instead of
 * recursing further.
 */
#include "net/metaweblog/XmlRpc.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace harmona {

namespace {

void writeValue(QXmlStreamWriter& xml, const QVariant& value)
{
    xml.writeStartElement(QStringLiteral("value"));
    // XmlRpcDate is a registered user type, so it cannot be a case of the switch below. Its text
    // goes back unchanged, in the form the server first wrote it.
    if (value.typeId() == qMetaTypeId<XmlRpcDate>()) {
        xml.writeTextElement(QStringLiteral("dateTime.iso8601"), value.value<XmlRpcDate>().text);
        xml.writeEndElement();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: xml.writeTextElement(QStringLiteral("boolean"), value.toBool() ? QStringLiteral("1") : QStringLiteral("0")); break;
    case QMetaType::Int: xml.writeTextElement(QStringLiteral("int"), QString::number(value.toInt())); break;
    // With 17 significant digits, any double reads back to the same value.
    case QMetaType::Double: xml.writeTextElement(QStringLiteral("double"), QString::number(value.toDouble(), 'g', 17)); break;
    case QMetaType::QDateTime:
        // The time is written in UTC with no zone suffix: four-digit year, month and day, then T
        // and hours:minutes:seconds.
        xml.writeTextElement(QStringLiteral("dateTime.iso8601"),
                             value.toDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HH:mm:ss")));
        break;
    case QMetaType::QByteArray: xml.writeTextElement(QStringLiteral("base64"), QString::fromLatin1(value.toByteArray().toBase64())); break;
    case QMetaType::QVariantList:
    // toList turns each string of a QStringList into a QVariant, so every item is written as a
    // string element.
    case QMetaType::QStringList:
        xml.writeStartElement(QStringLiteral("array"));
        xml.writeStartElement(QStringLiteral("data"));
        for (const QVariant& item : value.toList())
            writeValue(xml, item);
        xml.writeEndElement();
        xml.writeEndElement();
        break;
    // A QVariantMap iterates in key order, so members are written sorted by name.
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("struct"));
        const QVariantMap members = value.toMap();
        for (auto m = members.begin(); m != members.end(); ++m) {
            xml.writeStartElement(QStringLiteral("member"));
            xml.writeTextElement(QStringLiteral("name"), m.key());
            writeValue(xml, m.value());
            xml.writeEndElement();
        }
        xml.writeEndElement();
        break;
    }
    // QString and every type not listed above go through toString. An invalid QVariant gives an
    // empty string element.
    default: xml.writeTextElement(QStringLiteral("string"), value.toString()); break;
    }
    xml.writeEndElement();
}

// Reads the <value> the reader stands on, to its end tag; `depthLeft` arrays and structs may still open.
Expected<QVariant, XmlRpcProblem> readValue(QXmlStreamReader& xml, int depthLeft)
{
    const auto notAnAnswer = failure(XmlRpcProblem::notAnAnswer);
    QVariant out;
    // Characters collect here until a typed child appears. After that, typed wins and the
    // whitespace around the child is dropped. For example, <value>hi</value> gives "hi", and
    // <value> <int>5</int> </value> gives 5.
    QString bareText;  // a value without a type is a string
    bool typed = false;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement())
            return typed ? out : QVariant(bareText);
        if (xml.isCharacters()) {
            bareText += xml.text();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        typed = true;
        const QString type = xml.name().toString();
        // With mostDepth 64, sixty-four nested arrays or structs are read, and the sixty-fifth
        // fails.
        if ((type == QLatin1String("array") || type == QLatin1String("struct")) && depthLeft == 0)
            return failure(XmlRpcProblem::tooDeep);
        if (type == QLatin1String("array")) {
            QVariantList items;
            if (!xml.readNextStartElement() || xml.name() != QLatin1String("data"))
                return notAnAnswer;
            // readNextStartElement returns false at </data>, which ends the items. An empty data
            // element gives an empty list.
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("value"))
                    return notAnAnswer;
                auto item = readValue(xml, depthLeft - 1);
                if (!item)
                    return item;
                items << *item;
            }
            // This leaves the reader on </array>, so the outer loop's next token leads on to
            // </value>.
            xml.readNextStartElement();  // past </array>
            out = items;
        } else if (type == QLatin1String("struct")) {
            QVariantMap members;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("member"))
                    return notAnAnswer;
                QString name;
                std::optional<QVariant> memberValue;
                // This loop ends at </member>. A missing name gives the key "". A later member
                // with the same name replaces an earlier one.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("name")) {
                        name = xml.readElementText();
                    } else if (xml.name() == QLatin1String("value")) {
                        auto value = readValue(xml, depthLeft - 1);
                        if (!value)
                            return value;
                        memberValue = std::move(*value);
                    } else {
                        // Skipping reads through what the element holds without recursion.
                        xml.skipCurrentElement();
                    }
                }
                // One member without a value rejects the whole answer.
                if (!memberValue)
                    return notAnAnswer;
                members.insert(name, *memberValue);
            }
            out = members;
        } else {
            // readElementText leaves the reader on the type's end tag. Child elements inside a
            // scalar set the reader's error.
            const QString text = xml.readElementText();
            if (xml.hasError())
                return notAnAnswer;
            if (type == QLatin1String("int") || type == QLatin1String("i4") || type == QLatin1String("i8"))
            {
                bool fits = false;
                const int n = text.trimmed().toInt(&fits);
                // Text too large for int falls back to qlonglong, so "3000000000" gives
                // 3000000000. Text that is not a number gives 0.
                out = fits ? QVariant(n) : QVariant(text.trimmed().toLongLong());
            }
            else if (type == QLatin1String("boolean"))
                out = text.trimmed() == QLatin1String("1");
            else if (type == QLatin1String("double"))
                out = text.trimmed().toDouble();
            else if (type == QLatin1String("dateTime.iso8601"))
                out = QVariant::fromValue(XmlRpcDate{text.trimmed()});
            else if (type == QLatin1String("base64"))
                out = QByteArray::fromBase64(text.toLatin1());
            else if (type == QLatin1String("nil"))
                out = QVariant();
            else
                out = text;
        }
    }
    // The reader hit malformed XML or the end of the bytes before this value's end tag.
    return notAnAnswer;
}

}  // namespace

QByteArray xmlRpcCall(const QString& method, const QVariantList& params)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("methodCall"));
    xml.writeTextElement(QStringLiteral("methodName"), method);
    xml.writeStartElement(QStringLiteral("params"));
    for (const QVariant& p : params) {
        xml.writeStartElement(QStringLiteral("param"));
        writeValue(xml, p);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

Expected<XmlRpcAnswer, XmlRpcProblem> readXmlRpcAnswer(const QByteArray& bytes, int mostDepth)
{
    const auto notAnAnswer = failure(XmlRpcProblem::notAnAnswer);
    QXmlStreamReader xml(bytes);
    // The document's first element must be methodResponse.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("methodResponse"))
        return notAnAnswer;
    if (!xml.readNextStartElement())
        return notAnAnswer;
    XmlRpcAnswer answer;
    if (xml.name() == QLatin1String("fault")) {
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("value"))
            return notAnAnswer;
        // A fault value is read under the same depth limit. If it is not a struct, the map is
        // empty, giving code 0 and an empty string.
        const auto value = readValue(xml, mostDepth);
        if (!value)
            return failure(value.error());
        const QVariantMap members = value->toMap();
        answer.fault = true;
        answer.faultCode = members.value(QStringLiteral("faultCode")).toInt();
        answer.faultString = members.value(QStringLiteral("faultString")).toString();
        return answer;
    }
    // A response with no param, or with anything else in place of params, is not an answer. Only
    // the first param's value is read.
    if (xml.name() != QLatin1String("params") || !xml.readNextStartElement() || xml.name() != QLatin1String("param") ||
        !xml.readNextStartElement() || xml.name() != QLatin1String("value"))
        return notAnAnswer;
    const auto value = readValue(xml, mostDepth);
    if (!value)
        return failure(value.error());
    answer.value = *value;
    return answer;
}

}  // namespace harmona
