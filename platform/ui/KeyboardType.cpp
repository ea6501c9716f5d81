/*
 * Turns a field's keyboard type and content type into Qt input-method hints, which only the
 * platform input method reads.
 */
#include "platform/ui/KeyboardType.h"

namespace velomi {

Qt::InputMethodHints inputMethodHints(KeyboardType type, TextContentType content)
{
    Qt::InputMethodHints hints;
    switch (type) {
    case KeyboardType::PhonePad:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::NumberPad:
        hints |= Qt::ImhDigitsOnly;
        break;
    case KeyboardType::DecimalPad:
        hints |= Qt::ImhFormattedNumbersOnly;
        break;
    case KeyboardType::NumbersAndPunctuation:
        hints |= Qt::ImhPreferNumbers;
        break;
    case KeyboardType::URL:
        hints |= Qt::ImhUrlCharactersOnly;
        break;
    case KeyboardType::EmailAddress:
        hints |= Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::ASCIICapable:
        hints |= Qt::ImhLatinOnly;
        break;
    case KeyboardType::Default:
        break;
    }
    // Content hints are OR-ed onto the keyboard-type hints, so both apply: NumberPad with
    // TelephoneNumber gives DigitsOnly, DialableCharactersOnly and NoPredictiveText together.
    switch (content) {
    case TextContentType::TelephoneNumber:
        hints |= Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText;
        break;
    case TextContentType::OneTimeCode:
        hints |= Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText;
        break;
    case TextContentType::EmailAddress:
    case TextContentType::URL:
        hints |= Qt::ImhNoAutoUppercase;
        break;
    case TextContentType::Name:
    case TextContentType::Unspecified:
        break;
    }
    return hints;
}

} // namespace velomi
