/*
 * Tests that KeyboardCommand::from maps Qt key events to command kinds and selection behaviour,
 * and that keyboard notifications carry an end frame read by Keyboard::frameEnd. The first test
 * walks a table of key, modifiers and text and builds a QKeyEvent for each row. The second posts
 * through a local NotificationCenter and records each observed name and frame in posting order.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardCommand.h"
#include "tests/support/QtPrinters.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace velomi;

TEST(KeyboardCommand, StandardBindingsAndTypedText)
{
    using K = KeyboardCommandKind;
    // One row: the event's inputs and the expected kind and selection; text is compared only for
    // InsertText.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        K kind;
        SelectionChange selection;
    };
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // Shift turns a move into Extend, ctrl picks the word or document variant, and ctrl with A, C,
    // X, V or Z maps to an edit command even when the event carries a control character as text.
    const Case cases[] = {
        { Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), K::InsertText, SelectionChange::Move },
        { Qt::Key_A, ctrl, QStringLiteral("\x01"), K::SelectAll, SelectionChange::Move },
        { Qt::Key_C, ctrl, {}, K::Copy, SelectionChange::Move },
        { Qt::Key_X, ctrl, {}, K::Cut, SelectionChange::Move },
        { Qt::Key_V, ctrl, {}, K::Paste, SelectionChange::Move },
        { Qt::Key_Z, ctrl, {}, K::Undo, SelectionChange::Move },
        { Qt::Key_Z, ctrl | shift, {}, K::Redo, SelectionChange::Move },
        { Qt::Key_Left, Qt::NoModifier, {}, K::MoveLeft, SelectionChange::Move },
        { Qt::Key_Right, shift, {}, K::MoveRight, SelectionChange::Extend },
        { Qt::Key_Right, ctrl | shift, {}, K::MoveWordRight, SelectionChange::Extend },
        { Qt::Key_Left, ctrl, {}, K::MoveWordLeft, SelectionChange::Move },
        { Qt::Key_Down, shift, {}, K::MoveDown, SelectionChange::Extend },
        { Qt::Key_Home, Qt::NoModifier, {}, K::MoveLineStart, SelectionChange::Move },
        { Qt::Key_End, shift, {}, K::MoveLineEnd, SelectionChange::Extend },
        { Qt::Key_End, ctrl, {}, K::MoveDocumentEnd, SelectionChange::Move },
        { Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), K::DeleteBackward, SelectionChange::Move },
        { Qt::Key_Backspace, ctrl, {}, K::DeleteWordBackward, SelectionChange::Move },
        { Qt::Key_Delete, Qt::NoModifier, {}, K::DeleteForward, SelectionChange::Move },
        { Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), K::InsertNewline, SelectionChange::Move },
        { Qt::Key_Escape, Qt::NoModifier, {}, K::Cancel, SelectionChange::Move },
        { Qt::Key_F5, Qt::NoModifier, {}, K::None, SelectionChange::Move },
        { Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00E9"), K::InsertText, SelectionChange::Move },
        { 0, Qt::NoModifier, QStringLiteral("\n"), K::InsertNewline, SelectionChange::Move },
    };
    // The last rows have text decide the command when the key is unknown or zero: é is inserted
    // and a newline becomes InsertNewline, while F5 with no text maps to None.
    for (const auto& c : cases) {
        // Labels any failure with the key combination so the failing row can be found.
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString());
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const auto command = KeyboardCommand::from(event);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.selection, c.selection);
        if (c.kind == K::InsertText) {
            EXPECT_EQ(command.text, c.text);
        }
    }
}

TEST(Keyboard, NotificationsCarryTheEndFrameAndToleratePostsWithoutIt)
{
    NotificationCenter center;
    std::vector<std::optional<Rect>> frames;
    std::vector<QString> names;
    // Both observers push into the same two lists, so order across the two notification kinds is
    // kept.
    auto onChange = center.addObserver(Keyboard::willChangeFrameNotification, [&](const Notification& n) {
        names.push_back(n.name);
        frames.push_back(Keyboard::frameEnd(n));
    });
    auto onHide = center.addObserver(Keyboard::willHideNotification, [&](const Notification& n) {
        names.push_back(n.name);
        frames.push_back(Keyboard::frameEnd(n));
    });

    Keyboard::postWillChangeFrame(Rect(0, 500, 390, 344), center);
    // A frame entry holding a string rather than a Rect makes frameEnd return an empty optional.
    center.post(Keyboard::willChangeFrameNotification, nullptr,
        { { Keyboard::frameEndUserInfoKey, QStringLiteral("x") } });
    // A post with no user info also gives an empty frame.
    center.post(Keyboard::willChangeFrameNotification);
    Keyboard::postWillHide(Rect(0, 844, 390, 344), center);

    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], Rect(0, 500, 390, 344));
    EXPECT_FALSE(frames[1].has_value());
    EXPECT_FALSE(frames[2].has_value());
    EXPECT_EQ(frames[3], Rect(0, 844, 390, 344));
    EXPECT_EQ(names[3], Keyboard::willHideNotification);
}
