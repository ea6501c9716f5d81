/*
 * Runs one share sheet for a text. present() shows a card through the weakly held presenter, with
 * one button per offered activity plus Cancel, and maps the presenter's answer back to perform()
 * or cancel(). Both paths end in finish(), which reports to the completion at most once and
 * ignores later calls. Copy writes to the application clipboard; Mail builds a mailto link through
 * the mail composer and hands it to the URL opener.
 */
#include "services/ShareSheet.h"

#include "platform/foundation/UrlOpener.h"
#include "services/MailComposer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

namespace velomi {

namespace {

QString actionTitle(ShareSheet::Activity activity)
{
    return QString::fromLatin1(
        activity == ShareSheet::Activity::Copy ? ShareSheet::kCopyAction : ShareSheet::kMailAction);
}

} // namespace

std::shared_ptr<ShareSheet> ShareSheet::create(const QString& text,
    std::shared_ptr<const ComposerSupport> composers, std::shared_ptr<StandInPresenter> presenter,
    std::shared_ptr<UrlOpener> urlOpener)
{
    // Built with new because the constructor is protected, which std::make_shared cannot reach;
    // the shared ownership is what makes shared_from_this() valid in present() and finish().
    return std::shared_ptr<ShareSheet>(
        new ShareSheet(text, std::move(composers), std::move(presenter), std::move(urlOpener)));
}

ShareSheet::ShareSheet(QString text, std::shared_ptr<const ComposerSupport> composers,
    std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener)
    : m_text(std::move(text))
    , m_composers(std::move(composers))
    , m_presenter(std::move(presenter))
    , m_urlOpener(std::move(urlOpener))
{
}

QList<ShareSheet::Activity> ShareSheet::activities() const
{
    QList<Activity> list { Activity::Copy };
    // Mail is offered only when the composers can send mail, so the meaning of each button index
    // depends on this answer at the moment of asking.
    if (m_composers->canSendMail())
        list.append(Activity::Mail);
    return list;
}

void ShareSheet::perform(Activity activity)
{
    if (m_finished)
        return;
    bool completed = false;
    if (activity == Activity::Copy) {
        // Without a clipboard, the copy counts as not completed but still finishes the sheet.
        if (auto* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(m_text);
            completed = true;
        }
    } else {
        auto composer = MailComposer::create(m_presenter.lock(), m_urlOpener);
        composer->setMessageBody(m_text, false);
        // Completed only when an opener exists and reports that it opened the link.
        completed = m_urlOpener && m_urlOpener->open(composer->mailtoUrl());
    }
    finish(activity, completed);
}

void ShareSheet::cancel()
{
    finish(std::nullopt, false);
}

void ShareSheet::finish(std::optional<Activity> activity, bool completed)
{
    if (m_finished)
        return;
    m_finished = true;
    // Holds the sheet alive while the completion runs, since the completion may drop the last
    // outside reference. The completion is copied so that replacing it during the call cannot
    // destroy the running function.
    auto self = shared_from_this();
    auto completion = m_completion;
    if (completion)
        completion(activity, completed);
}

StandInSheet ShareSheet::sheet() const
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::ShareSheet;
    sheet.message = m_text;
    for (auto activity : activities())
        sheet.actions.append(actionTitle(activity));
    // Cancel is always the last button, one past the activities, which is why present() maps every
    // index out of range to cancel().
    sheet.actions.append(QString::fromLatin1(kCancelAction));
    return sheet;
}

bool ShareSheet::present(const PresentingScreen& over)
{
    const auto presenter = m_presenter.lock();
    if (!presenter || m_finished)
        return false;
    // The activities are fixed when shown, so the buttons keep their meaning.
    const auto offered = activities();
    // The handler holds a strong reference, so the sheet lives until the presenter answers. With
    // Copy and Mail offered, index 0 copies, index 1 mails and index 2 (Cancel) cancels.
    return presenter->present(sheet(), over, [self = shared_from_this(), offered](int action) {
        if (action >= 0 && action < offered.size())
            self->perform(offered.at(action));
        else
            self->cancel();
    });
}

} // namespace velomi
