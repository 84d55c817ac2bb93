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
    void SetText(std::string text) {
        text_ = std::move(text);
        Repaint();
    }
    [[nodiscard]] const TFont& Font() const { return font_; }
    void SetFont(TFont font) {
        font_ = std::move(font);
        Repaint();
    }
    [[nodiscard]] bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) {
        wordWrap_ = on;
        Repaint();
    }

private:
    std::string text_;
    TFont font_;
    bool wordWrap_ = false;
};

}  // namespace ui
