#include "services/StandInSheetViewController.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace velomi {

std::shared_ptr<StandInSheetViewController> StandInSheetViewController::create(
    StandInSheet sheet, std::function<void(int)> onChoice, const StandInSheetStyle& style)
{
    // Built with new since the constructor is protected; shared ownership is what lets the
    // buttons' weak references lock.
    return std::shared_ptr<StandInSheetViewController>(
        new StandInSheetViewController(std::move(sheet), std::move(onChoice), style));
}

StandInSheetViewController::StandInSheetViewController(
    StandInSheet sheet, std::function<void(int)> onChoice, const StandInSheetStyle& style)
    : m_sheet(std::move(sheet))
    , m_onChoice(std::move(onChoice))
    , m_style(style)
{
    // The title is set at construction, before the view loads.
    setTitle(m_sheet.title);
}

void StandInSheetViewController::viewDidLoad()
{
    view()->setBackgroundColor(m_style.background);
    view()->setAccessibilityIdentifier(QString::fromLatin1(kIdentifier));

    m_titleLabel = Label::create();
    m_titleLabel->setText(m_sheet.title);
    m_titleLabel->setFont(m_style.titleFont);
    m_titleLabel->setTextColor(m_style.titleColor);
    // Zero lines lets the label wrap onto as many lines as its text needs, which the layout then
    // measures.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setAccessibilityIdentifier(QString::fromLatin1(kTitleIdentifier));
    m_titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    view()->addSubview(m_titleLabel);

    m_messageLabel = Label::create();
    m_messageLabel->setText(m_sheet.message);
    m_messageLabel->setFont(m_style.messageFont);
    m_messageLabel->setTextColor(m_style.messageColor);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setAccessibilityIdentifier(QString::fromLatin1(kMessageIdentifier));
    view()->addSubview(m_messageLabel);

    if (m_sheet.marksTestAd) {
        m_testAdMark = Label::create();
        m_testAdMark->setText(QString::fromLatin1(kTestAdMarkText));
        m_testAdMark->setFont(m_style.testAdMarkFont);
        m_testAdMark->setTextColor(m_style.testAdMarkText);
        m_testAdMark->setTextAlignment(TextAlignment::Center);
        m_testAdMark->setBackgroundColor(m_style.testAdMarkBackground);
        m_testAdMark->layer()->setCornerRadius(m_style.testAdMarkCornerRadius);
        m_testAdMark->setAccessibilityIdentifier(QString::fromLatin1(kTestAdMarkIdentifier));
        view()->addSubview(m_testAdMark);
    }

    // Buttons are made in action order, so the index in each identifier and the index reported
    // both match the action's position.
    for (int index = 0; index < int(m_sheet.actions.size()); ++index) {
        auto button = Button::create();
        auto configuration = ButtonConfiguration::plain();
        configuration.title = m_sheet.actions.at(index);
        configuration.titleFont = m_style.buttonFont;
        button->setConfiguration(configuration);
        button->setBackgroundColor(m_style.buttonBackground);
        button->layer()->setCornerRadius(m_style.buttonCornerRadius);
        button->setAccessibilityIdentifier(
            QString::fromLatin1(kActionIdentifierPrefix) + QString::number(index));
        // The action holds the controller weakly, so a button does not keep it alive, and a tap
        // after it is gone does nothing; the locked pointer is cast to this class to reach
        // choose().
        button->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this(), index] {
            if (auto self = std::static_pointer_cast<StandInSheetViewController>(weak.lock()))
                self->choose(index);
        });
        view()->addSubview(button);
        m_buttons.push_back(button);
    }
}

void StandInSheetViewController::viewDidLayoutSubviews()
{
    // Applies the layout at the current width; the height it returns is not used here.
    layoutForWidth(view()->bounds().width(), true);
}

double StandInSheetViewController::fittingHeight(double width)
{
    // Loads the view so that the labels and buttons exist before measuring.
    loadViewIfNeeded();
    // The sheet stands on its container's bottom edge, so that edge's inset is the one it gets;
    // its own may still come from a frame of the window's previous size.
    const auto container = view()->superview();
    // With no container, the view's own inset is used.
    const double bottomInset
        = container ? container->safeAreaInsets().bottom : view()->safeAreaInsets().bottom;
    // Measures without moving any subview.
    return layoutForWidth(width, false) + bottomInset;
}

double StandInSheetViewController::layoutForWidth(double width, bool apply)
{
    // Content width; a width narrower than both margins together gives 0, not a negative width.
    const double inner = std::max(0.0, width - 2 * m_style.margin);
    const auto place = [&](const std::shared_ptr<View>& v, const Rect& frame) {
        if (apply)
            v->setFrame(frame);
    };
    double y = m_style.topMargin;
    if (m_testAdMark) {
        // The mark is as wide as its text plus padding on each side, capped at the content width.
        const double markWidth = m_testAdMark->sizeThatFits(Size { inner, m_style.testAdMarkHeight }).width
            + 2 * m_style.testAdMarkPadding;
        place(m_testAdMark, Rect(m_style.margin, y, std::min(inner, markWidth), m_style.testAdMarkHeight));
        y += m_style.testAdMarkHeight + m_style.spacing;
    }
    for (const auto& label : { m_titleLabel, m_messageLabel }) {
        // An empty label stays at zero height and adds no spacing, so the next element starts at
        // the same y.
        if (label->text().isEmpty()) {
            place(label, Rect(m_style.margin, y, inner, 0));
            continue;
        }
        // Measured against a practically unlimited height so that the label wraps to its full
        // height.
        const double height = label->sizeThatFits(Size { inner, 1e6 }).height;
        place(label, Rect(m_style.margin, y, inner, height));
        y += height + m_style.spacing;
    }
    // A second spacing, so the gap before the buttons is twice the one after a label.
    y += m_style.spacing;
    for (const auto& button : m_buttons) {
        place(button, Rect(m_style.margin, y, inner, m_style.buttonHeight));
        y += m_style.buttonHeight + m_style.buttonSpacing;
    }
    // Takes back the spacing after the last button and adds the bottom margin. With the default
    // style, a title 24 high, a message 40 high and two buttons: y runs 28, 64, 116, then 128; the
    // buttons sit at 128 and 186 and end at 244, so the height is 244 − 10 + 24 = 258.
    return y - m_style.buttonSpacing + m_style.margin;
}

std::shared_ptr<View> StandInSheetViewController::dismissingControl() const
{
    // An unset or out-of-range index gives no control.
    if (!m_dismissingIndex || *m_dismissingIndex < 0 || std::size_t(*m_dismissingIndex) >= m_buttons.size())
        return nullptr;
    return m_buttons[std::size_t(*m_dismissingIndex)];
}

void StandInSheetViewController::choose(int index)
{
    if (m_chosen)
        return;
    // Set before calling out, so a tap that arrives during the callback is ignored.
    m_chosen = true;
    // Keeps the controller alive through the callback, which may dismiss it and drop its last
    // owner; the callback is copied for the same reason.
    auto self = shared_from_this();
    const auto onChoice = m_onChoice;
    if (onChoice)
        onChoice(index);
}

} // namespace velomi
