#pragma once

#include "platform/graphics/Color.h"

#include <QList>
#include <QString>
#include <optional>

namespace velomi {

// The value that puts the message list into saved-messages mode; also the saved-messages
// entry's sourceName. Compared whole and case-sensitively.
inline constexpr char kSavedMessagesSentinel[] = "My Velomis";

// One row of the message library: a template category, or the saved-messages entry.
struct TemplateCategory {
    // sourceName looked up in the default strings table.
    QString title;
    // The English name: names the template resource "<sourceName>.json" and keys its count.
    QString sourceName;
    // Shown in the chip when there is no symbol.
    QString emoji;
    std::optional<QString> symbol;
    Color chipColor;
    Color chipTint;

    friend bool operator==(const TemplateCategory&, const TemplateCategory&) = default;
};

// The eight template categories in display order (the index is the row's tag). Titles are
// translated when this is called.
QList<TemplateCategory> templateCategories();

// The saved-messages entry shown beside the categories; its sourceName is the sentinel.
TemplateCategory savedMessagesCategory();

} // namespace velomi
