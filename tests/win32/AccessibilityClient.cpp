// A small assistive tool for the window tests under Wine: it finds the game's window by
// its caption, reads the client area's children through Active Accessibility as a
// screen reader does, presses Start by its default action, and says what it saw, one
// line each, on its standard output:
//
//   AccessibilityClient FOLDER
//
// It waits in FOLDER for files the test makes, one step each: "press" (the button's
// default action), then "list-1", "list-2" and so on (the children listed again, as
// "list1", "list2"), or "quit". Before the press it lists the children as "before" and
// says "ready". The events the window
// raises about its children are said as they come ("event show 3 Time Up"). Whatever
// goes wrong is said as "fail ..." and ends it with a code other than 0.

#include <oleacc.h>
#include <shellapi.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr wchar_t caption[] = L"Kelvara\u3000Sovrati";
constexpr wchar_t startName[] = L"\u958b\u59cb\u904a\u6232 \u6309\u8981\u6c42\u8209\u624b";

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Unbuffered, so that the test reads each line the moment it is said.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    return text;
}

[[noreturn]] void Fail(const std::string& what, HRESULT hr = S_OK) {
    Say("fail " + what + (hr != S_OK ? " hr=" + Hex(hr) : ""));
    std::exit(1);
}

VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = id;
    return v;
}

std::string RoleName(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            return "pushbutton";
        case ROLE_SYSTEM_STATICTEXT:
            return "statictext";
        case ROLE_SYSTEM_CLIENT:
            return "client";
        default:
            return "role" + std::to_string(role);
    }
}

struct Node {
    LONG Id = 0;
    LONG Role = 0;
    LONG State = 0;
    std::wstring Name;
    RECT At{};
};

// Every call must answer: an E_NOTIMPL or any other failure ends the run.
Node Read(IAccessible& object, LONG id) {
    Node node;
    node.Id = id;
    const VARIANT child = Child(id);
    BSTR name = nullptr;
    if (const HRESULT hr = object.get_accName(child, &name); hr != S_OK) Fail("get_accName", hr);
    node.Name = name ? name : L"";
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    if (const HRESULT hr = object.get_accRole(child, &role); hr != S_OK || V_VT(&role) != VT_I4) {
        Fail("get_accRole", hr);
    }
    node.Role = V_I4(&role);
    VARIANT state;
    VariantInit(&state);
    if (const HRESULT hr = object.get_accState(child, &state);
        hr != S_OK || V_VT(&state) != VT_I4) {
        Fail("get_accState", hr);
    }
    node.State = V_I4(&state);
    long left = 0, top = 0, width = 0, height = 0;
    if (const HRESULT hr = object.accLocation(&left, &top, &width, &height, child); hr != S_OK) {
        Fail("accLocation", hr);
    }
    node.At = {left, top, left + width, top + height};
    return node;
}

std::vector<Node> Children(IAccessible& object) {
    long count = 0;
    if (const HRESULT hr = object.get_accChildCount(&count); hr != S_OK) {
        Fail("get_accChildCount", hr);
    }
    std::vector<VARIANT> found(static_cast<size_t>(count));
    long got = 0;
    if (count > 0) {
        if (const HRESULT hr = AccessibleChildren(&object, 0, count, found.data(), &got);
            FAILED(hr)) {
            Fail("AccessibleChildren", hr);
        }
    }
    std::vector<Node> nodes;
    for (long i = 0; i < got; ++i) {
        // The window's children are simple elements: ids, not objects of their own.
        if (V_VT(&found[static_cast<size_t>(i)]) != VT_I4) Fail("a child that is not an id");
        nodes.push_back(Read(object, V_I4(&found[static_cast<size_t>(i)])));
    }
    return nodes;
}

std::string Describe(const Node& node) {
    return std::to_string(node.Id) + " role=" + RoleName(node.Role) +
           " state=" + Hex(static_cast<HRESULT>(node.State)) +
           " at=" + std::to_string(node.At.left) + "," + std::to_string(node.At.top) + " " +
           std::to_string(node.At.right - node.At.left) + "x" +
           std::to_string(node.At.bottom - node.At.top) + " name=" + Utf8(node.Name);
}

void List(IAccessible& object, const std::string& as) {
    const Node self = Read(object, CHILDID_SELF);
    Say(as + " client role=" + RoleName(self.Role) + " name=" + Utf8(self.Name));
    const std::vector<Node> nodes = Children(object);
    for (const Node& node : nodes) Say(as + " child " + Describe(node));
    Say(as + " end " + std::to_string(nodes.size()));
}

IAccessible* client = nullptr;
HWND game = nullptr;

void CALLBACK Event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
    if (window != game || object != OBJID_CLIENT || !client) return;
    const char* what = event == EVENT_OBJECT_SHOW         ? "show"
                       : event == EVENT_OBJECT_HIDE       ? "hide"
                       : event == EVENT_OBJECT_NAMECHANGE ? "namechange"
                       : event == EVENT_OBJECT_FOCUS      ? "focus"
                       : event == EVENT_OBJECT_REORDER    ? "reorder"
                                                          : nullptr;
    if (!what) return;
    std::string line = std::string("event ") + what + " " + std::to_string(child);
    // A hidden child's id is the one it had: nothing to read of it any more.
    if (event != EVENT_OBJECT_HIDE) {
        BSTR name = nullptr;
        if (client->get_accName(Child(child), &name) == S_OK && name) {
            line += ' ';
            line += Utf8(name);
        }
        SysFreeString(name);
    }
    Say(line);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for the test's file `name` or `other` in `folder`, seeing to the events
// meanwhile (they come as messages); which one came.
std::wstring WaitFor(const std::wstring& folder, const std::wstring& name,
                     const std::wstring& other = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        // The events first: one the window raised before the test made its file is said
        // before the step that file asks for.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (Exists(folder + L"/" + name)) return name;
        if (!other.empty() && Exists(folder + L"/" + other)) return other;
        if (std::chrono::steady_clock::now() > deadline) Fail("no step " + Utf8(name));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) Fail("usage: AccessibilityClient FOLDER");
    const std::wstring folder = argv[1];
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) Fail("CoInitializeEx");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(game = FindWindowW(nullptr, caption))) {
        if (std::chrono::steady_clock::now() > deadline) Fail("no window captioned as the game");
        Sleep(20);
    }
    // __uuidof: the import library's IID_IAccessible is a jump into the DLL, not the id.
    if (const HRESULT hr =
            AccessibleObjectFromWindow(game, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&client));
        hr != S_OK || !client) {
        Fail("AccessibleObjectFromWindow", hr);
    }
    DWORD process = 0;
    GetWindowThreadProcessId(game, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, Event,
                                         process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) Fail("SetWinEventHook");

    List(*client, "before");
    LONG button = 0;
    for (const Node& node : Children(*client)) {
        if (node.Role == ROLE_SYSTEM_PUSHBUTTON && node.Name == startName) button = node.Id;
    }
    if (button == 0) Fail("no push button named as Start");
    const Node start = Read(*client, button);
    if (!(start.State & STATE_SYSTEM_FOCUSABLE)) Fail("Start is not focusable");
    BSTR action = nullptr;
    if (const HRESULT hr = client->get_accDefaultAction(Child(button), &action); hr != S_OK) {
        Fail("get_accDefaultAction", hr);
    }
    Say("button " + std::to_string(button) + " action=" + Utf8(action ? action : L"") +
        " focused=" + ((start.State & STATE_SYSTEM_FOCUSED) ? "1" : "0"));
    SysFreeString(action);
    Say("ready");

    WaitFor(folder, L"press");
    const HRESULT pressed = client->accDoDefaultAction(Child(button));
    if (pressed != S_OK) Fail("accDoDefaultAction", pressed);
    Say("pressed");

    // Then lists on request, "list-1", "list-2" and so on, until "quit".
    for (int n = 1;; ++n) {
        const std::wstring list = L"list-" + std::to_wstring(n);
        if (WaitFor(folder, list, L"quit") != list) break;
        List(*client, "list" + std::to_string(n));
    }
    UnhookWinEvent(hook);
    client->Release();
    CoUninitialize();
    Say("done");
    return 0;
}
