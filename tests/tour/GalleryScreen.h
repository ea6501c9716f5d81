#pragma once

#include "platform/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {
class Button;
class Label;
} // namespace velomi

namespace velomi::tour {

// A plain screen of the toolkit: a title, a line of text and a column of buttons, laid out by
// frames. Stands in for the app's screens until they join the tour.
class GalleryScreen : public ViewController {
public:
    struct Action {
        QString title;
        QString identifier;
        std::function<void(GalleryScreen&)> run;
    };

    static std::shared_ptr<GalleryScreen> create(
        const QString& title, const QString& body, std::vector<Action> actions);

protected:
    GalleryScreen(const QString& title, const QString& body, std::vector<Action> actions);
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString m_body;
    std::vector<Action> m_actions;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_bodyLabel;
    std::vector<std::shared_ptr<Button>> m_buttons;
};

} // namespace velomi::tour
