#pragma once

namespace velomi {

class TextView;

// Told of a text view's editing; every method has a default. textViewDidChange runs after edits
// made by the user only, never after setText. The view holds its delegate weakly.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    virtual void textViewDidChange(TextView&) { }
    virtual void textViewDidChangeSelection(TextView&) { }
};

} // namespace velomi
