// The screen probe's baseline under Wine: the least a Win32 program does to show a
// round at the game's deadlines, drawn with plain GDI straight to the window and woken
// by a waitable timer. Start (a click on the game's Start button) plans the cue 1000 ms
// later; at the cue a bar fills the cue rows and the pie's box starts changing at 60
// frames a second; the answer, the game's delay for that press later, fills the
// picture rows.
//
//   wine bench_bare_win32_window.exe

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "ProbeLayout.h"
#include "Rounds.h"

namespace {

using namespace bench::probe;

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

std::int64_t NowNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart / frequency * 1'000'000'000 +
           c.QuadPart % frequency * 1'000'000'000 / frequency;
}

constexpr std::int64_t msNs = 1'000'000;
constexpr auto frameNs = static_cast<std::int64_t>(frameMs * 1e6);

struct Round {
    bool started = false;
    bool cueShown = false;
    bool answerShown = false;
    std::int64_t cueAt = 0;
    std::int64_t answerAt = 0;
    std::int64_t nextFrameAt = 0;
    int frame = 0;
};

HWND window = nullptr;
Round round;
std::int32_t press = 0;

void Fill(HDC dc, const Box& b, bool black) {
    const RECT r{b.x, b.y, b.x + b.width, b.y + b.height};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
}

void DrawCue(HDC dc) { Fill(dc, {100, cueRows.y - 20, 150, cueRows.height + 40}, true); }
void DrawAnswer(HDC dc) { Fill(dc, {100, answerRows.y - 100, 250, answerRows.height + 200}, true); }
// Every frame changes one row of the pie's box: it fills from the top, then empties
// the same way, however long the countdown.
void DrawPie(HDC dc, int frame) {
    if (frame <= 0) return;
    const int row = (frame - 1) % pie.height;
    Fill(dc, {pie.x, pie.y + row, pie.width, 1}, (frame - 1) / pie.height % 2 == 0);
}

void DrawBoard(HDC dc) {
    Fill(dc, {0, 0, clientWidth, clientHeight}, false);
    const RECT button{start.x, start.y, start.x + start.width, start.y + start.height};
    FrameRect(dc, &button, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

template <class Draw>
void OnScreen(Draw draw) {
    HDC dc = GetDC(window);
    draw(dc);
    ReleaseDC(window, dc);
    GdiFlush();
}

LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            DrawBoard(dc);
            if (round.cueShown) DrawCue(dc);
            if (round.answerShown) DrawAnswer(dc);
            for (int f = 1; f <= std::min(round.frame, pie.height); ++f) DrawPie(dc, f);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_LBUTTONUP: {
            const int x = static_cast<short>(LOWORD(lParam));
            const int y = static_cast<short>(HIWORD(lParam));
            if (x < start.x || x >= start.x + start.width || y < start.y ||
                y >= start.y + start.height) {
                return 0;
            }
            press = rounds::NextPress(press);
            const bool again = round.started;
            round = {};
            round.started = true;
            round.cueAt = NowNs() + cueDelayMs * msNs;
            round.answerAt = round.cueAt + std::int64_t{rounds::RevealDelay(press)} * msNs;
            round.nextFrameAt = round.cueAt + frameNs;
            // What the last round showed goes, as the game hides its labels.
            if (again) OnScreen(DrawBoard);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(w, message, wParam, lParam);
    }
}

std::int64_t NextDeadline() {
    if (!round.started || round.answerShown) return -1;
    if (!round.cueShown) return round.cueAt;
    return std::min(round.answerAt, round.nextFrameAt);
}

void RunDue() {
    if (!round.started) return;
    const std::int64_t now = NowNs();
    if (!round.cueShown && now >= round.cueAt) {
        round.cueShown = true;
        OnScreen(DrawCue);
    }
    if (round.cueShown && !round.answerShown && now >= round.nextFrameAt) {
        while (round.nextFrameAt <= now) round.nextFrameAt += frameNs;
        round.frame = static_cast<int>((now - round.cueAt) / frameNs);
        OnScreen([](HDC dc) { DrawPie(dc, round.frame); });
    }
    if (round.cueShown && !round.answerShown && now >= round.answerAt) {
        round.answerShown = true;
        OnScreen(DrawAnswer);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = L"PelorinBareWindow";
    RegisterClassW(&wc);
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    window = CreateWindowW(wc.lpszClassName, L"Sovrati bare Win32 window", style, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                           nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
    if (!timer) timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        RunDue();
        const std::int64_t next = NextDeadline();
        DWORD handles = 0;
        if (next >= 0) {
            // Relative, in 100 ns units: negative.
            LARGE_INTEGER due;
            due.QuadPart = -std::max<std::int64_t>((next - NowNs()) / 100, 0);
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
            handles = 1;
        }
        MsgWaitForMultipleObjects(handles, &timer, FALSE, INFINITE, QS_ALLINPUT);
    }
}
