#include "Presenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "PlanDiff.h"
#include "Presentation.h"

namespace ui {

namespace {

// A paint of more separate boxes than this is made as the box around them: past a
// few, a window system's region of many rectangles costs more than the pixels saved.
constexpr std::size_t mostParts = 8;

// Two of the host's pixels: each box is rounded out and given a rim of one, so boxes
// this far apart in DP never touch the same pixel.
constexpr float clearancePixels = 2;

bool MeetsAny(const DeviceRect& box, const std::vector<DeviceRect>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&box](const DeviceRect& part) { return part.Intersects(box); });
}

}  // namespace

Presenter::Presenter(TForm& form, const Scheduler& scheduler, ScenePlanner& planner,
                     PaintSurface& surface, PaintObserver* observer, bool overlays)
    : form_(form),
      scheduler_(scheduler),
      planner_(planner),
      surface_(surface),
      observer_(observer),
      overlays_(overlays),
      designWidth_(form.ClientWidth()),
      designHeight_(form.ClientHeight()),
      boardWidth_(designWidth_),
      boardHeight_(designHeight_) {
    form_.SetSurface(this);
}

Presenter::~Presenter() { form_.SetSurface(nullptr); }

void Presenter::SetFit(float fit) {
    // On stage the placement scales the scene; the window's factor waits for its return.
    if (onStage_) {
        windowFit_ = fit;
        return;
    }
    fit_ = fit;
    // The board keeps its size in DP whatever the factor.
    form_.SetClientSize(boardWidth_, boardHeight_);
}

float Presenter::FitFor(float workWidth, float workHeight, float deviceScale,
                        const FrameEdges& frame) const {
    return FitFactor(workWidth, workHeight, deviceScale, frame, designWidth_, designHeight_);
}

void Presenter::ClientResized(int width, int height) {
    // On stage the window is the screen's size, never the user's drag.
    if (onStage_ || width <= 0 || height <= 0) return;
    // Only a size that is not the board's at this scale (the user's drag) sets a new one.
    boardWidth_ = BoardLength(boardWidth_, width, Scale());
    boardHeight_ = BoardLength(boardHeight_, height, Scale());
    form_.SetClientSize(boardWidth_, boardHeight_);
}

void Presenter::FrameResized(int framePixels, float devicePerPixel) {
    if (onStage_) {
        form_.SetOuterWidth(static_cast<int>(std::lround(designWidth_)));
        return;
    }
    const auto device =
        static_cast<int>(std::lround(static_cast<float>(framePixels) * devicePerPixel));
    form_.SetOuterWidth(OuterWidthDp(device, devicePerPixel * Scale()));
}

void Presenter::ShowStage(int width, int height, float devicePerPixel) {
    if (!onStage_) {
        windowFit_ = fit_;
        windowBoardWidth_ = boardWidth_;
        windowBoardHeight_ = boardHeight_;
    }
    onStage_ = true;
    const StagePlacement placement = PlaceStage(width, height, designWidth_, designHeight_);
    // The placement is in device pixels; the host paints in its own, and a fit factor
    // is what scales the scene from the host's pixels per DP.
    fit_ = placement.Scale / (pixelsPerDp_ * devicePerPixel);
    originX_ =
        static_cast<int>(std::lround(static_cast<float>(placement.Stage.Left) / devicePerPixel));
    originY_ =
        static_cast<int>(std::lround(static_cast<float>(placement.Stage.Top) / devicePerPixel));
    boardWidth_ = designWidth_;
    boardHeight_ = designHeight_;
    form_.SetClientSize(boardWidth_, boardHeight_);
    form_.SetOuterWidth(static_cast<int>(std::lround(designWidth_)));
    Damage({0, 0, boardWidth_, boardHeight_});
}

void Presenter::EndStage() {
    if (!std::exchange(onStage_, false)) return;
    fit_ = windowFit_;
    boardWidth_ = windowBoardWidth_;
    boardHeight_ = windowBoardHeight_;
    originX_ = 0;
    originY_ = 0;
    form_.SetClientSize(boardWidth_, boardHeight_);
    Damage({0, 0, boardWidth_, boardHeight_});
}

DeviceRect Presenter::StageBox() const {
    return {originX_, originY_, originX_ + BoardPixelsWide(), originY_ + BoardPixelsHigh()};
}

PointF Presenter::ToDp(float x, float y) const {
    const float s = Scale();
    return {(x - static_cast<float>(originX_)) / s, (y - static_cast<float>(originY_)) / s};
}

RectF Presenter::ToDp(const DeviceRect& r) const {
    const float s = Scale();
    return {static_cast<float>(r.Left - originX_) / s, static_cast<float>(r.Top - originY_) / s,
            static_cast<float>(r.Width()) / s, static_cast<float>(r.Height()) / s};
}

DeviceRect Presenter::Reach(const RectF& area) const {
    const DeviceRect r = ReachRect(area, Scale());
    return {r.Left + originX_, r.Top + originY_, r.Right + originX_, r.Bottom + originY_};
}

void Presenter::Invalidate(const RectF& area) {
    if (!screen_.Request(area)) return;
    if (observer_) batchStart_ = scheduler_.Now();
    surface_.PostPresent();
}

void Presenter::Damage(const RectF& area) {
    screen_.Forget();
    Invalidate(area);
}

PaintPlan Presenter::PlanFromScene(const RectF& area, const PlatformMetrics& style) {
    screen_.PaintedFromScene();
    return planner_.Plan(form_, area, style);
}

std::vector<DeviceRect> Presenter::Merged(std::vector<DeviceRect> parts) {
    std::erase_if(parts, [](const DeviceRect& r) { return r.IsEmpty(); });
    for (std::size_t i = 0; i < parts.size();) {
        const auto other =
            std::find_if(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end(),
                         [&](const DeviceRect& r) { return r.Intersects(parts[i]); });
        if (other == parts.end()) {
            ++i;
            continue;
        }
        parts[i] = parts[i].United(*other);
        parts.erase(other);
        i = 0;
    }
    if (parts.size() > mostParts) {
        DeviceRect all;
        for (const DeviceRect& part : parts) all = all.United(part);
        parts.assign(1, all);
    }
    return parts;
}

void Presenter::Present(const PlatformMetrics& style) {
    if (!screen_.Pending()) return;
    const RectF client{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    const ScreenChanges changes =
        screen_.Changes(planner_.Plan(form_, client, style), clearancePixels / Scale());
    const std::optional<Nanos> batch = std::exchange(batchStart_, std::nullopt);
    if (changes.Areas.empty() && changes.Overlays.empty()) return;
    if (!firstChange_) firstChange_ = batch;

    Frame frame;
    frame.Plan = screen_.Shown();
    std::vector<DeviceRect> parts;
    parts.reserve(changes.Areas.size());
    for (const RectF& area : changes.Areas) parts.push_back(Reach(area));
    std::vector<Frame::Overlay> overlays;
    for (const std::size_t index : changes.Overlays) {
        overlays.push_back({index, Reach(PaintedBounds(frame.Plan->Primitives[index]))});
    }
    // An overlay is drawn only over pixels that no part repaints: one that a part
    // reaches, merged boxes included, is repainted with it.
    for (bool moved = true; moved;) {
        moved = false;
        frame.Parts = Merged(parts);
        for (auto it = overlays.begin(); it != overlays.end();) {
            if (!overlays_ || MeetsAny(it->Box, frame.Parts)) {
                parts.push_back(it->Box);
                it = overlays.erase(it);
                moved = true;
            } else {
                ++it;
            }
        }
    }
    frame.Overlays = std::move(overlays);
    surface_.PaintFrame(frame);
}

Nanos Presenter::PaintBegins() const { return observer_ ? scheduler_.Now() : Nanos{0}; }

void Presenter::PaintEnded(Nanos start, const std::vector<DeviceRect>& parts) {
    if (!observer_) {
        firstChange_.reset();
        return;
    }
    DeviceRect around;
    double area = 0;
    for (const DeviceRect& part : parts) {
        around = around.United(part);
        area += static_cast<double>(part.Width()) * static_cast<double>(part.Height());
    }
    const double s = Scale();
    observer_->Painted({.bounds = ToDp(around),
                        .area = area / (s * s),
                        .firstChange = std::exchange(firstChange_, std::nullopt),
                        .start = start,
                        .end = scheduler_.Now()});
}

}  // namespace ui
