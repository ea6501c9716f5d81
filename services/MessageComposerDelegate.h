#pragma once

namespace velomi {

class MessageComposer;

enum class MessageComposeResult { Cancelled, Sent, Failed };

// Told once, on the main thread, how a message composer finished.
class MessageComposerDelegate {
public:
    virtual ~MessageComposerDelegate() = default;

    virtual void messageComposerDidFinish(MessageComposer& composer, MessageComposeResult result) = 0;
};

} // namespace velomi
