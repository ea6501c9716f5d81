#include "services/ComposerSupport.h"

#include "platform/foundation/UrlOpener.h"

#include <QHash>
#include <QUrl>

namespace velomi {

namespace {

QHash<QString, bool>& answersForTesting()
{
    static QHash<QString, bool> answers;
    return answers;
}

} // namespace

bool ComposerSupport::canOpen(const QString& scheme)
{
    const auto& answers = answersForTesting();
    if (auto it = answers.constFind(scheme); it != answers.constEnd())
        return *it;
    return UrlOpener::shared().canOpen(QUrl(scheme));
}

void ComposerSupport::setCanOpenForTesting(const QString& scheme, std::optional<bool> answer)
{
    if (answer)
        answersForTesting().insert(scheme, *answer);
    else
        answersForTesting().remove(scheme);
}

} // namespace velomi
