#include "ufPelorin.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Rounds.h"

TprjBrizzam* prjBrizzam = nullptr;

namespace {

// Milliseconds from a press of Start to the cue.
constexpr std::uint32_t cueDelay = 1000;
// Where every countdown starts to fill the pie: degrees clockwise from 3 o'clock.
constexpr float twelveOClock = -90;

// What a round writes into the labels.
constexpr std::string_view instructionText = "請按指示舉上左手或右手";
constexpr std::string_view leftCueText = "舉左手";
constexpr std::string_view rightCueText = "舉右手";

}  // namespace

TprjBrizzam::TprjBrizzam(const ui::FormContext& context) : ui::TForm(context, "prjBrizzam") {
    BuildScene();
    // Known from the start, so that the faces chosen for the labels draw them too.
    txtInstruction->SetLaterTexts({std::string(instructionText)});
    txtLeft->SetLaterTexts({std::string(leftCueText)});
    txtRight->SetLaterTexts({std::string(rightCueText)});
}

// Every activation, the first one included: clears what belongs to the last round and
// measures the cue steps again from where the pictures stand now.
void TprjBrizzam::FormActivate(ui::TComponent*) {
    txtTimeUp->SetVisible(false);
    PieMotion->SetEnabled(false);
    OptBox->SetVisible(false);
    midLeft = (Width() - double{imgLeft->Width()}) / 2.0;
    gapLeft = std::abs(imgLeft->Position().X - midLeft) / maxTik;
    gapRight = std::abs(midLeft - imgRight->Position().X) / maxTik;
}

void TprjBrizzam::btnStartClick(ui::TComponent*) {
    txtTimeUp->SetVisible(false);
    btnStart->SetTag(rounds::NextPress(btnStart->Tag()));
    TimeLeftPie->SetStartAngle(twelveOClock);
    TimeLeftPie->Repaint();
    OptBox->SetVisible(false);
    timNext->SetEnabled(false);
    timNext->SetInterval(cueDelay);
    // An answer still pending from the last round is dropped.
    timImage->SetEnabled(false);
    const std::int32_t aValue = rounds::RevealDelay(btnStart->Tag());
    PieMotion->SetDuration(static_cast<float>(aValue) / 1000.0f);
    imgLeft->SetVisible(false);
    imgRight->SetVisible(false);
    txtLeft->SetVisible(false);
    txtRight->SetVisible(false);
    txtInstruction->SetText(std::string(instructionText));
    txtLeft->SetText(std::string(leftCueText));
    txtRight->SetText(std::string(rightCueText));
    // The countdown of the last round, if still running, goes on until the cue.
    timNext->SetEnabled(true);
}

// The cue.
void TprjBrizzam::timNextTimer(ui::TComponent*) {
    PieMotion->SetEnabled(false);
    timNext->SetEnabled(false);
    const std::int32_t aValue = rounds::RevealDelay(btnStart->Tag());
    PieMotion->SetDuration(static_cast<float>(aValue) / 1000.0f);
    timImage->SetInterval(static_cast<std::uint32_t>(aValue));
    mySelect = Random(2) + 1;
    if (mySelect == 1) {
        txtLeft->SetPositionX(
            static_cast<float>(rounds::StepLeftCue(txtLeft->Position().X, gapLeft, midLeft)));
        // The hidden picture waits exactly under its label.
        imgLeft->SetPositionX(txtLeft->Position().X);
        txtLeft->SetVisible(true);
        txtLeft->Repaint();
        timImage->SetEnabled(true);
    }
    if (mySelect == 2) {
        txtRight->SetPositionX(
            static_cast<float>(rounds::StepRightCue(txtRight->Position().X, gapRight, midLeft)));
        imgRight->SetPositionX(txtRight->Position().X);
        txtRight->SetVisible(true);
        txtRight->Repaint();
        timImage->SetEnabled(true);
    }
    PieMotion->SetEnabled(true);
    BackGround->Repaint();
}

// The answer.
void TprjBrizzam::timImageTimer(ui::TComponent*) {
    timImage->SetEnabled(false);
    txtTimeUp->SetVisible(true);
    if (mySelect == 1) imgLeft->SetVisible(true);
    if (mySelect == 2) imgRight->SetVisible(true);
}

// Any of the three pictures: puts the yellow frame behind it.
void TprjBrizzam::imgLeftClick(ui::TComponent* Sender) {
    const ui::TControl* picture = Sender->AsControl();
    const double aLeft = picture->Position().X;
    const double aTop = picture->Position().Y;
    const rounds::Frame frame = rounds::FrameAround(aLeft, aTop);
    OptBox->SetPositionX(static_cast<float>(frame.Left));
    OptBox->SetPositionY(static_cast<float>(frame.Top));
    OptBox->SetHeight(static_cast<float>(frame.Height));
    OptBox->SetWidth(static_cast<float>(frame.Width));
    OptBox->SendToBack();
    OptBox->SetVisible(true);
}

// A presenter remote's "next" and "back" (the page keys, or on some remotes the arrows)
// press Start wherever the focus is, once per press, as a click does. There is nothing
// to go back to: "back" is one more round too, so the teacher can never be stuck on a
// wrong button.
void TprjBrizzam::FormKeyDown(ui::TComponent*, ui::Key Key) {
    switch (Key) {
        case ui::Key::PageDown:
        case ui::Key::PageUp:
        case ui::Key::Right:
        case ui::Key::Left:
            if (btnStart->IsShown()) btnStartClick(btnStart);
            break;
        case ui::Key::Space:
        case ui::Key::Enter:
        case ui::Key::Tab:
        // Presentation's keys are the host's, and never come here.
        case ui::Key::F5:
        case ui::Key::F11:
        case ui::Key::Escape:
        case ui::Key::Other:
            break;
    }
}
