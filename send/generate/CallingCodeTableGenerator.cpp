// Writes the calling-code table (send/CallingCodeTable.h) from the phone-number library's
// metadata, so that the first frame can show a flag without loading the library.
// Usage: velomi_calling_code_table_generator OUTPUT.cpp

#include <fstream>
#include <iostream>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.cpp\n";
        return 2;
    }
    const auto* util = i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    std::set<int> codes;
    util->GetSupportedCallingCodes(&codes);

    std::ofstream out(argv[1]);
    out << "// Generated from the phone-number library's metadata; do not edit.\n"
           "#include \"send/CallingCodeTable.h\"\n\n"
           "namespace velomi::calling_code_table {\n\n"
           "const RegionCallingCode kByRegion[] = {\n";
    for (const std::string& region : regions)
        out << "    { \"" << region << "\", " << util->GetCountryCodeForRegion(region) << " },\n";
    out << "};\nconst std::size_t kByRegionCount = " << regions.size()
        << ";\n\nconst RegionCallingCode kMainRegionByCode[] = {\n";
    for (const int code : codes) {
        std::string region;
        util->GetRegionCodeForCountryCode(code, &region);
        out << "    { \"" << region << "\", " << code << " },\n";
    }
    out << "};\nconst std::size_t kMainRegionByCodeCount = " << codes.size()
        << ";\n\n} // namespace velomi::calling_code_table\n";
    out.close();
    return out ? 0 : 1;
}
