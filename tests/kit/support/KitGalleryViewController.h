#pragma once

#include "platform/controllers/ViewController.h"

#include <memory>

namespace velomi {

// A catalogue of the kit on the paper background: cards, buttons, chips, the badge, the channel
// tiles enabled and disabled, and buttons that show a toast ("kitGallery.toast") and open a
// bottom sheet ("kitGallery.sheet"). For the screenshot tour and for eyeballing changes.
class KitGalleryViewController : public ViewController {
public:
    static std::shared_ptr<KitGalleryViewController> create();

protected:
    KitGalleryViewController() = default;
    void viewDidLoad() override;

private:
    void showToast();
    void openSheet();
};

} // namespace velomi
