/*
 * Histogram layout, statistics and the report's texts and chart figures
 * (see histogram.h). Pure arithmetic and formatting; touches nothing
 * outside its arguments.
 */
#include "display/histogram.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const double fixed_one = 65536.0; // 16.16 fixed point

// Copies a formatted text; out is always terminated when size > 0.
template <typename... A> void put(char *out, int size, const char *fmt, A... args) {
    if (!out || size <= 0) return;
    std::snprintf(out, (size_t)size, fmt, args...);
}

int32_t clamp_bound(int64_t v) {
    return (int32_t)std::min<int64_t>(std::max<int64_t>(v, 0), HIST_MAX_BOUND);
}

} // namespace

// Decodes the word as centre = bits 4..15 and zoom k = bits 0..2. For example, 0x8002 gives centre
// 2048 and k 2. That makes half_range 1024, low 1024, high 3072 and width 4. Then last_bin is
// min((3072 - 1024) / 4, 511) = min(512, 511) = 511, and offset is 2.
int histogram_layout_of(uint16_t setup_word, histogram_layout *layout) {
    if (!layout) return -1;
    *layout = histogram_layout{};
    const int k = setup_word & 7;
    // For k 5..7, 16 >> k is 0, which would make the division that computes last_bin divide by
    // zero.
    if (setup_word == 0 || k > 4) return -1; // no histogram, or a bin width of 0
    histogram_layout &l = *layout;
    l.centre = setup_word >> 4;
    l.zoom = k;
    l.half_range = 4096 >> k;
    l.low = std::max(0, l.centre - l.half_range);
    l.high = std::min(l.centre + l.half_range, (int)HIST_MAX_DIGIT);
    l.width = 16 >> k;
    l.last_bin = std::min((l.high - l.low) / l.width, HIST_BINS - 1);
    l.offset = l.width == 1 ? 0 : l.width / 2;
    return 0;
}

// With the 0x8002 layout, bin 0 stands for 1024 + 0 + 2 = 1026 and bin 1 for 1030.
int histogram_bin_value(const histogram_layout *layout, int bin) {
    return layout->low + layout->width * bin + layout->offset;
}

// The tolerances are subtracted from and added to the 16.16 reference before scaling, so
// fractional digits survive. For example, reference 1179648 and low tolerance 32768 give a lower
// bound of 17.5 digits.
histogram_window histogram_window1(const para_block *para) {
    const double ref = para->reference0_a;
    return {(ref - para->low_tol0_a) / fixed_one, (ref + para->high_tol0_a) / fixed_one};
}

histogram_window histogram_window2(const para_block *para) {
    const double ref = para->reference0_a;
    return {(ref - para->low_tol0_b) / fixed_one, (ref + para->high_tol0_b) / fixed_one};
}

int process_histogram(uint16_t setup_word, const para_block *para, const double *bins,
                      histogram_statistics *stats) {
    if (!stats) return -1;
    *stats = histogram_statistics{};
    histogram_layout l;
    // On failure the statistics get width 1, high 1, total 1 and maximum 1. A chart built from
    // them then gets y_max 1.1 and y_gain 100.
    if (!para || !bins || histogram_layout_of(setup_word, &l) != 0) {
        stats->w = 1;
        stats->high = 1;
        stats->total = 1.0;
        stats->maximum = 1.0;
        return -1;
    }
    stats->n = l.last_bin;
    stats->w = l.width;
    stats->low = l.low;
    stats->high = l.high;
    const histogram_window w1 = histogram_window1(para), w2 = histogram_window2(para);
    // Only bins 0..last_bin are read, so bins beyond the layout's range are ignored. A bin counts
    // as inside a window when the value it stands for lies in the closed interval lower..upper.
    for (int i = 0; i <= l.last_bin; i++) {
        const double x = histogram_bin_value(&l, i), v = bins[i];
        stats->maximum = std::max(stats->maximum, v);
        (w1.lower <= x && x <= w1.upper ? stats->inside1 : stats->outside1) += v;
        (w2.lower <= x && x <= w2.upper ? stats->inside2 : stats->outside2) += v;
        stats->total += v;
    }
    // Returning here avoids dividing by a zero total in the mean and variance loops.
    if (stats->total == 0.0) return 0; // no counts: mean and deviation stay 0
    double mean = 0.0;
    for (int i = 0; i <= l.last_bin; i++)
        mean += bins[i] / stats->total * histogram_bin_value(&l, i);
    double variance = 0.0;
    for (int i = 0; i <= l.last_bin; i++) {
        const double d = histogram_bin_value(&l, i) - mean;
        // The variance divides by the total, not by total - 1, so deviation is the population
        // standard deviation.
        variance += bins[i] / stats->total * d * d;
    }
    stats->mean = mean;
    stats->deviation = std::sqrt(std::max(variance, 0.0)); // negative only from rounding or bad counts
    return 0;
}

// Each count is two words, low word first, so block 2's words 10 and 11 fill bin 2 * 128 + 5 =
// 261. The int32_t cast keeps signed counts: 0xFFFF, 0xFFFF gives -1.
void histogram_block_to_bins(const uint16_t *words, int word_count, int block, double *bins, int count) {
    if (!words || !bins || block < 0) return;
    for (int i = 0; i < HIST_BLOCK_BINS && 2 * i + 1 < word_count; i++) {
        const int bin = block * HIST_BLOCK_BINS + i;
        if (bin >= count) return;
        const uint32_t raw = (uint32_t)words[2 * i] | ((uint32_t)words[2 * i + 1] << 16);
        bins[bin] = (double)(int32_t)raw;
    }
}

// The range checks come before the conversion, because converting an out-of-range double to int is
// undefined.
int report_lround(double x) {
    if (std::isnan(x)) return 0;
    if (x >= (double)INT_MAX) return INT_MAX;
    if (x <= (double)INT_MIN) return INT_MIN;
    return (int)std::round(x); // halves away from zero
}

int report_scaled(const report_scale *scale) {
    return scale && scale->index > 0 ? 1 : 0;
}

void report_scale_name(const report_scale *scale, const char *label, char *out, int size) {
    const int index = scale ? scale->index : 0;
    if (index <= 0)
        put(out, size, "%s", "UNKNOWN");
    else if (index == 1)
        put(out, size, "%s", "MANUAL SET");
    else
        put(out, size, "%s", label ? label : "");
}

// 26843545600 is 65536 * 409600 and 268435456 is 65536 * 4096, so the 16.16 value becomes digits
// scaled to the aperture. For example, 2048 digits with scale 10 and percentage 50 print 2.500 mm
// (5.000 mm, 2048 dig). Negative values truncate toward zero: -1.5 digits show as -1.
void report_fixed_text(const report_scale *scale, int32_t value, char *out, int size) {
    const int digits = value / 65536; // truncated toward zero
    if (!report_scaled(scale)) {
        put(out, size, "%i dig", digits);
        return;
    }
    const double g = value;
    put(out, size, "%.3f mm (%.3f mm, %i dig)", g * scale->scale * scale->percentage / 26843545600.0,
        g * scale->scale / 268435456.0, digits);
}

// The digits take the same scaling without the 65536 factor. With scale 10 and percentage 100,
// 409.6 digits give 1.000 mm, and 410 is shown as the rounded digits.
void report_digits_text(const report_scale *scale, double digits, char *out, int size) {
    const int rounded = report_lround(digits);
    if (!report_scaled(scale)) {
        put(out, size, "%i dig", rounded);
        return;
    }
    put(out, size, "%.3f mm (%.3f mm, %i dig)", digits * scale->scale * scale->percentage / 409600.0,
        digits * scale->scale / 4096.0, rounded);
}

void report_percentage_text(const report_scale *scale, char *out, int size) {
    put(out, size, "%.3f %%", scale ? scale->percentage : 0.0);
}

void report_count_text(double count, char *out, int size) {
    put(out, size, "%.0f", count);
}

void report_share_text(double count, double total, char *out, int size) {
    put(out, size, "%.0f (%.2f %%)", count, total != 0.0 ? 100.0 * count / total : 0.0);
}

// The sums are formed in 64 bits, so ref ± tolerance cannot overflow before clamp_bound limits
// them to 0..HIST_MAX_BOUND.
report_bounds report_window_bounds(const para_block *para) {
    const int64_t ref = para->reference0_a;
    report_bounds b;
    b.win2_low = clamp_bound(ref - para->low_tol0_b);
    b.win2_high = clamp_bound(ref + para->high_tol0_b);
    b.win1_low = clamp_bound(ref - para->low_tol0_a);
    b.win1_high = clamp_bound(ref + para->high_tol0_a);
    return b;
}

// y_max leaves 10 % headroom above the tallest bar. y_gain turns counts into percent of all
// counts, and an empty histogram gets gain 0.
void report_build_chart(const histogram_statistics *stats, const para_block *para, const report_scale *scale,
                        int colour, report_chart *chart) {
    report_chart &c = *chart;
    std::memset(&c, 0, sizeof c);
    c.x_min = stats->low;
    c.x_max = stats->high;
    c.y_min = 0.0;
    c.y_max = stats->maximum > 0.0 ? 1.1 * stats->maximum : 1.0;
    c.y_gain = stats->total != 0.0 ? 100.0 / stats->total : 0.0;
    put(c.y_name, sizeof c.y_name, "%s", "frequency of occurrence [%]");
    if (report_scaled(scale)) {
        c.x_gain = scale->scale * scale->percentage / 409600.0;
        c.x_digits = 2;
        // The resolution is one bin width in micrometres: w 4, scale 10 and percentage 100 give
        // 1000 * 4 * 10 * 100 / 409600 = 9.766 um.
        put(c.x_name, sizeof c.x_name, "results (res.: %.3f um) [mm]",
            1000.0 * stats->w * scale->scale * scale->percentage / 409600.0);
    } else {
        c.x_gain = 1.0;
        c.x_digits = 0;
        put(c.x_name, sizeof c.x_name, "results (res.: %i dig) [dig]", stats->w);
    }
    // The bands show exactly the windows whose bounds and counts are printed.
    const report_bounds b = report_window_bounds(para);
    // Each bound is converted from 16.16 to digits and clamped into x_min..x_max, so a window
    // reaching past the histogram ends at the axis edge.
    auto on_axis = [&](int32_t v) { return std::min(std::max(v / fixed_one, c.x_min), c.x_max); };
    c.band2_lo = on_axis(b.win2_low);
    c.band2_hi = on_axis(b.win2_high);
    c.band1_lo = on_axis(b.win1_low);
    c.band1_hi = on_axis(b.win1_high);
    c.band_top = stats->total;
    c.band2_rgb = colour ? 0x80FF80 : 0xF0F0F0;
    c.band1_rgb = colour ? 0x8080FF : 0xE0E0E0;
    // Integer division truncates toward zero, which matches the whole digits that
    // report_fixed_text prints for the reference.
    c.reference = para->reference0_a / 65536; // whole digits, as printed
    c.bar_rgb = colour ? 0xFF0000 : 0x000000;
    // Positions are computed for all 512 bars with the same offset rule as the layout, including
    // bars beyond the last counted bin.
    const int offset = stats->w == 1 ? 0 : stats->w / 2;
    for (int i = 0; i < HIST_BINS; i++)
        c.bar_x[i] = stats->low + (double)stats->w * i + offset;
}
