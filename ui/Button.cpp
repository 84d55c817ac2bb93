/*
 * Both text setters store the new value, pass text and font to the tree root if there is one, and
 * ask for a repaint; Plan later builds a ButtonPanel from that state.
 */
#include "Button.h"

#include "Form.h"
#include "PlanContext.h"
#include "TextLayout.h"

namespace ui {

void TButton::SetText(std::string text) {
    text_ = std::move(text);
    if (TreeRoot* root = Root()) root->TextAdded(text_, font_);
    Repaint();
}

void TButton::SetFont(TFont font) {
    font_ = std::move(font);
    if (TreeRoot* root = Root()) root->TextAdded(text_, font_);
    Repaint();
}

void TButton::Plan(PlanContext& context) const {
    const PlatformMetrics* platform = context.Platform();
    TextLayout* text = context.Text();
    // A context without platform metrics or a text layout gets no panel from the button.
    if (!platform || !text) return;
    const TForm& form = context.Form();
    const RectF box = AbsoluteRect();
    const bool pressed = form.Pressed() == this;
    const ButtonLook look = platform->Button(box, pressed);
    // Where the platform hides focus until the keyboard is used, a focused button shows it only
    // once KeyboardUsed is true.
    const bool focused =
        form.Focused() == this && (form.KeyboardUsed() || !platform->FocusHiddenUntilKeyboard());
    context.Add(ButtonPanel{box, pressed, platform->WindowActive(), focused,
                            text->Lay(text_, font_, form.CoverageSample(font_.Family),
                                      look.TextColor, look.Contents, wordWrap_)});
}

}  // namespace ui
