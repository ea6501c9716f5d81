#pragma once

#include "services/ServiceError.h"
#include "services/StandInLoadErrors.h"
#include "services/StandInPresenter.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class StoreProductSheetDelegate;
class UrlOpener;

// The in-app store sheet for one store item, as a stand-in: it shows the item's name and a
// button that opens the item's store page in the browser. There is no network: an identifier
// of digits loads, anything else fails, and every load fails with the given load error.
class StoreProductSheet : public std::enable_shared_from_this<StoreProductSheet> {
public:
    using LoadCompletion = std::function<void(bool loaded, std::optional<ServiceError>)>;

    static constexpr char kOpenStoreAction[] = "View in Store";
    static constexpr char kDoneAction[] = "Done";

    // Loads fail with loadErrors->storeProduct, when there is one at the time. The sheet goes to
    // `presenter`, the store page to `urlOpener`.
    static std::shared_ptr<StoreProductSheet> create(std::shared_ptr<const StandInLoadErrors> loadErrors,
        std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener);

    // The completion runs once on the main queue, after this returns, unless the sheet is gone.
    void loadProduct(const QString& itemIdentifier, LoadCompletion completion);

    void setDelegate(std::weak_ptr<StoreProductSheetDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isLoaded() const { return m_loaded; }
    QString itemIdentifier() const { return m_itemIdentifier; }
    // Empty until loaded.
    QString productName() const { return m_productName; }
    QUrl storePageUrl() const;

    // What the sheet shows; its actions map onto openStorePage() and finish().
    StandInSheet sheet() const;
    // Shows sheet() over the screen through the presenter: "View in Store" opens the
    // page and leaves the sheet, "Done" finishes. False when it could not be shown.
    bool present(const PresentingScreen& over);

    // Opens the store page through the URL opener; false when not loaded or not opened.
    bool openStorePage();
    // The user closed the sheet: tells the delegate.
    void finish();

protected:
    StoreProductSheet(std::shared_ptr<const StandInLoadErrors> loadErrors,
        std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener);

private:
    std::shared_ptr<const StandInLoadErrors> m_loadErrors;
    // Weakly: a presenter keeps the sheet on screen alive.
    std::weak_ptr<StandInPresenter> m_presenter;
    std::shared_ptr<UrlOpener> m_urlOpener;
    std::weak_ptr<StoreProductSheetDelegate> m_delegate;
    QString m_itemIdentifier;
    QString m_productName;
    bool m_loaded = false;
};

} // namespace velomi
