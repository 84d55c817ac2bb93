/*
 * Keeps the ownership tree: a parent's child list fixes both sibling order and, read backwards,
 * destruction order. Root climbs through the parents until an override answers, or gives nullptr
 * at the top.
 */
#include "Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* parent, std::string name)
    : parent_(parent), name_(std::move(name)) {}

TComponent::~TComponent() { DestroyChildren(); }

// The reverse of building: last created first.
void TComponent::DestroyChildren() {
    while (!children_.empty()) children_.pop_back();
}

void TComponent::SendToBack() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end() || it == siblings.begin()) return;
    // Moves only this node: with children a, b, c, sending c back gives c, a, b.
    std::rotate(siblings.begin(), it, it + 1);
    parent_->ChildrenReordered();
}

TreeRoot* TComponent::Root() { return parent_ ? parent_->Root() : nullptr; }

void TComponent::Loaded() {
    for (const auto& child : children_) child->Loaded();
}

}  // namespace ui
