#pragma once

#include "platform/ui/SearchBarTextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace velomi {

class SearchBarDelegate;
class TextFieldDelegate;

enum class SearchBarStyle { Default, Minimal };

struct SearchBarAppearanceStyle {
    double height = 56;
    double fieldHeight = 36;
    double horizontalInset = 8;
    // The default style's bar background; the minimal style has none.
    Color defaultBackground = Color::fromRgb255(247, 247, 247);
};

// A search field in a bar. Its text field is reachable for styling; the delegate hears every
// edit the user makes and the start and end of editing.
class SearchBar : public View {
public:
    static std::shared_ptr<SearchBar> create(const SearchBarAppearanceStyle& metrics = {});

    [[nodiscard]] SearchBarStyle searchBarStyle() const { return m_barStyle; }
    void setSearchBarStyle(SearchBarStyle style);
    [[nodiscard]] QString placeholder() const { return m_field->placeholder(); }
    void setPlaceholder(const QString& placeholder) { m_field->setPlaceholder(placeholder); }
    [[nodiscard]] const QString& text() const { return m_field->text(); }
    // A write by code: the delegate is not told.
    void setText(const QString& text) { m_field->setText(text); }
    [[nodiscard]] const std::shared_ptr<SearchBarTextField>& searchTextField() const { return m_field; }

    [[nodiscard]] std::shared_ptr<SearchBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { m_delegate = std::move(delegate); }

    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    [[nodiscard]] Size sizeThatFits(Size size) const override;

protected:
    explicit SearchBar(const SearchBarAppearanceStyle& metrics);

    void layoutSubviews() override;

private:
    void build();

    SearchBarAppearanceStyle m_metrics;
    SearchBarStyle m_barStyle = SearchBarStyle::Default;
    std::shared_ptr<SearchBarTextField> m_field;
    std::weak_ptr<SearchBarDelegate> m_delegate;
    std::shared_ptr<TextFieldDelegate> m_returnForwarder;
};

} // namespace velomi
