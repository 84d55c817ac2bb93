#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace bench {

// What a program launched for the start-up race tells the benchmark, in one line on
// its standard output: when its first paint ended on the steady clock, and its
// resident memory once that frame was out.
struct FirstPaint {
    std::chrono::nanoseconds paintEnd{0};
    long residentKb = 0;
};

// Called at the end of the first paint: reports once the frame has been handed to the
// window system, then ends the program's event loop.
void ReportFirstPaintLater(std::chrono::nanoseconds paintEnd);

// A baseline window's first paint, reported once when the window is to quit after it,
// never when it stays open for the probe that watches the screen.
class FirstPaintOnce {
public:
    explicit FirstPaintOnce(bool reports) : pending_(reports) {}
    // Called at the end of every paint.
    void Painted();

private:
    bool pending_;
};

[[nodiscard]] std::optional<FirstPaint> ParseFirstPaint(const std::string& line);

}  // namespace bench
