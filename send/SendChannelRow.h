#pragma once

#include <functional>
#include <memory>

namespace velomi {

class ChannelTileView;
class Label;
class View;

namespace send {

// The send screen's channels: the "Send via" header, the row of the WhatsApp, Business and SMS
// tiles, and the hint under them. The screen owns the row and tells it the tiles' state.
class SendChannelRow {
public:
    // What the three tiles ask of the screen.
    struct Actions {
        std::function<void()> openWhatsa;
        std::function<void()> openWhatsaBusi;
        std::function<void()> sendSMSMessage;
    };

    SendChannelRow();

    // Builds the row into `content` below `above`, down to the content's bottom.
    void build(View& content, const View& above, Actions actions);
    // All three tiles (a hidden Business tile too), their accessibility state and the hint.
    void setEnabled(bool enabled);

    // Present from construction on.
    [[nodiscard]] const std::shared_ptr<Label>& hintLabel() const { return channelHintLabel; }
    // Present once built.
    [[nodiscard]] const std::shared_ptr<ChannelTileView>& whatsappTile() const { return whatsa; }
    [[nodiscard]] const std::shared_ptr<ChannelTileView>& businessTile() const { return whatsaBusi; }
    [[nodiscard]] const std::shared_ptr<ChannelTileView>& smsTile() const { return smsBtn; }

private:
    // The screen's tiles and hint under their design names.
    std::shared_ptr<ChannelTileView> whatsaBusi;
    std::shared_ptr<ChannelTileView> whatsa;
    std::shared_ptr<ChannelTileView> smsBtn;
    std::shared_ptr<Label> channelHintLabel;
};

} // namespace send
} // namespace velomi
