/*
 * Answers whether a link scheme can be opened, first from the fixed answers set for each scheme
 * and otherwise by asking the desktop's URL opener.
 */
#include "services/ComposerSupport.h"

#include "platform/foundation/UrlOpener.h"

#include <QUrl>

namespace velomi {

bool ComposerSupport::canOpen(const QString& scheme) const
{
    if (auto it = m_answers.constFind(scheme); it != m_answers.constEnd())
        return *it;
    // Without a desktop opener, every scheme that has no set answer is false.
    return m_desktop && m_desktop->canOpen(QUrl(scheme));
}

void ComposerSupport::setAnswer(const QString& scheme, std::optional<bool> answer)
{
    if (answer)
        m_answers.insert(scheme, *answer);
    else
        m_answers.remove(scheme);
}

bool ComposerSupport::canSendText() const
{
    return canOpen(QStringLiteral("sms:"));
}

bool ComposerSupport::canSendMail() const
{
    return canOpen(QStringLiteral("mailto:"));
}

} // namespace velomi
