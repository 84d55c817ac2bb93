#pragma once

#include <string>

namespace window_test {

// The assistive tool the Windows program is read and pressed with under Wine
// (tests/win32/AccessibilityClient.cpp), as the command line named it; empty when none.
void UseAccessibilityClient(const std::string& exe);
[[nodiscard]] const std::string& AccessibilityClient();

}  // namespace window_test
