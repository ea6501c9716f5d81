/*
 * Holds the process-wide presenter in a function-local static. shared() hands out a new reference,
 * and setShared replaces it, including with an empty pointer.
 */
#include "services/StandInPresenter.h"

namespace velomi {

namespace {

std::shared_ptr<StandInPresenter>& slot()
{
    static std::shared_ptr<StandInPresenter> presenter;
    return presenter;
}

} // namespace

std::shared_ptr<StandInPresenter> StandInPresenter::shared()
{
    return slot();
}

void StandInPresenter::setShared(std::shared_ptr<StandInPresenter> presenter)
{
    slot() = std::move(presenter);
}

} // namespace velomi
