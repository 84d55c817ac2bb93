/*
 * Drives and reads one X display for the tests through Xlib: window properties and geometry,
 * client messages, input faked through XTest, and pictures of the root window. Errors from the
 * server are swallowed, so a query about a window that is gone shows it in its result. Faked input
 * is only buffered until Flush, Sync or a request that waits for a reply sends it. KeyPresses and
 * WaitClientMessage both empty the same event queue, and both hand each event to Seen, so key
 * presses are counted whichever of them takes them out.
 */
#include "XConnection.h"

// After every Qt header: see XConnection.h.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <cstring>
#include <stdexcept>

namespace window_test {

namespace {

// Windows come and go under the tests' feet (a closed program, a dying server); a
// request about one that is gone is expected, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XConnection::XConnection(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + displayName);
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the test program at the first error.
    XSetErrorHandler(IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        // Closed by hand, as the destructor does not run for an object whose constructor throws.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no XTest");
    }
    // Programs answer pings on the root, to those selecting its structure events (Qt)
    // or its substructure's (Wine).
    XSelectInput(display_, Root(), StructureNotifyMask | SubstructureNotifyMask);
}

XConnection::~XConnection() { XCloseDisplay(display_); }

WindowId XConnection::Root() const { return DefaultRootWindow(display_); }

QSize XConnection::ScreenSize() const {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

AtomId XConnection::Intern(const char* name) { return XInternAtom(display_, name, False); }

// Reads at most the first 1024 items. A missing property, one of another format and a window that
// is gone all give an empty list.
std::vector<long> XConnection::Longs(WindowId w, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> result;
    if (XGetWindowProperty(display_, w, Intern(property), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            result.assign(items, items + count);
        }
        XFree(data);
    }
    return result;
}

// Nothing means no such property, or a failed request. A property that exists in a format other
// than 8 still comes back, with its type and empty data. The length asked for is in 4-byte units,
// so up to 262144 bytes are read.
std::optional<XConnection::Bytes> XConnection::Raw(WindowId w, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, Intern(property), 0, 65536, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success ||
        type == None) {
        if (data) XFree(data);
        return std::nullopt;
    }
    Bytes bytes;
    char* typeName = XGetAtomName(display_, type);
    bytes.Type = typeName ? typeName : "";
    if (typeName) XFree(typeName);
    if (format == 8 && data) bytes.Data.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return bytes;
}

std::optional<QRect> XConnection::RootRect(WindowId w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, w, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    // The attributes give a position relative to the parent, which is the frame once a window
    // manager has put the window in one; translating the window's own origin gives its place on
    // the screen.
    if (!XTranslateCoordinates(display_, w, Root(), 0, 0, &x, &y, &child)) return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}

// Climbs parent by parent to the child of the root. For a client inside a frame the first pass
// moves to the frame and the second returns it; an unframed window is returned itself. 0 when the
// window is gone.
WindowId XConnection::TopLevel(WindowId w) {
    for (;;) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == None || parent == root) return w;
        w = parent;
    }
}

bool XConnection::Exists(WindowId w) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, w, &attributes) != 0;
}

bool XConnection::Viewable(WindowId w) {
    XWindowAttributes attributes;
    // Viewable asks more than mapped: every ancestor has to be mapped too.
    return XGetWindowAttributes(display_, w, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::vector<WindowId> XConnection::ClientWindows() {
    std::vector<WindowId> windows;
    // This property tells a window manager with no windows to list, whose empty list is the
    // answer, from no window manager at all, where the root's viewable children stand in.
    if (!Longs(Root(), "_NET_SUPPORTING_WM_CHECK").empty()) {
        for (long w : Longs(Root(), "_NET_CLIENT_LIST"))
            windows.push_back(static_cast<WindowId>(w));
        return windows;
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, Root(), &root, &parent, &children, &count)) return windows;
    for (unsigned i = 0; i < count; ++i) {
        if (Viewable(children[i])) windows.push_back(children[i]);
    }
    if (children) XFree(children);
    return windows;
}

WindowId XConnection::FocusedWindow() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // No focus at all is None, which is 0 already, so both cases without a focus window give 0.
    return focus == PointerRoot ? 0 : focus;
}

void XConnection::SetInputFocus(WindowId w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XFlush(display_);
}

void XConnection::SendToRoot(WindowId about, const char* messageType,
                             const std::array<long, 5>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = Intern(messageType);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[static_cast<size_t>(i)];
    // Sent with the substructure masks, the message reaches whoever manages the root's children,
    // the window manager; the window it is about travels in the event.
    XSendEvent(display_, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
}

void XConnection::SendTo(WindowId to, const char* messageType, const std::array<long, 5>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = Intern(messageType);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[static_cast<size_t>(i)];
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever that client selected.
    XSendEvent(display_, to, False, NoEventMask, &event);
    XFlush(display_);
}

void XConnection::MovePointer(QPoint at) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), at.x(), at.y(), CurrentTime);
}

void XConnection::Button(bool down, unsigned button) {
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
}

void XConnection::Key(const char* keysym, bool down) {
    // Only the key is looked up, not its modifiers: "a" and "A" share one, so Shift needs a call
    // of its own.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
}

// Counts for one window at a time and starts again from 0. The sync makes sure the server has the
// selection before any key sent afterwards.
void XConnection::WatchKeys(WindowId w) {
    keysOf_ = w;
    keyPresses_ = 0;
    XSelectInput(display_, w, KeyPressMask | KeyReleaseMask);
    Sync();
}

// Expects an XEvent behind the pointer. Releases are not counted, while each auto-repeat of a held
// key arrives as a press and is.
void XConnection::Seen(const void* event) {
    const auto* e = static_cast<const XEvent*>(event);
    if (e->type == KeyPress && e->xkey.window == keysOf_) ++keyPresses_;
}

// The total since WatchKeys, not since the last call. Syncing first brings in the events the
// server has already made; other events drained here are gone for a later WaitClientMessage.
int XConnection::KeyPresses() {
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        Seen(&event);
    }
    return keyPresses_;
}

// Auto-repeat is a setting of the server, shared by its clients, and it outlasts this connection.
void XConnection::SetAutoRepeat(bool on) {
    if (on) {
        XAutoRepeatOn(display_);
    } else {
        XAutoRepeatOff(display_);
    }
    Sync();
}

bool XConnection::AutoRepeat() {
    XKeyboardState state{};
    XGetKeyboardControl(display_, &state);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

QPoint XConnection::PointerPosition() {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

QImage XConnection::Grab(QRect area) {
    // XGetImage fails for an area reaching off the screen. On a screen 1280 wide, 200 pixels from
    // x = 1200 come back as 80.
    area = area.intersected(QRect(QPoint(0, 0), ScreenSize()));
    if (area.isEmpty()) return {};
    const QSize size = area.size();
    XImage* image =
        XGetImage(display_, Root(), area.x(), area.y(), static_cast<unsigned>(size.width()),
                  static_cast<unsigned>(size.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage result(size, QImage::Format_RGB32);
    // In this layout the server's pixels already match Format_RGB32 on a little-endian machine, so
    // rows can be copied whole.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < size.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        if (direct) {
            // Row by row, as the server may pad its lines beyond width * 4 bytes.
            std::memcpy(out, image->data + static_cast<long>(y) * image->bytes_per_line,
                        static_cast<size_t>(size.width()) * 4);
            continue;
        }
        for (int x = 0; x < size.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            auto channel = [p](unsigned long mask) {
                // An empty mask has no lowest bit, and the search below would never find one.
                if (!mask) return 0;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long max = mask >> shift;
                // Stretches the channel to 0-255: with a mask of 0xf800 the shift is 11 and max
                // 31, so 31 gives 255 and 16 gives 131.
                return static_cast<int>(((p & mask) >> shift) * 255 / max);
            };
            out[x] = qRgb(channel(image->red_mask), channel(image->green_mask),
                          channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

void XConnection::Sync() { XSync(display_, False); }

void XConnection::Flush() { XFlush(display_); }

// Compares only the first three values, not the message's type. Events that do not match are
// dropped for good. The queue is read before the clock, so a timeout of 0 still finds a message
// that has arrived.
bool XConnection::WaitClientMessage(const std::array<long, 3>& match,
                                    std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            Seen(&event);
            if (event.type != ClientMessage || event.xclient.format != 32) continue;
            const auto& l = event.xclient.data.l;
            if (l[0] == match[0] && l[1] == match[1] && l[2] == match[2]) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // poll sees only the socket, not what Xlib has already queued, so it comes after XPending
        // has found nothing. It sleeps 50 ms at most before both are looked at again.
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    }
}

}  // namespace window_test
