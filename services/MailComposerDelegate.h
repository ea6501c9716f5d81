#pragma once

#include "services/ServiceError.h"

#include <optional>

namespace velomi {

class MailComposer;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// Told once, on the main thread, how a mail composer finished.
class MailComposerDelegate {
public:
    virtual ~MailComposerDelegate() = default;

    virtual void mailComposerDidFinish(
        MailComposer& composer, MailComposeResult result, const std::optional<ServiceError>& error)
        = 0;
};

} // namespace velomi
