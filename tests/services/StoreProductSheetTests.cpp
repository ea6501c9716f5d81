/*
 * Tests StoreProductSheet, whose loadProduct looks up an item by its numeric identifier and
 * completes later on the main queue. Once loaded, the sheet has a name and a store page URL and
 * can be presented. Its open-store action opens that page and tells the delegate the sheet has
 * finished. A failure comes back as a ServiceError and leaves the sheet unable to present.
 */
#include "services/StoreProductSheet.h"
#include "services/StoreProductSheetDelegate.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;

namespace {

struct FinishCounter final : StoreProductSheetDelegate {
    // Counts the delegate's finish notifications.
    void productSheetDidFinish(StoreProductSheet&) override { ++finished; }
    int finished = 0;
};

class StoreProductSheetTest : public velomi::testing::ServicesTest {
protected:
    std::shared_ptr<StandInLoadErrors> loadErrors = std::make_shared<StandInLoadErrors>();
};

struct Loaded {
    bool ran = false;
    bool ok = false;
    std::optional<ServiceError> error;
};

Loaded load(StoreProductSheet& sheet, const QString& item)
{
    Loaded result;
    // result is captured by reference, which works only because the drain below runs before it is
    // returned.
    sheet.loadProduct(item, [&](bool ok, std::optional<ServiceError> error) {
        result = { true, ok, std::move(error) };
    });
    // The completion must not run inside loadProduct; only draining the main queue delivers it.
    EXPECT_FALSE(result.ran) << "loads complete after they return";
    MainQueue::main().drain();
    return result;
}

} // namespace

TEST_F(StoreProductSheetTest, LoadedItemShowsAndOpensItsStorePage)
{
    auto sheet = StoreProductSheet::create(loadErrors, presenter, urlOpener);
    auto delegate = std::make_shared<FinishCounter>();
    sheet->setDelegate(delegate);
    auto loaded = load(*sheet, "1386412985");
    ASSERT_TRUE(loaded.ran);
    EXPECT_TRUE(loaded.ok);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(sheet->productName(), QString("WhatsApp Business"));
    // The page URL ends in "id" followed by the item number.
    EXPECT_EQ(sheet->storePageUrl(), QUrl("https://apps.apple.com/app/id1386412985"));

    ASSERT_TRUE(sheet->present(nullptr));
    EXPECT_EQ(presenter->lastSheet().kind, StandInSheet::Kind::StoreProduct);
    presenter->answer(StoreProductSheet::kOpenStoreAction);
    EXPECT_EQ(urlOpener->openedUrls(), QList<QUrl> { sheet->storePageUrl() });
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(StoreProductSheetTest, BadOrFailingLoadsReportAnError)
{
    auto sheet = StoreProductSheet::create(loadErrors, presenter, urlOpener);
    // An empty identifier, or one containing a non-digit, fails.
    for (const char* item : { "", "abc", "12a" }) {
        auto loaded = load(*sheet, item);
        EXPECT_TRUE(loaded.ran && !loaded.ok && loaded.error) << item;
    }
    // From here on, lookups fail with this error even for a valid number.
    loadErrors->storeProduct = ServiceError { "store unreachable" };
    auto loaded = load(*sheet, "310633997");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error->localizedDescription, QString("store unreachable"));
    EXPECT_FALSE(sheet->isLoaded());
    EXPECT_FALSE(sheet->present(nullptr)) << "nothing to show before a load succeeded";
    EXPECT_FALSE(sheet->openStorePage());
    EXPECT_TRUE(urlOpener->openedUrls().isEmpty());
}

TEST_F(StoreProductSheetTest, SheetGoneBeforeTheLoadCompletesHearsNothing)
{
    auto sheet = StoreProductSheet::create(loadErrors, presenter, urlOpener);
    bool ran = false;
    sheet->loadProduct("310633997", [&](bool, std::optional<ServiceError>) { ran = true; });
    // The last reference to the sheet is dropped before the drain, so its completion must never
    // run.
    sheet.reset();
    MainQueue::main().drain();
    EXPECT_FALSE(ran);
}
