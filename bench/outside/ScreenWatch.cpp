/*
 * Finds another program's window on an X display and tells when the pixels it shows change.
 * OpenProbeDisplay comes first, because it checks for the extensions and installs the error
 * handler the window search relies on. A Target runs the command, FindWindow looks for its title
 * in the window tree, ClientOrigin turns the result into root coordinates, and Grab::Changed
 * copies the screen there and compares it with its last copy. A Grab borrows the display and uses
 * it again when destroyed, so it has to go before the display is closed.
 */
#include "ScreenWatch.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Spawn.h"

namespace bench::watch {

using namespace probe;

namespace {

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME; empty when neither is set.
// The length of 256 counts 32-bit units, so at most 1024 bytes are read.
std::string WindowName(Display* display, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string name;
    if (XGetWindowProperty(display, w, netName, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, w, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

// Depth-first: a window is tested before its children, and the first match ends the search. Depth
// 3 from the root reaches four levels down.
std::optional<Window> FindUnder(Display* display, Window parent, const std::string& title,
                                int depth) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &n)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a{};
        // A viewable window has only mapped ancestors, so skipping a hidden one with its whole
        // subtree loses no match.
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (a.width >= clientWidth && a.height >= clientHeight &&
            WindowName(display, children[i]).find(title) != std::string::npos) {
            found = children[i];
        } else if (depth > 0) {
            found = FindUnder(display, children[i], title, depth - 1);
        }
    }
    if (children) XFree(children);
    return found;
}

// Windows come and go while the probe looks through the tree: one that has gone by the
// time it is asked about is no error of the probe's.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Display* OpenProbeDisplay() {
    Display* display = XOpenDisplay(nullptr);
    // Xlib's default handler would end the process on the first BadWindow. The handler is
    // process-wide, not tied to this display.
    XSetErrorHandler(IgnoreError);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor) ||
        !XShmQueryExtension(display)) {
        std::fprintf(stderr, "probe: needs an X display with XTEST and MIT-SHM\n");
        if (display) XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

Grab::Grab(Display* display, const probe::Box& box) : display_(display), box_(box) {
    const int screen = DefaultScreen(display);
    image_ =
        XShmCreateImage(display, DefaultVisual(display, screen),
                        static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                        &shm_, static_cast<unsigned>(box.width), static_cast<unsigned>(box.height));
    shm_.shmid = shmget(
        IPC_PRIVATE,
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height),
        IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    // The server must have attached before the segment is marked for removal, as attaching to a
    // marked one is not portable.
    XSync(display, False);
    // Gone with the last detach, whatever ends the probe.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    size_ =
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height);
}

Grab::~Grab() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
}

// The first call returns true, since nothing is kept yet and the sizes differ. Each call replaces
// the kept copy, so slow changes are seen step by step.
bool Grab::Changed(int originX, int originY) {
    XShmGetImage(display_, DefaultRootWindow(display_), image_, originX + box_.x, originY + box_.y,
                 AllPlanes);
    const bool changed =
        kept_.size() != size_ || std::memcmp(kept_.data(), image_->data, size_) != 0;
    kept_.assign(image_->data, image_->data + size_);
    return changed;
}

std::optional<Window> FindWindow(Display* display, const std::string& title) {
    return FindUnder(display, DefaultRootWindow(display), title, 3);
}

Origin ClientOrigin(Display* display, Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    Origin o;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &o.x, &o.y, &child);
    // A window larger than the client area holds its frame too: the client is taken
    // to sit at the bottom, in the middle.
    o.x += (a.width - clientWidth) / 2;
    // The side border is assumed to be as thick as the bottom one. A window 8 wider and 28 taller
    // than the client gives x + 4 and y + 28 - 4 = 24.
    o.y += a.height - clientHeight - (a.width - clientWidth) / 2;
    return o;
}

Target::Target(const std::string& command)
    : pid_(Spawn({"/bin/sh", "-c", command}, false, true).pid) {}

// The negative pid signals the whole group, so what the shell started is told to stop too; waitpid
// then blocks until the shell itself has ended.
Target::~Target() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace bench::watch
