/*
 * Wraps a SearchBarTextField in a bar view and relays the field's editing events to the bar's
 * weakly held delegate. create builds the bar inside a shared_ptr and only then calls build,
 * because build takes a weak pointer to the bar for the relays. Editing changes, begin and end
 * become field actions, while Return goes through a TextFieldDelegate that the bar keeps alive
 * itself. The appearance metrics fix the bar's height and the field's inset and height.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextFieldDelegate.h"

namespace velomi {

namespace {

// Return in the search field is the search button.
class ReturnForwarder : public TextFieldDelegate {
public:
    explicit ReturnForwarder(std::weak_ptr<SearchBar> bar)
        : m_bar(std::move(bar))
    {
    }
    bool textFieldShouldReturn(TextField&) override
    {
        // If the bar is gone or has no delegate, Return is still reported as handled (true), but
        // no one is told.
        auto bar = m_bar.lock();
        if (auto delegate = bar ? bar->delegate() : nullptr)
            delegate->searchBarSearchButtonClicked(*bar);
        return true;
    }

private:
    std::weak_ptr<SearchBar> m_bar;
};

} // namespace

std::shared_ptr<SearchBar> SearchBar::create(const SearchBarAppearanceStyle& metrics)
{
    // The constructor is protected, so make_shared can't reach it; new is used inside create
    // instead.
    auto bar = std::shared_ptr<SearchBar>(new SearchBar(metrics));
    bar->build();
    return bar;
}

SearchBar::SearchBar(const SearchBarAppearanceStyle& metrics)
    : m_metrics(metrics)
    , m_field(SearchBarTextField::create())
{
    setBackgroundColor(metrics.defaultBackground);
}

void SearchBar::build()
{
    addSubview(m_field);
    const std::weak_ptr<SearchBar> weak = sharedAs<SearchBar>();
    // forward wraps a (delegate, bar) call in a no-argument action that locks the weak bar on each
    // event. The field's actions therefore never keep the bar alive, and they do nothing once the
    // bar or its delegate is gone.
    const auto forward = [weak](auto call) {
        return [weak, call] {
            auto bar = weak.lock();
            if (auto delegate = bar ? bar->delegate() : nullptr)
                call(*delegate, *bar);
        };
    };
    m_field->addAction(ControlEvent::EditingChanged,
        forward([](SearchBarDelegate& d, SearchBar& bar) { d.searchBarTextDidChange(bar, bar.text()); }));
    m_field->addAction(ControlEvent::EditingDidBegin,
        forward([](SearchBarDelegate& d, SearchBar& bar) { d.searchBarTextDidBeginEditing(bar); }));
    m_field->addAction(ControlEvent::EditingDidEnd,
        forward([](SearchBarDelegate& d, SearchBar& bar) { d.searchBarTextDidEndEditing(bar); }));
    // The field holds its delegate weakly; the bar owns this one.
    m_returnForwarder = std::make_shared<ReturnForwarder>(weak);
    m_field->setDelegate(m_returnForwarder);
}

void SearchBar::setSearchBarStyle(SearchBarStyle style)
{
    // Setting the same style returns early. Minimal clears the background; Default restores
    // metrics.defaultBackground.
    if (m_barStyle == style)
        return;
    m_barStyle = style;
    setBackgroundColor(
        style == SearchBarStyle::Minimal ? std::nullopt : std::optional<Color>(m_metrics.defaultBackground));
}

LayoutSize SearchBar::intrinsicContentSize() const
{
    return { kNoIntrinsicMetric, m_metrics.height };
}

Size SearchBar::sizeThatFits(Size size) const
{
    return { size.width, m_metrics.height };
}

void SearchBar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    // The field is centred vertically and never taller than the bar. For example, 300x56 bounds at
    // the origin with the default metrics give the frame (8, 10, 284, 36); the width clamps at 0
    // when the bar is narrower than both insets.
    const double height = std::min(m_metrics.fieldHeight, b.height());
    m_field->setFrame({ b.x() + m_metrics.horizontalInset, b.midY() - height / 2,
        std::max(0.0, b.width() - 2 * m_metrics.horizontalInset), height });
}

} // namespace velomi
