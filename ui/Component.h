#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class TControl;
class TreeRoot;

// A node of the window's object tree. Every object is owned by its parent, and the
// window owns the whole tree: objects live exactly as long as their window.
class TComponent {
public:
    explicit TComponent(TComponent* parent, std::string name = {});
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] TComponent* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<TComponent>>& Children() const {
        return children_;
    }

    // A free integer for the program's own use.
    [[nodiscard]] std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

    // Creates a child of this node; the node owns it.
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = child.get();
        children_.push_back(std::move(child));
        static_cast<TComponent*>(raw)->Attached();
        return raw;
    }

    // Makes this node its parent's first child, so it is painted before its siblings.
    void SendToBack();

    // The root of the tree this node belongs to (nullptr while it belongs to none).
    [[nodiscard]] virtual TreeRoot* Root();
    [[nodiscard]] virtual TControl* AsControl() { return nullptr; }

    // Runs once the whole window is built, for this node and then its children:
    // whatever depends on the other objects of the window is settled here.
    virtual void Loaded();

protected:
    // Destroys the children, last created first.
    void DestroyChildren();
    // Runs once the node sits in its parent's list.
    virtual void Attached() {}
    // Runs after the order of this node's children changed.
    virtual void ChildrenReordered() {}

private:
    TComponent* parent_;
    std::string name_;
    std::int32_t tag_ = 0;
    std::vector<std::unique_ptr<TComponent>> children_;
};

}  // namespace ui
