#include "platform/ui/ButtonConfiguration.h"

namespace velomi {

ButtonConfiguration ButtonConfiguration::plain()
{
    ButtonConfiguration configuration;
    // The plain style's own padding, kept by callers that do not set insets.
    configuration.contentInsets = { 6, 12, 6, 12 };
    return configuration;
}

} // namespace velomi
