#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace velomi {

class Preferences;

// Posted with no object after every write of the saved messages by a list screen.
inline constexpr char savedMessagesStoreDidChange[] = "SavedMessagesStoreDidChange";

// The user's saved messages: one ordered list of texts under "myVelomisKey", element 0 shown
// first, always written whole. A new message goes first; an edited one keeps its place.
namespace SavedMessages {

// English keys of the default strings table ("Localizable") for the alert and toasts that
// confirm the rules below.
inline constexpr const char* kDuplicateAlertTitle = QT_TRANSLATE_NOOP("Localizable", "Duplicate message");
inline constexpr const char* kDuplicateAlertMessage
    = QT_TRANSLATE_NOOP("Localizable", "This message already exists.");
inline constexpr const char* kDuplicateAlertOK = QT_TRANSLATE_NOOP("Localizable", "OK");
inline constexpr const char* kSavedToast = QT_TRANSLATE_NOOP("Localizable", "Saved");
inline constexpr const char* kChangesSavedToast = QT_TRANSLATE_NOOP("Localizable", "Changes saved");
inline constexpr const char* kDeletedToast = QT_TRANSLATE_NOOP("Localizable", "Message deleted");
//: Alert title when the saved messages could not be written; the alert's message is the system's reason
inline constexpr const char* kSaveFailedAlertTitle
    = QT_TRANSLATE_NOOP("Localizable", "Couldn’t save the message");

// The texts of the stored array, in order; empty when the key is absent, does not hold an
// array, or the array holds no text. Reading never reports or repairs anything.
QStringList read(const Preferences& preferences);

// Replaces the stored list; an empty list is stored as an empty array, never as a removal.
// Elements of the stored array that are not text (and so were not read) are first kept aside
// beside the preferences, with a log line. Written whole or not at all: on failure the stored
// list stays as it was and the reason is returned.
std::optional<QString> write(const QStringList& messages, Preferences& preferences);

// True when `stored`, trimmed of white space and newlines and lower-cased by the full Unicode
// mapping, is canonically equivalent to `text` lower-cased. `text` arrives trimmed already.
bool matches(const QString& stored, const QString& text);

// The index of the first element that matches `text`; later elements are not examined.
std::optional<qsizetype> firstMatch(const QStringList& messages, const QString& text);

enum class SaveAction { Duplicate, Insert, Replace };

// Whether saving `text` (editingIndex absent: a new message) is refused as a duplicate, inserts
// it first, or replaces the element at editingIndex. An edit whose index no longer lies inside
// the list (another window rewrote it meanwhile) is inserted as a new message, so the typed
// text is kept and nothing outside the list is touched.
SaveAction saveAction(
    const QStringList& messages, const QString& text, std::optional<qsizetype> editingIndex);

// Applies saveAction to `messages`; returns it. A duplicate leaves the list unchanged.
SaveAction save(QStringList& messages, const QString& text, std::optional<qsizetype> editingIndex);

// Removes the element at `row`, moving later ones up; false (and no change) outside the list.
bool remove(QStringList& messages, qsizetype row);

} // namespace SavedMessages

} // namespace velomi
