#include "resources/VelomiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE cannot be used inside a namespace.
static void registerVelomiResources()
{
#ifdef VELOMI_HAS_RESOURCES
    Q_INIT_RESOURCE(velomi_resources);
#endif
}

namespace velomi {

void initResources()
{
    registerVelomiResources();
}

} // namespace velomi
