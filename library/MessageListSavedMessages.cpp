// The saved-messages side of the message list: saving from the editor, deleting, writing and
// following the writes of other list screens.
#include "kit/Toast.h"
#include "library/AddEditMessageSheet.h"
#include "library/MessageListTableViewController.h"
#include "library/SavedMessages.h"
#include "library/SavedMessagesObservation.h"
#include "platform/controllers/AlertAction.h"
#include "platform/controllers/AlertController.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

std::shared_ptr<AlertController> makeDuplicateAlert()
{
    auto alert = AlertController::create(Localizable::tr(SavedMessages::kDuplicateAlertTitle),
        Localizable::tr(SavedMessages::kDuplicateAlertMessage), AlertControllerStyle::Alert);
    alert->addAction(
        AlertAction::create(Localizable::tr(SavedMessages::kDuplicateAlertOK), AlertActionStyle::Default));
    return alert;
}

} // namespace

void MessageListTableViewController::saveEditedMessage(const QString& text,
    std::optional<qsizetype> editingIndex, const std::weak_ptr<AddEditMessageSheet>& weakSheet)
{
    const SavedMessages::SaveAction action = SavedMessages::save(messagesList, text, editingIndex);
    if (action == SavedMessages::SaveAction::Duplicate) {
        // Over the sheet, which keeps the typed text.
        if (const auto sheet = weakSheet.lock())
            sheet->present(makeDuplicateAlert(), Animated::Yes);
        return;
    }
    persistSavedMessages();
    tableView()->reloadData();
    updateEmptyState();
    if (const auto sheet = weakSheet.lock())
        sheet->dismiss(Animated::Yes);
    // An edit whose row vanished meanwhile (another window rewrote the list) was inserted anew.
    Toast::show(
        Localizable::tr(action == SavedMessages::SaveAction::Insert ? SavedMessages::kSavedToast
                                                                    : SavedMessages::kChangesSavedToast));
}

void MessageListTableViewController::deleteMessage(const IndexPath& indexPath)
{
    // A row that another window's write has already taken away is left alone.
    if (!SavedMessages::remove(messagesList, indexPath.row))
        return;
    persistSavedMessages();
    tableView()->deleteRows({ indexPath }, TableViewRowAnimation::Automatic);
    updateEmptyState();
    Toast::show(Localizable::tr(SavedMessages::kDeletedToast));
}

void MessageListTableViewController::persistSavedMessages()
{
    if (m_observation) {
        m_observation->persist(messagesList);
        return;
    }
    // Only a screen whose view never loaded has no observation; there is nothing of its own to skip.
    SavedMessages::write(messagesList);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(savedMessagesStoreDidChange));
}

void MessageListTableViewController::reloadSavedMessages()
{
    if (!isSavedMessagesMode())
        return;
    messagesList = SavedMessages::read();
    tableView()->reloadData();
    updateEmptyState();
}

} // namespace velomi
