#pragma once

#include <QString>

namespace velomi {

// What a tab shows for its controller: a title and symbol names for the normal and selected state.
struct TabBarItem {
    QString title;
    QString imageName;
    QString selectedImageName;

    friend bool operator==(const TabBarItem&, const TabBarItem&) = default;
};

} // namespace velomi
