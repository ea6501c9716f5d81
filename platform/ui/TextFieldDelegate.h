#pragma once

namespace velomi {

class TextField;

// Told of and consulted about a text field's editing. Every method has a default, so a delegate
// implements only what it needs. The field holds its delegate weakly.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // Asked when the clear button is tapped; false keeps the text.
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // Asked when Return is pressed.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual void textFieldDidChangeSelection(TextField&) { }
};

} // namespace velomi
