#include "library/SendScreenHandOff.h"

namespace velomi::SendScreenHandOff {

namespace {

Apply& installed()
{
    static Apply apply;
    return apply;
}

} // namespace

void install(Apply apply)
{
    installed() = std::move(apply);
}

bool isInstalled()
{
    return static_cast<bool>(installed());
}

bool apply(ViewController& tabRoot, const QString& text)
{
    // A copy, so a function that reinstalls itself cannot free the closure it runs in.
    const Apply apply = installed();
    return apply && apply(tabRoot, text);
}

} // namespace velomi::SendScreenHandOff
