#pragma once

#include "platform/ui/Animated.h"

namespace velomi {

enum class StatusBarStyle { Default, LightContent, DarkContent };
enum class UserInterfaceStyle { Unspecified, Light, Dark };

// How a presented controller covers its presenter. Automatic means a page sheet.
enum class ModalPresentationStyle { Automatic, PageSheet, FullScreen, OverFullScreen };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

// Where a controller is in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

} // namespace velomi
