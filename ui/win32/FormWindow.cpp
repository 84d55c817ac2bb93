#include "FormWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "../Geometry.h"
#include "../Keys.h"
#include "../Presentation.h"
#include "ThemeMetrics.h"
#include "Utf16.h"
#include "WindowPlacement.h"
#include "res/Resources.h"

namespace ui::win32 {

namespace {

// Bit 30 of a key message: the key was down already, so this is one of its repeats.
bool Repeated(LPARAM lParam) { return (lParam & (LPARAM{1} << 30)) != 0; }

constexpr wchar_t className[] = L"PelorinFormWindow";
// A caption, the window menu and a sizing frame: no minimise or maximise box.
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD windowExStyle = 0;
constexpr UINT_PTR modalTimerId = 1;
// Posted by the first repaint request of a handler, and seen once the handler has
// returned; before WM_PAINT, which comes only when the queue is empty.
constexpr UINT changesMessage = WM_APP + 1;
// An update region of more rectangles than this is painted as the box around them.
constexpr DWORD mostParts = 8;
// How many times a presentation puts its window back over the monitor after the
// window manager settled it elsewhere.
constexpr int mostCoverTries = 4;

DeviceRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

float MonitorScale(UINT dpi) { return static_cast<float>(dpi) / baseDpi; }

RectF ToRectF(const RECT& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top),
            static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
}

// The monitor's whole rectangle, the taskbar's part included.
RECT MonitorRect(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return {};
    return info.rcMonitor;
}

RECT WorkArea(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return {};
    return info.rcWork;
}

// Our own icon where the resources carry it, the system's generic one otherwise.
HICON AppIcon(HINSTANCE instance, int size) {
    auto* icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELORIN), IMAGE_ICON,
                                               size, size, LR_DEFAULTCOLOR | LR_SHARED));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// GDI may hold a window's new pixels back until the thread next waits for messages
// (Wine sends them to the X server only then); asked to flush, it sends them at once,
// not after the rest of the loop's turn. Wine sends the box around all it holds: each
// part goes on its own, or a label at one side and the pie at the other would send
// the board between them too.
void FlushToScreen() { GdiFlush(); }

}  // namespace

FormWindow::FormWindow(TForm& form, Scheduler& scheduler, ScenePlanner& planner,
                       ScenePainter& painter, const DpiApi& dpi, PaintObserver* observer)
    : form_(form),
      painter_(painter),
      dpiApi_(dpi),
      // The back buffer is made afresh where its size changes: nothing is drawn over
      // what the window shows without being painted into it whole.
      presenter_(form, scheduler, planner, *this, observer, false),
      accessibility_(form, presenter_),
      modalWake_(scheduler, static_cast<Alarm&>(*this)) {
    form_.OnPresentationKey = [this](Key key, bool shift) {
        ApplyPresentationKey(key, shift, *this);
    };
}

FormWindow::~FormWindow() {
    form_.OnPresentationKey = nullptr;
    if (window_) DestroyWindow(window_);
}

bool FormWindow::Register(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // No background brush: the scene paints every pixel, and erasing first would flicker.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hIcon = AppIcon(instance, GetSystemMetrics(SM_CXICON));
    wc.hIconSm = AppIcon(instance, GetSystemMetrics(SM_CXSMICON));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

SIZE FormWindow::FrameSize(UINT dpi, float fit) const {
    const float scale = MonitorScale(dpi) * fit;
    const RECT frame = dpiApi_.FrameAround(DevicePixels(presenter_.BoardWidth(), scale),
                                           DevicePixels(presenter_.BoardHeight(), scale),
                                           windowStyle, windowExStyle, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

float FormWindow::FitOn(HMONITOR monitor, UINT dpi) const {
    const RECT work = WorkArea(monitor);
    if (work.right <= work.left || work.bottom <= work.top) return 1;
    // The frame keeps the system's size at the monitor's DPI; only the scene shrinks.
    const RECT around = dpiApi_.FrameAround(0, 0, windowStyle, windowExStyle, dpi);
    const FrameEdges edges{static_cast<float>(-around.left), static_cast<float>(-around.top),
                           static_cast<float>(around.right), static_cast<float>(around.bottom)};
    return presenter_.FitFor(static_cast<float>(work.right - work.left),
                             static_cast<float>(work.bottom - work.top), MonitorScale(dpi), edges);
}

UINT FormWindow::SceneDpi() const {
    return std::max(1U,
                    static_cast<UINT>(std::lround(static_cast<float>(dpi_) * presenter_.Fit())));
}

bool FormWindow::Create(HINSTANCE instance) {
    POINT pointer{};
    GetCursorPos(&pointer);
    monitor_ = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    auto placed = [&] {
        presenter_.SetPixelsPerDp(MonitorScale(dpi_));
        presenter_.SetFit(FitOn(monitor_, dpi_));
        const SIZE size = FrameSize(dpi_, presenter_.Fit());
        const POINT at = CentredOnWorkArea(size.cx, size.cy, WorkArea(monitor_));
        return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    };

    dpi_ = dpiApi_.ForMonitor(monitor_);
    RECT bounds = placed();
    window_ = CreateWindowExW(windowExStyle, className, Widen(form_.Caption()).c_str(), windowStyle,
                              bounds.left, bounds.top, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, nullptr, nullptr, instance, this);
    if (!window_) return false;
    // The window takes the DPI of the monitor it landed on; should that differ from
    // the one it was measured for, measure again.
    if (const UINT actual = dpiApi_.ForWindow(window_); actual != dpi_) {
        dpi_ = actual;
        monitor_ = MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY);
        bounds = placed();
        SetWindowPos(window_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Resized();
    return true;
}

void FormWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    // The game gets ready on the window's first activation. Windows, and Wine with or
    // without a window manager, activate a program's first window as they show it; asked
    // once more, an active window stays active and no second activation comes, and a
    // window shown without the foreground gets it where the system allows.
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    UpdateWindow(window_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<FormWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const LRESULT result = self->Handle(message, wParam, lParam);
    // Inside the system's modal loop this is the only place that sees an event go by.
    if (self->modalDepth_ > 0) self->modalWake_.Rearm();
    return result;
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case changesMessage:
            Present();
            return 0;
        case WM_SIZE:
            // A switch to presentation or back passes through sizes of neither.
            if (!switching_) Resized();
            return 0;
        case WM_MOVE:
            UpdateOuterWidth();
            // Moved by the keyboard or a program onto another monitor; a move with the
            // mouse is followed once it ends, not under the pointer.
            if (!sizingOrMoving_ && OnAnotherMonitor()) Refit();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                // A press whose release goes to another window never becomes a click.
                form_.CancelMouse();
            } else if (!switching_) {
                UpdateOuterWidth();
                form_.Activate();
            }
            break;
        case WM_LBUTTONDOWN:
            // Captured, so that the release comes back here even off the window.
            SetCapture(window_);
            form_.MouseDown(ToDp(lParam));
            return 0;
        case WM_LBUTTONUP: {
            const bool captured = GetCapture() == window_;
            form_.MouseUp(ToDp(lParam));
            if (captured) ReleaseCapture();
            return 0;
        }
        case WM_KEYDOWN:
            form_.KeyDown(KeyFromWindowsCode(static_cast<unsigned>(wParam)), Repeated(lParam),
                          GetKeyState(VK_SHIFT) < 0);
            return 0;
        case WM_KEYUP:
            form_.KeyUp(KeyFromWindowsCode(static_cast<unsigned>(wParam)), false);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            // With Alt held, or F10, a key comes as the system's; presentation's are ours
            // all the same, the rest (Alt+F4, the window menu) the system's.
            const Key key = KeyFromWindowsCode(static_cast<unsigned>(wParam));
            if (!IsPresentationKey(key)) break;
            if (message == WM_SYSKEYDOWN) {
                form_.KeyDown(key, Repeated(lParam), GetKeyState(VK_SHIFT) < 0);
            } else {
                form_.KeyUp(key, false);
            }
            return 0;
        }
        case WM_KILLFOCUS:  // a held Space whose release goes elsewhere never clicks
        case WM_CANCELMODE:
            form_.CancelMouse();
            break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window_) form_.CancelMouse();
            return 0;
        case WM_GETDPISCALEDSIZE: {
            // Presenting, the window covers whichever monitor it is on once it is there.
            if (presenter_.OnStage()) break;
            // Keep the client at its DP size in the new DPI, rather than the frame
            // scaled as a whole, which would leave the client a few pixels off.
            // The window is mostly on the monitor that asks for the new DPI by now, and
            // so the fit is that monitor's.
            const auto dpi = static_cast<UINT>(wParam);
            const float fit = FitOn(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), dpi);
            *reinterpret_cast<SIZE*>(lParam) = FrameSize(dpi, fit);
            return TRUE;
        }
        case WM_DPICHANGED:
            DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SETTINGCHANGE:
            // A taskbar moved, grew or came: the work area is another.
            if (wParam == SPI_SETWORKAREA) Refit();
            break;
        case WM_DISPLAYCHANGE:
            Refit();
            break;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            // The buttons' look, kept from the theme or the system's colours, is stale.
            painter_.Buttons().Reset();
            InvalidateRect(window_, nullptr, FALSE);
            break;
        case WM_ENTERSIZEMOVE:
            sizingOrMoving_ = true;
            EnterModal();
            break;
        case WM_ENTERMENULOOP:
            EnterModal();
            break;
        case WM_EXITSIZEMOVE:
            sizingOrMoving_ = false;
            LeaveModal();
            if (OnAnotherMonitor()) Refit();
            break;
        case WM_EXITMENULOOP:
            LeaveModal();
            break;
        case WM_TIMER:
            if (wParam != modalTimerId) break;
            // A window timer repeats until it is set again: due or not, the next one
            // is set from the deadline as it stands after this tick.
            modalWake_.Rang();
            return 0;
        case WM_GETOBJECT:
            if (const auto answer = accessibility_.Answer(window_, wParam, lParam)) return *answer;
            break;
        case WM_SETFOCUS:
            accessibility_.FocusCame(window_);
            break;
        case WM_DESTROY:
            accessibility_.Disconnect();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

PointF FormWindow::ToDp(LPARAM position) const {
    return presenter_.ToDp(static_cast<float>(GET_X_LPARAM(position)),
                           static_cast<float>(GET_Y_LPARAM(position)));
}

void FormWindow::PostPresent() {
    if (window_) PostMessageW(window_, changesMessage, 0, 0);
}

ThemeMetrics FormWindow::Theme() { return {painter_.Buttons(), Scale(), window_, SceneDpi()}; }

void FormWindow::Present() {
    if (!window_ || !presenter_.Pending()) return;
    presenter_.Present(Theme());
    accessibility_.Presented(window_);
}

void FormWindow::PaintFrame(const Frame& frame) {
    // Painted now, straight onto the window: a change reaches the screen without
    // another turn of the message loop, and without the round trips to the system that
    // an update region and WM_PAINT cost (a few tenths of a millisecond under Wine, on
    // the cue and the answer at their deadlines). Not while a click or a key waits,
    // though: its handler comes first, as it would before a paint the system sends, and
    // one paint then shows what both did (a press and its release come together when
    // the machine is busy, and the release is what starts a round).
    const bool inputWaits = HIWORD(GetQueueStatus(QS_MOUSEBUTTON | QS_KEY)) != 0;
    if (HDC screen = inputWaits ? nullptr : GetDC(window_)) {
        PaintParts(screen, frame.Parts, frame.Plan, presenter_.PaintBegins());
        ReleaseDC(window_, screen);
        return;
    }
    for (const DeviceRect& part : frame.Parts) {
        const RECT r = AsRect(part);
        InvalidateRect(window_, &r, FALSE);
    }
}

void FormWindow::Paint() {
    const Nanos start = presenter_.PaintBegins();
    std::vector<DeviceRect> parts;
    if (HRGN region = CreateRectRgn(0, 0, 0, 0)) {
        if (GetUpdateRgn(window_, region, FALSE) != ERROR) parts = RegionParts(region);
        DeleteObject(region);
    }
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window_, &ps);
    if (parts.empty()) parts.push_back(FromRect(ps.rcPaint));
    PaintParts(screen, parts, nullptr, start);
    EndPaint(window_, &ps);
}

// The region's own rectangles: a label at one side and the pie at the other cost their
// two boxes, not the board between them. The box around them all when there are many.
std::vector<DeviceRect> FormWindow::RegionParts(HRGN region) {
    std::vector<DeviceRect> parts;
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<std::byte> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size > 0 && GetRegionData(region, size, data) == size && data->rdh.nCount <= mostParts) {
        const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD i = 0; i < data->rdh.nCount; ++i) parts.push_back(FromRect(rects[i]));
    } else if (RECT box{}; GetRgnBox(region, &box) != NULLREGION && !IsRectEmpty(&box)) {
        parts.push_back(FromRect(box));
    }
    return parts;
}

void FormWindow::PaintParts(HDC screen, const std::vector<DeviceRect>& parts,
                            const PaintPlan* whole, Nanos start) {
    RECT client{};
    GetClientRect(window_, &client);
    // Presenting, the scene has the stage and the rest of the window is the surround.
    const bool onStage = presenter_.OnStage();
    const RECT stage = onStage ? AsRect(presenter_.StageBox()) : client;
    HDC buffer = nullptr;
    for (const DeviceRect& part : parts) {
        if (part.IsEmpty()) continue;
        const RECT box = AsRect(part);
        if (RECT inside{}; IntersectRect(&inside, &box, &stage)) {
            if (!buffer) {
                buffer =
                    buffer_.Prepare(screen, stage.right - stage.left, stage.bottom - stage.top);
            }
            if (!buffer) break;
            const RectF area = presenter_.ToDp(FromRect(inside));
            PaintPart(screen, buffer, inside,
                      whole ? PartOf(*whole, area) : presenter_.PlanFromScene(area, Theme()));
        }
        if (onStage) PaintSurround(screen, box, stage);
        FlushToScreen();
    }
    presenter_.PaintEnded(start, parts);
}

void FormWindow::PaintPart(HDC screen, HDC buffer, const RECT& part, const PaintPlan& plan) {
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    // The buffer holds the client area from its own corner, which presenting puts at
    // the stage's origin: the scene is drawn there as in a window of the stage's size.
    RECT local = part;
    OffsetRect(&local, -presenter_.OriginX(), -presenter_.OriginY());
    // White under the scene, for any part of the window that no control covers.
    PatBlt(buffer, local.left, local.top, width, height, WHITENESS);
    {
        Gdiplus::Graphics g(buffer);
        // Clipped in device pixels before the DP scale is set: the clip stays put.
        g.SetClip(Gdiplus::Rect(local.left, local.top, width, height));
        const float s = Scale();
        g.ScaleTransform(s, s);
        painter_.Paint(g, plan, PaintTarget{s, local, window_, SceneDpi(), buffer});
    }
    BitBlt(screen, part.left, part.top, width, height, buffer, local.left, local.top, SRCCOPY);
}

// Each pixel of it is written once, in its final colour: nothing there can flicker, and
// the back buffer is left to the stage.
void FormWindow::PaintSurround(HDC screen, const RECT& part, const RECT& stage) {
    const RECT bands[] = {
        {part.left, part.top, part.right, std::min(part.bottom, stage.top)},
        {part.left, std::max(part.top, stage.bottom), part.right, part.bottom},
        {part.left, std::max(part.top, stage.top), std::min(part.right, stage.left),
         std::min(part.bottom, stage.bottom)},
        {std::max(part.left, stage.right), std::max(part.top, stage.top), part.right,
         std::min(part.bottom, stage.bottom)},
    };
    const COLORREF grey = RGB((presentationSurround >> 16) & 0xFF,
                              (presentationSurround >> 8) & 0xFF, presentationSurround & 0xFF);
    SetDCBrushColor(screen, grey);
    for (const RECT& band : bands) {
        if (band.right > band.left && band.bottom > band.top) {
            FillRect(screen, &band, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    }
}

void FormWindow::Resized() {
    RECT client{};
    GetClientRect(window_, &client);
    if (presenter_.OnStage()) {
        // A window manager may pass the window through sizes of its own on the way to
        // the whole screen, and Wine takes each for the window's: it is put back over
        // the monitor. One that keeps it elsewhere has the stage where that size puts it.
        if (!CoversMonitor() && coverTries_ < mostCoverTries) {
            ++coverTries_;
            CoverMonitor();
            return;
        }
        const DeviceRect box = presenter_.StageBox();
        presenter_.ShowStage(client.right, client.bottom);
        if (presenter_.StageBox() != box) InvalidateRect(window_, nullptr, FALSE);
    } else {
        presenter_.ClientResized(client.right, client.bottom);
    }
    UpdateOuterWidth();
}

// The frame counted as Windows counts it: on Windows 10 that includes the invisible
// resize borders either side.
void FormWindow::UpdateOuterWidth() {
    RECT frame{};
    if (!window_ || !GetWindowRect(window_, &frame)) return;
    presenter_.FrameResized(frame.right - frame.left);
}

// Where the system suggests, which keeps the window under the pointer that drags it,
// at the size worked out for the new DPI (the one WM_GETDPISCALEDSIZE gave the system).
void FormWindow::DpiChanged(UINT dpi, const RECT& suggested) {
    if (presenter_.OnStage()) {
        dpi_ = dpi;
        presenter_.SetPixelsPerDp(MonitorScale(dpi_));
        painter_.Buttons().Reset();
        CoverMonitor();
        return;
    }
    dpi_ = dpi;
    monitor_ = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
    presenter_.SetPixelsPerDp(MonitorScale(dpi_));
    presenter_.SetFit(FitOn(monitor_, dpi_));
    painter_.Buttons().Reset();
    const SIZE size = FrameSize(dpi_, presenter_.Fit());
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Resized();
    InvalidateRect(window_, nullptr, FALSE);
}

bool FormWindow::OnAnotherMonitor() const {
    return window_ && MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST) != monitor_;
}

void FormWindow::Refit() {
    if (!window_) return;
    HMONITOR monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
    const float fit = FitOn(monitor, dpi_);
    monitor_ = monitor;
    if (presenter_.OnStage()) {
        // The window's own factor, for its return; the stage covers the monitor anew.
        presenter_.SetFit(fit);
        CoverMonitor();
        return;
    }
    if (fit == presenter_.Fit()) return;
    presenter_.SetFit(fit);
    RECT frame{};
    GetWindowRect(window_, &frame);
    const SIZE size = FrameSize(dpi_, fit);
    // A window that grew back may reach off the work area from where it stood.
    const PointF at = FramePositionOnWorkArea(
        ToRectF(WorkArea(monitor)), {static_cast<float>(frame.left), static_cast<float>(frame.top),
                                     static_cast<float>(size.cx), static_cast<float>(size.cy)});
    SetWindowPos(window_, nullptr, static_cast<int>(std::floor(at.X)),
                 static_cast<int>(std::floor(at.Y)), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Resized();
    InvalidateRect(window_, nullptr, FALSE);
}

void FormWindow::EnterPresentation() {
    if (!window_ || presenter_.OnStage()) return;
    windowPlacement_ = WINDOWPLACEMENT{};
    windowPlacement_.length = sizeof windowPlacement_;
    if (!GetWindowPlacement(window_, &windowPlacement_)) return;
    windowStyle_ = GetWindowLongPtrW(window_, GWL_STYLE);
    coverTries_ = 0;
    switching_ = true;
    // No caption and no frame: the client is the window, the stage and its surround.
    SetWindowLongPtrW(window_, GWL_STYLE,
                      (windowStyle_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME)) |
                          static_cast<LONG_PTR>(WS_POPUP));
    CoverMonitor();
    switching_ = false;
    Resized();
    InvalidateRect(window_, nullptr, FALSE);
    form_.Activate();
}

bool FormWindow::CoversMonitor() const {
    RECT window{};
    const RECT screen = MonitorRect(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
    return GetWindowRect(window_, &window) && EqualRect(&window, &screen);
}

void FormWindow::CoverMonitor() {
    monitor_ = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
    const RECT screen = MonitorRect(monitor_);
    if (IsRectEmpty(&screen)) return;
    presenter_.ShowStage(screen.right - screen.left, screen.bottom - screen.top);
    SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

void FormWindow::LeavePresentation() {
    if (!window_ || !presenter_.OnStage()) return;
    switching_ = true;
    presenter_.EndStage();
    SetWindowLongPtrW(window_, GWL_STYLE, windowStyle_);
    SetWindowPlacement(window_, &windowPlacement_);
    // The frame comes back only once the system measures it again.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    switching_ = false;
    monitor_ = MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
    Resized();
    InvalidateRect(window_, nullptr, FALSE);
    form_.Activate();
}

void FormWindow::EnterModal() {
    ++modalDepth_;
    modalWake_.Reset();
}

void FormWindow::LeaveModal() {
    modalDepth_ = std::max(modalDepth_ - 1, 0);
    if (modalDepth_ == 0) Disarm();
}

void FormWindow::Arm(Nanos delay) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(delay);
    const auto ms = std::clamp<long long>(left.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    SetTimer(window_, modalTimerId, static_cast<UINT>(ms), nullptr);
}

void FormWindow::Disarm() { KillTimer(window_, modalTimerId); }

}  // namespace ui::win32
