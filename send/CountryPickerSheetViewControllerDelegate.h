#pragma once

#include "send/Country.h"

namespace velomi {

class CountryPickerSheetViewController;

// Hears which country the user chose in the calling-code picker; the picker holds it weakly and
// dismisses itself right after the call.
class CountryPickerSheetViewControllerDelegate {
public:
    virtual ~CountryPickerSheetViewControllerDelegate() = default;

    virtual void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country) = 0;
};

} // namespace velomi
