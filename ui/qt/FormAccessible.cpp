/*
 * Presents a form's window to Qt as an accessible window whose children are interfaces registered
 * by hand, one for each control the layer describes. The interfaces keep no names or positions:
 * they ask the window's FormAccessibility, which answers from the description it took last. After
 * a present or a focus change, Refresh takes a new description, compares it with the previous one
 * and sends Qt events for the differences. While no bridge is active it only marks the description
 * stale, and the next question or Refresh with a bridge brings it up to date without sending
 * events.
 */
#include "FormAccessible.h"

#include <QAccessibleWidget>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "../Presenter.h"
#include "FormWindow.h"

namespace ui::qt {

namespace {

// One node of the layer's description: a control that is not a widget of its own, so
// its interface is registered with Qt by hand and goes when the node goes.
class NodeAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The role is fixed for the interface's life; Update makes a new interface when a control's
    // role changes.
    NodeAccessible(FormAccessibility& owner, const TControl* control, AccessibleRole role)
        : owner_(owner), control_(control), role_(role) {}

    [[nodiscard]] bool isValid() const override { return true; }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return owner_.Window().windowHandle(); }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&owner_.Window());
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        const AccessibleNode* node = owner_.Node(control_);
        if (!node || t != QAccessible::Name) return {};
        return QString::fromStdString(node->Name);
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        const AccessibleNode* node = owner_.Node(control_);
        return node ? owner_.ScreenRect(*node) : QRect();
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return role_ == AccessibleRole::PushButton ? QAccessible::Button : QAccessible::StaticText;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state;
        const AccessibleNode* node = owner_.Node(control_);
        if (!node) {
            // A control no longer described is reported as invisible, and as neither focusable nor
            // focused.
            state.invisible = true;
            return state;
        }
        state.focusable = node->Focusable;
        // The form keeps its focused control while its window is inactive, so the node's flag
        // counts only together with the window's focus.
        state.focused = node->Focused && owner_.WindowHasFocus();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Only push buttons offer an action. The cast matters because the result travels as a void
        // pointer: it must point at the action base, which is not at the start of this object.
        if (t == QAccessible::ActionInterface && role_ == AccessibleRole::PushButton) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::pressAction()) owner_.Press(control_);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*actionName*/) const override {
        return {};
    }

private:
    FormAccessibility& owner_;
    // Serves as a key for Node and Press and is not dereferenced in this class, so the interface
    // can still answer after its node has gone.
    const TControl* control_;
    AccessibleRole role_;
};

// The window: a frame named by the form's caption whose children are the nodes. It
// goes with the widget, as Qt's own interfaces do; the nodes may have gone before it.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow& window)
        : QAccessibleWidget(&window, QAccessible::Window), window_(window) {}

    [[nodiscard]] int childCount() const override {
        FormAccessibility* a = window_.Accessibility();
        return a ? a->Count() : 0;
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        FormAccessibility* a = window_.Accessibility();
        return a ? a->Child(index) : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        FormAccessibility* a = window_.Accessibility();
        return a ? a->IndexOf(child) : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        FormAccessibility* a = window_.Accessibility();
        return a ? a->ChildAt({x, y}) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        FormAccessibility* a = window_.Accessibility();
        return a ? a->FocusedChild() : nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        FormAccessibility* a = window_.Accessibility();
        // Without the accessibility object, the name too falls through to Qt's own widget answer.
        if (t == QAccessible::Name && a) return QString::fromStdString(a->Caption());
        return QAccessibleWidget::text(t);
    }

private:
    FormWindow& window_;
};

QAccessibleInterface* MakeWindowAccessible(const QString& /*className*/, QObject* object) {
    // Returning null for other objects lets Qt go on to the remaining factories.
    if (auto* window = dynamic_cast<FormWindow*>(object)) return new WindowAccessible(*window);
    return nullptr;
}

void Tell(QAccessibleInterface* iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

FormAccessibility::FormAccessibility(QWidget& window, TForm& form, const Presenter& presenter)
    : window_(window), form_(form), presenter_(presenter) {}

FormAccessibility::~FormAccessibility() {
    // The interfaces hold a reference to this object, so they must be deleted before it goes.
    for (const Entry& entry : entries_) QAccessible::deleteAccessibleInterface(entry.Id);
}

void FormAccessibility::Install() {
    static const bool installed = [] {
        // Factories installed later are asked first: before Qt's own for a QWidget.
        QAccessible::installFactory(MakeWindowAccessible);
        return true;
    }();
    (void)installed;
}

// Matches new nodes to old entries by control and role. If A (id 5) and B (id 6) were told and the
// form now has B and C, B takes over id 6, C is registered and `added` holds its index 1, and A,
// still carrying id 5, ends up in `gone`.
void FormAccessibility::Update(std::vector<Entry>& gone, std::vector<size_t>& added) {
    AccessibleWindow now = DescribeForAccessibility(form_);
    caption_ = std::move(now.Name);
    std::vector<Entry> next;
    next.reserve(now.Children.size());
    for (AccessibleNode& node : now.Children) {
        const auto was = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.Id != 0 && e.Node.Control == node.Control && e.Node.Role == node.Role;
        });
        Entry entry{.Node = std::move(node)};
        if (was != entries_.end()) {
            // A zeroed id marks the old entry as claimed: no second node can match it, and the
            // loop below does not count it as gone.
            entry.Id = std::exchange(was->Id, 0);
            entry.Iface = was->Iface;
        } else {
            // Qt's cache owns it from here; deleteAccessibleInterface deletes it.
            entry.Iface = new NodeAccessible(*this, entry.Node.Control, entry.Node.Role);
            entry.Id = QAccessible::registerAccessibleInterface(entry.Iface);
            // The size before the push is the index the new entry is about to get.
            added.push_back(next.size());
        }
        next.push_back(std::move(entry));
    }
    for (Entry& entry : entries_) {
        if (entry.Id != 0) gone.push_back(std::move(entry));
    }
    entries_ = std::move(next);
}

void FormAccessibility::Sync() {
    if (!stale_) return;
    // Cleared before the update, so that a Sync reached from within it returns at once.
    stale_ = false;
    std::vector<Entry> gone;
    std::vector<size_t> added;
    Update(gone, added);
    for (const Entry& entry : gone) QAccessible::deleteAccessibleInterface(entry.Id);
}

void FormAccessibility::Refresh(bool windowHasFocus) {
    // Recorded even when no one listens, so that later questions about focus get the right answer.
    const bool hadFocus = std::exchange(windowHasFocus_, windowHasFocus);
    // Without a bridge nothing is asked or told: the window does no more than before.
    if (!QAccessible::isActive()) {
        stale_ = true;
        return;
    }
    // The old entries may date from long before anyone listened, so there is nothing sound to
    // compare with. This round sends no events; the next one can.
    if (stale_) {
        Sync();
        return;
    }
    const std::string caption = caption_;
    // Copied before Update, which zeroes the ids of the entries it carries over and then replaces
    // the list. The search by id below needs them intact.
    const std::vector<Entry> before = entries_;
    std::vector<Entry> gone;
    std::vector<size_t> added;
    Update(gone, added);
    if (caption != caption_) {
        if (QAccessibleInterface* w = QAccessible::queryAccessibleInterface(&window_)) {
            Tell(w, QAccessible::NameChanged);
        }
    }
    // The events refer to the interface, so it is deleted only after both are sent.
    for (const Entry& entry : gone) {
        QAccessibleInterface* iface = entry.Iface;
        Tell(iface, QAccessible::ObjectHide);
        Tell(iface, QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(entry.Id);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        QAccessibleInterface* iface = entry.Iface;
        // If the window loses the keyboard while a button keeps the form's focus, `focused` turns
        // false and `wasFocused` is true, so the loss is told though the node itself did not
        // change.
        const bool focused = entry.Node.Focused && windowHasFocus_;
        bool wasFocused = false;
        if (std::find(added.begin(), added.end(), i) != added.end()) {
            Tell(iface, QAccessible::ObjectCreated);
            Tell(iface, QAccessible::ObjectShow);
        } else {
            const auto was = std::find_if(before.begin(), before.end(),
                                          [&](const Entry& e) { return e.Id == entry.Id; });
            if (was != before.end()) {
                if (was->Node.Name != entry.Node.Name) Tell(iface, QAccessible::NameChanged);
                if (was->Node.Bounds != entry.Node.Bounds) {
                    Tell(iface, QAccessible::LocationChanged);
                }
                wasFocused = was->Node.Focused && hadFocus;
            }
        }
        if (focused && !wasFocused) {
            Tell(iface, QAccessible::Focus);
        } else if (wasFocused && !focused) {
            QAccessible::State changed;
            // Here the flag says which state changed, not its new value; listeners read that from
            // state().
            changed.focused = true;
            QAccessibleStateChangeEvent event(iface, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}

const std::string& FormAccessibility::Caption() {
    Sync();
    return caption_;
}

int FormAccessibility::Count() {
    Sync();
    return static_cast<int>(entries_.size());
}

QAccessibleInterface* FormAccessibility::Child(int index) {
    Sync();
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<size_t>(index)].Iface;
}

int FormAccessibility::IndexOf(const QAccessibleInterface* child) {
    Sync();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Iface == child) return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* FormAccessibility::ChildAt(QPoint screen) {
    Sync();
    // The last in tree order is drawn over the ones before it.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (ScreenRect(e->Node).contains(screen)) return e->Iface;
    }
    return nullptr;
}

QAccessibleInterface* FormAccessibility::FocusedChild() {
    Sync();
    // The same rule as in Refresh: no node has the focus while the window lacks it.
    if (!windowHasFocus_) return nullptr;
    for (const Entry& entry : entries_) {
        if (entry.Node.Focused) return entry.Iface;
    }
    return nullptr;
}

// The pointer leads into entries_ and holds only until the next Update replaces the list, so
// callers look the node up afresh for each question.
const AccessibleNode* FormAccessibility::Node(const TControl* control) {
    Sync();
    for (const Entry& entry : entries_) {
        if (entry.Node.Control == control) return &entry.Node;
    }
    return nullptr;
}

QRect FormAccessibility::ScreenRect(const AccessibleNode& node) const {
    // On stage the client's corner is where the stage starts, not the window's.
    const DeviceRect box = AccessibleBox(node.Bounds, presenter_.Scale());
    // A box from (10, 20) to (110, 50), with the origin at (100, 0) and the client's corner at
    // (300, 200) on the screen, gives a 100 by 30 rectangle at (410, 220).
    return QRect(box.Left + presenter_.OriginX(), box.Top + presenter_.OriginY(), box.Width(),
                 box.Height())
        .translated(window_.mapToGlobal(QPoint(0, 0)));
}

void FormAccessibility::Press(const TControl* control) { PressAccessible(form_, control); }

}  // namespace ui::qt
