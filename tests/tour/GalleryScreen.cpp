/*
 * Builds a screen from a title, a body text and a list of actions, each shown as one button.
 * viewDidLoad creates the labels and buttons once, and viewDidLayoutSubviews stacks them top to
 * bottom by fixed offsets from the view's width and safe area, so layout relies on the subviews
 * viewDidLoad made.
 */
#include "GalleryScreen.h"

#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace velomi::tour {

std::shared_ptr<GalleryScreen> GalleryScreen::create(
    const QString& title, const QString& body, std::vector<Action> actions)
{
    // The constructor is protected, so std::make_shared cannot reach it and the screen is made
    // with new.
    return std::shared_ptr<GalleryScreen>(new GalleryScreen(title, body, std::move(actions)));
}

GalleryScreen::GalleryScreen(const QString& title, const QString& body, std::vector<Action> actions)
    : m_body(body)
    , m_actions(std::move(actions))
{
    setTitle(title);
}

void GalleryScreen::viewDidLoad()
{
    view()->setBackgroundColor(Color::fromRgb255(246, 244, 239));
    m_titleLabel = Label::create();
    m_titleLabel->setText(title());
    m_titleLabel->setFont(Font::system(28, FontWeight::Bold));
    m_titleLabel->setAccessibilityIdentifier("gallery.title");
    view()->addSubview(m_titleLabel);
    m_bodyLabel = Label::create();
    m_bodyLabel->setText(m_body);
    m_bodyLabel->setFont(Font::system(15));
    m_bodyLabel->setNumberOfLines(0);
    view()->addSubview(m_bodyLabel);
    for (const auto& action : m_actions) {
        auto button = Button::create();
        auto configuration = ButtonConfiguration::plain();
        configuration.title = action.title;
        button->setConfiguration(configuration);
        button->setBackgroundColor(Color::fromRgb255(226, 234, 252));
        button->setAccessibilityIdentifier(action.identifier);
        // The closure holds the screen only weakly, since the screen owns its buttons through
        // m_buttons and a strong capture would make a cycle of ownership; a tap after the screen
        // is gone, or on an action with no run, does nothing.
        button->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this(), run = action.run] {
            auto self = std::static_pointer_cast<GalleryScreen>(weak.lock());
            if (self && run)
                run(*self);
        });
        view()->addSubview(button);
        m_buttons.push_back(button);
    }
}

void GalleryScreen::viewDidLayoutSubviews()
{
    const Rect bounds = view()->bounds();
    const double top = view()->safeAreaInsets().top + 24;
    const double width = bounds.width() - 44;
    m_titleLabel->setFrame(Rect(22, top, width, 36));
    // A height of 1e6 leaves the body unbounded, so with a line count of 0 it gets as many lines
    // as its text needs.
    const Size body = m_bodyLabel->sizeThatFits(Size { width, 1e6 });
    m_bodyLabel->setFrame(Rect(22, top + 46, width, body.height));
    // Buttons start 24 below the body and repeat every 60, leaving 12 between 48-high buttons;
    // with top 71 and a 40-high body the first sits at 181 and the next at 241.
    double y = top + 46 + body.height + 24;
    for (const auto& button : m_buttons) {
        button->setFrame(Rect(22, y, width, 48));
        y += 60;
    }
}

} // namespace velomi::tour
