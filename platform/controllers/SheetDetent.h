#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace velomi {

// What a detent's resolver is told about the sheet's surroundings.
struct SheetDetentResolutionContext {
    // The tallest a sheet can be in its container (the large detent's height), in points.
    double maximumDetentValue = 0;
    // The width the sheet has at that height: measure content at this width, not at the sheet's
    // current one, which is stale during a resize. Zero when there is no container yet.
    double sheetWidth = 0;
};

// A height at which a page sheet rests. Medium is half of the maximum, large the maximum; a custom
// detent asks its resolver, whose nullopt leaves the detent out for now.
class SheetDetent {
public:
    using Resolver = std::function<std::optional<double>(const SheetDetentResolutionContext&)>;

    static SheetDetent medium();
    static SheetDetent large();
    // Without an identifier the detent gets a unique one of its own.
    static SheetDetent custom(std::optional<QString> identifier, Resolver resolver);

    static QString mediumIdentifier();
    static QString largeIdentifier();

    [[nodiscard]] const QString& identifier() const { return m_identifier; }
    // The height for `context`, clamped to 0...maximum; nullopt when the resolver declines.
    [[nodiscard]] std::optional<double> resolvedValue(const SheetDetentResolutionContext& context) const;

private:
    SheetDetent(QString identifier, Resolver resolver);

    QString m_identifier;
    Resolver m_resolver;
};

} // namespace velomi
