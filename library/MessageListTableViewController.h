#pragma once

#include "library/TemplateResources.h"
#include "platform/controllers/TableViewController.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velomi {

class Preferences;

class AddEditMessageSheet;
class Label;
class PressableButton;
class SavedMessagesObservation;
class View;

// The list that the categories screen pushes: the texts of one template category, or, when
// `receivedString` is the saved-messages sentinel, the user's saved messages, which can also be
// added, edited and deleted here. Each text is a card whose "Use" puts it into the send screen
// (through SendScreenHandOff) and switches to the first tab. The screen draws its own header
// and empty state; the navigation bar stays hidden.
class MessageListTableViewController : public TableViewController {
public:
    // A template category's texts are read from `templates`; the saved messages from `preferences`.
    static std::shared_ptr<MessageListTableViewController> create(
        std::shared_ptr<Preferences> preferences, TemplateResources templates = {});
    ~MessageListTableViewController() override;

    // Set before the view loads.
    QString receivedString;
    // The template title; `receivedString` is shown when it is empty.
    QString displayTitle;
    QStringList messagesList;

    // Saved-messages mode: `receivedString` is the sentinel exactly (case-sensitive).
    [[nodiscard]] bool isSavedMessagesMode() const;

    void setupHeader();
    void setupSavedMessagesHeader();
    // Fits the header to the table's width; reassigns it only when its height changed by more
    // than half a point.
    void layoutTableHeader();
    // Saved-messages mode only: reads the stored list again and shows it.
    void reloadSavedMessages();
    // Whether the row's message was removed from the store; when the write fails the row stays
    // and the person is told why.
    bool deleteMessage(const IndexPath& indexPath);
    void useMessage(const QString& text);
    // Whether the text reached the send screen (root of the first tab); on success the first tab
    // is selected.
    bool applyToSendScreen(const QString& text);
    void presentEditor(const std::optional<QString>& existingText, std::optional<qsizetype> editingIndex);
    void loadTemplateMessages();
    // Writes messagesList and tells the other list screens, never this one. When the write
    // fails, messagesList and the table go back to what is stored and the reason is returned.
    [[nodiscard]] std::optional<QString> persistSavedMessages();
    void updateEmptyState();
    // The editor's save handler: refuses a duplicate with an alert over the sheet, else inserts
    // or replaces, writes, closes the sheet and confirms. A write that fails keeps the sheet
    // open with its text and says why in an alert over it.
    void saveEditedMessage(const QString& text, std::optional<qsizetype> editingIndex,
        const std::weak_ptr<AddEditMessageSheet>& sheet);

    // Actions.
    void didTapBack();
    void didTapAddMessage();
    void savedMessagesChanged();

    const std::shared_ptr<View> headerView;
    std::shared_ptr<View> savedHintLabel;
    std::shared_ptr<View> emptyStateView;

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override
    {
        return StatusBarStyle::DarkContent;
    }

    // --- Table
    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    std::optional<SwipeActionsConfiguration> trailingSwipeActions(
        TableView& table, const IndexPath& path) override;

protected:
    MessageListTableViewController(std::shared_ptr<Preferences> preferences, TemplateResources templates);

    void viewDidLoad() override;
    void viewWillAppear(Animated animated) override;
    void viewDidLayoutSubviews() override;

private:
    [[nodiscard]] std::weak_ptr<MessageListTableViewController> weakSelf();
    [[nodiscard]] std::shared_ptr<PressableButton> makeRoundIconButton(const QString& symbolName);
    void copyToPasteboard(const QString& text);
    // Builds the back button and the title into the header; returns the back button.
    std::shared_ptr<PressableButton> addBackButtonAndTitle(
        const QString& title, std::shared_ptr<Label>& titleLabel);
    std::shared_ptr<View> buildSavedEmptyState(View& background);
    std::shared_ptr<View> buildTemplateEmptyState(View& background);

    std::shared_ptr<Preferences> m_preferences;
    TemplateResources m_templates;
    std::unique_ptr<SavedMessagesObservation> m_observation;
};

} // namespace velomi
