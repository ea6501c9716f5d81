#pragma once

#include "platform/foundation/UrlOpener.h"
#include "services/ServiceError.h"
#include "services/StandInPresenter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velomi {

// Whether a link scheme has a handler. The application context holds one; a test's may hold a
// fixed answer for a scheme instead of asking the desktop.
class ComposerSupport {
public:
    explicit ComposerSupport(std::shared_ptr<const UrlOpener> desktop)
        : m_desktop(std::move(desktop))
    {
    }

    // True when the desktop has a handler for links of `scheme` ("sms:", "mailto:"), unless an
    // answer is set for that scheme.
    bool canOpen(const QString& scheme) const;
    // std::nullopt returns the scheme to asking the desktop.
    void setAnswer(const QString& scheme, std::optional<bool> answer);

    // Whether "sms:" and "mailto:" links can be opened: the text-message and mail composers.
    bool canSendText() const;
    bool canSendMail() const;

private:
    std::shared_ptr<const UrlOpener> m_desktop;
    QHash<QString, bool> m_answers;
};

// What the stand-in composers share: a sheet, shown by the presenter they are made with, whose
// first action sends and any other cancels, sending by handing the composer's link to their URL
// opener, and one finish that reaches the delegate. `Derived` gives link(), sheet(), sendFailure() (the error
// of a link nobody opened) and tellDelegate(result, error).
template <class Derived, class Result> class StandInComposer : public std::enable_shared_from_this<Derived> {
public:
    static constexpr char kSendAction[] = "Send";
    static constexpr char kCancelAction[] = "Cancel";

    // Opens the link: the delegate hears Sent, or Failed when it was not opened.
    void send()
    {
        if (m_finished)
            return;
        if (m_urlOpener && m_urlOpener->open(derived().link()))
            finish(Result::Sent, std::nullopt);
        else
            finish(Result::Failed, Derived::sendFailure());
    }
    void cancel() { finish(Result::Cancelled, std::nullopt); }
    bool isFinished() const { return m_finished; }

    // Shows sheet() and keeps the composer alive until the sheet is answered. False, and
    // nothing shown, when there is no presenter or the composer has already finished.
    bool present(const PresentingScreen& over)
    {
        const auto presenter = m_presenter.lock();
        if (!presenter || m_finished)
            return false;
        return presenter->present(derived().sheet(), over, [composer = this->shared_from_this()](int action) {
            if (action == 0)
                composer->send();
            else
                composer->cancel();
        });
    }

protected:
    StandInComposer(std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener)
        : m_presenter(std::move(presenter))
        , m_urlOpener(std::move(urlOpener))
    {
    }

    static QStringList sheetActions()
    {
        return { QString::fromLatin1(kSendAction), QString::fromLatin1(kCancelAction) };
    }

private:
    Derived& derived() { return static_cast<Derived&>(*this); }

    // Only the first finish reaches the delegate.
    void finish(Result result, const std::optional<ServiceError>& error)
    {
        if (m_finished)
            return;
        m_finished = true;
        const auto self = this->shared_from_this();
        derived().tellDelegate(result, error);
    }

    // Weakly: a presenter keeps the composer of a sheet on screen alive.
    std::weak_ptr<StandInPresenter> m_presenter;
    std::shared_ptr<UrlOpener> m_urlOpener;
    bool m_finished = false;
};

} // namespace velomi
