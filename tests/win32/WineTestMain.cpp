/*
 * Tallies check results into the exit code: 0 only when some ran and none failed.
 */
#include <cstdio>

#include "WineCheck.h"
#include "ui/win32/GdiplusSession.h"

namespace {

int passed = 0;
int failed = 0;

}  // namespace

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    (ok ? passed : failed) += 1;
}

int main() {
    // Outlives RunChecks, whose local GDI+ objects must go first.
    const ui::win32::GdiplusSession gdiplus;
    if (!gdiplus.Ok()) {
        std::puts("GDI+ did not start");
        return 1;
    }
    RunChecks();
    // With no checks this prints 0 passed, 1 failed.
    if (passed + failed == 0) Check(false, "no check ran");
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
