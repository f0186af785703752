/*
 * Link health figures: the median round-trip time of the last second, the
 * frame rate and the health line. Arithmetic over the counters only.
 */
#include "link/link_health.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

link_health link_stats;

void link_health_reset(link_health *h) {
    std::memset(h, 0, sizeof *h);
}

double link_health_rtt_median(const link_health *h, double now) {
    float recent[LINK_HEALTH_RTT_KEEP];
    int n = 0;
    for (uint32_t i = 0; i < h->rtt_count; i++)
        if (now - h->rtt_at[i] <= 1.0 && now >= h->rtt_at[i]) recent[n++] = h->rtt[i];
    if (n == 0) return -1.0;
    // nth_element puts the upper middle at n/2 with smaller values before it; for even n the lower
    // middle is the largest of those, so 1, 2, 3, 4 ms gives (2 + 3) / 2 = 2.5 ms.
    std::nth_element(recent, recent + n / 2, recent + n);
    double upper = recent[n / 2];
    if (n % 2) return upper;
    const double lower = *std::max_element(recent, recent + n / 2);
    return (lower + upper) / 2.0;
}

double link_health_rate(link_health *h, double now) {
    double rate = 0.0;
    // The first call after a reset, or a time that did not advance, yields 0; 300 frames over 0.5
    // s gives 600.
    if (h->rate_at > 0.0 && now > h->rate_at)
        rate = (double)(h->frames - h->rate_frames) / (now - h->rate_at);
    h->rate_at = now;
    h->rate_frames = h->frames;
    h->rate = rate;
    return rate;
}

int link_health_text(link_health *h, double now, char *text, int size) {
    if (!text || size <= 0) return 0;
    const double rate = link_health_rate(h, now);
    const double rtt = link_health_rtt_median(h, now);
    char rtt_text[32] = "-";
    if (rtt >= 0) std::snprintf(rtt_text, sizeof rtt_text, "%.2f ms", rtt * 1000.0);
    int n = std::snprintf(
        text, (size_t)size,
        "%.0f frames/s, RTT %s, reconnects %llu\nCRC errors %llu, time-outs %llu, stray bytes %llu", rate,
        rtt_text, (unsigned long long)h->reconnects, (unsigned long long)h->crc_errors,
        (unsigned long long)h->timeouts, (unsigned long long)h->stray_bytes);
    // snprintf reports the untruncated length, so a text that was cut returns size - 1, the number
    // of characters actually written.
    return n < 0 ? 0 : (n >= size ? size - 1 : n);
}
