#pragma once

#include <string>
#include <vector>

#include "Control.h"

namespace ui {

// Text centred across a fixed width, wrapped at words; the height follows the text.
// Labels let clicks through to what lies beneath them.
class TLabel final : public TControl {
public:
    TLabel(TComponent* parent, std::string name = {});

    [[nodiscard]] const std::string& Text() const { return text_; }
    void SetText(std::string text);

    [[nodiscard]] const TFont& Font() const { return font_; }
    void SetFont(TFont font);
    [[nodiscard]] TAlphaColor FontColor() const { return fontColor_; }
    void SetFontColor(TAlphaColor c);

    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    // Texts the window will put in this label later: its face is chosen to draw them too.
    [[nodiscard]] const std::vector<std::string>& LaterTexts() const { return laterTexts_; }
    void SetLaterTexts(std::vector<std::string> texts);

    // Whether the label is the window's title line, which assistive technology that
    // knows headings reads as one; nothing on screen changes.
    [[nodiscard]] bool Heading() const { return heading_; }
    void SetHeading(bool on) { heading_ = on; }

    // Refits the height to the text, as the window's text measure sees it.
    void Refit();

    void Plan(PlanContext& context) const override;
    void ForEachText(
        const std::function<void(const std::string&, const TFont&)>& text) const override;

protected:
    void Attached() override { Refit(); }
    // The face may change once every text of the window is known.
    void Loaded() override;
    void Resized() override;

private:
    std::string text_;
    std::vector<std::string> laterTexts_;
    TFont font_;
    TAlphaColor fontColor_ = claBlack;
    bool autoSize_ = true;
    bool fitting_ = false;
    bool heading_ = false;
};

}  // namespace ui
