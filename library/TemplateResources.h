#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

// The template keys of a category, read from its resource "<sourceName>.json": the strings of
// the top-level object's "messages" array, in order, duplicates and empty strings kept.
//
// nullopt when there is no such resource, when it cannot be read or is not JSON (both logged as
// "Failed to load messages json for category <sourceName>: <error>"), or when it is not an
// object with a "messages" array made only of strings (not logged).
std::optional<QStringList> readTemplateKeys(const QString& sourceName);

// The text of a template key in the strings table "Templates"; the key itself when the table
// lacks it.
QString templateText(const QString& key);

// The texts of readTemplateKeys(sourceName), in order; nullopt when no keys were read.
std::optional<QStringList> templateTexts(const QString& sourceName);

// Tests: look the resources up as "<directory>/<sourceName>.json" (a folder or a ":/" path)
// instead of in the main bundle; nullopt goes back to the bundle.
void setTemplateDirectoryForTesting(std::optional<QString> directory);

} // namespace velomi
