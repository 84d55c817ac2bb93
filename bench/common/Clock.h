#pragma once

#include <cstdint>

// The benchmarks' one clock: the monotonic clock, which the programs they time read as
// std::chrono::steady_clock, so that times taken on either side of a process compare.
namespace bench {

inline constexpr std::int64_t msNs = 1'000'000;

// The monotonic clock, in nanoseconds.
[[nodiscard]] std::int64_t NowNs();
// Sleeps until the monotonic clock reads `ns`.
void SleepUntil(std::int64_t ns);
[[nodiscard]] inline double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace bench
