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

[[nodiscard]] std::optional<FirstPaint> ParseFirstPaint(const std::string& line);

}  // namespace bench
