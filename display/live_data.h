/*
 * Live data and stripchart arithmetic: the 72-byte data record the unit
 * reports and its decoding from a frame's payload words, the trace
 * selection record, one history row of the stripchart and its automatic
 * vertical range, and which history columns a trace shows. Pure code: no
 * I/O, no panels, no Qt; the display code (gui_update, graph_ctrl) calls it
 * and draws the result.
 */
#ifndef KORVEX_DISPLAY_LIVE_DATA_H
#define KORVEX_DISPLAY_LIVE_DATA_H

#include <cstddef>
#include <cstdint>

#include "params/para_block.h"

/* Trace selection and zoom, 22 32-bit words. */
struct trace_data {
    int a_raw;           // channel A raw trace visible
    int a_max_raw;       // channel A maximum-raw trace visible (always equal to a_raw)
    int a_value;         // channel A evaluated-value trace visible; also channel A's oscillograph curve
    int a_min;           // channel A minimum trace visible
    int a_max;           // channel A maximum trace visible (always equal to a_min)
    int a_counter;       // channel A counter trace visible
    int a_result;        // channel A result and reference traces visible
    int b_raw;           // channel B raw trace visible
    int b_max_raw;       // channel B maximum-raw trace visible (always equal to b_raw)
    int b_value;         // channel B evaluated-value trace visible; also channel B's oscillograph curve
    int b_min;           // channel B minimum trace visible
    int b_max;           // channel B maximum trace visible (always equal to b_min)
    int b_counter;       // channel B counter trace visible
    int b_result;        // channel B result and reference traces visible
    int stc_vzoom;       // stripchart vertical zoom: margin of the automatic range, span of the initial range
                         // (digits)
    int stc_hzoom;       // stripchart horizontal zoom: points per screen = (value >> 3) + 1
    int osci_vzoom;      // oscillograph window height in counts; equal to stc_vzoom
    int osci_hzoom;      // oscillograph window width in samples and block count; equal to stc_hzoom
    double range_bottom; // bottom of the initial stripchart range (digits)
    int unused[2];       // not used
};
static_assert(sizeof(trace_data) == 22 * 4, "trace_data must be 22 words");

/* One channel's block of the data record, 32 bytes. */
struct chan_data {
    int32_t result;        // evaluated result, 16.16 fixed point
    int32_t counter;       // number of counted events
    int16_t raw;           // raw value, digits 0..4095
    int16_t max_raw;       // maximum raw value, digits
    int16_t val;           // normalised value, digits
    int16_t filtered_val;  // IIR-filtered normalised value, digits
    int16_t derivated_val; // derivative of the normalised value
    int16_t smoothed_val;  // smoothed normalised value, digits
    int16_t min_val;       // minimum normalised value, digits
    int16_t max_val;       // maximum normalised value, digits
    int16_t aux1;          // auxiliary word 1, plotted only
    int16_t aux2;          // auxiliary word 2, never shown
    int32_t reference;     // reference value in use, 16.16 fixed point
};

/* The data record, 72 bytes = 36 words: channel A, channel B, common block. */
struct live_data {
    chan_data chan[2];    // [0] channel A at byte 0, [1] channel B at byte 32
    uint16_t scan_ticks;  // current interval between two samples, 1/60 us
    uint16_t ad_ticks;    // duration of the unit's A/D routine, 1/60 us
    int16_t anaout_level; // current analog output level, as received
    uint16_t io_status;   // bit 0..2 outputs 0..2, bit 8..9 inputs 0..1
};

static_assert(sizeof(chan_data) == 32, "chan_data must be 32 bytes");
static_assert(offsetof(chan_data, result) == 0, "result");
static_assert(offsetof(chan_data, counter) == 4, "counter");
static_assert(offsetof(chan_data, raw) == 8, "raw");
static_assert(offsetof(chan_data, max_raw) == 10, "max_raw");
static_assert(offsetof(chan_data, val) == 12, "val");
static_assert(offsetof(chan_data, filtered_val) == 14, "filtered_val");
static_assert(offsetof(chan_data, derivated_val) == 16, "derivated_val");
static_assert(offsetof(chan_data, smoothed_val) == 18, "smoothed_val");
static_assert(offsetof(chan_data, min_val) == 20, "min_val");
static_assert(offsetof(chan_data, max_val) == 22, "max_val");
static_assert(offsetof(chan_data, aux1) == 24, "aux1");
static_assert(offsetof(chan_data, aux2) == 26, "aux2");
static_assert(offsetof(chan_data, reference) == 28, "reference");
static_assert(sizeof(live_data) == 72, "live_data must be 72 bytes");
static_assert(offsetof(live_data, chan) == 0, "channel A");
static_assert(offsetof(live_data, chan) + sizeof(chan_data) == 32, "channel B");
static_assert(offsetof(live_data, scan_ticks) == 64, "scan_ticks");
static_assert(offsetof(live_data, ad_ticks) == 66, "ad_ticks");
static_assert(offsetof(live_data, anaout_level) == 68, "anaout_level");
static_assert(offsetof(live_data, io_status) == 70, "io_status");

enum { CHAN_A = 0, CHAN_B = 1 };
/* Payload words of a data frame. */
#define LIVE_WORDS 36

/* Stripchart history: rows of 24 trace values, oldest row first. */
#define STC_ROWS 128
#define STC_COLS 24
/* Highest value on the stripchart's vertical axis (digits). */
#define STC_TOP 4095.0

/* Fills the record from the 36 payload words of a data frame (each word as
 * its numeric value; 32-bit fields low word first). Correct on any host. */
void live_data_from_words(live_data *data, const uint16_t words[LIVE_WORDS]);
/* The inverse: the record as 36 payload words. */
void live_data_to_words(const live_data *data, uint16_t words[LIVE_WORDS]);

/* The evaluated value of a channel: filtered_val when the channel uses its
 * IIR filter, else derivated_val when it uses the derivation, else val. */
int16_t evaluated_value(const chan_data *chan, int use_filtered, int use_derivation);

/* Fills one history row (24 values) from a record: per channel raw, max_raw,
 * evaluated value, aux1, aux2, min_val, max_val, counter (limited to 4095),
 * result, reference, reference + high tolerance and reference - low
 * tolerance (16.16 values divided by 65536, sums formed in double). The
 * filter, derivation and teach-set-0 tolerance settings come from para.
 * Pure. */
void stc_fill_row(const live_data *data, const para_block *para, double row[STC_COLS]);

/* Automatic vertical range of the stripchart over the whole history: the
 * mean of each selected trace's column (over all rows; unfilled rows count
 * as zeros), lo = min(4095, means) - margin, hi = max(0, means) + margin,
 * where margin is traces->stc_vzoom; when lo > hi both become the one-digit
 * span under their midpoint; finally the range is kept inside 0..4095 and
 * at least one digit high. Pure. */
void stc_auto_range(const double history[STC_ROWS][STC_COLS], const trace_data *traces, double *lo,
                    double *hi);

/* 1 when trace n (1..24) is shown under the selection t, else 0. */
int stc_trace_visible(const trace_data *t, int trace);

#endif
