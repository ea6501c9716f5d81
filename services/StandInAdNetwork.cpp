/*
 * Gives one process-wide network, created on first use and living until exit.
 */
#include "services/StandInAdNetwork.h"

namespace velomi {

StandInAdNetwork& StandInAdNetwork::shared()
{
    static StandInAdNetwork network;
    return network;
}

} // namespace velomi
