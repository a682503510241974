#pragma once
// How the benchmarks time a piece of work: wall-clock milliseconds, and the median of several runs so
// that one run disturbed by the machine does not decide a figure.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace harmona::bench {

inline double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

inline double milliseconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace harmona::bench
