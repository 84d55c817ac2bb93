#pragma once

#include <string>
#include <string_view>

#include "FormContext.h"
#include "Types.h"

namespace ui {

// The root of an object tree as the objects in it see it: where their window's
// services are, and where their repaints and layout changes go. A form is one; the
// objects never need to know which class holds them.
class TreeRoot {
public:
    [[nodiscard]] virtual const FormContext& Context() const = 0;
    // The area, in client DP, that must be painted again.
    virtual void Invalidate(const RectF& area) = 0;
    // Lays out the children aligned to the client area.
    virtual void Realign() = 0;
    // Every character the window may show in a font family, for choosing a face that
    // draws them all.
    [[nodiscard]] virtual const std::string& CoverageSample(std::string_view family) const = 0;
    // A control of the window shows, or will show, this text in this font.
    virtual void TextAdded(std::string_view text, const TFont& font) = 0;

protected:
    TreeRoot() = default;
    ~TreeRoot() = default;
    TreeRoot(const TreeRoot&) = default;
    TreeRoot& operator=(const TreeRoot&) = default;
};

}  // namespace ui
