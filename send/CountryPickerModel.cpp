/*
 * Keeps the picker's list as plain values. filter always recomputes the visible rows from the full
 * list, so one query never narrows the result of the last one, and every row lookup is
 * bounds-checked.
 */
#include "send/CountryPickerModel.h"

#include "send/CountryList.h"

namespace velomi {

void CountryPickerModel::setAllCountries(QList<Country> countries)
{
    m_allCountries = std::move(countries);
    // A new list shows every row, as a blank query would.
    m_filteredCountries = m_allCountries;
}

void CountryPickerModel::filter(const QString& query)
{
    m_filteredCountries = filterCountries(m_allCountries, query);
}

const Country* CountryPickerModel::country(int row) const
{
    if (row < 0 || row >= m_filteredCountries.size())
        return nullptr;
    return &m_filteredCountries.at(row);
}

bool CountryPickerModel::isMarked(int row) const
{
    const Country* shown = country(row);
    return shown && isCountryMarked(*shown, m_selectedCallingCode);
}

std::optional<Country> CountryPickerModel::choose(int row)
{
    const Country* chosen = country(row);
    if (!chosen)
        return std::nullopt;
    // Stored as the country holds it; isMarked then compares rows against it through
    // isCountryMarked.
    m_selectedCallingCode = chosen->callingCode;
    return *chosen;
}

} // namespace velomi
