/*
 * Tests cover loadCountries, which builds one Country per phone-number region with its calling
 * code and a name in the given locale, sorted by case-insensitive localized collation. They also
 * cover filterCountries, which matches a trimmed, lower-cased query against the name, calling code
 * or region, and isCountryMarked, which compares a selected code with plus signs removed. find and
 * regionsOf are lookup and projection helpers. The fixture loads the German list once, and every
 * test in it shares that list.
 */
#include "send/CountryList.h"
#include "tests/support/QtPrinters.h"

#include <QCollator>
#include <algorithm>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Linear search by region code. It returns a pointer into the given list, or nullptr when the
// region is missing, so the pointer is only usable while that list lives.
const Country* find(const QList<Country>& countries, const QString& regionCode)
{
    const auto it = std::find_if(
        countries.begin(), countries.end(), [&](const Country& c) { return c.regionCode == regionCode; });
    return it == countries.end() ? nullptr : &*it;
}

// Projects the list to its region codes in list order, so order checks can compare plain string
// lists.
QStringList regionsOf(const QList<Country>& countries)
{
    QStringList codes;
    for (const Country& c : countries)
        codes.append(c.regionCode);
    return codes;
}

class CountryListTest : public ::testing::Test {
protected:
    // The function-local static is built on first use and reused by every test in the fixture; C++
    // guarantees its initialization runs once.
    static const QList<Country>& german()
    {
        static const QList<Country> countries
            = loadCountries(phoneNumberRegionCodes(), QLocale(QLocale::German));
        return countries;
    }
};

TEST_F(CountryListTest, EveryKnownRegionWithItsCodeAndGermanName)
{
    const QStringList regions = phoneNumberRegionCodes();
    // Assertions stop the test here, so the size comparison below never runs against a near-empty
    // region list.
    ASSERT_GT(regions.size(), 200);
    EXPECT_FALSE(regions.contains("001")); // non-geographic entities are not regions
    // Equal sizes mean no region of the library's list was dropped from the German list.
    EXPECT_EQ(german().size(), regions.size());

    // US and CA both have calling code 1, so calling codes are not unique keys and lookups go by
    // region.
    const struct {
        QString region;
        QString name;
        QString code;
    } expected[] = {
        { "DE", "Deutschland", "49" },
        { "GB", "Vereinigtes Königreich", "44" },
        { "US", "Vereinigte Staaten", "1" },
        { "CA", "Kanada", "1" },
        { "SD", "Sudan", "249" },
    };
    for (const auto& e : expected) {
        const Country* country = find(german(), e.region);
        ASSERT_NE(country, nullptr) << e.region.toStdString();
        EXPECT_EQ(country->name, e.name);
        EXPECT_EQ(country->callingCode, e.code);
        // countryCallingCodeText puts a plus before the stored code, which is kept without one.
        EXPECT_EQ(countryCallingCodeText(*country), "+" + e.code);
    }
}

TEST_F(CountryListTest, SortedByLocalizedCaseInsensitiveCollation)
{
    const auto& countries = german();
    const QStringList regions = regionsOf(countries);
    // The collation puts Ö with O and Ä with A, not after Z as code-point order would.
    EXPECT_LT(regions.indexOf("AT"), regions.indexOf("PK")); // Österreich before Pakistan
    EXPECT_LT(regions.indexOf("EG"), regions.indexOf("AL")); // Ägypten before Albanien
    EXPECT_LT(regions.indexOf("DK"), regions.indexOf("DE")); // Dänemark before Deutschland
    EXPECT_LT(regions.indexOf("TR"), regions.indexOf("TM")); // Türkei before Turkmenistan
    QCollator collator { QLocale(QLocale::German) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Every adjacent pair must compare less or equal, which makes the whole list non-decreasing
    // while still allowing equal names.
    for (qsizetype i = 1; i < countries.size(); ++i)
        EXPECT_LE(collator.compare(countries[i - 1].name, countries[i].name), 0)
            << countries[i - 1].name.toStdString() << " / " << countries[i].name.toStdString();
}

TEST_F(CountryListTest, RegionsWithoutCallingCodeAreLeftOutAndNamesFollowTheLocale)
{
    // XX and AQ have no calling code and are dropped. In the C locale the names come out in
    // English, so France sorts before Germany.
    const QList<Country> countries = loadCountries({ "XX", "DE", "AQ", "FR" }, QLocale(QLocale::C));
    EXPECT_EQ(regionsOf(countries), QStringList({ "FR", "DE" })); // France before Germany
    EXPECT_EQ(countries.last().name, "Germany");

    // Equal names keep the order of the region list.
    const QList<Country> repeated = loadCountries({ "DE", "FR", "DE" }, QLocale(QLocale::French));
    // Both DE entries survive in input order, since the sort is stable, and Allemagne sorts before
    // France.
    EXPECT_EQ(regionsOf(repeated), QStringList({ "DE", "DE", "FR" }));
    EXPECT_EQ(repeated.first().name, "Allemagne");
}

TEST_F(CountryListTest, FilterMatchesNameCodeOrRegion)
{
    const auto& all = german();
    const struct {
        QString query;
        QStringList mustContain;
        QStringList mustNotContain;
    } cases[] = {
        { "49", { "DE", "SD" }, { "FR" } }, // calling codes containing 49
        { "deutsch", { "DE" }, { "FR" } }, // name, lower-cased
        { "DEUTSCH", { "DE" }, {} }, // query lower-cased too
        { "  Deutsch \n", { "DE" }, {} }, // trimmed
        { "de", { "DE", "NL" }, { "US" } }, // region DE, name Niederlande
        { "österreich", { "AT" }, { "DE" } },
    };
    for (const auto& c : cases) {
        const QStringList regions = regionsOf(filterCountries(all, c.query));
        for (const QString& r : c.mustContain)
            EXPECT_TRUE(regions.contains(r)) << c.query.toStdString() << " should keep " << r.toStdString();
        for (const QString& r : c.mustNotContain)
            EXPECT_FALSE(regions.contains(r)) << c.query.toStdString() << " should drop " << r.toStdString();
    }
    // The query keeps its plus while codes are stored without one, so "+49" matches nothing.
    EXPECT_TRUE(filterCountries(all, "+49").isEmpty()); // plus signs are not removed
    // A query that is empty after trimming returns the whole list unchanged.
    EXPECT_EQ(filterCountries(all, "   "), all);
    EXPECT_EQ(filterCountries(all, ""), all);

    // Matches keep the list's order.
    const QList<Country> matches = filterCountries(all, "a");
    // The expected order is built by walking the full list, so equality shows the filter keeps the
    // original order.
    QStringList inOrder;
    for (const Country& c : all)
        if (matches.contains(c))
            inOrder.append(c.regionCode);
    EXPECT_EQ(regionsOf(matches), inOrder);
}

TEST_F(CountryListTest, MarkComparesWithPlusSignsRemovedAndNothingTrimmed)
{
    // Aggregate order is name, region code, calling code.
    const Country us { "United States", "US", "1" };
    const Country ca { "Canada", "CA", "1" };
    const Country de { "Germany", "DE", "49" };
    const struct {
        std::optional<QString> selected;
        bool us, ca, de;
    } cases[] = {
        { "+1", true, true, false },
        { "1", true, true, false },
        { "++1", true, true, false },
        { " +1", false, false, false },
        { "+49", false, false, true },
        { std::nullopt, false, false, false },
        { "", false, false, false },
    };
    for (const auto& c : cases) {
        const std::string label = c.selected ? c.selected->toStdString() : "none";
        EXPECT_EQ(isCountryMarked(us, c.selected), c.us) << label;
        EXPECT_EQ(isCountryMarked(ca, c.selected), c.ca) << label;
        EXPECT_EQ(isCountryMarked(de, c.selected), c.de) << label;
    }
}

} // namespace
} // namespace velomi
