#pragma once

namespace velomi {

class StoreProductSheet;

// Told, on the main thread, when the user closes a store product sheet.
class StoreProductSheetDelegate {
public:
    virtual ~StoreProductSheetDelegate() = default;

    virtual void productSheetDidFinish(StoreProductSheet& sheet) = 0;
};

} // namespace velomi
