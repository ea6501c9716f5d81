#pragma once

namespace velomi {

struct RatingPromptSettings {
    int daysUntilPrompt = 0;
    int usesUntilPrompt = 0;
    int significantUsesUntilPrompt = 0;
    int daysBeforeReminding = 0;
    bool showsRemindLaterButton = false;
};

// The rating-prompt component: it keeps its own counters and decides by itself when to ask.
class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;

    virtual void configure(const RatingPromptSettings& settings) = 0;
    // Records one application launch.
    virtual void appLaunched() = 0;
    // Shows the prompt when its thresholds are met.
    virtual void showPromptIfNeeded() = 0;
};

} // namespace velomi
