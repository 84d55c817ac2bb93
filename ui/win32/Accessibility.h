#pragma once

#include <windows.h>

#include <optional>

#include "../Accessible.h"
#include "../Form.h"
#include "../Presenter.h"

namespace ui::win32 {

class ClientAccessible;

// What the window tells assistive technology through Active Accessibility: the client
// area's IAccessible, whose children are the layer's description of the form, one
// simple element each (child id 1 is the description's first node). The object is made
// on the first WM_GETOBJECT and lives as long as a client holds it, which may be longer
// than the window: once the window is destroyed it answers every call with
// CO_E_OBJNOTCONNECTED and never reaches the form again.
class Accessibility {
public:
    Accessibility(TForm& form, const Presenter& presenter);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // WM_GETOBJECT: the client's object for OBJID_CLIENT; nothing for anything else,
    // which the default window procedure then answers.
    [[nodiscard]] std::optional<LRESULT> Answer(HWND window, WPARAM wParam, LPARAM lParam);
    // After a present: the events for what the description changed, once a client has
    // asked for the object (until then nobody follows the children, and nothing is spent).
    void Presented(HWND window);
    // The window got the keyboard focus: the focused child's focus event after the
    // system's own for the client.
    void FocusCame(HWND window);
    // WM_DESTROY: every client's hold is cut and the form is never reached again.
    void Disconnect();

private:
    TForm& form_;
    const Presenter& presenter_;
    ClientAccessible* object_ = nullptr;
    // The description as clients were last told of it.
    AccessibleWindow told_;
    // The client's pixels the DP boxes were told in: the scale and the stage's origin.
    // Another moves every child on the screen, its DP box the same.
    float toldScale_ = 0;
    int toldOriginX_ = 0;
    int toldOriginY_ = 0;
    // COM was started on this thread here, and is ended here.
    bool startedCom_ = false;
};

}  // namespace ui::win32
