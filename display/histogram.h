/*
 * The unit's result histogram and the statistics report built from it, as
 * pure computations: the decoding of the histogram setup word into the bin
 * layout, the conversion of the four histogram reply blocks into bins, the
 * statistics against the two tolerance windows of a parameter block, and
 * every text and chart figure the printed report shows.
 *
 * No I/O, no user interface, no globals: the report panel (report.cpp)
 * exchanges the blocks with the unit and draws what these functions compute.
 */
#ifndef KORVEX_DISPLAY_HISTOGRAM_H
#define KORVEX_DISPLAY_HISTOGRAM_H

#include "params/para_block.h"

#include <cstdint>

/* The histogram is read with ORDER_HISTOGRAM in HIST_BLOCKS blocks: the
 * argument is the block index 0..3, and the reply argument of block 0 is the
 * setup word. */
enum {
    HIST_BINS = 512,        /* bins of the whole histogram */
    HIST_BLOCKS = 4,        /* reply blocks per histogram */
    HIST_BLOCK_BINS = 128,  /* signed 32-bit counts per block */
    HIST_BLOCK_WORDS = 256, /* 16-bit payload words per block */
    HIST_MAX_DIGIT = 4095   /* largest measurement value, digits */
};

/* Largest window bound the report shows: 4095 digits in 16.16 fixed point. */
#define HIST_MAX_BOUND 268369920

/* Bin layout decoded from a setup word. */
struct histogram_layout {
    int centre;     // bits 4..15: centre of the histogram, digits 0..4095
    int zoom;       // bits 0..2: zoom exponent k
    int half_range; // 4096 >> k, digits
    int low;        // lowest digit value covered, not below 0
    int high;       // highest digit value covered, not above 4095
    int width;      // digits per bin, 16 >> k
    int last_bin;   // index of the last meaningful bin, (high - low) / width, at most 511
    int offset;     // digits from a bin's start to the value it stands for: 0 for width 1, else width / 2
};

/* Decodes a setup word. Returns 0, or -1 when the word describes no usable
 * layout: the word 0 (the unit has no histogram) and zoom exponents 5..7,
 * whose bin width would be 0; layout is then all zero. */
int histogram_layout_of(uint16_t setup_word, histogram_layout *layout);

/* Digit value that bin i stands for: low + width * i + offset. */
int histogram_bin_value(const histogram_layout *layout, int bin);

/* Statistics of one histogram against the two tolerance windows. */
struct histogram_statistics {
    int n;            // index of the last bin counted
    int w;            // bin width, digits
    int low;          // lowest digit value covered
    int high;         // highest digit value covered
    double total;     // sum of all counts
    double maximum;   // largest single count
    double inside1;   // counts inside the first tolerance window (reference A, tolerances A)
    double outside1;  // counts outside the first tolerance window
    double inside2;   // counts inside the second tolerance window (reference A, tolerances B)
    double outside2;  // counts outside the second tolerance window
    double mean;      // mean of the counted results, digits
    double deviation; // standard deviation of the counted results, digits
};

/* One tolerance window in digits (fractional digits kept). */
struct histogram_window {
    double lower; // lowest result inside, digits
    double upper; // highest result inside, digits
};
/* The first window: reference0_a - low_tol0_a .. reference0_a + high_tol0_a;
 * the second: reference0_a - low_tol0_b .. reference0_a + high_tol0_b. Both
 * around channel A's reference, since the application panel sets one
 * reference for both channels. */
histogram_window histogram_window1(const para_block *para);
histogram_window histogram_window2(const para_block *para);

/* Fills stats from the bins (HIST_BINS values) and the parameter block.
 * A setup word without a usable layout (see histogram_layout_of) gives
 * n 0, w 1, low 0, high 1, total 1.0, maximum 1.0 and zeros elsewhere, and
 * returns -1; otherwise bins 0 .. n are counted and 0 is returned. A
 * histogram without counts gives total 0, mean 0 and deviation 0. */
int process_histogram(uint16_t setup_word, const para_block *para, const double *bins,
                      histogram_statistics *stats);

/* Stores one reply block's 128 signed 32-bit counts (low word first) as
 * doubles into bins[first .. first + 127], never at or beyond count.
 * words holds word_count payload words; missing words leave their bins
 * unchanged. */
void histogram_block_to_bins(const uint16_t *words, int word_count, int block, double *bins, int count);

/* The integer nearest to x, halves away from zero; saturates at the int
 * range and gives 0 for not-a-number. (Named apart from the C library's
 * lround, whose result is undefined outside the range.) */
int report_lround(double x);

/* Scale in use on the configuration panel. */
struct report_scale {
    int index;         // scale ring index: 0 none, 1 manual, 2.. a sensor
    double scale;      // aperture width of the sensor for full scale, mm
    double percentage; // share of the aperture in use, %
};
/* 1 when values are shown in millimetres (a ring entry other than 0). */
int report_scaled(const report_scale *scale);

/* Name of the scale: "UNKNOWN" for index 0 or below, "MANUAL SET" for 1,
 * else label (the ring entry's text). */
void report_scale_name(const report_scale *scale, const char *label, char *out, int size);
/* A 16.16 value (reference, window bound): scaled "%.3f mm (%.3f mm, %i dig)"
 * with the value scaled by scale and percentage, by scale alone, and the
 * whole digits (truncated); else "%i dig". */
void report_fixed_text(const report_scale *scale, int32_t value, char *out, int size);
/* A result in digits (mean, deviation): scaled "%.3f mm (%.3f mm, %i dig)"
 * with value * s * p / 409600, value * s / 4096 and the rounded digits;
 * else "%i dig" with the rounded digits. */
void report_digits_text(const report_scale *scale, double digits, char *out, int size);
/* "%.3f %%" of the percentage. */
void report_percentage_text(const report_scale *scale, char *out, int size);
/* "%.0f" of a count. */
void report_count_text(double count, char *out, int size);
/* "%.0f (%.2f %%)": a count and its share of total (0.00 % when total is 0). */
void report_share_text(double count, double total, char *out, int size);

/* The four window bounds as the report prints them (16.16 fixed point),
 * each kept within 0 .. HIST_MAX_BOUND. */
struct report_bounds {
    int32_t win2_low;  // second window, lower bound
    int32_t win2_high; // second window, upper bound
    int32_t win1_low;  // first window, lower bound
    int32_t win1_high; // first window, upper bound
};
report_bounds report_window_bounds(const para_block *para);

/* Everything the report's chart shows. */
struct report_chart {
    double x_min, x_max;       // x axis range, digits
    double y_min, y_max;       // y axis range, counts
    double x_gain;             // x axis labels: gain * digits (1 or mm per digit)
    int x_digits;              // decimals of the x axis labels
    double y_gain;             // y axis labels: gain * counts = percent of all counts
    char x_name[64];           // x axis name
    char y_name[64];           // y axis name
    double band2_lo, band2_hi; // second window band, digits (clamped to the axis)
    double band1_lo, band1_hi; // first window band, digits (clamped to the axis)
    double band_top;           // height of both bands, counts
    int band2_rgb, band1_rgb;  // band fills
    double reference;          // reference line, digits
    int bar_rgb;               // colour of the bars
    double bar_x[HIST_BINS];   // x of each bar, digits (the value its bin stands for)
};
/* Builds the chart from the statistics, the parameter block and the scale;
 * colour 0 gives grey bands and black bars. The bands follow the printed
 * window bounds. */
void report_build_chart(const histogram_statistics *stats, const para_block *para, const report_scale *scale,
                        int colour, report_chart *chart);

#endif
