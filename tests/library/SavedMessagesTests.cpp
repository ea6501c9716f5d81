/*
 * Tests the saved-messages store, which keeps a list of texts as an array under one preferences
 * key. Reading keeps only the string elements, in order, and never rewrites what is stored.
 * Writing replaces the whole array, reports a failure as text, and first copies aside an array
 * that holds elements other than text. The file also covers the duplicate rule, the insert, edit
 * and remove decisions on an in-memory list, and SavedMessagesObservation, whose persist posts a
 * change that every other live observation hears but the writer does not.
 */
#include "library/SavedMessages.h"
#include "library/SavedMessagesObservation.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Every test reads and writes through this key, and checks the raw stored value through it as
// well.
const QString kKey = QStringLiteral("myVelomisKey");

// m_folder is declared before m_preferences, so the temporary folder exists by the time
// Preferences is built from its path, because members are initialised in declaration order.
class SavedMessagesStoreTest : public testing::Test {
protected:
    QTemporaryDir m_folder;
    Preferences m_preferences { m_folder.path() };
};

TEST_F(SavedMessagesStoreTest, ReadsTheTextsOfAStoredArrayInOrder)
{
    struct Case {
        const char* name;
        QJsonValue stored;
        QStringList expected;
    };
    // Only an array gives texts, and within it only the string elements, in their stored order.
    // For example, ["good one", "good two", 5, "good three"] reads as three texts, and the 5 is
    // simply skipped. Any non-array value reads as an empty list.
    const Case cases[] = {
        { "absent", QJsonValue::Undefined, {} },
        { "single string", QStringLiteral("Hello"), {} },
        { "number", 3, {} },
        { "object", QJsonObject { { "a", "b" } }, {} },
        { "empty array", QJsonArray {}, {} },
        { "strings", QJsonArray { "B", "A", "" }, { "B", "A", "" } },
        // Other elements no longer hide the texts around them.
        { "one non-string", QJsonArray { "good one", "good two", 5, "good three" },
            { "good one", "good two", "good three" } },
        { "null element", QJsonArray { "B", QJsonValue::Null }, { "B" } },
        { "no text at all", QJsonArray { 1, QJsonValue::Null, QJsonArray { "nested" } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one key, so each case overwrites whatever the case before it stored.
        m_preferences.setValue(kKey, c.stored);
        EXPECT_EQ(SavedMessages::read(m_preferences), c.expected);
        // Reading repairs nothing.
        EXPECT_EQ(m_preferences.object(kKey),
            c.stored.isUndefined() ? QJsonValue(QJsonValue::Undefined) : c.stored);
    }
}

// An emptied list stays in the store as [] rather than being removed. That is why contains() is
// still true afterwards.
TEST_F(SavedMessagesStoreTest, EmptiedListIsStoredAsEmptyArray)
{
    SavedMessages::write({ QStringLiteral("A") }, m_preferences);
    SavedMessages::write({}, m_preferences);
    EXPECT_TRUE(m_preferences.contains(kKey));
    EXPECT_EQ(m_preferences.object(kKey), QJsonValue(QJsonArray {}));

    // It survives a restart of the store.
    Preferences reopened(m_folder.path());
    EXPECT_EQ(reopened.object(kKey), QJsonValue(QJsonArray {}));
    EXPECT_EQ(SavedMessages::read(reopened), QStringList {});
}

TEST_F(SavedMessagesStoreTest, WriteKeepsOrderAndReplacesTheWholeList)
{
    // The store starts with a non-array value. write overwrites it, and reading back gives the new
    // order unchanged.
    m_preferences.setValue(kKey, QStringLiteral("not an array"));
    SavedMessages::write({ QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A") }, m_preferences);
    EXPECT_EQ(SavedMessages::read(m_preferences), (QStringList { "C", "B", "A" }));
}

// When an array holds non-text elements, the next write copies the old array into a separate file,
// logs the file's name once, and then stores only texts.
TEST_F(SavedMessagesStoreTest, ElementsThatAreNotTextAreKeptAsideBeforeTheListIsRewritten)
{
    struct Case {
        const char* name;
        QJsonArray stored;
        QStringList read;
    };
    const Case cases[] = {
        { "mixed", QJsonArray { "good one", "good two", 5, "good three" },
            { "good one", "good two", "good three" } },
        { "no text", QJsonArray { 5, QJsonValue::Null }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so the count of copied-aside files starts at zero.
        QTemporaryDir folder;
        Preferences preferences(folder.path());
        preferences.setValue(kKey, c.stored);
        const QStringList read = SavedMessages::read(preferences);
        EXPECT_EQ(read, c.read);

        SystemLogCapture log;
        // An empty optional from write means success. The list written is "new" followed by
        // whatever read returned.
        ASSERT_FALSE(SavedMessages::write(QStringList { QStringLiteral("new") } + read, preferences));
        // A freshly opened Preferences checks what actually reached the disk, not just what is
        // held in memory.
        EXPECT_EQ(Preferences(folder.path()).object(kKey),
            QJsonValue(QJsonArray::fromStringList(QStringList { "new" } + c.read)));
        // The whole array as it was, in a file named as an unreadable one would be, and a line
        // that says where.
        const QStringList aside
            = QDir(folder.path()).entryList({ QStringLiteral("preferences.json.unreadable-*") });
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(folder.path()).filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The aside file holds the whole preferences object, with the original mixed array still
        // under kKey.
        EXPECT_EQ(QJsonDocument::fromJson(kept.readAll()).object().value(kKey), QJsonValue(c.stored));
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().contains(aside.front())) << log.lines().front().toStdString();

        // Once only: the list holds only texts now.
        ASSERT_FALSE(SavedMessages::write({ QStringLiteral("again") }, preferences));
        // The second write finds only strings, so no second aside file appears.
        EXPECT_EQ(
            QDir(folder.path()).entryList({ QStringLiteral("preferences.json.unreadable-*") }).size(), 1);
    }
}

// The write probe returns ENOSPC, which simulates a full disk. The failure text carries the
// system's message for that error, and the stored list must be left as it was.
TEST_F(SavedMessagesStoreTest, AWriteThatFailsLeavesTheStoredListAndSaysWhy)
{
    SavedMessages::write({ QStringLiteral("B"), QStringLiteral("A") }, m_preferences);
    m_preferences.setWriteProbe([](qint64) { return ENOSPC; });
    const auto failure = SavedMessages::write(
        { QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A") }, m_preferences);
    // The probe is cleared before the checks, so the reads and the reopen below work normally.
    m_preferences.setWriteProbe({});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("No space left on device"))) << failure->toStdString();
    EXPECT_EQ(SavedMessages::read(m_preferences), (QStringList { "B", "A" }));
    // The list must be unchanged both in memory and on disk after the refused write.
    EXPECT_EQ(SavedMessages::read(Preferences(m_folder.path())), (QStringList { "B", "A" }));
}

// Stored text is trimmed of whitespace and compared to the new text without regard to case or
// Unicode normalization. The new text itself is compared as given.
TEST(SavedMessagesMatchTest, DuplicateRuleIgnoresCaseStoredPaddingAndNormalization)
{
    struct Case {
        QString stored;
        QString text;
        bool matches;
    };
    // These build the same letter two ways: é as one code point, and e followed by a combining
    // acute accent. They must match once normalized.
    const QString eAcuteComposed = QString(QChar(0x00E9));
    const QString eAcuteDecomposed = QStringLiteral("e") + QChar(0x0301);
    // The trimming on the stored side also removes U+2028, U+00A0 and U+0085, not only ASCII
    // spaces and line breaks.
    const Case cases[] = {
        { "Hello there", "hello THERE", true },
        { "  Hello\n", "Hello", true },
        { QChar(0x2028) + QStringLiteral("Hi") + QChar(0x00A0) + QChar(0x0085), "hi", true },
        { "\tHi\r", "Hi", true },
        { "Hi", " Hi", false }, // the new text arrives trimmed and is not trimmed again
        { "Hi!", "Hi", false },
        { "Caf" + eAcuteComposed, "caf" + eAcuteDecomposed, true },
        { "CAF" + eAcuteDecomposed.toUpper(), "caf" + eAcuteComposed, true },
        // Full default case mapping: U+0130 lower-cases to "i" and a combining dot above.
        { QChar(0x0130) + QStringLiteral("stanbul"), "i" + QString(QChar(0x0307)) + "stanbul", true },
        { QChar(0x0130) + QStringLiteral("stanbul"), "istanbul", false },
        { QString(), QString(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " / " + c.text.toStdString());
        EXPECT_EQ(SavedMessages::matches(c.stored, c.text), c.matches);
        // "zzz" never matches, so any match lands at index 1, and a non-match gives nullopt.
        EXPECT_EQ(SavedMessages::firstMatch({ QStringLiteral("zzz"), c.stored }, c.text),
            c.matches ? std::optional<qsizetype>(1) : std::nullopt);
    }
}

TEST(SavedMessagesSaveTest, InsertsFirstEditsInPlaceAndRefusesDuplicates)
{
    using SavedMessages::SaveAction;
    struct Case {
        const char* name;
        QStringList before;
        QString text;
        std::optional<qsizetype> editingIndex;
        SaveAction action;
        QStringList after;
    };
    const QStringList abc { "A", "B", "C" };
    // How a case is decided, traced: editing index 2 of A, B, C to "c" first matches index 2
    // itself, so the result is Replace. Editing it to "A" first matches index 0, a different
    // element, so the result is Duplicate. An editing index outside the list (5, or -1) is treated
    // as a new text: it is inserted at the front unless it duplicates an existing one.
    const Case cases[] = {
        { "new into empty", {}, "A", std::nullopt, SaveAction::Insert, { "A" } },
        { "new goes first", { "B", "A" }, "C", std::nullopt, SaveAction::Insert, { "C", "B", "A" } },
        { "new duplicate by case", { "B", "A" }, "a", std::nullopt, SaveAction::Duplicate, { "B", "A" } },
        { "new duplicate of padded", { " B\n", "A" }, "b", std::nullopt, SaveAction::Duplicate,
            { " B\n", "A" } },
        { "edit to own text in other case", abc, "c", 2, SaveAction::Replace, { "A", "B", "c" } },
        { "edit to an earlier text", abc, "A", 2, SaveAction::Duplicate, abc },
        { "edit to a later text", abc, "C", 0, SaveAction::Duplicate, abc },
        { "edit unchanged", { "A", "B" }, "A", 0, SaveAction::Replace, { "A", "B" } },
        { "edit to new text keeps place", { "A", "B" }, "D", 1, SaveAction::Replace, { "A", "D" } },
        // The first match decides, even when a later element is the one being edited.
        { "first match only", { "x", "B", "X" }, "X", 2, SaveAction::Duplicate, { "x", "B", "X" } },
        { "stale index past the end", { "A", "B" }, "D", 5, SaveAction::Insert, { "D", "A", "B" } },
        { "stale negative index", { "A" }, "D", -1, SaveAction::Insert, { "D", "A" } },
        { "stale index but duplicate", { "A", "B" }, "b", 5, SaveAction::Duplicate, { "A", "B" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList messages = c.before;
        // saveAction reports the decision. save applies that same decision to the list and returns
        // it.
        EXPECT_EQ(SavedMessages::saveAction(messages, c.text, c.editingIndex), c.action);
        EXPECT_EQ(SavedMessages::save(messages, c.text, c.editingIndex), c.action);
        EXPECT_EQ(messages, c.after);
    }
}

TEST(SavedMessagesSaveTest, RemoveStaysInsideTheList)
{
    QStringList messages { "A", "B", "C" };
    EXPECT_TRUE(SavedMessages::remove(messages, 1));
    EXPECT_EQ(messages, (QStringList { "A", "C" }));
    // After the first removal the list is A, C, so index 2 is past the end. That call, and the one
    // with -1, return false and leave the list untouched.
    EXPECT_FALSE(SavedMessages::remove(messages, 2));
    EXPECT_FALSE(SavedMessages::remove(messages, -1));
    EXPECT_EQ(messages, (QStringList { "A", "C" }));
    QStringList only { "A" };
    EXPECT_TRUE(SavedMessages::remove(only, 0));
    EXPECT_TRUE(only.isEmpty());
}

// Two list screens, each with its own observation, sharing one store and one centre.
class SavedMessagesObservationTest : public SavedMessagesStoreTest {
protected:
    // Both observations post through this one centre. The counters record how many times each
    // screen's callback ran.
    NotificationCenter m_center;
    int m_firstHeard = 0;
    int m_secondHeard = 0;
    QStringList m_secondSaw;
};

TEST_F(SavedMessagesObservationTest, WriterDoesNotHearItselfOthersReloadDuringThePost)
{
    // The second callback reads the store when it runs, which shows the new list is already stored
    // by the time the post arrives.
    SavedMessagesObservation first([this] { ++m_firstHeard; }, m_center, m_preferences);
    SavedMessagesObservation second(
        [this] {
            ++m_secondHeard;
            m_secondSaw = SavedMessages::read(m_preferences);
        },
        m_center, m_preferences);

    // An empty optional from persist means the write succeeded.
    EXPECT_FALSE(first.persist({ QStringLiteral("Hello") }));
    EXPECT_EQ(m_firstHeard, 0);
    EXPECT_EQ(m_secondHeard, 1);
    EXPECT_EQ(m_secondSaw, QStringList { "Hello" });

    // The writer observes again, exactly once.
    EXPECT_FALSE(second.persist({}));
    // When the second observation writes, only the first one hears it. The second does not hear
    // its own write.
    EXPECT_EQ(m_firstHeard, 1);
    EXPECT_EQ(m_secondHeard, 1);
    EXPECT_EQ(m_preferences.object(kKey), QJsonValue(QJsonArray {}));

    EXPECT_FALSE(first.persist({ QStringLiteral("A") }));
    EXPECT_FALSE(first.persist({ QStringLiteral("B") }));
    EXPECT_EQ(m_firstHeard, 1);
    // Two writes from the first observation each reach the second, which brings its count from 1
    // to 3. The first's count stays at 1.
    EXPECT_EQ(m_secondHeard, 3);
}

TEST_F(SavedMessagesObservationTest, AFailedWriteTellsNobody)
{
    SavedMessagesObservation writer([this] { ++m_firstHeard; }, m_center, m_preferences);
    SavedMessagesObservation other([this] { ++m_secondHeard; }, m_center, m_preferences);
    // EROFS simulates a read-only file system. When the write fails, nothing is posted.
    m_preferences.setWriteProbe([](qint64) { return EROFS; });
    const auto failure = writer.persist({ QStringLiteral("A") });
    m_preferences.setWriteProbe({});
    EXPECT_TRUE(failure);
    EXPECT_EQ(m_secondHeard, 0);
    // Still observing, once.
    EXPECT_FALSE(other.persist({ QStringLiteral("B") }));
    // The writer's callback ran exactly once for the other observation's later write, so the
    // failed write left it registered exactly once.
    EXPECT_EQ(m_firstHeard, 1);
}

TEST_F(SavedMessagesObservationTest, PostCarriesNoObjectAndEndsWithTheObservation)
{
    std::vector<Notification> received;
    // A plain observer on the notification name sees every post.
    auto token = m_center.addObserver(
        QStringLiteral("SavedMessagesStoreDidChange"), [&](const Notification& n) { received.push_back(n); });
    {
        // This observation is destroyed straight away. Its callback must not run for the later
        // write, which shows its registration ended with it.
        SavedMessagesObservation gone([this] { ++m_firstHeard; }, m_center, m_preferences);
    }
    SavedMessagesObservation writer([] {}, m_center, m_preferences);
    EXPECT_FALSE(writer.persist({ QStringLiteral("A") }));
    // One persist gives exactly one post, and that post carries no object and no userInfo.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].object, nullptr);
    EXPECT_TRUE(received[0].userInfo.isEmpty());
    EXPECT_EQ(m_firstHeard, 0);
}

} // namespace
} // namespace velomi
