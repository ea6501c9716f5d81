/*
 * Builds the library's category rows from a fixed table. Each row's English name is marked for
 * translation and serves both as the untranslated sourceName and, through Localizable::tr, as the
 * shown title. The saved-messages entry is built the same way, with the sentinel as sourceName.
 * Every entry built here has a symbol, so emoji is left empty.
 */
#include "library/TemplateCategory.h"

#include "platform/foundation/Localizable.h"

#include <QCoreApplication>
#include <array>

namespace velomi {

namespace {

// sourceName doubles as the translation key, so it must match the strings table entry exactly.
struct CategoryRow {
    const char* sourceName;
    const char* symbol;
    Color chipColor;
    Color chipTint;
};

// Table order is the display order and the row tag; the count 8 is fixed by the array type, so
// adding a row means changing it too.
constexpr std::array<CategoryRow, 8> kCategoryRows { {
    { QT_TRANSLATE_NOOP("Localizable", "Marketplace"), "cart", Color::fromRgb255(255, 240, 223),
        Color::fromRgb255(216, 109, 24) },
    { QT_TRANSLATE_NOOP("Localizable", "Running Late"), "clock", Color::fromRgb255(255, 244, 216),
        Color::fromRgb255(183, 121, 0) },
    { QT_TRANSLATE_NOOP("Localizable", "Business"), "briefcase", Color::fromRgb255(233, 237, 255),
        Color::fromRgb255(79, 99, 217) },
    { QT_TRANSLATE_NOOP("Localizable", "Delivery & Pickup"), "shippingbox", Color::fromRgb255(224, 244, 241),
        Color::fromRgb255(14, 140, 122) },
    { QT_TRANSLATE_NOOP("Localizable", "Appointments"), "calendar", Color::fromRgb255(229, 244, 234),
        Color::fromRgb255(23, 133, 79) },
    { QT_TRANSLATE_NOOP("Localizable", "Thank You"), "heart", Color::fromRgb255(252, 228, 239),
        Color::fromRgb255(196, 58, 120) },
    { QT_TRANSLATE_NOOP("Localizable", "Follow-Up"), "arrowshape.turn.up.left",
        Color::fromRgb255(240, 231, 255), Color::fromRgb255(123, 69, 196) },
    { QT_TRANSLATE_NOOP("Localizable", "Travel"), "map", Color::fromRgb255(223, 245, 250),
        Color::fromRgb255(14, 140, 154) },
} };

} // namespace

QList<TemplateCategory> templateCategories()
{
    QList<TemplateCategory> categories;
    categories.reserve(static_cast<qsizetype>(kCategoryRows.size()));
    for (const CategoryRow& row : kCategoryRows)
        categories.append({ Localizable::tr(row.sourceName), QString::fromUtf8(row.sourceName), QString(),
            QString::fromUtf8(row.symbol), row.chipColor, row.chipTint });
    return categories;
}

TemplateCategory savedMessagesCategory()
{
    // The title comes from the strings table, while sourceName stays the untranslated sentinel
    // used in comparisons.
    return { Localizable::tr(QT_TRANSLATE_NOOP("Localizable", "My Messages")),
        QString::fromUtf8(kSavedMessagesSentinel), QString(), QStringLiteral("bookmark.fill"),
        Color::fromRgb255(228, 236, 251), Color::fromRgb255(20, 80, 181) };
}

} // namespace velomi
