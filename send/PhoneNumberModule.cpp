/*
 * Opens the phone-number module on the first call and keeps its table pointer, or null, for every
 * later call.
 */
#include "send/PhoneNumberModule.h"

#include "platform/foundation/ProgramModule.h"

namespace velomi {

const PhoneNumberModule* phoneNumberModule()
{
    static const PhoneNumberModule* const module
        = programModuleTable<PhoneNumberModule>(kPhoneNumberModuleFile, kPhoneNumberModuleEntry);
    return module;
}

} // namespace velomi
