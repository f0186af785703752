/*
 * Oscillograph recordings as plain data (see video_data.h). No user
 * interface, no link, no globals.
 */
#include "osci/video_data.h"

#include <math.h>
#include <string.h>

// Turns an oscillograph recording's transfer into data the display can draw and save. The block
// count and block arguments decide what a transfer reads, and interleave_data merges the fetched
// blocks and rotates them into chronological samples. From those words, video_plan_marks and
// video_split_series derive the evaluation marks and the value and input series, and the plot-list
// functions track graph handles. The window, cursor and CSV helpers convert between slider
// percent, samples, milliseconds and text. No state is shared: callers pass every buffer and size.
int video_block_count(int hzoom) {
    if (hzoom == 128 || hzoom == 256) return 4;
    if (hzoom == 512) return 2;
    return 1;
}

int video_block_argument(int channel, int blocks, int n) {
    // Channel A's arguments; channel B's are one higher.
    static const int four[4] = {2, 6, 4, 0};
    static const int two[2] = {10, 8};
    if (channel < 0 || channel > 1 || n < 0) return -1;
    switch (blocks) {
    case 4:
        // Example: channel B, 4 blocks, n = 2 gives four[2] + 1 = 5.
        return n < 4 ? four[n] + channel : -1;
    case 2:
        return n < 2 ? two[n] + channel : -1;
    case 1:
        return n == 0 ? 8 + channel : -1;
    default:
        return -1;
    }
}

int video_write_index_valid(int write_index) {
    return write_index >= 0 && write_index < VIDEO_SAMPLES;
}

int interleave_data(int blocks, const uint16_t *buffer, uint16_t *dest, int count, int write_index) {
    // For each i the four blocks that give samples 4i .. 4i+3.
    static const int order4[4] = {3, 0, 2, 1};
    static const int order2[4] = {1, 1, 0, 0};
    static const int order1[4] = {0, 0, 0, 0};
    const int *order = blocks == 4 ? order4 : blocks == 2 ? order2 : blocks == 1 ? order1 : nullptr;
    // Every check comes before any copy, so a -1 result leaves dest as it was.
    if (!order || !buffer || !dest || !video_write_index_valid(write_index)) return -1;
    if (count > VIDEO_SAMPLES) count = VIDEO_SAMPLES;
    // Merging goes into a local buffer first, so a short count returns without touching dest.
    uint16_t merged[VIDEO_SAMPLES];
    int built = 0;
    // Example with 4 blocks: i = 0 takes buffer[768], buffer[0], buffer[512], buffer[256] as
    // samples 0..3.
    for (int i = 0; i < VIDEO_BLOCK_WORDS && built < count; i++)
        for (int k = 0; k < 4 && built < count; k++)
            merged[built++] = buffer[VIDEO_BLOCK_WORDS * order[k] + i];
    // Only a complete ring of 1024 samples can be rotated; a partial count is returned with dest
    // unchanged.
    if (built < VIDEO_SAMPLES) return built;
    // Example: write_index 1000 gives tail 24, so merged 1000..1023 land in dest 0..23 and merged
    // 0..999 in dest 24..1023.
    const int tail = VIDEO_SAMPLES - write_index;
    memcpy(dest, merged + write_index, sizeof(uint16_t) * (size_t)tail);
    memcpy(dest + tail, merged, sizeof(uint16_t) * (size_t)write_index);
    return built;
}

void video_plan_marks(const uint16_t *data, int count, video_mark_plan *plan) {
    if (!plan) return;
    plan->end_marks = 0;
    plan->continuous = 0;
    plan->count = 0;
    if (!data || count < 1) return;
    if (count > VIDEO_SAMPLES) count = VIDEO_SAMPLES;
    for (int i = 0; i < count; i++)
        if (data[i] & VIDEO_BIT_END) plan->end_marks++;
    // A continuous recording also hits the return below, so its plan holds no marks, only the
    // flag.
    if (plan->end_marks >= VIDEO_CONTINUOUS_ENDS) plan->continuous = 1;
    // With 64..255 end marks the count is kept but no mark is planned.
    if (plan->end_marks >= VIDEO_MAX_MARKED_ENDS) return;
    int end_height = VIDEO_TOP, begin_height = 0;
    for (int i = 0; i < count; i++) {
        if (data[i] & VIDEO_BIT_END) {
            // mark[] has room for two marks per word, since one word can carry both bits.
            video_mark &m = plan->mark[plan->count++];
            m.index = i;
            m.end = 1;
            // End labels go 4095, 3583, ... 511; the next height, -1, is unlabelled, so at most 8
            // end labels.
            m.labelled = end_height > 0;
            m.label_y = end_height;
            if (m.labelled) end_height -= VIDEO_LABEL_STEP;
        }
        if (data[i] & VIDEO_BIT_BEGIN) {
            video_mark &m = plan->mark[plan->count++];
            m.index = i;
            m.end = 0;
            // Begin labels go 0, 512, ... 3584; 4096 fails the test, so at most 8 begin labels.
            m.labelled = begin_height < VIDEO_TOP;
            m.label_y = begin_height;
            if (m.labelled) begin_height += VIDEO_LABEL_STEP;
        }
    }
}

void video_split_series(const uint16_t *data, int count, double *value, double *in0, double *in1) {
    if (!data) return;
    for (int i = 0; i < count; i++) {
        const uint16_t w = data[i];
        if (value) value[i] = (double)(w & VIDEO_VALUE_MASK);
        if (in0) in0[i] = (w & VIDEO_BIT_IN0) ? VIDEO_IN0_HIGH : VIDEO_IN0_LOW;
        if (in1) in1[i] = (w & VIDEO_BIT_IN1) ? VIDEO_IN1_HIGH : VIDEO_IN1_LOW;
    }
}

void plot_list_clear(int *list) {
    if (list) list[0] = 0;
}

int plot_list_is_all(const int *list) {
    return list && list[0] == 1 && list[1] == PLOT_LIST_ALL;
}

int plot_list_add(int *list, int handle) {
    if (!list || plot_list_is_all(list)) return 0;
    // A negative count, or 63 handles already stored, turns the list into the single entry -1
    // instead of writing past element 63.
    if (list[0] < 0 || list[0] >= PLOT_LIST_SIZE - 1) {
        list[0] = 1;
        list[1] = PLOT_LIST_ALL;
        return 0;
    }
    // The count is incremented first, so the first handle lands in element 1.
    list[++list[0]] = handle;
    return 1;
}

osci_window osci_vertical_window(double start, int vzoom) {
    osci_window w;
    // Example: vzoom 1024 gives span 25; start 90 is pushed back to 75..100, range 3071.25..4095.
    const double span = 100.0 * vzoom / 4096.0;
    w.end = start + span < 100.0 ? start + span : 100.0;
    w.start = w.end - span;
    w.lo = 4095.0 * w.start / 100.0;
    w.hi = 4095.0 * w.end / 100.0;
    return w;
}

osci_window osci_horizontal_window(double start, int hzoom) {
    osci_window w;
    const double span = 100.0 * hzoom / 1024.0;
    w.end = start + span < 100.0 ? start + span : 100.0;
    w.start = w.end - span;
    w.lo = 1023.0 * w.start / 100.0;
    w.hi = 1023.0 * w.end / 100.0;
    return w;
}

double osci_pretrigger_x(int pretrigger) {
    return 1023.0 - pretrigger;
}

int osci_pretrigger_from_x(double x) {
    // NaN is the only value unequal to itself; it maps to pretrigger 0.
    if (x != x) return 0;
    if (x < 0) x = 0;
    if (x > 1023) x = 1023;
    // Example: x = 1023.7 truncates to 1023, giving 0; x = -5 is raised to 0, giving 1023.
    return 1023 - (int)x;
}

int osci_in_window(double x, double lo, double hi) {
    return x >= lo && x <= hi;
}

osci_readout osci_cursor_readout(double x1, double y1, double x2, double y2, int ms_axis, double gain) {
    osci_readout r;
    if (ms_axis) {
        x1 *= gain;
        x2 *= gain;
    }
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.dx = x2 - x1;
    r.dy = y2 - y1;
    return r;
}

int video_nearest_sample(double x, int count) {
    if (count < 1 || x != x) return -1;
    // Halves go up: 2.5 gives 3, and -0.5 gives 0.
    double n = floor(x + 0.5);
    if (n < 0) return 0;
    if (n > count - 1) return count - 1;
    return (int)n;
}

int video_csv_write(FILE *f, const uint16_t *a, const uint16_t *b, int count, int ms_axis, double gain) {
    if (!f || (!a && !b) || count < 1 || count > VIDEO_SAMPLES) return VIDEO_CSV_ERR_ARGS;
    const uint16_t *chan[2] = {a, b};
    const char *name[2] = {"A", "B"};
    // Any negative fprintf sets bad, and the sample loop stops at the first failure.
    int bad = 0;
    bad |= fprintf(f, "Sample") < 0;
    if (ms_axis) bad |= fprintf(f, ";Time (ms)") < 0;
    for (int c = 0; c < 2; c++)
        if (chan[c])
            bad |= fprintf(f, ";%s value;%s IN0;%s IN1;%s eval. begin;%s eval. end", name[c], name[c],
                           name[c], name[c], name[c]) < 0;
    bad |= fprintf(f, "\n") < 0;
    for (int i = 0; i < count && !bad; i++) {
        bad |= fprintf(f, "%d", i) < 0;
        if (ms_axis) bad |= fprintf(f, ";%.6g", i * gain) < 0;
        for (int c = 0; c < 2; c++) {
            if (!chan[c]) continue;
            const unsigned w = chan[c][i];
            bad |=
                fprintf(f, ";%u;%d;%d;%d;%d", w & VIDEO_VALUE_MASK, (w & VIDEO_BIT_IN0) != 0,
                        (w & VIDEO_BIT_IN1) != 0, (w & VIDEO_BIT_BEGIN) != 0, (w & VIDEO_BIT_END) != 0) < 0;
        }
        bad |= fprintf(f, "\n") < 0;
    }
    // The flush also catches errors still held in the stream buffer.
    if (fflush(f) != 0) bad = 1;
    return bad ? VIDEO_CSV_ERR_WRITE : VIDEO_CSV_OK;
}
