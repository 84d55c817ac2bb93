#pragma once

#include "Types.h"

// The keys a window acts on, from the codes each platform gives them: one table for
// every host.
namespace ui {

// A Windows virtual-key code; a web page's KeyboardEvent.keyCode is the same number.
[[nodiscard]] Key KeyFromWindowsCode(unsigned code);

// A key number of Qt's (Qt::Key).
[[nodiscard]] Key KeyFromQtCode(int code);

}  // namespace ui
