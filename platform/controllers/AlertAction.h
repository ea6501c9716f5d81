#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace velomi {

enum class AlertActionStyle { Default, Cancel, Destructive };

// One button of an alert: a title, a style and what it does once the alert has gone.
class AlertAction : public std::enable_shared_from_this<AlertAction> {
public:
    using Handler = std::function<void(AlertAction&)>;

    static std::shared_ptr<AlertAction> create(
        const QString& title, AlertActionStyle style, Handler handler = {});

    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] AlertActionStyle style() const { return m_style; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Runs the handler (a copy of it, so a handler that replaces itself is safe).
    void perform();

protected:
    AlertAction(const QString& title, AlertActionStyle style, Handler handler);

private:
    QString m_title;
    AlertActionStyle m_style = AlertActionStyle::Default;
    Handler m_handler;
    bool m_enabled = true;
};

} // namespace velomi
