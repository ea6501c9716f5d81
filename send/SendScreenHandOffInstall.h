#pragma once

namespace velomi::send {

// Lets the message library put a text into the send screen: installs the SendScreenHandOff
// function that accepts a send screen as the first tab's root and applies the text with its
// message hand-off. Call once at launch; calling again changes nothing.
void installSendScreenHandOff();

} // namespace velomi::send
