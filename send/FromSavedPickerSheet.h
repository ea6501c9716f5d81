#pragma once

#include "kit/BottomSheetController.h"

#include <QString>
#include <functional>
#include <memory>

namespace velomi {

class Preferences;

class PickItemControl;

// The bottom sheet of the send screen's "My Messages" button: the saved messages as they were
// when it loaded, one item each. A tap on an item dismisses the sheet and then hands the message
// to onPick; it never writes the saved messages.
class FromSavedPickerSheet : public BottomSheetController {
public:
    using PickHandler = std::function<void(const QString& text)>;

    // The saved messages are read from `preferences`.
    static std::shared_ptr<FromSavedPickerSheet> create(std::shared_ptr<Preferences> preferences);

    // Runs with the picked text once the sheet has gone.
    PickHandler onPick;

    // An item for `text` at `index` of the list; a tap on it runs itemTapped.
    std::shared_ptr<PickItemControl> makePickItem(const QString& text, int index);
    // Reads the saved messages again and picks the one at the item's tag; an index outside the
    // list as it is now does nothing and leaves the sheet open.
    void itemTapped(const PickItemControl& item);

protected:
    explicit FromSavedPickerSheet(std::shared_ptr<Preferences> preferences);

    void viewDidLoad() override;

private:
    std::shared_ptr<Preferences> m_preferences;
};

} // namespace velomi
