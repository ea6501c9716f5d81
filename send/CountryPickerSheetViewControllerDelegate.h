#pragma once

#include "send/Country.h"

#include <functional>
#include <utility>

namespace velomi {

class CountryPickerSheetViewController;

// Hears which country the user chose in the calling-code picker; the picker holds it weakly and
// dismisses itself right after the call.
class CountryPickerSheetViewControllerDelegate {
public:
    virtual ~CountryPickerSheetViewControllerDelegate() = default;

    virtual void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country) = 0;
};

// The delegate as a callback, for a screen that keeps it as a member instead of deriving from
// the protocol. The callback should hold the screen weakly.
class CountryPickerCallback final : public CountryPickerSheetViewControllerDelegate {
public:
    using Handler = std::function<void(CountryPickerSheetViewController&, const Country&)>;

    explicit CountryPickerCallback(Handler handler)
        : m_handler(std::move(handler))
    {
    }

    void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country) override
    {
        if (!m_handler)
            return;
        auto handler = m_handler;
        handler(picker, country);
    }

private:
    Handler m_handler;
};

} // namespace velomi
