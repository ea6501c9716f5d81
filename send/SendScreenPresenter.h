#pragma once

#include "send/SendActions.h"
#include "services/AppContext.h"
#include "services/MessageComposerDelegate.h"
#include "services/StoreProductSheetDelegate.h"

#include <memory>

namespace velomi {

class MessageComposer;
class StoreProductSheet;

namespace send {

class ViewController;

// What the send actions ask of the send screen, done over it: alerts, the message
// composer, the store sheet and the interstitial. Also the delegate of the composer and the
// sheet, which it keeps while they are on screen. Holds the screen weakly; does nothing once it
// is gone.
class SendScreenPresenter final : public SendActionsHost,
                                  public MessageComposerDelegate,
                                  public StoreProductSheetDelegate,
                                  public std::enable_shared_from_this<SendScreenPresenter> {
public:
    // The composers, the presenter, the URL opener and the load errors come from `context`.
    static std::shared_ptr<SendScreenPresenter> create(
        std::weak_ptr<ViewController> screen, const AppContext& context);

    // --- SendActionsHost
    void endEditing() override;
    void presentAlert(const SendAlert& alert) override;
    bool canSendText() const override;
    void presentMessageComposer(const QString& recipient, const std::optional<QString>& body) override;
    void presentStoreProduct(const QString& itemIdentifier) override;
    bool hasLoadedInterstitial() const override;
    void presentInterstitial() override;
    // --- MessageComposerDelegate, StoreProductSheetDelegate
    void messageComposerDidFinish(MessageComposer& composer, MessageComposeResult result) override;
    void productSheetDidFinish(StoreProductSheet& sheet) override;

private:
    SendScreenPresenter(std::weak_ptr<ViewController> screen, const AppContext& context);

    std::weak_ptr<ViewController> m_screen;
    AppContext m_context;
    // Kept while on screen: the stand-ins report back to a weakly held delegate.
    std::shared_ptr<MessageComposer> m_messageComposer;
    std::shared_ptr<StoreProductSheet> m_storeProductSheet;
};

} // namespace send
} // namespace velomi
