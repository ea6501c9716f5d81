/*
 * Builds the send screen and wires its helper parts. create makes the screen and hands each helper
 * a weak pointer to it, so none keeps the screen alive through the screen's own members. loadView
 * builds a vertically scrolling column: header, form card, channel row, each placed under the view
 * the step before returned. form() reads the fields into a SendForm, which both the tiles' taps
 * and the enabling check use. observeFields keeps the tiles' enabled state and the flag in step
 * with the fields.
 */
#include "send/ViewController.h"

#include "kit/PaperBackgroundView.h"
#include "kit/PreferenceKeys.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "send/ConsentAndInterstitials.h"
#include "send/CountryPickerSheetViewControllerDelegate.h"
#include "send/FormTextField.h"
#include "send/ScrollKeyboardInsets.h"
#include "send/SendScreenLayout.h"
#include "send/SendScreenPresenter.h"

#include <QCoreApplication>

namespace velomi::send {

namespace {

// Shorthand for the style constants used in the header layout.
const auto& kStyle = kSendScreenStyle;

// Hands the message view's edits by the user to the screen.
class MessageViewDelegate final : public TextViewDelegate {
public:
    // Holds the screen weakly; the screen owns this delegate, and edits arriving after the screen
    // is gone are dropped.
    explicit MessageViewDelegate(std::weak_ptr<ViewController> screen)
        : m_screen(std::move(screen))
    {
    }

    void textViewDidChange(TextView& textView) override
    {
        if (const auto screen = m_screen.lock())
            screen->textViewDidChange(textView);
    }

private:
    std::weak_ptr<ViewController> m_screen;
};

} // namespace

// The screen must be owned by a shared_ptr before weak pointers to it exist, so the constructor is
// private and all wiring happens here.
std::shared_ptr<ViewController> ViewController::create(const AppContext& context)
{
    auto screen = std::shared_ptr<ViewController>(new ViewController(context));
    const std::weak_ptr<ViewController> weak = screen;
    // The callback looks up m_sendActions only when it runs, and opens the chat for the form as it
    // is at that moment.
    screen->m_ads = ConsentAndInterstitials::create(screen, context, [weak] {
        if (const auto self = weak.lock())
            self->m_sendActions->openWhatsAppChat(self->form());
    });
    // Made before the send actions, which take it as their host.
    screen->m_presenter = SendScreenPresenter::create(weak, context);
    screen->m_sendActions = SendActions::create(
        screen->m_presenter, *context.platform.preferences, context.platform.urlOpener, context.remoteConfig);
    screen->m_messageViewDelegate = std::make_shared<MessageViewDelegate>(weak);
    // A picked country reaches the screen only while the screen still lives.
    screen->m_countryPickerDelegate = std::make_shared<CountryPickerCallback>(
        [weak](CountryPickerSheetViewController& picker, const Country& country) {
            if (const auto self = weak.lock())
                self->countryPickerDidSelect(picker, country);
        });
    return screen;
}

// The placeholder label exists from construction on; the other views are made in loadView.
ViewController::ViewController(const AppContext& context)
    : m_context(context)
    , messagePlaceholderLabel(Label::create())
{
}

ViewController::~ViewController() = default;

void ViewController::loadView()
{
    auto root = View::create();
    root->setBackgroundColor(Theme::canvas());
    installPaperBackground(*root);

    mScrollView = constrained(ScrollView::create());
    mScrollView->setAlwaysBounceVertical(true);
    mScrollView->setShowsVerticalScrollIndicator(false);
    mScrollView->setKeyboardDismissMode(KeyboardDismissMode::Interactive);
    root->addSubview(mScrollView);

    auto content = constrained(View::create());
    mScrollView->addSubview(content);

    // The scroll view starts at the safe-area top but ends at the root's bottom. The content is
    // tied to the content guide on every edge and to the frame guide's width, so it scrolls
    // vertically only.
    LayoutConstraint::activate({
        mScrollView->leadingAnchor().equalTo(root->leadingAnchor()),
        mScrollView->trailingAnchor().equalTo(root->trailingAnchor()),
        mScrollView->bottomAnchor().equalTo(root->bottomAnchor()),
        mScrollView->topAnchor().equalTo(root->safeAreaLayoutGuide()->topAnchor()),
        content->topAnchor().equalTo(mScrollView->contentLayoutGuide()->topAnchor()),
        content->bottomAnchor().equalTo(mScrollView->contentLayoutGuide()->bottomAnchor()),
        content->leadingAnchor().equalTo(mScrollView->contentLayoutGuide()->leadingAnchor()),
        content->trailingAnchor().equalTo(mScrollView->contentLayoutGuide()->trailingAnchor()),
        content->widthAnchor().equalTo(mScrollView->frameLayoutGuide()->widthAnchor()),
    });

    // The header returns its subtitle, which the card sits under; the card in turn anchors the
    // channel row.
    const auto subtitle = buildHeader(*content);
    const auto weak = weakSelf<ViewController>();
    // The two callbacks open the country picker and the saved-message picker, each only if the
    // screen is still alive.
    const auto card = m_formCard.build(*content, *subtitle,
        { [weak] {
             if (const auto self = weak.lock())
                 self->presentCountryPicker();
         },
            [weak] {
                if (const auto self = weak.lock())
                    self->presentSavedMessagePicker();
            } });
    buildChannels(*content, *card);
    setView(root);
}

std::shared_ptr<View> ViewController::buildHeader(View& content)
{
    auto eyebrow = constrained(
        makeSectionHeader(Localizable::tr("Velomi"), Theme::accentStrong(), kStyle.eyebrowKern));
    mBigTitle = constrained(Label::create());
    mBigTitle->setText(Localizable::tr("Send a message without saving a contact"));
    mBigTitle->setFont(Theme::screenTitleFont());
    mBigTitle->setTextColor(Theme::ink());
    mBigTitle->setNumberOfLines(0);
    mBigTitle->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    mBigTitle->setAccessibilityTraits(AccessibilityTrait::Header);
    auto subtitle = constrained(Label::create());
    subtitle->setText(Localizable::tr("Enter a number, choose an app, and open the chat."));
    subtitle->setFont(Theme::font(kStyle.subtitleFontSize));
    subtitle->setTextColor(Theme::textSecondary());
    subtitle->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> { eyebrow, mBigTitle, subtitle })
        content.addSubview(view);

    // Title and subtitle are inset by contentSide on both sides. The eyebrow is pinned only on the
    // leading side, with a less-or-equal trailing bound, so it keeps its natural width.
    const double side = kStyle.contentSide;
    LayoutConstraint::activate({
        eyebrow->topAnchor().equalTo(content.topAnchor(), kStyle.eyebrowTop),
        eyebrow->leadingAnchor().equalTo(content.leadingAnchor(), side),
        eyebrow->trailingAnchor().lessThanOrEqualTo(content.trailingAnchor(), -side),
        mBigTitle->topAnchor().equalTo(eyebrow->bottomAnchor(), kStyle.titleGap),
        mBigTitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        mBigTitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        subtitle->topAnchor().equalTo(mBigTitle->bottomAnchor(), kStyle.subtitleGap),
        subtitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        subtitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
    });
    // Returned so the form card can be placed below it.
    return subtitle;
}

void ViewController::buildChannels(View& content, const View& above)
{
    // The three callbacks call openWhatsa, openWhatsaBusi and sendSMSMessage, in that order.
    const auto weak = weakSelf<ViewController>();
    // A tap hands the send actions the form as it is now.
    m_channelRow.build(content, above,
        { [weak] {
             if (const auto self = weak.lock())
                 self->m_sendActions->openWhatsa(self->form());
         },
            [weak] {
                if (const auto self = weak.lock())
                    self->m_sendActions->openWhatsaBusi(self->form());
            },
            [weak] {
                if (const auto self = weak.lock())
                    self->m_sendActions->sendSMSMessage(self->form());
            } });
}

// A field that does not exist yet becomes nullopt, not an empty string. For example, code "+49",
// empty phone and no message view give {"+49", "", nullopt}.
SendForm ViewController::form() const
{
    const auto& code = m_formCard.codeField();
    const auto& phone = m_formCard.phoneField();
    const auto& message = m_formCard.messageView();
    return { code ? std::optional<QString>(code->text()) : std::nullopt,
        phone ? std::optional<QString>(phone->text()) : std::nullopt,
        message ? std::optional<QString>(message->text()) : std::nullopt };
}

// Dereferences the code and phone fields unchecked, so it must run after loadView has built the
// card.
void ViewController::observeFields()
{
    const auto weak = weakSelf<ViewController>();
    m_formCard.phoneField()->addAction(ControlEvent::EditingChanged | ControlEvent::ValueChanged, [weak] {
        if (const auto self = weak.lock())
            self->formDidChange();
    });
    // Only the code field also refreshes the flag and the button's spoken name; a phone edit
    // updates the tiles alone.
    m_formCard.codeField()->addAction(ControlEvent::EditingChanged | ControlEvent::ValueChanged, [weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        // The tiles are updated before the flag.
        self->formDidChange();
        self->showCallingCode();
    });
}

void ViewController::formDidChange()
{
    // Recomputed from the whole form each time, so the order of edits does not matter.
    setChannelsEnabled(form().channelsEnabled());
}

void ViewController::setChannelsEnabled(bool enabled)
{
    m_channelRow.setEnabled(enabled);
}

} // namespace velomi::send
