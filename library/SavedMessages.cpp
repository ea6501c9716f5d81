/*
 * Reads and writes the saved-message list as a JSON array of strings in the preferences, and
 * decides how a typed text joins that list. Matching folds both sides with ICU root-locale
 * lower-casing and then NFC, so texts that differ only in case or composition compare equal.
 * firstMatch drives saveAction, which save applies to an in-memory list. Callers change the list
 * with save or remove and store it whole with write.
 */
#include "library/SavedMessages.h"

#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"

#include <QJsonArray>
#include <algorithm>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace velomi::SavedMessages {

namespace {

QString key()
{
    return QString::fromLatin1(PreferenceKeys::savedMessages);
}

// Hands ICU the QString's UTF-16 code units directly; the length counts code units, so surrogate
// pairs pass through unchanged.
icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// Full default case mapping (root locale, so no Turkish dotless i) followed by NFC, so that
// canonically equivalent texts compare equal code unit for code unit.
icu::UnicodeString foldedForMatch(const QString& text)
{
    icu::UnicodeString unicode = toIcu(text);
    unicode.toLower(icu::Locale::getRoot());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If ICU cannot supply the normalizer, or normalizing fails, the lower-cased text is compared
    // without normalization.
    if (U_FAILURE(status))
        return unicode;
    icu::UnicodeString normalized = nfc->normalize(unicode, status);
    return U_FAILURE(status) ? unicode : normalized;
}

} // namespace

QStringList read(const Preferences& preferences)
{
    // One element of another type (a hand edit, an older version) must not hide the others.
    QStringList texts;
    for (const QJsonValue element : preferences.object(key()).toArray()) {
        // Non-string elements are skipped, not converted, so the list read can be shorter than the
        // stored array.
        if (element.isString())
            texts.append(element.toString());
    }
    return texts;
}

std::optional<QString> write(const QStringList& messages, Preferences& preferences)
{
    const QJsonArray stored = preferences.object(key()).toArray();
    // Only an array holding elements that read() skipped is kept aside, because the write below
    // overwrites it.
    const bool holdsOthers = std::any_of(
        stored.begin(), stored.end(), [](const QJsonValue& element) { return !element.isString(); });
    if (holdsOthers) {
        // When keeping aside fails, its reason is returned and nothing is written, so skipped
        // elements are not lost.
        if (auto failure = preferences.keepAside(key(), QStringLiteral("holds elements that are not text")))
            return failure;
    }
    return preferences.trySetValue(key(), QJsonArray::fromStringList(messages));
}

bool matches(const QString& stored, const QString& text)
{
    // QString::trimmed strips exactly the platform's white-space-and-newline set.
    return foldedForMatch(stored.trimmed()) == foldedForMatch(text);
}

std::optional<qsizetype> firstMatch(const QStringList& messages, const QString& text)
{
    // The text is folded once; each stored element is trimmed and folded on every comparison.
    const icu::UnicodeString folded = foldedForMatch(text);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (foldedForMatch(messages[i].trimmed()) == folded)
            return i;
    }
    return std::nullopt;
}

SaveAction saveAction(const QStringList& messages, const QString& text, std::optional<qsizetype> editingIndex)
{
    const auto match = firstMatch(messages, text);
    // Matching the element being edited is no duplicate: editing index 2 when firstMatch returns 2
    // falls through, so an unchanged or re-cased edit replaces.
    if (match && match != editingIndex)
        return SaveAction::Duplicate;
    // An absent or out-of-range index, such as 5 in a three-element list, becomes an Insert, so
    // Replace only indexes inside the list.
    if (!editingIndex || *editingIndex < 0 || *editingIndex >= messages.size())
        return SaveAction::Insert;
    return SaveAction::Replace;
}

SaveAction save(QStringList& messages, const QString& text, std::optional<qsizetype> editingIndex)
{
    const SaveAction action = saveAction(messages, text, editingIndex);
    switch (action) {
    case SaveAction::Duplicate:
        break;
    case SaveAction::Insert:
        messages.prepend(text);
        break;
    case SaveAction::Replace:
        messages[*editingIndex] = text;
        break;
    }
    return action;
}

bool remove(QStringList& messages, qsizetype row)
{
    if (row < 0 || row >= messages.size())
        return false;
    messages.removeAt(row);
    return true;
}

} // namespace velomi::SavedMessages
