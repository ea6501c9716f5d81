#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace velomi {

// A white rounded card with a hairline border and a soft shadow. Screen cards use radius 24,
// message and step cards 20. Stays pinned to its frame.
class CardView : public View {
public:
    static std::shared_ptr<CardView> create(double cornerRadius);

protected:
    explicit CardView(double cornerRadius);
};

} // namespace velomi
