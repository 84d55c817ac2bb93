/*
 * Describes a push button to a Qt style and reads back where its contents go and what colour its
 * text takes. Button builds the description through ButtonOption, which takes the palette from the
 * widget, and then queries the style that StyleOf picks; with a null widget the application's
 * palette and style stand in for both.
 */
#include "StyleMetrics.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace ui::qt {

QStyleOptionButton StyleMetrics::ButtonOption(const RectF& box, bool pressed, bool active,
                                              const QWidget* widget) {
    QStyleOptionButton option;
    // Rounds outward to the whole units enclosing the box: a left of 10.4 and a width of 20.2
    // reach 30.6, so the option gets 10 and 21.
    option.rect = QRectF(box.Left, box.Top, box.Width, box.Height).toAlignedRect();
    option.palette = widget ? widget->palette() : QApplication::palette();
    option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (active) option.state |= QStyle::State_Active;
    return option;
}

QStyle* StyleMetrics::StyleOf(const QWidget* widget) {
    return widget ? widget->style() : QApplication::style();
}

bool StyleMetrics::WindowActive() const { return widget_ && widget_->isActiveWindow(); }

ButtonLook StyleMetrics::Button(const RectF& box, bool pressed) const {
    const QStyleOptionButton option = ButtonOption(box, pressed, WindowActive(), widget_);
    QStyle* style = StyleOf(widget_);
    QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, widget_);
    // The shift moves the contents without resizing them.
    if (pressed) {
        contents.translate(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, widget_),
                           style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, widget_));
    }
    return {{static_cast<float>(contents.x()), static_cast<float>(contents.y()),
             static_cast<float>(contents.width()), static_cast<float>(contents.height())},
            static_cast<TAlphaColor>(option.palette.color(QPalette::ButtonText).rgba())};
}

}  // namespace ui::qt
