// The window's object for assistive technology, asked for as a tool asks for it but in
// the window's own process, under Wine: its children as the form shows them, where they
// stand, the button pressed by its default action, the events of a change, and the
// object outliving its window, which it then never reaches again.

#include <oleacc.h>
#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WineCheck.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Presentation.h"
#include "ui/ScenePlanner.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/win32/DpiApi.h"
#include "ui/win32/FontResolver.h"
#include "ui/win32/FormWindow.h"
#include "ui/win32/ScenePainter.h"

namespace {

VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = id;
    return v;
}

// A failed call gives "(none)" and a null name with S_OK gives an empty string, so a check can
// tell the two apart. The caller owns the returned BSTR, so it is copied into the wstring before
// being freed.
std::wstring Name(IAccessible& object, LONG id) {
    BSTR name = nullptr;
    if (object.get_accName(Child(id), &name) != S_OK) return L"(none)";
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

// Gives -1 when the call fails or the role comes back as something other than an integer, so
// neither case compares equal to a ROLE_SYSTEM constant.
LONG Role(IAccessible& object, LONG id) {
    VARIANT role;
    VariantInit(&role);
    if (object.get_accRole(Child(id), &role) != S_OK || V_VT(&role) != VT_I4) return -1;
    return V_I4(&role);
}

// The -1 keeps a failed call apart from an object that truly has 0 children.
long Count(IAccessible& object) {
    long count = -1;
    return object.get_accChildCount(&count) == S_OK ? count : -1;
}

// The events this thread's hook heard of, as event and child id.
std::vector<std::pair<DWORD, LONG>> heard;
// The hook's callback has no parameter for data of our own, so the window to listen for is kept
// here. It has to be set before the hook is made, or the callback drops the events.
HWND watched = nullptr;

// Being an out-of-context hook's callback, it runs on the thread that set the hook, while that
// thread handles messages. That is why `heard` needs no lock, and why it stays empty until Pump
// has run.
void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
    if (window == watched && object == OBJID_CLIENT) heard.emplace_back(event, child);
}

// The events raised so far reach the hook as messages of this thread.
void Pump() {
    MSG msg;
    // An empty queue does not prove that nothing more is coming, since events arrive some time
    // after they are raised. Twenty rounds with a 5 ms sleep keep listening for about 100 ms at
    // least.
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    }
}

// Looks for one matching pair anywhere in the list: order, repeats and other events are not
// judged. Clear `heard` before a change, or an event from an earlier step could satisfy the check.
bool HeardOf(DWORD event, LONG child) {
    for (const auto& [e, c] : heard) {
        if (e == event && c == child) return true;
    }
    return false;
}

}  // namespace

void RunChecks() {
    ui::VirtualClock clock;
    // Held by pointer so that it can be destroyed near the end of the test while the accessible
    // object is still referenced.
    auto app = std::make_unique<ui::TApplication>(clock, 1);
    ui::TForm* form = nullptr;
    app->CreateForm(form);
    form->SetCaption("Tool\u3000test");
    // Larger than the virtual screen: the window shrinks it to fit, and every place goes
    // through a scale other than 1.
    form->SetClientSize(2000, 1500);
    auto* button = form->Add<ui::TButton>("go");
    button->SetBounds({500, 1000, 750, 250});
    // The three spaces matter: the name is expected below as "Go on", with the run folded into
    // one.
    button->SetText("Go   on");
    int presses = 0;
    button->OnClick = [&presses](ui::TComponent*) { ++presses; };
    auto* shown = form->Add<ui::TLabel>("shown");
    shown->SetBounds({100, 100, 600, 200});
    shown->SetText("Here");
    auto* later = form->Add<ui::TLabel>("later");
    later->SetBounds({1000, 100, 600, 200});
    later->SetText("Later");
    // Hidden before the first present, so the children start as the button with id 1 and the label
    // "Here" with id 2. This label is expected as id 3 once it is shown.
    later->SetVisible(false);

    ui::win32::FontResolver fonts;
    ui::TextLayout layout(fonts);
    ui::ScenePlanner planner(layout);
    ui::win32::ScenePainter painter(fonts);
    const ui::win32::DpiApi dpi;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Check(ui::win32::FormWindow::Register(instance), "the window class registered");
    auto window =
        std::make_unique<ui::win32::FormWindow>(*form, app->GetScheduler(), planner, painter, dpi);
    if (!window->Create(instance)) {
        Check(false, "the window made");
        return;
    }
    window->Present();
    const HWND handle = window->Handle();
    watched = handle;
    Check(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), "COM started");
    IAccessible* object = nullptr;
    const HRESULT got =
        AccessibleObjectFromWindow(handle, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    Check(got == S_OK && object, "the client's object, from the window");
    // Everything below calls through this pointer, so the test cannot go on without it.
    if (!object) return;

    Check(Name(*object, CHILDID_SELF) == L"Tool\u3000test",
          "the client named as the caption, as the title bar has it");
    Check(Role(*object, CHILDID_SELF) == ROLE_SYSTEM_CLIENT, "the client's role");
    Check(Count(*object) == 2, "two children: the hidden label is none");
    Check(Name(*object, 1) == L"Go on" && Role(*object, 1) == ROLE_SYSTEM_PUSHBUTTON,
          "the button, named as a voice reads it");
    Check(Name(*object, 2) == L"Here" && Role(*object, 2) == ROLE_SYSTEM_STATICTEXT,
          "the label, as static text");
    BSTR dummy = nullptr;
    Check(object->get_accName(Child(3), &dummy) == E_INVALIDARG && !dummy,
          "no third child to name");

    // Where they stand: the client's pixels from the DP boxes, on the screen.
    POINT origin{0, 0};
    ClientToScreen(handle, &origin);
    // Device pixels per DP: the monitor's DPI over 96, times the shrink that fits the window to
    // the screen. At 96 DPI and a factor of 0.5, DP 500 lands 250 pixels from the client's origin.
    const float scale = static_cast<float>(window->Dpi()) / 96 * window->FitFactor();
    // At a scale near 1, a place reported in unscaled DP could pass the checks that follow.
    Check(scale < 0.9f, "the window shrunk to fit the screen: " + std::to_string(scale));
    // Edges are rounded one by one and the size is their difference, which can differ from
    // rounding the size itself. At a scale of 0.4325 the button's edges 500 and 1250 become 216
    // and 541, a width of 325, whereas 750 scaled alone rounds to 324.
    const auto pixel = [scale](float dp) { return std::lround(dp * scale); };
    long left = 0, top = 0, width = 0, height = 0;
    const HRESULT placed = object->accLocation(&left, &top, &width, &height, Child(1));
    Check(placed == S_OK && left == origin.x + pixel(500) && top == origin.y + pixel(1000) &&
              width == pixel(1250) - pixel(500) && height == pixel(1250) - pixel(1000),
          "the button's place on the screen: " + std::to_string(left) + "," + std::to_string(top) +
              " " + std::to_string(width) + "x" + std::to_string(height));
    struct Hit {
        float x, y;
        LONG id;
        const char* what;
    };
    // The points are in DP: (875, 1125) is the middle of the button's box, (110, 110) is 10 DP
    // inside the label's corner, and (1800, 600) lies in no child's box, so the client itself must
    // answer.
    for (const Hit& hit : {Hit{875, 1125, 1, "the button"}, Hit{110, 110, 2, "the label"},
                           Hit{1800, 600, CHILDID_SELF, "the client between them"}}) {
        VARIANT at;
        VariantInit(&at);
        const HRESULT hr = object->accHitTest(origin.x + std::lround(hit.x * scale),
                                              origin.y + std::lround(hit.y * scale), &at);
        Check(hr == S_OK && V_VT(&at) == VT_I4 && V_I4(&at) == hit.id,
              std::string("a point hits ") + hit.what + ": " +
                  std::to_string(V_VT(&at) == VT_I4 ? V_I4(&at) : -1));
    }
    VARIANT outside;
    VariantInit(&outside);
    Check(object->accHitTest(origin.x - 50, origin.y - 50, &outside) == S_FALSE &&
              V_VT(&outside) == VT_EMPTY,
          "a point off the client hits nothing");

    // The default action presses the button, as a click would; a label has none.
    Check(object->accDoDefaultAction(Child(1)) == S_OK && presses == 1,
          "the button's default action presses it once");
    Check(object->accDoDefaultAction(Child(2)) == DISP_E_MEMBERNOTFOUND && presses == 1,
          "a label's default action is none");
    // An id beyond the children gives E_INVALIDARG, unlike the label above, which exists but has
    // no action. The unchanged count shows that neither call reached the button.
    Check(object->accDoDefaultAction(Child(7)) == E_INVALIDARG && presses == 1,
          "no action on a child there is not");
    // A tool that moves the focus to the button shows it there, as a key would.
    Check(!form->KeyboardUsed(), "no key used yet");
    // Tried before the button, because taking the focus there turns KeyboardUsed on and this check
    // needs it still off.
    Check(object->accSelect(SELFLAG_TAKEFOCUS, Child(2)) == DISP_E_MEMBERNOTFOUND &&
              !form->KeyboardUsed(),
          "a label takes no focus");
    Check(object->accSelect(SELFLAG_TAKEFOCUS, Child(1)) == S_OK && form->KeyboardUsed(),
          "the focus a tool brings to the button shows, as after a key");
    // No present follows before the action is tried, so the refusal has to come from the button's
    // current state and not from a newly presented list of children.
    button->SetVisible(false);
    Check(object->accDoDefaultAction(Child(1)) != S_OK && presses == 1,
          "a button hidden since is not pressed through its old id");
    button->SetVisible(true);
    window->Present();

    // What changes after a present is told as it reaches the screen.
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, Heard,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    // The hook's range, from show to name change, also takes in hide and location change, which
    // are checked further down. It is set after the first presents, so their events are not among
    // those awaited here.
    Check(hook != nullptr, "a hook for the window's events");
    heard.clear();
    later->SetVisible(true);
    shown->SetText("There");
    window->Present();
    // Present comes before Pump: the changes are told when presented, and the events then need the
    // message loop to reach `heard`.
    Pump();
    Check(Count(*object) == 3 && Name(*object, 3) == L"Later", "the label shown since is read");
    Check(HeardOf(EVENT_OBJECT_SHOW, 3), "its show event, by its id");
    Check(HeardOf(EVENT_OBJECT_NAMECHANGE, 2), "the other label's new name, by its id");
    heard.clear();
    later->SetVisible(false);
    window->Present();
    Pump();
    Check(HeardOf(EVENT_OBJECT_HIDE, 3), "the hidden label's hide event, by the id it had");

    // Presented on the whole monitor, the children stand where the stage shows them, and
    // the window says they moved; back in the window, where they stood before.
    const auto placeOf = [&object](LONG id) {
        // Turns the reported position and size into edges, so that places can be compared with
        // EqualRect. A failed call gives an all-zero rectangle.
        long x = 0, y = 0, w = 0, h = 0;
        const HRESULT hr = object->accLocation(&x, &y, &w, &h, Child(id));
        return hr == S_OK ? RECT{x, y, x + w, y + h} : RECT{};
    };
    const RECT windowed = placeOf(1);
    // SendMessageW returns once the window has handled the key, so the next line can rely on its
    // effect. The low 1 is the repeat count; bits 30 and 31 on the release say that the key was
    // down and is now going up.
    const auto key = [handle](WPARAM code) {
        SendMessageW(handle, WM_KEYDOWN, code, 1);
        SendMessageW(handle, WM_KEYUP, code, (LPARAM{1} << 31) | (LPARAM{1} << 30) | 1);
    };
    heard.clear();
    key(VK_F11);
    window->Present();
    Pump();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT covered{};
    GetWindowRect(handle, &covered);
    Check(EqualRect(&covered, &monitor.rcMonitor) != 0,
          "F11 presents the stage: the window covers the whole monitor");
    // The expected placement is worked out from the monitor's size and the form's 2000 by 1500 DP,
    // independently of what the accessible object reports.
    const ui::StagePlacement stage =
        ui::PlaceStage(monitor.rcMonitor.right - monitor.rcMonitor.left,
                       monitor.rcMonitor.bottom - monitor.rcMonitor.top, 2000, 1500);
    POINT corner{0, 0};
    ClientToScreen(handle, &corner);
    // An edge is the client's corner on the screen, plus the stage's offset within the client,
    // plus the rounded scaled DP. With a corner at 0, an offset of 240 and a scale of 0.72, DP 500
    // falls at 240 + 360 = 600.
    const auto onStage = [&stage](float dp, LONG client, int stageOrigin) {
        return client + stageOrigin + std::lround(dp * stage.Scale);
    };
    const RECT presented = placeOf(1);
    Check(presented.left == onStage(500, corner.x, stage.Stage.Left) &&
              presented.top == onStage(1000, corner.y, stage.Stage.Top) &&
              presented.right == onStage(1250, corner.x, stage.Stage.Left) &&
              presented.bottom == onStage(1250, corner.y, stage.Stage.Top),
          "the button's place on the stage: " + std::to_string(presented.left) + "," +
              std::to_string(presented.top) + " to " + std::to_string(presented.right) + "," +
              std::to_string(presented.bottom));
    VARIANT hit;
    VariantInit(&hit);
    Check(object->accHitTest((presented.left + presented.right) / 2,
                             (presented.top + presented.bottom) / 2, &hit) == S_OK &&
              V_VT(&hit) == VT_I4 && V_I4(&hit) == 1,
          "the button's middle on the stage hits it");
    Check(HeardOf(EVENT_OBJECT_LOCATIONCHANGE, 1) && HeardOf(EVENT_OBJECT_LOCATIONCHANGE, 2),
          "every child's location change, its DP box the same");
    key(VK_ESCAPE);
    window->Present();
    GetWindowRect(handle, &covered);
    Check(EqualRect(&covered, &monitor.rcMonitor) == 0, "Escape brings the window back");
    const RECT back = placeOf(1);
    Check(EqualRect(&back, &windowed) != 0, "the button where it stood in the window");
    // Taken off while the window still exists, so its destruction adds nothing to `heard`.
    if (hook) UnhookWinEvent(hook);

    // The window and the form go; the tool's reference stays, and every call fails
    // there without reaching them.
    window.reset();
    // Goes after the window, which was built on this application's form and scheduler. From here
    // `form`, `button` and the labels dangle; `presses` is a local and can still be read.
    app.reset();
    long count = 0;
    Check(object->get_accChildCount(&count) == CO_E_OBJNOTCONNECTED && count == 0,
          "no children once the window is gone");
    Check(object->accDoDefaultAction(Child(1)) == CO_E_OBJNOTCONNECTED && presses == 1,
          "no press once the window is gone");
    BSTR name = nullptr;
    Check(object->get_accName(Child(CHILDID_SELF), &name) == CO_E_OBJNOTCONNECTED && !name,
          "no name once the window is gone");
    // Release returns the count that remains, so 0 also shows that the destroyed window kept no
    // reference of its own. It has to come before CoUninitialize, as COM references should be
    // given up while COM is still running.
    Check(object->Release() == 0, "the tool's reference was the last one");
    CoUninitialize();
}
