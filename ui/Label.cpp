/*
 * Keeps a label's height in step with its text, font and width, and plans its lines for painting.
 * Measuring and painting both use the window's coverage sample for the font family, so each text
 * is reported to the root before the label is refitted.
 */
#include "Label.h"

#include "Form.h"
#include "PlanContext.h"
#include "TextLayout.h"
#include "TreeRoot.h"

namespace ui {

TLabel::TLabel(TComponent* parent, std::string name) : TControl(parent, std::move(name)) {
    SetHitTest(false);
}

void TLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // Must come before Refit, which measures with the sample this call may extend.
    if (TreeRoot* root = Root()) root->TextAdded(text_, font_);
    Refit();
    Repaint();
}

void TLabel::SetFont(TFont font) {
    font_ = std::move(font);
    if (TreeRoot* root = Root()) {
        root->TextAdded(text_, font_);
        for (const std::string& later : laterTexts_) root->TextAdded(later, font_);
    }
    Refit();
    Repaint();
}

void TLabel::SetLaterTexts(std::vector<std::string> texts) {
    laterTexts_ = std::move(texts);
    if (TreeRoot* root = Root()) {
        for (const std::string& later : laterTexts_) root->TextAdded(later, font_);
    }
}

void TLabel::ForEachText(const std::function<void(const std::string&, const TFont&)>& text) const {
    text(text_, font_);
    for (const std::string& later : laterTexts_) text(later, font_);
}

void TLabel::Plan(PlanContext& context) const {
    // Without a text layout in the context, the label plans nothing.
    TextLayout* layout = context.Text();
    if (!layout) return;
    for (TextLine& line : layout->Lay(text_, font_, context.Form().CoverageSample(font_.Family),
                                      fontColor_, AbsoluteRect(), true)) {
        context.Add(std::move(line));
    }
}

void TLabel::SetFontColor(TAlphaColor c) {
    fontColor_ = c;
    Repaint();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    Refit();
}

void TLabel::Resized() {
    // A new width may wrap the text differently.
    if (!fitting_) Refit();
}

void TLabel::Loaded() {
    Refit();
    TControl::Loaded();
}

void TLabel::Refit() {
    TreeRoot* root = Root();
    // Measuring needs the root's metrics and sample, so a label outside a window keeps its height
    // until a later Refit, such as the one from Attached.
    if (!autoSize_ || !root) return;
    // A new label has neither text nor a font of its own until the design gives it
    // them. Measured then, it would load the platform's default font for nothing.
    if (text_.empty() && font_ == TFont{}) return;
    fitting_ = true;
    SetHeight(root->Context().metrics.WrappedHeight(text_, font_, Width(),
                                                    root->CoverageSample(font_.Family)));
    fitting_ = false;
}

}  // namespace ui
