#pragma once

#include <vector>

namespace bench {

// The value below which the fraction `p` (0..1) of the samples lie, nearest rank; 0
// for no samples.
[[nodiscard]] double Percentile(std::vector<double> samples, double p);
[[nodiscard]] double Median(const std::vector<double>& samples);
[[nodiscard]] double Max(const std::vector<double>& samples);

}  // namespace bench
