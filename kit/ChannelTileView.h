#pragma once

#include "kit/ChannelGlyph.h"
#include "kit/ChannelTileHighlight.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

#include <QString>
#include <memory>

namespace velomi {

class Label;
class VectorIconView;

// The tile that picks a messenger: a white rounded tile with the channel's glyph on a coloured
// chip, its name below and a small up-right arrow in the top trailing corner. A disabled tile
// fades and loses its shadow and arrow; an enabled one shrinks a little while pressed. The tile
// adds no actions of its own.
class ChannelTileView : public Control {
public:
    static std::shared_ptr<ChannelTileView> create(
        const QString& title, ChannelGlyph glyph, const Color& chipBackground, const Color& tint);

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;

    const std::shared_ptr<View> chipView;
    const std::shared_ptr<Label> nameLabel;
    const std::shared_ptr<VectorIconView> arrowView;

protected:
    ChannelTileView();
    void userInterfaceLayoutDirectionDidChange() override;

private:
    void build(const QString& title, ChannelGlyph glyph, const Color& chipBackground, const Color& tint);
    void applyEnabledStyle();
    void mirrorArrow();
    void animateScale(const std::optional<ScaleAnimation>& step);

    ChannelTileHighlight m_highlight;
};

} // namespace velomi
