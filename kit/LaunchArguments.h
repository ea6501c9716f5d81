#pragma once

namespace velomi {
class ProcessInfo;
}

// The process arguments a UI test starts the app with; every screen may ask for them.
namespace velomi::LaunchArgument {

inline constexpr char uiTesting[] = "--ui-testing";
// Only together with uiTesting.
inline constexpr char uiTestingReset[] = "--ui-testing-reset";
inline constexpr char seedScreenshotData[] = "--seed-screenshot-data";

// True when the process was started with uiTesting.
bool isUITesting(const ProcessInfo& process);

} // namespace velomi::LaunchArgument
