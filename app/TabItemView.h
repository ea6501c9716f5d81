#pragma once

#include "platform/ui/Control.h"

#include <memory>

namespace velomi {

class ImageView;
class Label;

// One item of the floating tab bar: a pill, a symbol and a title, as one accessibility element.
// Only the bar creates and styles it.
class TabItemView : public Control {
public:
    static std::shared_ptr<TabItemView> create(const QString& title, const QString& imageName);

    const std::shared_ptr<View> pillView;
    const std::shared_ptr<ImageView> iconView;
    const std::shared_ptr<Label> titleLabel;

    void applySelected(bool selected);

protected:
    TabItemView();

private:
    void build(const QString& title, const QString& imageName);
};

} // namespace velomi
