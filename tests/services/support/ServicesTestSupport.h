#pragma once

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/UrlOpener.h"
#include "services/StandInPresenter.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velomi::testing {

// Records what the stand-ins put on screen and answers for the user.
class RecordingPresenter final : public StandInPresenter {
public:
    struct Presentation {
        StandInSheet sheet;
        PresentingScreen over;
        ActionHandler onAction;
    };

    bool present(const StandInSheet& sheet, const PresentingScreen& over, ActionHandler onAction) override
    {
        if (refuses)
            return false;
        presentations.push_back({ sheet, over, std::move(onAction) });
        return true;
    }

    // Taps the button of the last sheet still up.
    void answer(int actionIndex)
    {
        ASSERT_FALSE(presentations.empty());
        auto handler = std::exchange(presentations.back().onAction, nullptr);
        ASSERT_TRUE(handler) << "already answered";
        handler(actionIndex);
    }
    void answer(const QString& title)
    {
        ASSERT_FALSE(presentations.empty());
        const auto index = presentations.back().sheet.actions.indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        answer(int(index));
    }

    const StandInSheet& lastSheet() const { return presentations.back().sheet; }

    bool refuses = false;
    std::vector<Presentation> presentations;
};

// Preferences in a temporary folder, a recording presenter and URL opener for the services a test
// makes, an empty main queue.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::main().discardAll(); }
    void TearDown() override { MainQueue::main().discardAll(); }

    QString directory() const { return m_directory.path(); }
    // The store the services under test are given, in directory().
    Preferences& preferences() const { return *m_preferences; }
    const std::shared_ptr<Preferences>& sharedPreferences() const { return m_preferences; }

    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();

private:
    QTemporaryDir m_directory;
    // Made with the fixture, so a test's members can be made on it.
    std::shared_ptr<Preferences> m_preferences = std::make_shared<Preferences>(m_directory.path());
};

} // namespace velomi::testing
