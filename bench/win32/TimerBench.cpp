// How close to their due time the cue and the answer come in the real program on
// the Win32 host, and how soon after start the window is painted. Plays a number of
// rounds by itself (pressing Start through the form, as a click would) and prints
// figures; asserts nothing. A console program, so that it can print.
//
//   wine win32_timer_bench.exe [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/PlatformHost.h"
#include "ui/win32/WakeTimer.h"

namespace {

constexpr int defaultRounds = 8;
constexpr std::uint32_t pauseBetweenRoundsMs = 300;

double Ms(ui::Nanos n) { return static_cast<double>(n.count()) / 1e6; }

// Milliseconds since the Unix epoch, from a FILETIME (100 ns since 1601).
double UnixMs(const FILETIME& t) {
    const ULONGLONG ticks = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    constexpr ULONGLONG epochOffset = 116444736000000000ULL;
    return static_cast<double>(ticks - epochOffset) / 1e4;
}

void Report(const char* what, std::vector<ui::Nanos> late) {
    if (late.empty()) return;
    std::sort(late.begin(), late.end());
    auto at = [&](double q) {
        const auto i = static_cast<std::size_t>(q * static_cast<double>(late.size() - 1) + 0.5);
        return Ms(late[i]);
    };
    std::printf("%-7s n=%zu  min %.3f  p50 %.3f  p99 %.3f  max %.3f ms late\n", what, late.size(),
                Ms(late.front()), at(0.5), at(0.99), Ms(late.back()));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRounds;
    {
        const ui::win32::WakeTimer probe;
        std::printf("high-resolution waitable timer: %s\n",
                    probe.HighResolution() ? "yes" : "no (timeBeginPeriod(1) fallback)");
    }

    ui::TApplication Application(argc, argv, ui::CreatePlatformHost);
    Application.Initialize();
    Application.CreateForm(prjBrizzam);
    TprjBrizzam& form = *prjBrizzam;
    ui::Scheduler& scheduler = form.GetScheduler();

    std::vector<ui::Nanos> cueLate;
    std::vector<ui::Nanos> answerLate;
    ui::Nanos cueDue{};
    ui::Nanos answerDue{};
    int played = 0;

    // The first turn of the event loop comes right after the window's first paint.
    auto* firstTurn = form.Add<ui::TTimer>("benchFirstTurn");
    firstTurn->SetInterval(1);
    firstTurn->OnTimer = [&](ui::TComponent*) {
        firstTurn->SetEnabled(false);
        FILETIME created, exited, kernel, user, now;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        GetSystemTimePreciseAsFileTime(&now);
        std::printf("first paint done %.1f ms after the process was created (at %.3f Unix ms)\n",
                    UnixMs(now) - UnixMs(created), UnixMs(now));
        std::fflush(stdout);
    };

    auto* driver = form.Add<ui::TTimer>("benchDriver");
    driver->SetInterval(pauseBetweenRoundsMs);
    driver->OnTimer = [&](ui::TComponent*) {
        driver->SetEnabled(false);
        const ui::RectF b = form.btnStart->AbsoluteRect();
        const ui::PointF centre{b.Left + b.Width / 2, b.Top + b.Height / 2};
        form.MouseDown(centre);
        form.MouseUp(centre);
        cueDue = form.timNext->NextTick().value_or(ui::Nanos{});
    };

    auto cue = form.timNext->OnTimer;
    form.timNext->OnTimer = [&, cue](ui::TComponent* sender) {
        cueLate.push_back(scheduler.Now() - cueDue);
        cue(sender);
        answerDue = form.timImage->NextTick().value_or(ui::Nanos{});
    };
    auto answer = form.timImage->OnTimer;
    form.timImage->OnTimer = [&, answer](ui::TComponent* sender) {
        answerLate.push_back(scheduler.Now() - answerDue);
        answer(sender);
        if (++played < rounds) {
            driver->SetEnabled(true);
        } else {
            PostQuitMessage(0);
        }
    };

    firstTurn->SetEnabled(true);
    driver->SetEnabled(true);
    const int code = Application.Run();
    Report("cue", cueLate);
    Report("answer", answerLate);
    return code;
}
