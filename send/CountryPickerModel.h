#pragma once

#include "send/Country.h"

#include <QList>
#include <QString>
#include <optional>

namespace velomi {

// The country picker's list as values: every country, the rows the search leaves, and the code
// whose rows carry the mark. No views.
class CountryPickerModel {
public:
    [[nodiscard]] const QList<Country>& allCountries() const { return m_allCountries; }
    [[nodiscard]] const QList<Country>& filteredCountries() const { return m_filteredCountries; }
    // Every row shows again.
    void setAllCountries(QList<Country> countries);
    // The rows whose name, calling code or region code holds the query; all of them for a blank one.
    void filter(const QString& query);

    // The code whose rows carry the mark; plus signs do not count.
    [[nodiscard]] const std::optional<QString>& selectedCallingCode() const { return m_selectedCallingCode; }
    void setSelectedCallingCode(std::optional<QString> code) { m_selectedCallingCode = std::move(code); }

    [[nodiscard]] int rowCount() const { return static_cast<int>(m_filteredCountries.size()); }
    // nullptr for a row outside the list.
    [[nodiscard]] const Country* country(int row) const;
    [[nodiscard]] bool isMarked(int row) const;
    // The row's country becomes the selected code; nullopt for a row outside the list.
    std::optional<Country> choose(int row);

private:
    QList<Country> m_allCountries;
    QList<Country> m_filteredCountries;
    std::optional<QString> m_selectedCallingCode;
};

} // namespace velomi
