/*
 * Small measuring helpers of the benchmarks: the process's CPU time and
 * context switches, the median of a set of samples and their
 * min / median / max as text.
 */
#ifndef KORVEX_BENCH_MEASURE_H
#define KORVEX_BENCH_MEASURE_H

#include <sys/resource.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

/* User plus system CPU time of this process, seconds. */
inline double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + (double)u.ru_stime.tv_sec +
           u.ru_stime.tv_usec * 1e-6;
}

/* Context switches of this process (all its threads), voluntary and
 * forced: each is a wake-up, which a virtual machine charges heavily. */
inline long context_switches() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

/* The middle sample (the upper one of an even count); 0 for none. */
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/* "min / median / max" of the samples, each multiplied by scale and printed
 * with printf format fmt (one double, e.g. "%.3f"); "-" for none. */
inline std::string min_med_max(const std::vector<double> &v, const char *fmt, double scale = 1.0) {
    if (v.empty()) return "-";
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    std::string out;
    char buf[64];
    for (double x : {*lo, median(v), *hi}) {
        snprintf(buf, sizeof buf, fmt, x * scale);
        if (!out.empty()) out += " / ";
        out += buf;
    }
    return out;
}

#endif
