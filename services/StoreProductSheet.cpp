/*
 * Simulates loading one store item: loadProduct checks the identifier on the main queue and
 * records its name. After that, sheet() describes what to show and present() hands it to the
 * presenter. The chosen button opens the store page and then finishes through the delegate.
 * present(), openStorePage() and storePageUrl() give nothing useful until a load has succeeded.
 */
#include "services/StoreProductSheet.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UrlOpener.h"
#include "services/StoreProductSheetDelegate.h"

#include <QHash>

namespace velomi {

namespace {

// The items the app links to; any other item shows under its identifier.
QString nameOfItem(const QString& identifier)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("310633997"), QStringLiteral("WhatsApp Messenger") },
        { QStringLiteral("1386412985"), QStringLiteral("WhatsApp Business") },
    };
    // An unlisted identifier gets a generated name, so "42" shows as "Item 42".
    return names.value(identifier, QStringLiteral("Item %1").arg(identifier));
}

// True only for a non-empty run of ASCII digits: "123" passes, while "12a" and "" do not.
bool isItemIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<StoreProductSheet> StoreProductSheet::create(
    std::shared_ptr<const StandInLoadErrors> loadErrors, std::shared_ptr<StandInPresenter> presenter,
    std::shared_ptr<UrlOpener> urlOpener)
{
    return std::shared_ptr<StoreProductSheet>(
        new StoreProductSheet(std::move(loadErrors), std::move(presenter), std::move(urlOpener)));
}

StoreProductSheet::StoreProductSheet(std::shared_ptr<const StandInLoadErrors> loadErrors,
    std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener)
    : m_loadErrors(std::move(loadErrors))
    , m_presenter(std::move(presenter))
    , m_urlOpener(std::move(urlOpener))
{
}

void StoreProductSheet::loadProduct(const QString& itemIdentifier, LoadCompletion completion)
{
    // Deferred so the completion never runs inside this call; the weak capture lets a released
    // sheet drop the load silently.
    MainQueue::main().async([weak = weak_from_this(), itemIdentifier, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self)
            return;
        // A configured load error wins even over a valid identifier.
        std::optional<ServiceError> error
            = self->m_loadErrors ? self->m_loadErrors->storeProduct : std::nullopt;
        if (!error && !isItemIdentifier(itemIdentifier))
            error = ServiceError { QStringLiteral("Unknown store item “%1”.").arg(itemIdentifier) };
        // A failed load leaves any earlier loaded item in place.
        if (!error) {
            self->m_itemIdentifier = itemIdentifier;
            self->m_productName = nameOfItem(itemIdentifier);
            self->m_loaded = true;
        }
        if (completion)
            completion(!error, error);
    });
}

QUrl StoreProductSheet::storePageUrl() const
{
    if (!m_loaded)
        return {};
    return QUrl(QStringLiteral("https://apps.apple.com/app/id%1").arg(m_itemIdentifier));
}

StandInSheet StoreProductSheet::sheet() const
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::StoreProduct;
    sheet.title = m_productName;
    sheet.message = storePageUrl().toString();
    sheet.actions = { QString::fromLatin1(kOpenStoreAction), QString::fromLatin1(kDoneAction) };
    return sheet;
}

bool StoreProductSheet::present(const PresentingScreen& over)
{
    const auto presenter = m_presenter.lock();
    if (!presenter || !m_loaded)
        return false;
    // The handler keeps the sheet alive until the user answers. Index 0 is the open action from
    // sheet(), and every index ends in finish().
    return presenter->present(sheet(), over, [self = shared_from_this()](int action) {
        if (action == 0)
            self->openStorePage();
        self->finish();
    });
}

bool StoreProductSheet::openStorePage()
{
    if (!m_loaded || !m_urlOpener)
        return false;
    return m_urlOpener->open(storePageUrl());
}

void StoreProductSheet::finish()
{
    // Holds a reference so that a delegate dropping its last pointer to the sheet does not destroy
    // it mid-call.
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->productSheetDidFinish(*this);
}

} // namespace velomi
