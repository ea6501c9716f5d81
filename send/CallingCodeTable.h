#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace velomi {

// A region code (or "001", non-geographic) with a calling code.
struct RegionCallingCode {
    const char* region;
    int callingCode;
};

// The phone-number library's regions and calling codes, generated from its metadata at build
// time (send/generate), so that a flag shows without loading the library.
namespace calling_code_table {
// Every supported region, sorted by region code.
extern const RegionCallingCode kByRegion[];
extern const std::size_t kByRegionCount;
// Every supported calling code with the region the library names first for it, sorted by code.
extern const RegionCallingCode kMainRegionByCode[];
extern const std::size_t kMainRegionByCodeCount;
} // namespace calling_code_table

inline std::span<const RegionCallingCode> regionCallingCodes()
{
    return { calling_code_table::kByRegion, calling_code_table::kByRegionCount };
}

// The calling code of a supported region (exact, upper-case match), else 0, as the library.
inline int callingCodeOfRegion(std::string_view region)
{
    const auto table = regionCallingCodes();
    const auto it = std::lower_bound(
        table.begin(), table.end(), region, [](const RegionCallingCode& entry, std::string_view key) {
            return std::string_view(entry.region) < key;
        });
    return it != table.end() && std::string_view(it->region) == region ? it->callingCode : 0;
}

// The main region of a calling code, "001" for a non-geographic one, else "ZZ", as the library.
inline std::string_view mainRegionOfCallingCode(int callingCode)
{
    const std::span<const RegionCallingCode> table { calling_code_table::kMainRegionByCode,
        calling_code_table::kMainRegionByCodeCount };
    const auto it = std::lower_bound(table.begin(), table.end(), callingCode,
        [](const RegionCallingCode& entry, int key) { return entry.callingCode < key; });
    return it != table.end() && it->callingCode == callingCode ? it->region : "ZZ";
}

} // namespace velomi
