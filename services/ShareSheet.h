#pragma once

#include "services/StandInPresenter.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class ComposerSupport;
class UrlOpener;

// The share sheet for one text item, as a stand-in: it offers copying the text and, when the
// desktop has a mail program, mailing it.
class ShareSheet : public std::enable_shared_from_this<ShareSheet> {
public:
    enum class Activity { Copy, Mail };
    // The activity chosen (none when cancelled) and whether it completed.
    using Completion = std::function<void(std::optional<Activity>, bool completed)>;

    static constexpr char kCopyAction[] = "Copy";
    static constexpr char kMailAction[] = "Mail";
    static constexpr char kCancelAction[] = "Cancel";

    // The sheet goes to `presenter`, a mail link to `urlOpener`.
    static std::shared_ptr<ShareSheet> create(const QString& text,
        std::shared_ptr<const ComposerSupport> composers, std::shared_ptr<StandInPresenter> presenter,
        std::shared_ptr<UrlOpener> urlOpener);

    QString text() const { return m_text; }
    // Copy always; Mail when the composers can send mail.
    QList<Activity> activities() const;
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

    // Copy puts the text on the clipboard; Mail opens a "mailto:" link whose body is the text.
    // The completion hears the result once; later calls do nothing.
    void perform(Activity activity);
    void cancel();

    StandInSheet sheet() const;
    // Shows sheet() through the presenter; its buttons map onto perform and cancel.
    bool present(const PresentingScreen& over);

protected:
    ShareSheet(QString text, std::shared_ptr<const ComposerSupport> composers,
        std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener);

private:
    void finish(std::optional<Activity> activity, bool completed);

    QString m_text;
    std::shared_ptr<const ComposerSupport> m_composers;
    // Weakly: a presenter keeps the sheet on screen alive.
    std::weak_ptr<StandInPresenter> m_presenter;
    std::shared_ptr<UrlOpener> m_urlOpener;
    Completion m_completion;
    bool m_finished = false;
};

} // namespace velomi
