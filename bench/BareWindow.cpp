// The start-up race's baseline: the least a Qt 6 program can do to put a window of the
// game's size on screen. It reports its first paint and quits; with --stay it stays
// open, for the start-up probe that watches the screen until the window has settled.

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <string_view>

#include "FirstPaint.h"

namespace {

class BareWindow final : public QWidget {
public:
    explicit BareWindow(bool reports) : reported_(!reports) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (reported_) return;
        reported_ = true;
        bench::ReportFirstPaintLater(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()));
    }

private:
    bool reported_;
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
