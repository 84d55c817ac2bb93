#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Form.h"
#include "Geometry.h"
#include "PaintObserver.h"
#include "PaintPlan.h"
#include "PlatformMetrics.h"
#include "ScenePlanner.h"
#include "Scheduler.h"
#include "ScreenPlan.h"

namespace ui {

// What a host paints to bring its window from the plan on screen to the next: parts
// of the one plan that was compared, never a second planning. Boxes are in the host's
// pixels (see Presenter).
struct Frame {
    // The whole client area, as the screen shows it once the frame is painted.
    const PaintPlan* Plan = nullptr;
    // Repainted whole, each from what the plan draws there (PartOf); none meet.
    std::vector<DeviceRect> Parts;
    // A primitive of the plan drawn alone, clipped to its box, over the pixels the
    // screen shows: nothing else is painted there in this frame.
    struct Overlay {
        std::size_t Index = 0;
        DeviceRect Box;
    };
    std::vector<Overlay> Overlays;
};

// A host's window, as the presenter uses it: the platform calls alone.
class PaintSurface {
public:
    virtual ~PaintSurface() = default;
    // The first repaint request since the last Present: the host arranges for Present
    // to run once the handler that asked has returned, never in the middle of it.
    virtual void PostPresent() = 0;
    // Paints the frame and sends it to the screen, now if it can, or asks the window
    // system for a paint of its parts.
    virtual void PaintFrame(const Frame& frame) = 0;
};

// Decides, once for every host, what of a window reaches the screen and when: keeps
// the plan on screen, gathers the form's repaint requests into one batch per handler,
// plans the batch once, compares it with the screen and hands the host the parts to
// paint; reports each paint to the observer. Also holds what the window's size and
// scale come to in DP: the design the window must fit, the board the user may have
// dragged to another size, the fit factor, and the host's pixels per DP.
class Presenter final : private FormSurface {
public:
    // `overlays`: whether the host can draw a primitive alone over what its window
    // shows (its window keeps its pixels between paints).
    Presenter(TForm& form, const Scheduler& scheduler, ScenePlanner& planner, PaintSurface& surface,
              PaintObserver* observer, bool overlays);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // --- Size and scale ---
    // The host's pixels per DP before any fit: what it paints in and gets input in.
    void SetPixelsPerDp(float pixelsPerDp) { pixelsPerDp_ = pixelsPerDp; }
    // How much the scene is shrunk so that the window fits its screen; 1 where it fits
    // as designed. A new factor tells the form its client size again.
    [[nodiscard]] float Fit() const { return fit_; }
    void SetFit(float fit);
    // The host's pixels per DP, the fit included.
    [[nodiscard]] float Scale() const { return pixelsPerDp_ * fit_; }
    // The fit factor for a work area and frame edges in device pixels, at `deviceScale`
    // device pixels per DP: what the design needs (see ui::FitFactor).
    [[nodiscard]] float FitFor(float workWidth, float workHeight, float deviceScale,
                               const FrameEdges& frame) const;
    // The client area in DP: the design's, or what the user dragged it to.
    [[nodiscard]] float BoardWidth() const { return boardWidth_; }
    [[nodiscard]] float BoardHeight() const { return boardHeight_; }
    // The board's size in the host's pixels.
    [[nodiscard]] int BoardPixelsWide() const { return DevicePixels(boardWidth_, Scale()); }
    [[nodiscard]] int BoardPixelsHigh() const { return DevicePixels(boardHeight_, Scale()); }
    // The window system gave the client this size, in the host's pixels.
    void ClientResized(int width, int height);
    // The frame's outer width in the host's pixels, each `devicePerPixel` device
    // pixels: what the form reports as its width.
    void FrameResized(int framePixels, float devicePerPixel = 1);

    // --- Presentation on the whole screen ---
    // The window now covers a whole screen of `width` × `height` device pixels, each
    // `devicePerPixel` of the host's: the design's whole client area, its stage, is
    // shown as PlaceStage puts it, the fit factor scaling it there, its corner at the
    // stage's origin. The board, the fit and the frame as they stood are kept for
    // EndStage; until then the client is the design's and the outer width too (there
    // is no frame), whatever the window system reports of the window's size.
    void ShowStage(int width, int height, float devicePerPixel = 1);
    // Back to the window: the board and the fit as ShowStage found them. The host
    // reports the frame again as it is put back.
    void EndStage();
    [[nodiscard]] bool OnStage() const { return onStage_; }
    // Where the stage lies in the host's pixels: the client area's box, which is all of
    // the window but on stage. What lies outside it the host paints as the surround.
    [[nodiscard]] DeviceRect StageBox() const;
    // The client area's corner in the host's pixels; 0, 0 but on stage.
    [[nodiscard]] int OriginX() const { return originX_; }
    [[nodiscard]] int OriginY() const { return originY_; }

    // The host's pixels, origin and scale, to client DP and back.
    [[nodiscard]] PointF ToDp(float x, float y) const;
    [[nodiscard]] RectF ToDp(const DeviceRect& r) const;
    // The host's pixels a paint of `area` touches.
    [[nodiscard]] DeviceRect Reach(const RectF& area) const;

    // --- Putting changes on screen ---
    // Plans the requests since the last call and has the host paint what changed.
    void Present(const PlatformMetrics& style);
    [[nodiscard]] bool Pending() const { return screen_.Pending(); }
    // The window system lost the pixels of `area` (client DP), or they look different
    // now without the scene having changed: repainted at the next Present whatever the
    // plans say.
    void Damage(const RectF& area);
    // The plan of `area` (client DP) from the scene as it stands, for a paint the window
    // system asked for.
    [[nodiscard]] PaintPlan PlanFromScene(const RectF& area, const PlatformMetrics& style);
    [[nodiscard]] const PaintPlan* Shown() const { return screen_.Shown(); }

    // --- Reports ---
    // A host calls these around every paint, Present's or the window system's; the
    // observer hears of it, if there is one.
    [[nodiscard]] Nanos PaintBegins() const;
    void PaintEnded(Nanos start, const std::vector<DeviceRect>& parts);

private:
    void Invalidate(const RectF& area) override;
    // The boxes merged where they overlap; the box around them all when they are many.
    [[nodiscard]] static std::vector<DeviceRect> Merged(std::vector<DeviceRect> parts);

    TForm& form_;
    const Scheduler& scheduler_;
    ScenePlanner& planner_;
    PaintSurface& surface_;
    PaintObserver* observer_;
    bool overlays_;
    ScreenPlan screen_;
    // The first request of the batch Present has yet to look at.
    std::optional<Nanos> batchStart_;
    // The first request of the changes the next paint brings to the screen.
    std::optional<Nanos> firstChange_;
    float pixelsPerDp_ = 1;
    float fit_ = 1;
    float designWidth_;
    float designHeight_;
    float boardWidth_;
    float boardHeight_;
    int originX_ = 0;
    int originY_ = 0;
    bool onStage_ = false;
    // The window's as ShowStage found it.
    float windowFit_ = 1;
    float windowBoardWidth_ = 0;
    float windowBoardHeight_ = 0;
};

}  // namespace ui
