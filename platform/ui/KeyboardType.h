#pragma once

#include <Qt>

namespace velomi {

// Which keyboard a field asks for. A desktop keyboard is always the same; the values only become
// hints to the platform's input method.
enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};

// What a field holds, for the input method's suggestions.
enum class TextContentType { Unspecified, TelephoneNumber, EmailAddress, URL, Name, OneTimeCode };

[[nodiscard]] Qt::InputMethodHints inputMethodHints(KeyboardType type, TextContentType content);

} // namespace velomi
