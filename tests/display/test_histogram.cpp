/*
 * The histogram arithmetic and the report's texts and chart figures, without
 * any widget: setup-word layouts, statistics against the tolerance windows,
 * the reply-block conversion, rounding, clamped window bounds and the text
 * forms scaled and unscaled.
 */
#include "display/histogram.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const int32_t dig = 65536; // one digit in 16.16 fixed point

para_block block_with(int reference, int low_a, int high_a, int low_b, int high_b) {
    para_block p;
    std::memset(&p, 0, sizeof p);
    p.reference0_a = reference * dig;
    p.low_tol0_a = low_a * dig;
    p.high_tol0_a = high_a * dig;
    p.low_tol0_b = low_b * dig;
    p.high_tol0_b = high_b * dig;
    return p;
}

std::string fixed_text(const report_scale &s, int32_t v) {
    char out[96];
    report_fixed_text(&s, v, out, sizeof out);
    return out;
}

std::string digits_text(const report_scale &s, double v) {
    char out[96];
    report_digits_text(&s, v, out, sizeof out);
    return out;
}

} // namespace

TEST(HistogramLayout, SetupWords) {
    const struct {
        uint16_t word;
        int result, low, high, width, last, offset;
    } cases[] = {
        {0x7FF4, 0, 1791, 2303, 1, 511, 0}, // centre 2047, exponent 4: 512 bins of one digit
        {0x7FF0, 0, 0, 4095, 16, 255, 8},   // exponent 0: bins 0..255 used, bin i at 16 i + 8
        {0x7FF1, 0, 0, 4095, 8, 511, 4},    // exponent 1 covers the whole scale as well
        {0x0103, 0, 0, 528, 2, 264, 1},     // centre 16: the low end is clamped at 0
        {0xFFF2, 0, 3071, 4095, 4, 256, 2}, // centre 4095: the high end is clamped at 4095
        {0x0000, -1, 0, 0, 0, 0, 0},        // no histogram
        {0x7FF5, -1, 0, 0, 0, 0, 0},        // exponents 5..7 would give bins of width 0
        {0x7FF7, -1, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        histogram_layout l;
        ASSERT_EQ(histogram_layout_of(c.word, &l), c.result);
        EXPECT_EQ(l.low, c.low);
        EXPECT_EQ(l.high, c.high);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.last_bin, c.last);
        EXPECT_EQ(l.offset, c.offset);
    }
    histogram_layout l;
    histogram_layout_of(0x7FF0, &l);
    EXPECT_EQ(histogram_bin_value(&l, 0), 8);
    EXPECT_EQ(histogram_bin_value(&l, 255), 4088);
}

TEST(ProcessHistogram, WordsWithoutALayoutGiveTheNeutralRecord) {
    std::vector<double> bins(HIST_BINS, 7.0);
    const para_block p = block_with(2047, 10, 10, 20, 20);
    for (uint16_t word : {0x0000, 0x7FF5, 0x7FF6, 0x7FF7}) {
        SCOPED_TRACE(word);
        histogram_statistics s;
        EXPECT_EQ(process_histogram(word, &p, bins.data(), &s), -1);
        EXPECT_EQ(s.n, 0);
        EXPECT_EQ(s.w, 1);
        EXPECT_EQ(s.low, 0);
        EXPECT_EQ(s.high, 1);
        EXPECT_EQ(s.total, 1.0);
        EXPECT_EQ(s.maximum, 1.0);
        EXPECT_EQ(s.inside1 + s.outside1 + s.inside2 + s.outside2 + s.mean + s.deviation, 0.0);
    }
}

TEST(ProcessHistogram, KnownDistributionAgainstBothWindows) {
    // Results 2045..2049 counted 1, 2, 4, 2, 1: mean 2047, variance 12 / 10.
    std::vector<double> bins(HIST_BINS, 0.0);
    const int first = 2045 - 1791;
    const double counts[] = {1, 2, 4, 2, 1};
    for (int i = 0; i < 5; i++)
        bins[first + i] = counts[i];
    // Window 1: 2046..2048; window 2: 2047..2049. Channel B's own reference is
    // elsewhere and must not move the second window.
    para_block p = block_with(2047, 1, 1, 0, 2);
    p.reference0_b = 100 * dig;
    histogram_statistics s;
    ASSERT_EQ(process_histogram(0x7FF4, &p, bins.data(), &s), 0);
    EXPECT_EQ(s.n, 511);
    EXPECT_EQ(s.total, 10.0);
    EXPECT_EQ(s.maximum, 4.0);
    EXPECT_EQ(s.inside1, 8.0);
    EXPECT_EQ(s.outside1, 2.0);
    EXPECT_EQ(s.inside2, 7.0);
    EXPECT_EQ(s.outside2, 3.0);
    EXPECT_NEAR(s.mean, 2047.0, 1e-9);
    EXPECT_NEAR(s.deviation, std::sqrt(1.2), 1e-9);

    // Fractional tolerances: a bound between two digits.
    p.low_tol0_a = dig / 2; // window 1 from 2046.5: 2046 is outside now
    ASSERT_EQ(process_histogram(0x7FF4, &p, bins.data(), &s), 0);
    EXPECT_EQ(s.inside1, 6.0);
}

TEST(ProcessHistogram, CountsOnlyTheBinsOfTheLayout) {
    // Exponent 0 uses bins 0..255; what lies beyond is not part of the histogram.
    std::vector<double> bins(HIST_BINS, 0.0);
    bins[0] = 1;   // stands for 8
    bins[255] = 3; // stands for 4088
    bins[256] = 1000;
    const para_block p = block_with(2048, 4095, 4095, 0, 0);
    histogram_statistics s;
    ASSERT_EQ(process_histogram(0x7FF0, &p, bins.data(), &s), 0);
    EXPECT_EQ(s.total, 4.0);
    EXPECT_EQ(s.maximum, 3.0);
    EXPECT_NEAR(s.mean, (8.0 + 3 * 4088.0) / 4, 1e-9);
    EXPECT_EQ(s.inside1, 4.0);
    EXPECT_EQ(s.outside2, 4.0);

    // No counts at all: no division by zero.
    std::vector<double> empty(HIST_BINS, 0.0);
    ASSERT_EQ(process_histogram(0x7FF4, &p, empty.data(), &s), 0);
    EXPECT_EQ(s.total, 0.0);
    EXPECT_EQ(s.mean, 0.0);
    EXPECT_EQ(s.deviation, 0.0);
}

TEST(HistogramBlocks, SignedCountsLowWordFirstWithinTheBinCount) {
    uint16_t words[HIST_BLOCK_WORDS] = {};
    words[0] = 0xFFFF; // -1
    words[1] = 0xFFFF;
    words[2] = 0x0000; // 65536
    words[3] = 0x0001;
    words[254] = 5; // last count of the block
    std::vector<double> bins(HIST_BINS, -7.0);
    histogram_block_to_bins(words, HIST_BLOCK_WORDS, 1, bins.data(), HIST_BINS);
    EXPECT_EQ(bins[127], -7.0);
    EXPECT_EQ(bins[128], -1.0);
    EXPECT_EQ(bins[129], 65536.0);
    EXPECT_EQ(bins[255], 5.0);
    EXPECT_EQ(bins[256], -7.0);

    // Never at or beyond count; a short reply fills only what it holds.
    std::fill(bins.begin(), bins.end(), -7.0);
    histogram_block_to_bins(words, HIST_BLOCK_WORDS, 3, bins.data(), 400);
    EXPECT_EQ(bins[384], -1.0);
    EXPECT_EQ(bins[399], 0.0);
    EXPECT_EQ(bins[400], -7.0);
    histogram_block_to_bins(words, 3, 0, bins.data(), HIST_BINS);
    EXPECT_EQ(bins[0], -1.0);
    EXPECT_EQ(bins[1], -7.0) << "the second count's high word is missing";
}

TEST(ReportRounding, HalvesAwayFromZero) {
    const struct {
        double x;
        int want;
    } cases[] = {{2.5, 3},
                 {-2.5, -3},
                 {2.4999, 2},
                 {0.49999999999999994, 0},
                 {-0.4, 0},
                 {2047.5, 2048},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {1e20, INT_MAX},
                 {-1e20, INT_MIN}};
    for (const auto &c : cases)
        EXPECT_EQ(report_lround(c.x), c.want) << c.x;
}

TEST(ReportTexts, WindowBoundsAreClampedToTheScale) {
    const report_scale none = {0, 0.0, 100.0};
    // Reference 100, low tolerance 200: the lower bound reads "0 dig";
    // reference + 4000 lies beyond the scale and reads 4095.
    const para_block p = block_with(100, 200, 50, 30, 4000);
    const report_bounds b = report_window_bounds(&p);
    EXPECT_EQ(fixed_text(none, b.win1_low), "0 dig");
    EXPECT_EQ(fixed_text(none, b.win1_high), "150 dig");
    EXPECT_EQ(fixed_text(none, b.win2_low), "70 dig");
    EXPECT_EQ(b.win2_high, HIST_MAX_BOUND);
    EXPECT_EQ(fixed_text(none, b.win2_high), "4095 dig");
    // Extreme tolerances do not overflow on the way.
    para_block q = block_with(0, 0, 0, 0, 0);
    q.reference0_a = INT32_MAX;
    q.high_tol0_a = INT32_MAX;
    q.low_tol0_b = INT32_MIN;
    const report_bounds e = report_window_bounds(&q);
    EXPECT_EQ(e.win1_high, HIST_MAX_BOUND);
    EXPECT_EQ(e.win2_low, HIST_MAX_BOUND);
}

TEST(ReportTexts, ScaledAndUnscaledForms) {
    const report_scale none = {0, 10.0, 50.0};
    const report_scale sensor = {2, 10.0, 50.0}; // 10 mm aperture, half of it in use
    EXPECT_EQ(fixed_text(none, 2048 * dig), "2048 dig");
    EXPECT_EQ(fixed_text(sensor, 2048 * dig), "2.500 mm (5.000 mm, 2048 dig)");
    EXPECT_EQ(fixed_text(sensor, 2048 * dig + dig / 2), "2.501 mm (5.001 mm, 2048 dig)")
        << "digits truncated, millimetres from the fraction";
    EXPECT_EQ(digits_text(none, 2047.5), "2048 dig");
    EXPECT_EQ(digits_text(none, 1.2), "1 dig");
    EXPECT_EQ(digits_text(sensor, 2047.5), "2.499 mm (4.999 mm, 2048 dig)");

    char out[64];
    report_percentage_text(&sensor, out, sizeof out);
    EXPECT_STREQ(out, "50.000 %");
    report_count_text(12345.0, out, sizeof out);
    EXPECT_STREQ(out, "12345");
    report_share_text(7, 10, out, sizeof out);
    EXPECT_STREQ(out, "7 (70.00 %)");
    report_share_text(0, 0, out, sizeof out);
    EXPECT_STREQ(out, "0 (0.00 %)");
    report_share_text(7, 10, out, 5);
    EXPECT_STREQ(out, "7 (7") << "cut, terminated";

    const struct {
        int index;
        const char *want;
    } names[] = {{-1, "UNKNOWN"}, {0, "UNKNOWN"}, {1, "MANUAL SET"}, {2, "LD-1605-10"}};
    for (const auto &n : names) {
        const report_scale s = {n.index, 10.0, 100.0};
        report_scale_name(&s, "LD-1605-10", out, sizeof out);
        EXPECT_STREQ(out, n.want);
    }
}

TEST(ReportChart, AxesBandsAndBars) {
    std::vector<double> bins(HIST_BINS, 0.0);
    bins[2047 - 1791] = 4;
    bins[2048 - 1791] = 1;
    para_block p = block_with(2047, 10, 20, 300, 5);
    p.reference0_b = 100 * dig; // channel B's reference does not move the band
    histogram_statistics s;
    ASSERT_EQ(process_histogram(0x7FF4, &p, bins.data(), &s), 0);

    const report_scale none = {0, 0.0, 100.0};
    report_chart c;
    report_build_chart(&s, &p, &none, 1, &c);
    EXPECT_EQ(c.x_min, 1791);
    EXPECT_EQ(c.x_max, 2303);
    EXPECT_DOUBLE_EQ(c.y_max, 4.4);
    EXPECT_DOUBLE_EQ(c.y_gain, 20.0) << "100 / total: the axis reads in percent";
    EXPECT_EQ(c.x_gain, 1.0);
    EXPECT_EQ(c.x_digits, 0);
    EXPECT_STREQ(c.x_name, "results (res.: 1 dig) [dig]");
    EXPECT_STREQ(c.y_name, "frequency of occurrence [%]");
    EXPECT_EQ(c.band1_lo, 2037);
    EXPECT_EQ(c.band1_hi, 2067);
    EXPECT_EQ(c.band2_lo, 1791) << "2047 - 300 lies left of the axis";
    EXPECT_EQ(c.band2_hi, 2052);
    EXPECT_EQ(c.band_top, 5.0);
    EXPECT_EQ(c.reference, 2047);
    EXPECT_EQ(c.band2_rgb, 0x80FF80);
    EXPECT_EQ(c.band1_rgb, 0x8080FF);
    EXPECT_EQ(c.bar_rgb, 0xFF0000);
    EXPECT_EQ(c.bar_x[0], 1791);
    EXPECT_EQ(c.bar_x[511], 2302);

    const report_scale sensor = {3, 10.0, 50.0};
    report_build_chart(&s, &p, &sensor, 0, &c);
    EXPECT_DOUBLE_EQ(c.x_gain, 500.0 / 409600.0);
    EXPECT_EQ(c.x_digits, 2);
    EXPECT_STREQ(c.x_name, "results (res.: 1.221 um) [mm]");
    EXPECT_EQ(c.band2_rgb, 0xF0F0F0);
    EXPECT_EQ(c.band1_rgb, 0xE0E0E0);
    EXPECT_EQ(c.bar_rgb, 0x000000);

    // Coarse bins: each bar stands over the middle of its bin.
    ASSERT_EQ(process_histogram(0x7FF0, &p, bins.data(), &s), 0);
    report_build_chart(&s, &p, &none, 1, &c);
    EXPECT_EQ(c.bar_x[0], 8);
    EXPECT_EQ(c.bar_x[1], 24);
    EXPECT_STREQ(c.x_name, "results (res.: 16 dig) [dig]");

    // An empty histogram still has a usable y axis.
    std::vector<double> empty(HIST_BINS, 0.0);
    process_histogram(0x7FF4, &p, empty.data(), &s);
    report_build_chart(&s, &p, &none, 1, &c);
    EXPECT_EQ(c.y_max, 1.0);
    EXPECT_EQ(c.y_gain, 0.0);
}
