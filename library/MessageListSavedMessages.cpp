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
#include "platform/foundation/Preferences.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

std::shared_ptr<AlertController> makeAlert(const QString& title, const QString& message)
{
    auto alert = AlertController::create(title, message, AlertControllerStyle::Alert);
    alert->addAction(
        AlertAction::create(Localizable::tr(SavedMessages::kDuplicateAlertOK), AlertActionStyle::Default));
    return alert;
}

std::shared_ptr<AlertController> makeDuplicateAlert()
{
    return makeAlert(Localizable::tr(SavedMessages::kDuplicateAlertTitle),
        Localizable::tr(SavedMessages::kDuplicateAlertMessage));
}

// The reason is the system's (already in the user's language where it has one).
std::shared_ptr<AlertController> makeSaveFailedAlert(const QString& reason)
{
    return makeAlert(Localizable::tr(SavedMessages::kSaveFailedAlertTitle), reason);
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
    if (auto failure = persistSavedMessages()) {
        // The sheet keeps the typed text, so nothing is lost while the person frees the disk.
        if (const auto sheet = weakSheet.lock())
            sheet->present(makeSaveFailedAlert(*failure), Animated::Yes);
        else
            present(makeSaveFailedAlert(*failure), Animated::Yes);
        return;
    }
    tableView()->reloadData();
    updateEmptyState();
    if (const auto sheet = weakSheet.lock())
        sheet->dismiss(Animated::Yes);
    // An edit whose row vanished meanwhile (another window rewrote the list) was inserted anew.
    Toast::show(
        Localizable::tr(action == SavedMessages::SaveAction::Insert ? SavedMessages::kSavedToast
                                                                    : SavedMessages::kChangesSavedToast));
}

bool MessageListTableViewController::deleteMessage(const IndexPath& indexPath)
{
    // A row that another window's write has already taken away is left alone.
    if (!SavedMessages::remove(messagesList, indexPath.row))
        return false;
    if (auto failure = persistSavedMessages()) {
        present(makeSaveFailedAlert(*failure), Animated::Yes);
        return false;
    }
    tableView()->deleteRows({ indexPath }, TableViewRowAnimation::Automatic);
    updateEmptyState();
    Toast::show(Localizable::tr(SavedMessages::kDeletedToast));
    return true;
}

std::optional<QString> MessageListTableViewController::persistSavedMessages()
{
    std::optional<QString> failure;
    if (m_observation) {
        failure = m_observation->persist(messagesList);
    } else {
        // Only a screen whose view never loaded has no observation; there is nothing of its own to skip.
        failure = SavedMessages::write(messagesList, *m_preferences);
        if (!failure)
            NotificationCenter::defaultCenter().post(QString::fromLatin1(savedMessagesStoreDidChange));
    }
    if (failure) {
        // What the screen shows is what is stored, never a change that did not reach the disk.
        if (isViewLoaded())
            reloadSavedMessages();
        else
            messagesList = SavedMessages::read(*m_preferences);
    }
    return failure;
}

void MessageListTableViewController::reloadSavedMessages()
{
    if (!isSavedMessagesMode())
        return;
    messagesList = SavedMessages::read(*m_preferences);
    tableView()->reloadData();
    updateEmptyState();
}

} // namespace velomi
