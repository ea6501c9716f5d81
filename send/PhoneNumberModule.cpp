#include "send/PhoneNumberModule.h"

#include "platform/foundation/ProgramModule.h"

namespace velomi {

namespace {

#ifdef VELOMI_PHONE_NUMBER_MODULE_BUILD_PATH
constexpr const char* kBuildPath = VELOMI_PHONE_NUMBER_MODULE_BUILD_PATH;
#else
constexpr const char* kBuildPath = nullptr;
#endif

const PhoneNumberModule* openModule()
{
    using Entry = const PhoneNumberModule* (*)();
    const auto entry = reinterpret_cast<Entry>(
        programModuleEntry(kPhoneNumberModuleFile, kPhoneNumberModuleEntry, kBuildPath));
    return entry ? entry() : nullptr;
}

} // namespace

const PhoneNumberModule* phoneNumberModule()
{
    static const PhoneNumberModule* const module = openModule();
    return module;
}

} // namespace velomi
