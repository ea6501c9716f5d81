#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

// Where the library reads its template categories: the app's bundle, or a folder (or a ":/"
// path) of "<sourceName>.json" files.
class TemplateResources {
public:
    TemplateResources() = default;
    explicit TemplateResources(QString directory)
        : m_directory(std::move(directory))
    {
    }

    // The template keys of a category, read from its resource "<sourceName>.json": the strings
    // of the top-level object's "messages" array, in order, duplicates and empty strings kept.
    //
    // nullopt when there is no such resource, when it cannot be read or is not JSON (both logged
    // as "Failed to load messages json for category <sourceName>: <error>"), or when it is not an
    // object with a "messages" array made only of strings (not logged).
    [[nodiscard]] std::optional<QStringList> readKeys(const QString& sourceName) const;
    // The texts of readKeys(sourceName), in order; nullopt when no keys were read.
    [[nodiscard]] std::optional<QStringList> texts(const QString& sourceName) const;

private:
    [[nodiscard]] std::optional<QString> resourcePath(const QString& sourceName) const;

    std::optional<QString> m_directory;
};

// The text of a template key in the strings table "Templates"; the key itself when the table
// lacks it.
QString templateText(const QString& key);

} // namespace velomi
