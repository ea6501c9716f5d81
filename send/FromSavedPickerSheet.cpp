/*
 * Builds the bottom sheet that lists saved messages for insertion. viewDidLoad reads the messages
 * once and adds either an empty-state label or one pick item per message, tagging each item with
 * its index. A tap reaches itemTapped through an action that holds the sheet and the item weakly.
 * itemTapped reads the list again, resolves the tag against it and dismisses the sheet, passing
 * the text to onPick afterwards. The Preferences handle is the only state these reads share.
 */
#include "send/FromSavedPickerSheet.h"

#include "kit/Theme.h"
#include "library/SavedMessages.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "send/PickItemControl.h"

#include <QCoreApplication>

namespace velomi {

namespace {

// Fixed metrics for the empty-state label and for each item's card, border, shadow, text and
// insets; only the single constant instance below is used.
struct PickerStyle {
    double emptyFontSize = 14;
    double itemCornerRadius = 16;
    double itemBorderWidth = 1;
    double itemShadowOpacity = 0.05;
    Size itemShadowOffset { 0, 1 };
    double itemShadowRadius = 1;
    double itemTextSize = 13.5;
    int itemLines = 2;
    double itemInsetVertical = 14;
    double itemInsetHorizontal = 16;
};

const PickerStyle kStyle;

} // namespace

std::shared_ptr<FromSavedPickerSheet> FromSavedPickerSheet::create(std::shared_ptr<Preferences> preferences)
{
    std::shared_ptr<FromSavedPickerSheet> sheet(new FromSavedPickerSheet(std::move(preferences)));
    sheet->configureSheet();
    return sheet;
}

FromSavedPickerSheet::FromSavedPickerSheet(std::shared_ptr<Preferences> preferences)
    : BottomSheetController(Localizable::tr("My Messages"), Localizable::tr("Tap a message to insert it."))
    , m_preferences(std::move(preferences))
{
}

void FromSavedPickerSheet::viewDidLoad()
{
    BottomSheetController::viewDidLoad();
    const QStringList messages = SavedMessages::read(*m_preferences);
    // An empty list shows only an explanatory label and adds no items.
    if (messages.isEmpty()) {
        auto empty = Label::create();
        empty->setText(Localizable::tr("No messages yet. Create one in My Messages."));
        empty->setFont(Theme::font(kStyle.emptyFontSize));
        empty->setTextColor(Theme::textSecondary());
        empty->setNumberOfLines(0);
        bodyStackView->addArrangedSubview(empty);
        return;
    }
    // The loop index becomes the item's tag. itemTapped looks the tag up in a fresh read, so a tag
    // matches its message only while the stored list is unchanged.
    for (qsizetype index = 0; index < messages.size(); ++index)
        bodyStackView->addArrangedSubview(makePickItem(messages.at(index), static_cast<int>(index)));
}

std::shared_ptr<PickItemControl> FromSavedPickerSheet::makePickItem(const QString& text, int index)
{
    auto item = PickItemControl::create();
    item->setBackgroundColor(Theme::surface());
    const auto& layer = item->layer();
    layer->setCornerRadius(kStyle.itemCornerRadius);
    layer->setBorderWidth(kStyle.itemBorderWidth);
    layer->setBorderColor(Theme::cardBorder());
    layer->setShadowColor(Theme::ink());
    layer->setShadowOpacity(kStyle.itemShadowOpacity);
    layer->setShadowOffset(kStyle.itemShadowOffset);
    layer->setShadowRadius(kStyle.itemShadowRadius);
    item->setIsAccessibilityElement(true);
    item->setAccessibilityLabel(text);
    item->setAccessibilityTraits(AccessibilityTrait::Button);
    item->setTag(index);

    auto label = Label::create();
    label->setText(text);
    label->setFont(Theme::font(kStyle.itemTextSize));
    label->setTextColor(Theme::textSecondary());
    label->setNumberOfLines(kStyle.itemLines);
    // Touches go to the item.
    label->setUserInteractionEnabled(false);
    label->setPinnedToFrame(false);
    item->addSubview(label);
    // The label sits 14 points inside the item at the top and bottom and 16 at each side; the
    // bottom and trailing offsets are negative because they pull inward from the item's edges.
    LayoutConstraint::activate({
        label->topAnchor().equalTo(item->topAnchor(), kStyle.itemInsetVertical),
        label->bottomAnchor().equalTo(item->bottomAnchor(), -kStyle.itemInsetVertical),
        label->leadingAnchor().equalTo(item->leadingAnchor(), kStyle.itemInsetHorizontal),
        label->trailingAnchor().equalTo(item->trailingAnchor(), -kStyle.itemInsetHorizontal),
    });

    // shared_from_this needs the sheet to be owned by a shared_ptr already, which create ensures.
    // Both captures are weak, so the action stored on the item keeps neither the item nor the
    // sheet alive, and a tap after either is gone does nothing.
    item->addAction(ControlEvent::TouchUpInside,
        [weakSheet = std::weak_ptr<FromSavedPickerSheet>(
             std::static_pointer_cast<FromSavedPickerSheet>(shared_from_this())),
            weakItem = std::weak_ptr<PickItemControl>(item)] {
            const auto sheet = weakSheet.lock();
            const auto item = weakItem.lock();
            if (sheet && item)
                sheet->itemTapped(*item);
        });
    return item;
}

void FromSavedPickerSheet::itemTapped(const PickItemControl& item)
{
    // The tag is checked against the messages as they are now, not as they were at load. For
    // example, tag 3 with only two messages left returns without dismissing.
    const QStringList messages = SavedMessages::read(*m_preferences);
    const int index = item.tag();
    if (index < 0 || index >= messages.size())
        return;
    // The handler travels with the dismissal: the sheet itself is released once it has gone.
    dismiss(Animated::Yes, [pick = onPick, text = messages.at(index)] {
        if (pick)
            pick(text);
    });
}

} // namespace velomi
