#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Xlib's headers define macros (Status, None, Bool...) that clash with Qt's and the
// standard library's names, so they stay in the .cpp files.
struct _XDisplay;

namespace window_test {

// An X window or atom id, as Xlib holds them.
using WindowId = unsigned long;
using AtomId = unsigned long;

// One client connection to the test's X server: reads properties, sends the window
// manager the requests a pager or a user would, and drives the pointer through XTest.
class XConnection {
public:
    // Throws when the server cannot be reached.
    explicit XConnection(const std::string& displayName);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    [[nodiscard]] _XDisplay* Get() const { return display_; }
    [[nodiscard]] WindowId Root() const;
    [[nodiscard]] QSize ScreenSize() const;
    AtomId Intern(const char* name);

    // A property of 32-bit items (CARDINAL, WINDOW, ATOM...); empty when absent.
    std::vector<long> Longs(WindowId w, const char* property);
    // A property's raw bytes and its type's name; nothing when absent.
    struct Bytes {
        std::string Type;
        std::string Data;
    };
    std::optional<Bytes> Raw(WindowId w, const char* property);

    // Where a window's (0,0) is on the root, and its size; nothing once it is gone.
    std::optional<QRect> RootRect(WindowId w);
    // The ancestor of `w` that is a child of the root (for a managed window, the window
    // manager's frame); `w` itself when it is one, 0 once it is gone.
    WindowId TopLevel(WindowId w);
    [[nodiscard]] bool Exists(WindowId w);
    // Mapped, and every ancestor mapped.
    [[nodiscard]] bool Viewable(WindowId w);
    // The windows a program may own: those the window manager lists, or where none
    // runs, the root's children that are on screen.
    std::vector<WindowId> ClientWindows();
    // The window that has the keyboard focus, as the server has it; 0 for none.
    [[nodiscard]] WindowId FocusedWindow();
    // Gives `w` the keyboard focus, as a window manager would.
    void SetInputFocus(WindowId w);

    // A client message to the root as the window manager's standard asks for
    // requests about `about` (activate, close, move/resize...).
    void SendToRoot(WindowId about, const char* messageType, const std::array<long, 5>& data);
    // A client message straight to `to`.
    void SendTo(WindowId to, const char* messageType, const std::array<long, 5>& data);

    // Input through XTest, at root coordinates.
    void MovePointer(QPoint at);
    void Button(bool down, unsigned button = 1);
    // A key by its keysym name ("Shift_L"...).
    void Key(const char* keysym, bool down);
    // Counts the key presses `w` gets from now on, repeats included.
    void WatchKeys(WindowId w);
    // How many key presses the watched window got so far.
    int KeyPresses();
    // Whether a held key repeats, for every key of the keyboard.
    void SetAutoRepeat(bool on);
    [[nodiscard]] bool AutoRepeat();
    // Where the server has the pointer now.
    [[nodiscard]] QPoint PointerPosition();

    // The part `area` (root coordinates) of the screen as it is now.
    QImage Grab(QRect area);

    // Sends everything queued and waits until the server has handled it.
    void Sync();
    // Flushes without waiting.
    void Flush();
    // Waits at most `timeout` for a client message whose first three items are
    // `match`; other events are dropped on the way.
    bool WaitClientMessage(const std::array<long, 3>& match, std::chrono::milliseconds timeout);

private:
    // Handles an event read off the connection: counts a watched key press.
    void Seen(const void* event);

    _XDisplay* display_ = nullptr;
    WindowId keysOf_ = 0;
    int keyPresses_ = 0;
};

}  // namespace window_test
