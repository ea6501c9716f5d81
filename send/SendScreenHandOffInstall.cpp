/*
 * Installs the library's hand-off into the send screen; it reports false and applies nothing
 * unless the given tab root is a send screen.
 */
#include "send/SendScreenHandOffInstall.h"

#include "library/SendScreenHandOff.h"
#include "send/ViewController.h"

namespace velomi::send {

void installSendScreenHandOff()
{
    SendScreenHandOff::install([](velomi::ViewController& tabRoot, const QString& text) {
        const auto screen = dynamic_cast<ViewController*>(&tabRoot);
        if (!screen)
            return false;
        screen->applyMessageText(text);
        return true;
    });
}

} // namespace velomi::send
