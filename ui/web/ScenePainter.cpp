/*
 * Turns the primitives of a paint plan into canvas calls, each paint bracketed by one begin, which
 * sets the clip, and one end. The primitive's type picks the Draw overload through std::visit, so
 * a new kind in the variant needs an overload that accepts it. Plan order is drawing order: later
 * primitives land over earlier ones. Nothing is kept here between paints.
 */
#include "ScenePainter.h"

#include <variant>
#include <vector>

#include "Canvas.h"

namespace ui::web {

void ScenePainter::Paint(const PaintPlan& plan, const DeviceRect& clip) {
    pelorin_paint_begin(clip.Left, clip.Top, clip.Right, clip.Bottom);
    for (const Primitive& primitive : plan.Primitives) {
        std::visit([](const auto& item) { Draw(item); }, primitive);
    }
    pelorin_paint_end();
}

void ScenePainter::Paint(const Primitive& primitive, const DeviceRect& clip) {
    pelorin_paint_begin(clip.Left, clip.Top, clip.Right, clip.Bottom);
    std::visit([](const auto& item) { Draw(item); }, primitive);
    pelorin_paint_end();
}

void ScenePainter::Draw(const FillRectangle& fill) {
    pelorin_paint_fill(fill.Box.Left, fill.Box.Top, fill.Box.Width, fill.Box.Height, fill.Color);
}

void ScenePainter::Draw(const StrokeRectangle& stroke) {
    pelorin_paint_stroke(stroke.Path.Left, stroke.Path.Top, stroke.Path.Width, stroke.Path.Height,
                         stroke.Color, stroke.Thickness);
}

void ScenePainter::Draw(const WedgeShape& wedge) {
    std::vector<float> points;
    points.reserve(wedge.Outline.size() * 2);
    for (const PointF& p : wedge.Outline) {
        points.push_back(p.X);
        points.push_back(p.Y);
    }
    // The count is of points, not floats: an outline of 3 points passes 6 floats and a count of 3.
    // The buffer is freed when this method returns, so its pointer holds only for the call.
    pelorin_paint_polygon(points.data(), wedge.Outline.size(), wedge.Fill, wedge.Stroke,
                          wedge.Thickness);
}

void ScenePainter::Draw(const PictureDraw& picture) {
    if (!picture.Picture) return;
    pelorin_paint_picture(picture.Picture->Data, picture.Picture->Size, picture.Box.Left,
                          picture.Box.Top, picture.Box.Width, picture.Box.Height);
}

void ScenePainter::Draw(const TextLine& line) {
    pelorin_paint_text(line.Text.c_str(), line.Font.Face.c_str(), line.Font.Size, line.Color,
                       line.Box.Left, line.Baseline);
}

void ScenePainter::Draw(const ButtonPanel& button) {
    pelorin_paint_button(button.Box.Left, button.Box.Top, button.Box.Width, button.Box.Height,
                         button.Pressed ? 1 : 0, button.Active ? 1 : 0, button.Focused ? 1 : 0);
    // The lines follow the panel so that they land on top of it.
    for (const TextLine& line : button.Lines) Draw(line);
}

}  // namespace ui::web
