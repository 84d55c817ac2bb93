#include "ui/Keys.h"

#include <gtest/gtest.h>

namespace {

using ui::Key;

// What a presenter remote sends, and the keys a window already acts on, by Windows'
// virtual key (the page's keyCode too) and Qt's number; the remote's F5 and Esc are
// presentation's (Shift is the host's to tell), its B and "." mean nothing to the window.
TEST(Keys, EachPlatformsCodesName) {
    struct Case {
        const char* what;
        unsigned windows;
        int qt;
        Key key;
    };
    const Case cases[] = {
        {"Space", 0x20, 0x20, Key::Space},
        {"Enter", 0x0D, 0x01000004, Key::Enter},
        {"keypad Enter", 0x0D, 0x01000005, Key::Enter},
        {"Tab", 0x09, 0x01000001, Key::Tab},
        {"PageDown", 0x22, 0x01000017, Key::PageDown},
        {"PageUp", 0x21, 0x01000016, Key::PageUp},
        {"Right", 0x27, 0x01000014, Key::Right},
        {"Left", 0x25, 0x01000012, Key::Left},
        {"Down", 0x28, 0x01000015, Key::Other},
        {"Up", 0x26, 0x01000013, Key::Other},
        {"B", 0x42, 0x42, Key::Other},
        {"period", 0xBE, 0x2E, Key::Other},
        {"F5", 0x74, 0x01000034, Key::F5},
        {"F11", 0x7A, 0x0100003A, Key::F11},
        {"Esc", 0x1B, 0x01000000, Key::Escape},
        {"F6", 0x75, 0x01000035, Key::Other},
        {"F10", 0x79, 0x01000039, Key::Other},
        {"F12", 0x7B, 0x0100003B, Key::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::KeyFromWindowsCode(c.windows), c.key);
        EXPECT_EQ(ui::KeyFromQtCode(c.qt), c.key);
    }
}

}  // namespace
