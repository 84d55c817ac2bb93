#pragma once

#include <QAccessible>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "../Accessible.h"

namespace ui {
class Presenter;
class TForm;
}  // namespace ui

namespace ui::qt {

// What assistive technology (AT-SPI, through Qt's bridge) is told of a form's window:
// the window, named by its caption, holding the layer's description of its controls
// (ui::DescribeForAccessibility) as its children. The window keeps one of these; after
// every present it compares the description with the one told last and notifies what
// changed, so that a screen reader hears the cue and "Time Up" as they come.
class FormAccessibility {
public:
    FormAccessibility(QWidget& window, TForm& form, const Presenter& presenter);
    ~FormAccessibility();
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    // Has the window's interface made by Qt for this program's windows; once a process.
    static void Install();

    // The form may have changed, or the window gained or lost the keyboard: told to
    // whoever listens. Nothing is worked out while no one does.
    void Refresh(bool windowHasFocus);

    // For the interfaces: the window and its nodes as last told, brought up to date
    // first when they were left to go stale while no one listened.
    [[nodiscard]] const std::string& Caption();
    [[nodiscard]] int Count();
    [[nodiscard]] QAccessibleInterface* Child(int index);
    [[nodiscard]] int IndexOf(const QAccessibleInterface* child);
    [[nodiscard]] QAccessibleInterface* ChildAt(QPoint screen);
    [[nodiscard]] QAccessibleInterface* FocusedChild();
    // A node, by its control; nothing when it is no longer told.
    [[nodiscard]] const AccessibleNode* Node(const TControl* control);
    // Where a node stands on the screen, in Qt's pixels.
    [[nodiscard]] QRect ScreenRect(const AccessibleNode& node) const;
    [[nodiscard]] bool WindowHasFocus() const { return windowHasFocus_; }
    // A node's default action, safe on one that went since (ui::PressAccessible).
    void Press(const TControl* control);

    [[nodiscard]] QWidget& Window() const { return window_; }

private:
    struct Entry {
        AccessibleNode Node;
        QAccessible::Id Id = 0;
        // Owned by Qt's cache under `Id`.
        QAccessibleInterface* Iface = nullptr;
    };
    // Takes the description as it stands now, an interface for each node, keeping
    // those of the nodes told before; the entries of those no longer there in `gone`
    // (still registered), the indices of the new ones in `added`. Tells no one.
    void Update(std::vector<Entry>& gone, std::vector<size_t>& added);
    // Brought up to date silently when it went stale.
    void Sync();

    QWidget& window_;
    TForm& form_;
    const Presenter& presenter_;
    std::string caption_;
    std::vector<Entry> entries_;
    bool windowHasFocus_ = false;
    // What is told was left as it stood while no one listened.
    bool stale_ = true;
};

}  // namespace ui::qt
