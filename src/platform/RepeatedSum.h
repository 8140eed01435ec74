// A loop that adds the same increment again and again, each sum rounded to
// the nearest double, skipped ahead without making every addition.
#pragma once

#include <cstdint>

namespace lumora {

// x after `times` executions of x += dx, exactly as the loop leaves it.
double afterRepeatedAdditions(double x, double dx, std::uint64_t times);

}  // namespace lumora
