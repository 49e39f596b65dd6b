/*
 * Walks both paths once, in step; the reference must be at least as long as the path.
 */
#include "departure.h"

#include <algorithm>
#include <cmath>
#include <limits>

Departure departure(const std::vector<Vec3>& path, const std::vector<Vec3>& reference,
                    int firstLevel, double tolerance) {
  Departure result{0, std::nullopt, 0};
  for (std::size_t k = 0; k < path.size(); ++k) {
    double d = distance(path[k], reference[k]);
    // NaN fails every comparison, so left as it is it would pass the tolerance test unnoticed.
    if (std::isnan(d)) d = std::numeric_limits<double>::infinity();
    result.largest = std::max(result.largest, d);
    if (d > tolerance && !result.firstLevel) result.firstLevel = static_cast<int>(k) + firstLevel;
    result.final = d;
  }
  return result;
}
