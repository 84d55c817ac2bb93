// The window's design: every object it shows, where, and how it looks, as data.
// Built once, in this order, parents before children; paint order is the same order.

#include <string_view>

#include "BrizzamImages.h"
#include "ufPelorin.h"

namespace {

// Chooses the branch of Create that builds a row. A new value needs a branch there, or its rows
// end at the null return.
enum class Kind { Rectangle, Image, Pie, FloatAnimation, Label, Button, Timer };

using Handler = void (TprjBrizzam::*)(ui::TComponent*);

// A field that a row leaves out keeps the default given here. Create reads only the fields that
// matter to the row's kind: wordWrap, for example, is read for a button alone and does nothing in
// a label's row. C++ wants designated initializers in declaration order, so moving a field here
// can stop the table from compiling.
struct SceneObject {
    Kind kind;
    std::string_view name;
    std::string_view parent;  // empty: the window itself
    // Left, top, width and height: imgRight's {700, 100, 250, 300} spans X 700 to 950.
    ui::RectF bounds{};
    bool alignClient = false;
    ui::TAlphaColor fill = ui::claWhite;
    ui::TStrokeBrush stroke{};
    float startAngle = 0;
    float endAngle = 0;
    ui::TFont font{};
    ui::TAlphaColor fontColor = ui::claBlack;
    std::string_view text{};
    bool wordWrap = false;
    const ui::TPicture* picture = nullptr;
    Handler onEvent = nullptr;  // OnClick of controls, OnTimer of timers
    // The animation's property and its run.
    std::string_view propertyName{};
    // PieMotion takes the end angle from -90 to 270, which is 360 degrees: one full turn from the
    // start angle of -90 that btnStartClick sets.
    float startValue = 0;
    float stopValue = 0;
    // In seconds. The 6 in the table lasts until the first press, when btnStartClick puts
    // RevealDelay's milliseconds divided by 1000 in its place.
    float duration = 0;
};

constexpr std::string_view kai = "DFKai-SB";

// Laid out by hand, a few lines to an object: the formatter would give every field a
// line of its own and the table would no longer read as the design.
// clang-format off
const SceneObject scene[] = {
    {.kind = Kind::Rectangle, .name = "BackGround", .bounds = {0, 0, 1000, 720},
     .alignClient = true, .fill = ui::claWhite, .stroke = {ui::claBlack, 1}},
    {.kind = Kind::Image, .name = "imgLeft", .parent = "BackGround", .bounds = {50, 100, 250, 300},
     .picture = &images::LeftHandUp, .onEvent = &TprjBrizzam::imgLeftClick},
    {.kind = Kind::Image, .name = "imgRight", .parent = "BackGround",
     .bounds = {700, 100, 250, 300}, .picture = &images::RightHandUp,
     .onEvent = &TprjBrizzam::imgLeftClick},
    {.kind = Kind::Rectangle, .name = "OptBox", .parent = "BackGround",
     .bounds = {456, 344, 50, 50}, .fill = ui::claYellow, .stroke = {ui::claRed, 5}},
    {.kind = Kind::Pie, .name = "TimeLeftPie", .parent = "BackGround",
     .bounds = {800, 550, 125, 125}, .fill = ui::claYellow, .stroke = {ui::claSkyblue, 1},
     .startAngle = 0, .endAngle = -90},
    {.kind = Kind::FloatAnimation, .name = "PieMotion", .parent = "TimeLeftPie",
     .propertyName = "EndAngle", .startValue = -90, .stopValue = 270, .duration = 6},
    {.kind = Kind::Label, .name = "txtLeft", .bounds = {48, 408, 250, 58}, .font = {std::string(kai), 48},
     .fontColor = ui::claNavy, .text = "左手"},
    {.kind = Kind::Label, .name = "txtRight", .bounds = {704, 408, 250, 58},
     .font = {std::string(kai), 48}, .fontColor = ui::claNavy, .text = "右手"},
    {.kind = Kind::Button, .name = "btnStart", .bounds = {310, 550, 385, 129},
     .font = {std::string(kai), 48}, .text = "開始遊戲        按要求舉手", .wordWrap = true,
     .onEvent = &TprjBrizzam::btnStartClick},
    {.kind = Kind::Label, .name = "txtInstruction", .bounds = {0, 0, 1001, 58},
     .font = {std::string(kai), 48}, .fontColor = ui::claNavy, .text = "Sovrati"},
    {.kind = Kind::Timer, .name = "timNext", .onEvent = &TprjBrizzam::timNextTimer},
    {.kind = Kind::Timer, .name = "timImage", .onEvent = &TprjBrizzam::timImageTimer},
    {.kind = Kind::Image, .name = "imgLogo", .bounds = {2, 640, 71, 80}, .picture = &images::Logo,
     .onEvent = &TprjBrizzam::imgLeftClick},
    {.kind = Kind::Label, .name = "Label1", .bounds = {792, 677, 125, 29},
     .font = {std::string(kai), 24}, .fontColor = ui::claSkyblue, .text = "計時區"},
    {.kind = Kind::Label, .name = "txtTimeUp", .bounds = {752, 591, 225, 56}, .font = {"Arial", 48},
     .fontColor = ui::claRed, .text = "Time Up"},
};
// clang-format on

ui::TComponent* FindIn(ui::TComponent& node, std::string_view name) {
    // The node itself is tested before its children, and the first match in depth-first order
    // wins, so a name used twice would hide the later object.
    if (node.Name() == name) return &node;
    for (const auto& child : node.Children()) {
        if (ui::TComponent* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

// Null both when no object has the name and when the one found is not a T, since dynamic_cast
// passes a null pointer through.
template <class T>
T* Find(ui::TComponent& root, std::string_view name) {
    return dynamic_cast<T*>(FindIn(root, name));
}

// Add needs the concrete type at compile time, so each kind has its own case, which also decides
// which fields of the row count.
ui::TComponent* Create(TprjBrizzam& form, ui::TComponent& parent, const SceneObject& object) {
    std::string name(object.name);
    // Copies the handler but refers to the form, so the form has to outlive the object's events.
    // Calling a null member pointer is undefined, hence the onEvent test before each assignment
    // below.
    auto clicks = [&form, handler = object.onEvent](ui::TComponent* sender) {
        (form.*handler)(sender);
    };
    auto place = [&object](ui::TControl& control) {
        control.SetBounds(object.bounds);
        if (object.alignClient) control.SetAlign(ui::TAlignLayout::Client);
    };
    switch (object.kind) {
        case Kind::Rectangle:
        case Kind::Pie: {
            // TPie* and TRectangle* have no common type of their own, so one side is cast to
            // TShape* for the conditional to compile.
            ui::TShape* shape = object.kind == Kind::Pie
                                    ? static_cast<ui::TShape*>(parent.Add<ui::TPie>(name))
                                    : parent.Add<ui::TRectangle>(name);
            place(*shape);
            shape->SetFill(object.fill);
            shape->SetStroke(object.stroke);
            // A rectangle gives null here and skips the angles.
            if (auto* pie = dynamic_cast<ui::TPie*>(shape)) {
                pie->SetStartAngle(object.startAngle);
                pie->SetEndAngle(object.endAngle);
            }
            if (object.onEvent) shape->OnClick = clicks;
            return shape;
        }
        case Kind::Image: {
            auto* image = parent.Add<ui::TImage>(name);
            place(*image);
            image->SetBitmap(object.picture);
            if (object.onEvent) image->OnClick = clicks;
            return image;
        }
        // Neither alignClient nor onEvent is read for a label, so setting them in its row has no
        // effect.
        case Kind::Label: {
            auto* label = parent.Add<ui::TLabel>(name);
            label->SetBounds(object.bounds);
            label->SetFont(object.font);
            label->SetFontColor(object.fontColor);
            label->SetText(std::string(object.text));
            return label;
        }
        case Kind::Button: {
            auto* button = parent.Add<ui::TButton>(name);
            place(*button);
            button->SetFont(object.font);
            button->SetText(std::string(object.text));
            button->SetWordWrap(object.wordWrap);
            if (object.onEvent) button->OnClick = clicks;
            return button;
        }
        // No interval is set here: btnStartClick gives timNext its 1000 ms and timNextTimer gives
        // timImage the reveal delay, each before enabling the timer.
        case Kind::Timer: {
            auto* timer = parent.Add<ui::TTimer>(name);
            if (object.onEvent) timer->OnTimer = clicks;
            return timer;
        }
        case Kind::FloatAnimation: {
            // Only describes the run; timNextTimer enables it at the cue.
            auto* animation = parent.Add<ui::TFloatAnimation>(name);
            animation->SetPropertyName(std::string(object.propertyName));
            animation->SetStartValue(object.startValue);
            animation->SetStopValue(object.stopValue);
            animation->SetDuration(object.duration);
            return animation;
        }
    }
    // Each Kind returns from its own case, so only a value outside the enum gets here.
    return nullptr;
}

}  // namespace

// The constructor calls this first because it uses the label pointers straight afterwards. A
// second call would add the objects of all rows again.
void TprjBrizzam::BuildScene() {
    SetCaption("Kelvara\u3000Sovrati");
    // While Width() is 1000 and the pictures stand where the table puts them, FormActivate gets
    // midLeft = (1000 - 250) / 2 = 375, and both gaps are 325 / 8 = 40.625.
    SetClientSize(1000, 720);
    // FormActivate dereferences the object pointers, which stay null until the Find calls below,
    // so no activation may come before they are set.
    OnActivate = [this](ui::TComponent* sender) { FormActivate(sender); };
    OnKeyDown = [this](ui::TComponent* sender, ui::Key key) { FormKeyDown(sender, key); };

    for (const SceneObject& object : scene) {
        // The search sees only rows already built and its result is dereferenced at once, so a
        // parent must name an earlier row. It goes down the whole tree: PieMotion finds
        // TimeLeftPie inside BackGround.
        ui::TComponent* parent = object.parent.empty() ? this : FindIn(*this, object.parent);
        Create(*this, *parent, object);
    }

    // The names and types must agree with the table. The compiler cannot check that, and a
    // mismatch leaves the member null, so rename an object in both places.
    imgLeft = Find<ui::TImage>(*this, "imgLeft");
    imgRight = Find<ui::TImage>(*this, "imgRight");
    BackGround = Find<ui::TRectangle>(*this, "BackGround");
    txtLeft = Find<ui::TLabel>(*this, "txtLeft");
    txtRight = Find<ui::TLabel>(*this, "txtRight");
    btnStart = Find<ui::TButton>(*this, "btnStart");
    timNext = Find<ui::TTimer>(*this, "timNext");
    timImage = Find<ui::TTimer>(*this, "timImage");
    txtInstruction = Find<ui::TLabel>(*this, "txtInstruction");
    OptBox = Find<ui::TRectangle>(*this, "OptBox");
    imgLogo = Find<ui::TImage>(*this, "imgLogo");
    TimeLeftPie = Find<ui::TPie>(*this, "TimeLeftPie");
    PieMotion = Find<ui::TFloatAnimation>(*this, "PieMotion");
    Label1 = Find<ui::TLabel>(*this, "Label1");
    txtTimeUp = Find<ui::TLabel>(*this, "txtTimeUp");
    // The line across the top names the game: a screen reader's heading.
    txtInstruction->SetHeading(true);
}
