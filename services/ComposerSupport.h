#pragma once

#include "services/StandInPresenter.h"

#include <QString>
#include <memory>
#include <optional>

namespace velomi {

// What the stand-in composers share: asking whether a link scheme has a handler (an answer a
// test can fix), and showing a composer's sheet, whose first action sends and any other cancels.
class ComposerSupport {
public:
    // True when the desktop has a handler for links of `scheme` ("sms:", "mailto:"), unless a
    // test has set the answer for that scheme.
    static bool canOpen(const QString& scheme);
    // std::nullopt returns the scheme to asking the desktop.
    static void setCanOpenForTesting(const QString& scheme, std::optional<bool> answer);

    // Shows composer->sheet() and keeps the composer alive until the sheet is answered. False,
    // and nothing shown, when no presenter is installed or the composer has already finished.
    template <class Composer>
    static bool present(const std::shared_ptr<Composer>& composer, const PresentingScreen& over)
    {
        auto presenter = StandInPresenter::shared();
        if (!presenter || composer->isFinished())
            return false;
        return presenter->present(composer->sheet(), over, [composer](int action) {
            if (action == 0)
                composer->send();
            else
                composer->cancel();
        });
    }
};

} // namespace velomi
