#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace velomi {

// Reads an XML property list whose top level is a dictionary. Values map onto JSON: <true/> and
// <false/> to Booleans, <string> to text, <integer> and <real> to numbers, <array> and <dict>
// recursively; <date> and <data> come back as their text.
class PropertyListReader {
public:
    struct Result {
        std::optional<QJsonObject> dictionary; // absent when the document is not a valid list
        QString error; // set exactly when dictionary is absent
    };

    static Result readDictionary(const QByteArray& xml);
    // Reads a file or a Qt resource (":/name.plist"); a missing file is an error.
    static Result readDictionaryFile(const QString& path);
};

} // namespace velomi
