#include "fuzz/FuzzSupport.h"
#include "services/PropertyListReader.h"

using namespace velomi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto result = PropertyListReader::readDictionary(fuzz::bytesOf(data, size));
    // Exactly one of a dictionary and an error.
    VELOMI_FUZZ_CHECK(result.dictionary.has_value() == result.error.isEmpty());
    return 0;
}
