#include "FirstPaint.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <sstream>

#include "Clock.h"
#include "ProcessProbe.h"

namespace bench {

namespace {

constexpr char tag[] = "first-paint";

}  // namespace

void ReportFirstPaintLater(std::chrono::nanoseconds paintEnd) {
    // The paint's pixels reach the window system after paintEvent returns; the memory
    // is read once they have.
    QTimer::singleShot(0, [paintEnd] {
        std::printf("%s %lld %ld\n", tag, static_cast<long long>(paintEnd.count()), ResidentKb());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

void FirstPaintOnce::Painted() {
    if (!pending_) return;
    pending_ = false;
    ReportFirstPaintLater(std::chrono::nanoseconds(NowNs()));
}

std::optional<FirstPaint> ParseFirstPaint(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    long long ns = 0;
    FirstPaint report;
    if (!(in >> word >> ns >> report.residentKb) || word != tag) return std::nullopt;
    report.paintEnd = std::chrono::nanoseconds(ns);
    return report;
}

}  // namespace bench
