#include "Accessibility.h"

#include <oleacc.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include "Utf16.h"

namespace ui::win32 {

namespace {

BSTR Bstr(const std::string& utf8) { return SysAllocString(Widen(utf8).c_str()); }

void SetChild(VARIANT* out, LONG id) {
    VariantInit(out);
    V_VT(out) = VT_I4;
    V_I4(out) = id;
}

// Which node of `description` is `control`, as a child id; 0 for none.
LONG IdOf(const AccessibleWindow& description, const TControl* control) {
    for (std::size_t i = 0; i < description.Children.size(); ++i) {
        if (description.Children[i].Control == control) return static_cast<LONG>(i + 1);
    }
    return 0;
}

// Where a node stands in the client area's pixels, as every host places it, the stage's
// origin counted.
RECT ClientBox(const Presenter& presenter, const RectF& bounds) {
    const DeviceRect box = AccessibleBox(bounds, presenter.Scale());
    return {box.Left + presenter.OriginX(), box.Top + presenter.OriginY(),
            box.Right + presenter.OriginX(), box.Bottom + presenter.OriginY()};
}

LONG FocusedId(const AccessibleWindow& description) {
    for (std::size_t i = 0; i < description.Children.size(); ++i) {
        if (description.Children[i].Focused) return static_cast<LONG>(i + 1);
    }
    return 0;
}

}  // namespace

// The client area's IAccessible. Calls come in on the window's own thread (a
// single-threaded apartment), between the messages its loop dispatches, so the form is
// read and pressed as any handler would; only the count of references is shared.
// COM's interfaces have no virtual destructor: an object goes by its own Release, never
// by a delete through one of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ClientAccessible final : public IAccessible {
public:
    ClientAccessible(HWND window, TForm& form, const Presenter& presenter, IAccessible* standard)
        : window_(window), form_(&form), presenter_(&presenter), standard_(standard) {}
    ClientAccessible(const ClientAccessible&) = delete;
    ClientAccessible& operator=(const ClientAccessible&) = delete;
    // Its own Release deletes it, when the last reference goes.
    virtual ~ClientAccessible() { Cut(); }

    // The window is going: nothing is read from it from now on.
    void Cut() {
        form_ = nullptr;
        presenter_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
            IsEqualIID(riid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: clients call IAccessible's methods themselves; none goes by name.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!form_) return CO_E_OBJNOTCONNECTED;
        // The window's own object, which the system makes: its frame, the title bar.
        return standard_ ? standard_->get_accParent(parent) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        if (!form_) return CO_E_OBJNOTCONNECTED;
        *count = static_cast<long>(Describe().Children.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        // Every child is a simple element of this object, reached by its id.
        return found.Node ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        *name = Bstr(found.Node ? found.Node->Name : found.Window.Name);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return NoText(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return NoText(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        LONG value = ROLE_SYSTEM_CLIENT;
        if (found.Node) {
            value = found.Node->Role == AccessibleRole::PushButton ? ROLE_SYSTEM_PUSHBUTTON
                                                                   : ROLE_SYSTEM_STATICTEXT;
        }
        SetChild(role, value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        if (!found.Node) {
            if (standard_) return standard_->get_accState(child, state);
            SetChild(state, STATE_SYSTEM_FOCUSABLE | (Active() ? STATE_SYSTEM_FOCUSED : 0));
            return S_OK;
        }
        LONG value = STATE_SYSTEM_READONLY;
        if (found.Node->Focusable) {
            value = STATE_SYSTEM_FOCUSABLE;
            if (found.Node->Focused && Active()) value |= STATE_SYSTEM_FOCUSED;
        }
        SetChild(state, value);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return NoText(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (topic) *topic = 0;
        return NoText(child, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return NoText(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!form_) return CO_E_OBJNOTCONNECTED;
        if (!Active()) return S_FALSE;
        const LONG id = FocusedId(Describe());
        SetChild(focus, id > 0 ? id : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return form_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        if (!found.Node || found.Node->Role != AccessibleRole::PushButton) return S_FALSE;
        *action = SysAllocString(L"Press");
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        // The window's one focusable control has the focus whenever the window has it;
        // brought there by a tool, it shows it, as after a key.
        if (flags == SELFLAG_TAKEFOCUS && (!found.Node || found.Node->Focusable)) {
            SetForegroundWindow(window_);
            if (!Active()) return S_FALSE;
            form_->FocusArrivedByKeyboard();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        RECT box{};
        if (found.Node) {
            box = ClientBox(*presenter_, found.Node->Bounds);
        } else if (!GetClientRect(window_, &box)) {
            return E_FAIL;
        }
        // Client pixels to the screen's; MapWindowPoints mirrors them where the layout
        // is right to left, as ClientToScreen does.
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&box), 2);
        *left = box.left;
        *top = box.top;
        *width = box.right - box.left;
        *height = box.bottom - box.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        const Lookup found = Find(start);
        if (found.Result != S_OK) return found.Result;
        const auto count = static_cast<LONG>(found.Window.Children.size());
        const LONG from = V_I4(&start);
        LONG to = 0;
        if (!found.Node) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = count > 0 ? 1 : 0;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return standard_ ? standard_->accNavigate(direction, start, end) : S_FALSE;
        } else if (direction == NAVDIR_NEXT) {
            to = from < count ? from + 1 : 0;
        } else if (direction == NAVDIR_PREVIOUS) {
            to = from - 1;
        } else if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            return S_FALSE;
        } else {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (to <= 0) return S_FALSE;
        SetChild(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child) return E_POINTER;
        VariantInit(child);
        if (!form_) return CO_E_OBJNOTCONNECTED;
        POINT at{x, y};
        RECT client{};
        if (!ScreenToClient(window_, &at) || !GetClientRect(window_, &client) ||
            !PtInRect(&client, at)) {
            return S_FALSE;
        }
        // The last one in tree order is drawn over the others.
        const AccessibleWindow description = Describe();
        LONG hit = CHILDID_SELF;
        for (std::size_t i = 0; i < description.Children.size(); ++i) {
            const RECT box = ClientBox(*presenter_, description.Children[i].Bounds);
            if (PtInRect(&box, at)) {
                hit = static_cast<LONG>(i + 1);
            }
        }
        SetChild(child, hit);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const Lookup found = Find(child);
        if (found.Result != S_OK) return found.Result;
        if (!found.Node || found.Node->Role != AccessibleRole::PushButton) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // As a click on it: the handler runs now, its repaint after this call returns.
        return PressAccessible(*form_, found.Node->Control) ? S_OK : E_FAIL;
    }
    // Names are the form's; Active Accessibility no longer lets a client set them.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    struct Lookup {
        HRESULT Result = S_OK;
        AccessibleWindow Window;
        // Nothing for the client itself.
        const AccessibleNode* Node = nullptr;
    };

    [[nodiscard]] AccessibleWindow Describe() const { return DescribeForAccessibility(*form_); }

    // The node `child` names in the form as it stands now: a client's ids are those of
    // the description it last read, and may be out of date by now.
    [[nodiscard]] Lookup Find(const VARIANT& child) const {
        Lookup found;
        if (!form_) {
            found.Result = CO_E_OBJNOTCONNECTED;
            return found;
        }
        if (V_VT(&child) != VT_I4) {
            found.Result = E_INVALIDARG;
            return found;
        }
        found.Window = Describe();
        const LONG id = V_I4(&child);
        if (id == CHILDID_SELF) return found;
        if (id < 1 || static_cast<std::size_t>(id) > found.Window.Children.size()) {
            found.Result = E_INVALIDARG;
            return found;
        }
        found.Node = &found.Window.Children[static_cast<std::size_t>(id - 1)];
        return found;
    }

    // A text the window's objects do not have.
    [[nodiscard]] HRESULT NoText(const VARIANT& child, BSTR* text) const {
        if (!text) return E_POINTER;
        *text = nullptr;
        const Lookup found = Find(child);
        return found.Result != S_OK ? found.Result : DISP_E_MEMBERNOTFOUND;
    }

    [[nodiscard]] bool Active() const { return GetForegroundWindow() == window_; }

    std::atomic<ULONG> references_{1};
    HWND window_;
    TForm* form_;
    const Presenter* presenter_;
    // The system's object for the client area, for what the window system knows better:
    // its parent, its state, where it stands among the window's parts.
    IAccessible* standard_;
};
#pragma GCC diagnostic pop

Accessibility::Accessibility(TForm& form, const Presenter& presenter)
    : form_(form), presenter_(presenter) {}

Accessibility::~Accessibility() {
    Disconnect();
    if (startedCom_) CoUninitialize();
}

std::optional<LRESULT> Accessibility::Answer(HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return std::nullopt;
    if (!object_) {
        // COM only once a client asks: a session without assistive technology never
        // starts it. A thread of the free-threaded model would take calls on other
        // threads while the form runs here: no answer there.
        if (!startedCom_) {
            const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            if (FAILED(started)) return std::nullopt;
            startedCom_ = true;
        }
        IAccessible* standard = nullptr;
        if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&standard)))) {
            standard = nullptr;
        }
        object_ = new ClientAccessible(window, form_, presenter_, standard);
        told_ = DescribeForAccessibility(form_);
        toldScale_ = presenter_.Scale();
        toldOriginX_ = presenter_.OriginX();
        toldOriginY_ = presenter_.OriginY();
    }
    // The id from the header's declaration: MinGW's import library of oleacc names an
    // IID_IAccessible whose bytes are a jump into the DLL, not the id.
    return LresultFromObject(__uuidof(IAccessible), wParam, object_);
}

void Accessibility::Presented(HWND window) {
    if (!object_) return;
    AccessibleWindow now = DescribeForAccessibility(form_);
    const bool moved = presenter_.Scale() != toldScale_ || presenter_.OriginX() != toldOriginX_ ||
                       presenter_.OriginY() != toldOriginY_;
    if (now == told_ && !moved) return;
    const auto tell = [window](DWORD event, LONG id) {
        NotifyWinEvent(event, window, OBJID_CLIENT, id);
    };
    bool reordered = now.Children.size() != told_.Children.size();
    // What went, by the ids it had, before the ids change under it.
    for (std::size_t i = 0; i < told_.Children.size(); ++i) {
        if (IdOf(now, told_.Children[i].Control) == 0) {
            tell(EVENT_OBJECT_HIDE, static_cast<LONG>(i + 1));
            reordered = true;
        }
    }
    for (std::size_t i = 0; i < now.Children.size(); ++i) {
        const AccessibleNode& node = now.Children[i];
        const auto id = static_cast<LONG>(i + 1);
        const LONG was = IdOf(told_, node.Control);
        if (was == 0) {
            tell(EVENT_OBJECT_SHOW, id);
            continue;
        }
        const AccessibleNode& before = told_.Children[static_cast<std::size_t>(was - 1)];
        if (was != id) reordered = true;
        if (before.Name != node.Name) tell(EVENT_OBJECT_NAMECHANGE, id);
        if (moved || !(before.Bounds == node.Bounds)) tell(EVENT_OBJECT_LOCATIONCHANGE, id);
    }
    if (reordered) tell(EVENT_OBJECT_REORDER, CHILDID_SELF);
    if (now.Name != told_.Name) tell(EVENT_OBJECT_NAMECHANGE, CHILDID_SELF);
    const LONG focused = FocusedId(now);
    const LONG wasFocused = FocusedId(told_);
    const bool focusMoved =
        focused != 0 &&
        (wasFocused == 0 || told_.Children[static_cast<std::size_t>(wasFocused - 1)].Control !=
                                now.Children[static_cast<std::size_t>(focused - 1)].Control);
    if (focusMoved && GetForegroundWindow() == window) tell(EVENT_OBJECT_FOCUS, focused);
    told_ = std::move(now);
    toldScale_ = presenter_.Scale();
    toldOriginX_ = presenter_.OriginX();
    toldOriginY_ = presenter_.OriginY();
}

void Accessibility::FocusCame(HWND window) {
    if (!object_) return;
    if (const LONG focused = FocusedId(DescribeForAccessibility(form_))) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, focused);
    }
}

void Accessibility::Disconnect() {
    if (!object_) return;
    object_->Cut();
    // Clients in other processes hold it through the system's stubs: they are cut too,
    // and their next call fails there without coming here.
    CoDisconnectObject(object_, 0);
    object_->Release();
    object_ = nullptr;
}

}  // namespace ui::win32
