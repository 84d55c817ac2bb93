#pragma once

#include <string>

#include "Control.h"

namespace ui {

// A push button drawn in the platform's own style, its text wrapped at words.
class TButton final : public TControl {
public:
    using TControl::TControl;

    // As on every desktop, a push button takes the focus and is pressed from the keyboard.
    [[nodiscard]] bool TakesFocus() const override { return true; }

    [[nodiscard]] const std::string& Text() const { return text_; }
    void SetText(std::string text);
    [[nodiscard]] const TFont& Font() const { return font_; }
    void SetFont(TFont font);
    [[nodiscard]] bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) {
        wordWrap_ = on;
        Repaint();
    }

    void Plan(PlanContext& context) const override;
    void ForEachText(
        const std::function<void(const std::string&, const TFont&)>& text) const override {
        text(text_, font_);
    }

private:
    std::string text_;
    TFont font_;
    bool wordWrap_ = false;
};

}  // namespace ui
