/*
 * Compares the calling-code table with libphonenumber: the same set of regions, the same code for
 * each region, and the same main region for each code. Malformed region strings and out-of-range
 * codes must also give the library's answer.
 */
#include "send/CallingCodeTable.h"

#include <gtest/gtest.h>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>

namespace velomi {
namespace {

using i18n::phonenumbers::PhoneNumberUtil;

// The table is written at build time; a library update that it missed shows here.
TEST(CallingCodeTable, HoldsEveryRegionOfTheLibraryWithItsCode)
{
    const auto* util = PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    std::set<std::string> inTable;
    for (const RegionCallingCode& entry : regionCallingCodes())
        inTable.insert(entry.region);
    EXPECT_EQ(inTable, regions);
    for (const std::string& region : regions)
        EXPECT_EQ(callingCodeOfRegion(region), util->GetCountryCodeForRegion(region)) << region;
    // Empty, lower-case, non-geographic, unknown, three-letter and one-letter strings must match
    // the library too, whatever it returns.
    for (const char* region : { "", "de", "QQ", "001", "ZZ", "DEU", "D" })
        EXPECT_EQ(callingCodeOfRegion(region), util->GetCountryCodeForRegion(region)) << region;
}

TEST(CallingCodeTable, NamesTheLibrarysMainRegionOfEveryCode)
{
    const auto* util = PhoneNumberUtil::GetInstance();
    // From −1 up to 1000, this covers negative values, zero and every code of up to three digits.
    for (int code = -1; code <= 1000; ++code) {
        std::string region;
        util->GetRegionCodeForCountryCode(code, &region);
        EXPECT_EQ(mainRegionOfCallingCode(code), region) << code;
    }
    // Larger values, up to the largest int, must also give the library's answer.
    for (const int code : { 4242, 99999, 2147483647 }) {
        std::string region;
        util->GetRegionCodeForCountryCode(code, &region);
        EXPECT_EQ(mainRegionOfCallingCode(code), region) << code;
    }
}

} // namespace
} // namespace velomi
