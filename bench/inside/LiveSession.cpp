/*
 * Plays rounds of the game in its real window and gathers timing, paint and processor figures
 * meanwhile. After the set-up everything runs from callbacks on the Qt event loop: a press starts
 * the game's own timers, the wrapped timer handlers note planned against actual instants and move
 * phase_ on, and the paint reports close each round. The answer's paint schedules the next press
 * or, after the last round, the idle stretch, whose end quits the loop. The callbacks share phase_
 * and figures_, so what a paint counts for depends on the phase in which it is reported.
 */
#include "LiveSession.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ProcessProbe.h"
#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/PaintObserver.h"
#include "ui/qt/QtHost.h"

namespace bench {

namespace {

using ui::Nanos;
using Ms = std::chrono::duration<double, std::milli>;

double ToMs(Nanos d) { return Ms(d).count(); }

// Time for the window manager to map, frame and activate the window before play.
constexpr std::chrono::milliseconds settleTime{800};
// A class looks at the answer for a moment before the next press; short, so that the
// benchmark stays short.
constexpr std::chrono::milliseconds answerPause{150};

// The host holds this object's address as its observer, and the wrapped handlers and timers
// capture it, so it must stay in place until the loop has ended.
class LiveSession final : private ui::PaintObserver {
public:
    LiveSession(int& argc, char** argv, int rounds, double idleSeconds,
                std::function<void()> afterRounds);
    LiveFigures Run();

private:
    // Waiting runs from the press to the cue, Countdown from the cue's handler to the answer's,
    // Answered only until the next paint, and Between until the next press or the idle stretch.
    enum class Phase { Settling, Waiting, Countdown, Answered, Between, Idle };

    void WrapHandlers();
    void Press();
    void Painted(const ui::PaintReport& record) override;
    void CountdownPaint(const ui::PaintReport& record, bool answer);
    void StartIdle();
    [[nodiscard]] bool PieFull() const;
    [[nodiscard]] Nanos Now() const { return app_->GetScheduler().Now(); }

    int rounds_;
    double idleSeconds_;
    std::function<void()> afterRounds_;
    ui::qt::QtHost* host_ = nullptr;
    std::unique_ptr<ui::TApplication> app_;
    TprjBrizzam* form_ = nullptr;
    long paints_ = 0;
    LiveFigures figures_;

    Phase phase_ = Phase::Settling;
    int activations_ = 0;
    Nanos plannedCue_{0};
    Nanos plannedAnswer_{0};
    Nanos countdownStart_{0};
    Nanos lastFrameEnd_{0};
    RunQueueWait runQueue_;
    Nanos lastFrameWait_{0};
    Nanos lastFrameCpu_{0};
    std::chrono::nanoseconds countdownCpuStart_{0};
    bool cuePainted_ = false;
    long frameInRound_ = 0;
    bool fullBeforeAnswer_ = false;
    ui::RectF pieBox_;
    long idlePaintsStart_ = 0;
    std::chrono::nanoseconds idleCpuStart_{0};
};

LiveSession::LiveSession(int& argc, char** argv, int rounds, double idleSeconds,
                         std::function<void()> afterRounds)
    : rounds_(rounds), idleSeconds_(idleSeconds), afterRounds_(std::move(afterRounds)) {
    auto host = std::make_unique<ui::qt::QtHost>(argc, argv);
    host_ = host.get();
    host_->SetPaintObserver(this);
    app_ = std::make_unique<ui::TApplication>(host_->GetClock(), 1, std::move(host));
    app_->CreateForm(form_);

    const ui::RectF pie = form_->TimeLeftPie->PaintArea();
    // Rounded outwards to whole units, so that a paint rounded the same way stays inside: a pie
    // from 10.4 to 50.2 gives a box from 10 to 51, 41 wide.
    pieBox_ = {std::floor(pie.Left), std::floor(pie.Top),
               std::ceil(pie.Right()) - std::floor(pie.Left),
               std::ceil(pie.Bottom()) - std::floor(pie.Top)};
    figures_.pieBoxArea = double{pieBox_.Width} * double{pieBox_.Height};
    WrapHandlers();
}

// Each handler the game set is kept and called from a wrapper that notes when it ran
// against when it was planned to.
void LiveSession::WrapHandlers() {
    // The wrapper keeps a copy of the old handler; reading form_->OnActivate inside it instead
    // would call the wrapper itself without end.
    auto activate = form_->OnActivate;
    form_->OnActivate = [this, activate](ui::TComponent* sender) {
        if (++activations_ > 1 && phase_ != Phase::Settling) ++figures_.strayActivations;
        activate(sender);
    };
    auto click = form_->btnStart->OnClick;
    form_->btnStart->OnClick = [this, click](ui::TComponent* sender) {
        click(sender);
        // Read after the game's handler, which may set the timer. With no tick pending the plan is
        // 0, and the cue error becomes the whole clock reading.
        plannedCue_ = form_->timNext->NextTick().value_or(Nanos{0});
    };
    auto cue = form_->timNext->OnTimer;
    form_->timNext->OnTimer = [this, cue](ui::TComponent* sender) {
        figures_.cueErrorMs.push_back(ToMs(Now() - plannedCue_));
        countdownCpuStart_ = ProcessCpuTime();
        // The cue's paint has no frame before it in this round, so its gap is measured from here,
        // with the wait and thread time read at the same point.
        countdownStart_ = lastFrameEnd_ = Now();
        lastFrameWait_ = runQueue_.Read();
        lastFrameCpu_ = ThreadCpuTime();
        cue(sender);
        plannedAnswer_ = form_->timImage->NextTick().value_or(Nanos{0});
        phase_ = Phase::Countdown;
        cuePainted_ = false;
        frameInRound_ = 0;
        fullBeforeAnswer_ = false;
    };
    auto answer = form_->timImage->OnTimer;
    form_->timImage->OnTimer = [this, answer](ui::TComponent* sender) {
        figures_.answerErrorMs.push_back(ToMs(Now() - plannedAnswer_));
        answer(sender);
        phase_ = Phase::Answered;
    };
}

bool LiveSession::PieFull() const {
    const ui::TPie& pie = *form_->TimeLeftPie;
    // The sweep may run either way, hence the absolute value: from 90 to -270 is 360 and counts as
    // full.
    return std::abs(pie.EndAngle() - pie.StartAngle()) >= 360;
}

void LiveSession::Press() {
    phase_ = Phase::Waiting;
    const ui::RectF r = form_->btnStart->AbsoluteRect();
    const ui::PointF centre{r.Left + r.Width / 2, r.Top + r.Height / 2};
    form_->MouseDown(centre);
    form_->MouseUp(centre);
}

void LiveSession::Painted(const ui::PaintReport& record) {
    ++paints_;
    const bool playing = phase_ == Phase::Waiting || phase_ == Phase::Countdown ||
                         phase_ == Phase::Answered || phase_ == Phase::Between;
    if (playing && record.firstChange) {
        const double ms = ToMs(record.end - *record.firstChange);
        figures_.shownMs.push_back(ms);
        if (ms > figures_.slowestShownMs) {
            figures_.slowestShownMs = ms;
            // Between the cue's paint and the answer only the pie changes.
            figures_.slowestShownBy = phase_ == Phase::Countdown && cuePainted_ ? "a pie step"
                                      : phase_ == Phase::Countdown              ? "the cue"
                                      : phase_ == Phase::Answered               ? "the answer"
                                      : phase_ == Phase::Waiting                ? "the press"
                                                                 : "after the answer";
        }
    }
    // CountdownPaint leaves the phase alone when its second argument is false, so one report is
    // never counted by both of these lines.
    if (phase_ == Phase::Countdown) CountdownPaint(record, false);
    if (phase_ == Phase::Answered) CountdownPaint(record, true);
}

void LiveSession::CountdownPaint(const ui::PaintReport& record, bool answer) {
    ++figures_.pieFrames;
    // Gaps run from the end of one paint to the end of the next. The wait and processor readings
    // are running totals, so each is used as a difference from the last frame's.
    const double gap = ToMs(record.end - lastFrameEnd_);
    const Nanos wait = runQueue_.Read();
    const Nanos cpu = ThreadCpuTime();
    if (gap > figures_.longestGapMs) {
        figures_.longestGapMs = gap;
        figures_.longestGapRound = figures_.rounds + 1;
        figures_.longestGapFrame = frameInRound_;
        figures_.longestGapWaitMs = ToMs(wait - lastFrameWait_);
        figures_.longestGapCpuMs = ToMs(cpu - lastFrameCpu_);
        figures_.longestGapPaintMs =
            record.firstChange ? ToMs(record.end - *record.firstChange) : 0;
    }
    ++frameInRound_;
    lastFrameEnd_ = record.end;
    lastFrameWait_ = wait;
    lastFrameCpu_ = cpu;
    if (!answer) {
        if (cuePainted_) {
            // After the cue's own paint only the pie changes until the answer.
            ++figures_.pieOnlyFrames;
            figures_.largestPieFrameArea = std::max(figures_.largestPieFrameArea, record.area);
            const ui::RectF& b = record.bounds;
            if (b.Left < pieBox_.Left || b.Top < pieBox_.Top || b.Right() > pieBox_.Right() ||
                b.Bottom() > pieBox_.Bottom()) {
                ++figures_.framesBeyondPieBox;
            }
        }
        // Set after the check above, which keeps the cue's own paint out of the pie-only figures.
        cuePainted_ = true;
        fullBeforeAnswer_ = fullBeforeAnswer_ || PieFull();
        return;
    }
    if (PieFull() && !fullBeforeAnswer_) ++figures_.fullAtAnswer;
    figures_.countdownCpuMs += ToMs(ProcessCpuTime() - countdownCpuStart_);
    figures_.countdownSeconds += ToMs(record.end - countdownStart_) / 1000.0;
    ++figures_.rounds;
    // Leaving Answered here keeps later paints from ending the same round again.
    phase_ = Phase::Between;
    // With rounds_ at 3 the third answer makes the count 3 and play ends; with 0 one round is
    // still played, as Run presses before anything is compared.
    if (figures_.rounds < rounds_) {
        QTimer::singleShot(answerPause, [this] { Press(); });
    } else {
        if (afterRounds_) afterRounds_();
        QTimer::singleShot(settleTime, [this] { StartIdle(); });
    }
}

void LiveSession::StartIdle() {
    phase_ = Phase::Idle;
    figures_.idleNothingPending = !app_->GetScheduler().NextDeadline().has_value();
    idlePaintsStart_ = paints_;
    const Nanos start = Now();
    idleCpuStart_ = ProcessCpuTime();
    // Rounded to whole milliseconds, 2.5 s being 2500; the figure stored is the time that passed
    // by the clock, not the time asked for.
    QTimer::singleShot(std::chrono::milliseconds(std::lround(idleSeconds_ * 1000)),
                       Qt::PreciseTimer, [this, start] {
                           figures_.idleCpuMs = ToMs(ProcessCpuTime() - idleCpuStart_);
                           figures_.idlePaints = paints_ - idlePaintsStart_;
                           figures_.idleSeconds = ToMs(Now() - start) / 1000.0;
                           QCoreApplication::quit();
                       });
}

LiveFigures LiveSession::Run() {
    // Only queued here; it fires inside the loop that the next line runs.
    QTimer::singleShot(settleTime, [this] { Press(); });
    app_->Run();
    return figures_;
}

}  // namespace

LiveFigures PlayLive(int& argc, char** argv, int rounds, double idleSeconds,
                     const std::function<void()>& afterRounds) {
    LiveSession session(argc, argv, rounds, idleSeconds, afterRounds);
    return session.Run();
}

}  // namespace bench
