#pragma once

#include <cstdint>

#include "ui/Button.h"
#include "ui/FloatAnimation.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Shapes.h"
#include "ui/Timer.h"

// The game's one window: the scene it shows and the handlers that play the rounds.
class TprjBrizzam : public ui::TForm {
public:
    // Made by the application, which gives it its scheduler, text measure and random source.
    explicit TprjBrizzam(const ui::FormContext& context);

    // The scene, in the order it is built.
    ui::TImage* imgLeft = nullptr;
    ui::TImage* imgRight = nullptr;
    ui::TRectangle* BackGround = nullptr;
    ui::TLabel* txtLeft = nullptr;
    ui::TLabel* txtRight = nullptr;
    ui::TButton* btnStart = nullptr;
    ui::TTimer* timNext = nullptr;
    ui::TTimer* timImage = nullptr;
    ui::TLabel* txtInstruction = nullptr;
    ui::TRectangle* OptBox = nullptr;
    ui::TImage* imgLogo = nullptr;
    ui::TPie* TimeLeftPie = nullptr;
    ui::TFloatAnimation* PieMotion = nullptr;
    ui::TLabel* Label1 = nullptr;
    ui::TLabel* txtTimeUp = nullptr;

    void btnStartClick(ui::TComponent* Sender);
    void timNextTimer(ui::TComponent* Sender);
    void timImageTimer(ui::TComponent* Sender);
    void FormActivate(ui::TComponent* Sender);
    void imgLeftClick(ui::TComponent* Sender);
    void FormKeyDown(ui::TComponent* Sender, ui::Key Key);

    // Side of the current round: 1 left, 2 right, 0 before the first cue.
    std::int32_t mySelect = 0;

    // Read-only views for tests and benchmarks.
    [[nodiscard]] double GapLeft() const { return gapLeft; }
    [[nodiscard]] double GapRight() const { return gapRight; }
    [[nodiscard]] double MidLeft() const { return midLeft; }

private:
    // Steps a cue label takes from its picture's place to the middle.
    static constexpr int maxTik = 8;

    void BuildScene();

    double gapLeft = 0;   // step of the left cue label towards the middle
    double gapRight = 0;  // step of the right cue label towards the middle
    double midLeft = 0;   // X of a picture-wide object centred in the window
};

// The main window, set when the application creates it.
extern TprjBrizzam* prjBrizzam;
