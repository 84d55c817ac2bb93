// The start-up race's baseline: the least a Qt 6 program can do to put a window of the
// game's size on screen. It reports its first paint and quits; with --stay it stays
// open, for the start-up probe that watches the screen until the window has settled.

#include <QApplication>
#include <QWidget>
#include <string_view>

#include "FirstPaint.h"

namespace {

class BareWindow final : public QWidget {
public:
    explicit BareWindow(bool reports) : firstPaint_(reports) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        firstPaint_.Painted();
    }

private:
    bench::FirstPaintOnce firstPaint_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool stays = argc > 1 && std::string_view(argv[1]) == "--stay";
    QApplication app(argc, argv);
    BareWindow window(!stays);
    window.resize(1000, 720);
    window.show();
    return QApplication::exec();
}
