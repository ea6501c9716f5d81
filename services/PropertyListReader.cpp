/*
 * Parses an XML property list whose top level is a dictionary into a QJsonObject. Parser walks the
 * XML stream recursively. readDict() expects key elements, each followed by a value. readValue()
 * turns dict and array into nested containers, true and false into booleans, integer and real into
 * numbers, and string, date and data into strings. The first error is kept and reported with the
 * reader's line number. readDictionaryFile() only adds reading the file.
 */
#include "services/PropertyListReader.h"

#include <QFile>
#include <QJsonArray>
#include <QXmlStreamReader>

namespace velomi {

namespace {

// Far deeper than any real list; bounds the recursion so a hostile document cannot overflow the
// stack.
constexpr int kMaxDepth = 128;

class Parser {
public:
    explicit Parser(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    PropertyListReader::Result run()
    {
        // The first start element must be plist, and the element inside it must be dict. Nothing
        // after that dictionary is read.
        if (!nextElement() || m_xml.name() != u"plist")
            return failure(QStringLiteral("no <plist> element"));
        if (!nextElement())
            return failure(QStringLiteral("empty property list"));
        if (m_xml.name() != u"dict")
            return failure(QStringLiteral("the top level is not a dictionary"));
        auto dict = readDict();
        if (!dict)
            return failure(m_error);
        return { std::move(dict), {} };
    }

private:
    PropertyListReader::Result failure(const QString& what) const
    {
        // A reader error, such as malformed XML, replaces the given message.
        QString message = what;
        if (m_xml.hasError())
            message = m_xml.errorString();
        return { std::nullopt,
            QStringLiteral("property list, line %1: %2").arg(m_xml.lineNumber()).arg(message) };
    }

    // Moves to the next start element inside the current one; false at its end or on an error.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            // An end element means the current element has no more children, which stops the
            // caller's loop.
            if (token == QXmlStreamReader::EndElement)
                return false;
            // Non-blank text between elements is an error. Whitespace and other token types, such
            // as comments, are skipped.
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
                m_xml.raiseError(QStringLiteral("unexpected text"));
                return false;
            }
        }
        return false;
    }

    std::optional<QJsonObject> readDict()
    {
        QJsonObject dict;
        while (nextElement()) {
            if (m_xml.name() != u"key")
                return fail(QStringLiteral("expected <key>"));
            auto key = m_xml.readElementText();
            // A key with no element after it, as in <key>a</key></dict>, fails here.
            if (m_xml.hasError() || !nextElement())
                return fail(QStringLiteral("key \"%1\" has no value").arg(key));
            auto value = readValue();
            if (!value)
                return std::nullopt;
            // A repeated key replaces the earlier value, because QJsonObject::insert overwrites.
            dict.insert(key, *value);
        }
        // The loop also stops on an error, so the error is checked before the dictionary counts as
        // complete.
        if (m_xml.hasError())
            return fail({});
        return dict;
    }

    std::optional<QJsonArray> readArray()
    {
        QJsonArray array;
        while (nextElement()) {
            auto value = readValue();
            if (!value)
                return std::nullopt;
            array.append(*value);
        }
        if (m_xml.hasError())
            return fail({});
        return array;
    }

    std::optional<QJsonValue> readValue()
    {
        auto name = m_xml.name().toString();
        if (name == u"dict" || name == u"array") {
            // The depth counts containers nested below the top dictionary. With kMaxDepth 128, the
            // 129th nested level fails.
            if (m_depth >= kMaxDepth)
                return fail(QStringLiteral("nested deeper than %1 levels").arg(kMaxDepth));
            ++m_depth;
            auto value = readContainer(name);
            --m_depth;
            return value;
        }
        if (name == u"true" || name == u"false") {
            // A boolean's text is read and ignored: only the element name decides the value.
            m_xml.readElementText();
            if (m_xml.hasError())
                return fail({});
            return QJsonValue(name == u"true");
        }
        auto text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail({});
        // Dates and data are kept as their raw text, neither parsed nor decoded.
        if (name == u"string" || name == u"date" || name == u"data")
            return QJsonValue(text);
        bool ok = false;
        if (name == u"integer") {
            // Whitespace around a number is allowed, so " 42 " gives 42. "4x" fails below with
            // "holds no number".
            auto number = text.trimmed().toLongLong(&ok);
            if (ok)
                return QJsonValue(number);
        } else if (name == u"real") {
            auto number = text.trimmed().toDouble(&ok);
            if (ok)
                return QJsonValue(number);
        } else {
            // Any other element name fails, and its text has already been read past.
            return fail(QStringLiteral("unknown element <%1>").arg(name));
        }
        return fail(QStringLiteral("<%1> holds no number").arg(name));
    }

    std::optional<QJsonValue> readContainer(const QString& name)
    {
        if (name == u"dict") {
            auto dict = readDict();
            return dict ? std::optional<QJsonValue>(*dict) : std::nullopt;
        }
        auto array = readArray();
        return array ? std::optional<QJsonValue>(*array) : std::nullopt;
    }

    std::nullopt_t fail(const QString& what)
    {
        // Only the first error is kept, so an outer level's message does not hide the inner one. A
        // reader error takes precedence over the given text.
        if (m_error.isEmpty())
            m_error = m_xml.hasError() ? m_xml.errorString() : what;
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    QString m_error;
    // The number of containers open below the top dictionary, checked against kMaxDepth.
    int m_depth = 0;
};

} // namespace

PropertyListReader::Result PropertyListReader::readDictionary(const QByteArray& xml)
{
    return Parser(xml).run();
}

PropertyListReader::Result PropertyListReader::readDictionaryFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened fails with its path and Qt's reason, without parsing.
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()) };
    return readDictionary(file.readAll());
}

} // namespace velomi
