#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velomi {

// The screen a stand-in presents over. Any controller's shared_ptr converts to it; empty means
// the top-most screen of the key window. Stand-ins hold it weakly while they wait.
using PresentingScreen = std::shared_ptr<void>;

// What a stand-in shows: a small card with a title, a message and buttons. The stand-ins
// describe their screens this way so that their contracts (answers, threads, failures) work
// and can be tested before and without any drawing.
struct StandInSheet {
    enum class Kind {
        ConsentForm,
        RatingAlert,
        TrackingPrompt,
        TrackingSettings,
        Interstitial,
        StoreProduct,
        MessageComposer,
        MailComposer,
        ShareSheet,
    };

    Kind kind = Kind::RatingAlert;
    QString title;
    QString message;
    QStringList actions; // button titles, in order
    bool marksTestAd = false;
};

// Puts stand-in sheets on screen. The toolkit provides the drawing one, which the launch puts in
// the application's context; tests give one that records the sheets and answers for the user.
class StandInPresenter {
public:
    using ActionHandler = std::function<void(int actionIndex)>;

    virtual ~StandInPresenter() = default;

    // Returns false when nothing could be shown (no window, the screen is gone, or it already
    // presents something); onAction is then never called. Otherwise onAction runs exactly once,
    // on the main thread, with the index of the button the user chose, after the sheet is gone.
    virtual bool present(const StandInSheet& sheet, const PresentingScreen& over, ActionHandler onAction) = 0;
};

} // namespace velomi
