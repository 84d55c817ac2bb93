#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "Control.h"
#include "FormContext.h"
#include "TreeRoot.h"

namespace ui {

// What a host gives a window it shows: somewhere to send repaint requests.
class FormSurface {
public:
    virtual ~FormSurface() = default;
    // The area, in client DP, that must be painted again.
    virtual void Invalidate(const RectF& area) = 0;
};

// A top-level window: the root of its object tree. It knows its client size, the
// outer width that the window system reports, and turns pointer input into clicks
// on the topmost control that takes them.
class TForm : public TComponent, public TreeRoot {
public:
    explicit TForm(const FormContext& context, std::string name = {});
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    [[nodiscard]] TreeRoot* Root() override { return this; }
    [[nodiscard]] const FormContext& Context() const override { return context_; }
    [[nodiscard]] Scheduler& GetScheduler() const { return context_.scheduler; }
    [[nodiscard]] TextMetrics& Metrics() const { return context_.metrics; }
    // Worked out from every text of the window the first time a family is asked for,
    // and grown with each text added since.
    [[nodiscard]] const std::string& CoverageSample(std::string_view family) const override;
    void TextAdded(std::string_view text, const TFont& font) override;

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }

    [[nodiscard]] float ClientWidth() const { return clientWidth_; }
    [[nodiscard]] float ClientHeight() const { return clientHeight_; }
    // Sets the client area; the host calls this again whenever the user resizes.
    void SetClientSize(float width, float height);

    // Outer width, frame included, in whole DP as the window system reports it.
    // Until a host reports a frame it is the client width.
    [[nodiscard]] int Width() const;
    void SetOuterWidth(int width) { outerWidth_ = width; }

    TNotifyEvent OnActivate;
    // The host calls this every time the window becomes the active one.
    void Activate();

    // The run-time library's random source: a uniform integer in [0, range).
    [[nodiscard]] int Random(int range) const;

    // Pointer input in client DP. A click is a press and release on the same control.
    void MouseDown(PointF p);
    void MouseUp(PointF p);
    // Pressing off the window, or losing the pointer or the focus, drops the press
    // (a held Space's too) without a click.
    void CancelMouse();
    // The control shown pressed: by the pointer, or by a held Space.
    [[nodiscard]] const TControl* Pressed() const { return pressed_ ? pressed_ : keyPressed_; }

    // Keyboard input. The focused control is the first that takes the focus until Tab
    // moves it on to the next, round to the first again. As a Windows push button does,
    // the focused button clicks when Space is released after it was pressed, and as
    // Enter is pressed: once per press of a key, however long it is held, so a key's
    // repeats press nothing: those the host marks (`repeat`), and any press of a key
    // that is down already, as X sends them to clients that ask to tell repeats apart.
    // Before the focused control, the window itself hears each press of a key (not its
    // repeats), wherever the focus is: its keys of its own.
    TKeyEvent OnKeyDown;
    // The presentation keys (see Presentation.h) go to the host alone, once per press
    // as the others, with whether Shift was held: neither the window's own keys nor the
    // focus hear them, and they do not count as the keyboard being used.
    std::function<void(Key key, bool shift)> OnPresentationKey;
    void KeyDown(Key key, bool repeat = false, bool shift = false);
    void KeyUp(Key key, bool repeat = false);
    [[nodiscard]] TControl* Focused() const;
    // Whether a key has been pressed in this window: some platforms show the focus
    // only from then on.
    [[nodiscard]] bool KeyboardUsed() const { return keyboardUsed_; }
    // The platform's focus came to the window's focused control with no key the window
    // heard: Tab from outside the window (a page's, from the browser's own bar) or an
    // assistive tool's move. The focus shows from then on, as after a key.
    void FocusArrivedByKeyboard();

    // Topmost shown control under the point that takes clicks, if any.
    [[nodiscard]] TControl* ControlAt(PointF p) const;

    // Calls `paint` for every shown control whose area meets `clip`, in paint order:
    // tree order, parents before their children.
    void ForEachToPaint(const RectF& clip, const std::function<void(TControl&)>& paint) const;

    void Invalidate(const RectF& area) override;
    void SetSurface(FormSurface* surface) { surface_ = surface; }

    // Lays out the children aligned to the client area.
    void Realign() override;

private:
    FormContext context_;
    std::string caption_;
    float clientWidth_ = 0;
    float clientHeight_ = 0;
    int outerWidth_ = 0;  // 0 until a host reports one
    FormSurface* surface_ = nullptr;
    TControl* pressed_ = nullptr;
    TControl* keyPressed_ = nullptr;
    mutable TControl* focused_ = nullptr;
    bool keyboardUsed_ = false;
    std::array<bool, static_cast<size_t>(Key::Other) + 1> keysDown_{};  // by Key
    // By font family.
    mutable std::map<std::string, std::string, std::less<>> samples_;
};

}  // namespace ui
