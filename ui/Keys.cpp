/*
 * Translates Windows and Qt key codes into Key values by searching one table, and gives Key::Other
 * for a code the table lacks.
 */
#include "Keys.h"

#include <array>

namespace ui {

namespace {

struct KeyCodes {
    Key key;
    unsigned windows;
    // Qt tells the main keyboard's key from the keypad's, and Tab from Shift+Tab.
    std::array<int, 2> qt;
};

// A key with a single Qt number repeats it in both slots, so the lookup needs no special case.
// Keep the array size equal to the rows: a row left zeroed would match code 0.
constexpr std::array<KeyCodes, 10> keys{{
    {Key::Space, 0x20, {0x20, 0x20}},
    {Key::Enter, 0x0D, {0x01000004, 0x01000005}},
    {Key::Tab, 0x09, {0x01000001, 0x01000002}},
    {Key::PageDown, 0x22, {0x01000017, 0x01000017}},
    {Key::PageUp, 0x21, {0x01000016, 0x01000016}},
    {Key::Right, 0x27, {0x01000014, 0x01000014}},
    {Key::Left, 0x25, {0x01000012, 0x01000012}},
    {Key::F5, 0x74, {0x01000034, 0x01000034}},
    {Key::F11, 0x7A, {0x0100003A, 0x0100003A}},
    {Key::Escape, 0x1B, {0x01000000, 0x01000000}},
}};

}  // namespace

Key KeyFromWindowsCode(unsigned code) {
    for (const KeyCodes& k : keys) {
        if (k.windows == code) return k.key;
    }
    return Key::Other;
}

Key KeyFromQtCode(int code) {
    for (const KeyCodes& k : keys) {
        if (k.qt[0] == code || k.qt[1] == code) return k.key;
    }
    return Key::Other;
}

}  // namespace ui
