// The start-up race's baseline: the least a Qt 6 program can do to put a window of the
// game's size on screen.

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "FirstPaint.h"

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (reported_) return;
        reported_ = true;
        bench::ReportFirstPaintLater(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()));
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1000, 720);
    window.show();
    return QApplication::exec();
}
