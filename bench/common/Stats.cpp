/*
 * Summarises samples by nearest rank, so a percentile or median is a measured value, never an
 * interpolated one.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(p * static_cast<double>(samples.size()));
    // Twenty samples at 0.99 give rank 20, index 19; the floor of 1 keeps `p` = 0 from wrapping
    // below index 0.
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return samples[std::min(index, samples.size() - 1)];
}

double Median(const std::vector<double>& samples) { return Percentile(samples, 0.5); }

double Max(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

}  // namespace bench
