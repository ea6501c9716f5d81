#pragma once

#include <QString>

namespace velomi {

class SearchBar;

// Told of a search bar's editing; every method has a default. The bar holds it weakly.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;

    // After every edit by the user (typing, deleting, pasting, the clear button); not after setText.
    virtual void searchBarTextDidChange(SearchBar&, const QString&) { }
    virtual void searchBarTextDidBeginEditing(SearchBar&) { }
    virtual void searchBarTextDidEndEditing(SearchBar&) { }
    // Return was pressed.
    virtual void searchBarSearchButtonClicked(SearchBar&) { }
};

} // namespace velomi
