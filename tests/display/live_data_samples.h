/*
 * A data record for the display tests whose fields all differ.
 */
#ifndef KORVEX_TESTS_DISPLAY_LIVE_DATA_SAMPLES_H
#define KORVEX_TESTS_DISPLAY_LIVE_DATA_SAMPLES_H

#include <cstring>

#include "display/live_data.h"

/* A record with distinct values in every channel field and the given
 * counters. */
inline live_data record_with(int32_t counter_a, int32_t counter_b) {
    live_data d;
    std::memset(&d, 0, sizeof d);
    for (int ch = 0; ch < 2; ch++) {
        chan_data &c = d.chan[ch];
        c.raw = static_cast<int16_t>(100 + ch);
        c.max_raw = static_cast<int16_t>(200 + ch);
        c.val = static_cast<int16_t>(300 + ch);
        c.filtered_val = static_cast<int16_t>(400 + ch);
        c.derivated_val = static_cast<int16_t>(500 + ch);
        c.smoothed_val = static_cast<int16_t>(600 + ch);
        c.min_val = static_cast<int16_t>(700 + ch);
        c.max_val = static_cast<int16_t>(800 + ch);
        c.aux1 = static_cast<int16_t>(900 + ch);
        c.aux2 = static_cast<int16_t>(1000 + ch);
        c.result = 98304;
        c.reference = 0x7FFF0000; /* 32767.0 */
    }
    d.chan[CHAN_A].counter = counter_a;
    d.chan[CHAN_B].counter = counter_b;
    return d;
}

#endif
