#pragma once

#include "library/PredefinedCounts.h"
#include "library/TemplateCategory.h"
#include "platform/controllers/ViewController.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class Preferences;

class Label;
class ScrollView;
class TemplateCategoryRowView;

// The library tab's root ("categories.table"): a title, a card with the saved-messages row and a
// card with one row per template category, each with its count. A row pushes the message list.
// Despite its name it is a plain screen in a scroll view. The category counts are read once,
// when the view loads; the saved-messages count at every appearance, so returning from the list
// shows what was added or deleted there.
class MessageCategoryTableViewController : public ViewController {
public:
    // The categories' templates are read from `templates`, and the saved messages from
    // `preferences`, by this screen and the lists it opens.
    static std::shared_ptr<MessageCategoryTableViewController> create(
        std::shared_ptr<Preferences> preferences, TemplateResources templates = {});

    // The fixed table of categories, built on first use.
    [[nodiscard]] const QList<TemplateCategory>& categories();
    // Pushes a message list for `receivedString` (a sourceName or the saved-messages sentinel);
    // nothing without a navigation controller.
    void openMessageList(const QString& receivedString, const QString& displayTitle);
    // Reads the template count of every category, then shows them.
    void loadPredefinedCounts();
    void refreshCategoryCounts();

    // Row actions.
    void rowTapped(const TemplateCategoryRowView& sender);
    void myMessagesTapped();

    [[nodiscard]] const std::vector<std::shared_ptr<TemplateCategoryRowView>>& rowViews() const
    {
        return m_rowViews;
    }
    [[nodiscard]] std::shared_ptr<TemplateCategoryRowView> myMessagesRow() const
    {
        return m_myMessagesRow.lock();
    }
    [[nodiscard]] const PredefinedCounts& predefinedCounts() const { return m_predefinedCounts; }
    std::shared_ptr<ScrollView> scrollView;

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override
    {
        return StatusBarStyle::DarkContent;
    }

protected:
    MessageCategoryTableViewController(std::shared_ptr<Preferences> preferences, TemplateResources templates);

    void viewDidLoad() override;
    void viewWillAppear(Animated animated) override;

private:
    void buildLayout();
    void updateSavedMessagesCount();

    std::shared_ptr<Preferences> m_preferences;
    TemplateResources m_templates;
    std::optional<QList<TemplateCategory>> m_categories;
    std::vector<std::shared_ptr<TemplateCategoryRowView>> m_rowViews;
    PredefinedCounts m_predefinedCounts;
    std::weak_ptr<TemplateCategoryRowView> m_myMessagesRow;
};

} // namespace velomi
