#pragma once

#include <QString>
#include <memory>

namespace velomi {

class View;
class WorkItem;

// The app's confirmation of an action: a dark pill with a checkmark and a one-line message near
// the bottom of the window, announced to screen-reader users, gone by itself after 1.8 seconds.
// One at a time: a new toast takes the old one off at once. GUI thread only.
class Toast {
public:
    // Shows `message` on `host`, else on the key window; with neither, nothing happens.
    static void show(const QString& message, std::shared_ptr<View> host = nullptr);
    // The pill with its inner constraints; the caller adds and places it.
    [[nodiscard]] static std::shared_ptr<View> makeView(const QString& message);
    // Fades `toast` out and removes it.
    static void dismiss(const std::shared_ptr<View>& toast);

    [[nodiscard]] static std::shared_ptr<View> currentToast();
    [[nodiscard]] static std::shared_ptr<WorkItem> pendingDismissal();
    // From the host's bottom edge to the toast's; read when a toast is shown: the host's overlay
    // bottom inset (the tab shell keeps its window's 12 points above its floating tab bar), else 100.
    [[nodiscard]] static double bottomInset(const View& host);
};

// The key window of the app: the first key window among the windows of the connected scenes.
[[nodiscard]] std::shared_ptr<View> keyWindow();

} // namespace velomi
