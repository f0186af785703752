/*
 * Small measuring helpers of the benchmarks: the process's CPU time and the
 * median of a set of samples.
 */
#ifndef KORVEX_BENCH_MEASURE_H
#define KORVEX_BENCH_MEASURE_H

#include <sys/resource.h>

#include <algorithm>
#include <vector>

/* User plus system CPU time of this process, seconds. */
inline double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + (double)u.ru_stime.tv_sec +
           u.ru_stime.tv_usec * 1e-6;
}

/* The middle sample (the upper one of an even count); 0 for none. */
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

#endif
