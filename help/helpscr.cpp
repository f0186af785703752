/*
 * Help-screen records, the animation tick, the trace generators and the
 * four constant records (see helpscr.h). Pure computation; no I/O.
 */
#include "help/helpscr.h"

#include <cmath>
#include <cstring>

// Builds help-screen records, each with an upper and a lower chart of up to HELP_TRACES traces,
// where every trace carries a generator function, colour, plot and line style, and a current
// value. Four constant records are filled during static initialisation. help_advance_tick moves
// the shared tick_cntr forward, and help_step_upper and help_step_lower run each non-null
// generator in trace order 1..HELP_TRACES, storing its result as that trace's value. Generators
// read and write sibling traces through the value arrays, so a trace sees earlier traces' values
// from this tick and later traces' values from the previous tick. help_generators maps names to
// generator functions.
int tick_cntr = 0;

namespace {

const double two_pi = 2.0 * 3.14159265358979323846;

// Value of trace k (1..8) of a chart.
inline int &trace(int *values, int k) {
    // Maps the 1-based trace number to its array slot with no bounds check, so generators test
    // bad_trace first.
    return values[k - 1];
}

inline bool bad_trace(int k) {
    return k < 1 || k > HELP_TRACES;
}

// sin(2 pi (t mod period) / period)
inline double phase_sine(int t, int period) {
    // Example: t=20, period 16 gives 20%16=4 and sin(2pi*4/16)=sin(pi/2)=1.
    return std::sin(two_pi * (double)(t % period) / (double)period);
}

// Truncates to size-1 characters and always terminates; with size 8 and a 10-character source, 7
// characters and the terminator are kept.
void copy_text(char *dst, const char *src, size_t size) {
    size_t n = std::strlen(src);
    if (n > size - 1) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

void set_text(char *dst, const char *src, size_t size) {
    copy_text(dst, src, size);
}

// A record without traces: both charts "No visualisation available.", every
// value label ".".
help_screen blank_record(void) {
    help_screen r;
    // Zeroing leaves every generator null, so the step functions skip all traces, and both counts
    // start at 0.
    std::memset(&r, 0, sizeof r);
    set_text(r.upper_label, "No visualisation available.", sizeof r.upper_label);
    set_text(r.lower_label, "No visualisation available.", sizeof r.lower_label);
    for (auto &l : r.value_label)
        set_text(l, ".", sizeof l);
    r.upper_setting = 0;
    r.lower_setting = 1;
    return r;
}

// k is 1-based; a null label keeps the "." default. Only upper traces set value labels.
void upper_trace(help_screen &r, int k, const char *label, help_generator g, int colour, int plot, int line,
                 int start) {
    r.upper_gen[k - 1] = g;
    r.upper_colour[k - 1] = colour;
    r.upper_plot_style[k - 1] = plot;
    r.upper_line_style[k - 1] = line;
    r.upper_values[k - 1] = start;
    if (label) set_text(r.value_label[k - 1], label, sizeof r.value_label[k - 1]);
}

void lower_trace(help_screen &r, int k, help_generator g, int colour, int plot, int line, int start) {
    r.lower_gen[k - 1] = g;
    r.lower_colour[k - 1] = colour;
    r.lower_plot_style[k - 1] = plot;
    r.lower_line_style[k - 1] = line;
    r.lower_values[k - 1] = start;
}

help_screen make_raw_norm(void) {
    help_screen r = blank_record();
    set_text(r.upper_label, "RAW value (fat blue), max{RAW} value (blue dash) and NORM value (RED)",
             sizeof r.upper_label);
    upper_trace(r, 1, "RAW", sine_of_fifth, HELP_BLUE, HELP_PLOT_FAT, HELP_LINE_SOLID, 1);
    upper_trace(r, 2, "max{RAW}", max_of_1st_value_step_in_third, HELP_BLUE, HELP_PLOT_THIN, HELP_LINE_DASHED,
                1);
    upper_trace(r, 3, "step", decr_2nd_every_16, HELP_RED, HELP_PLOT_THIN, HELP_LINE_DASHED, 1);
    upper_trace(r, 4, "NORM", norm_1st_with_2nd_value, HELP_RED, HELP_PLOT_FAT, HELP_LINE_SOLID, 1);
    // Trace 5 is left out of upper_count and acts only as the amplitude source for sine_of_fifth.
    // Because trace 1 runs first, it uses trace 5's value from the previous tick.
    upper_trace(r, 5, nullptr, raw_ramp, 0, HELP_PLOT_THIN, HELP_LINE_SOLID, 0);
    r.upper_count = 4;
    return r;
}

help_screen make_min_max(void) {
    help_screen r = blank_record();
    set_text(r.upper_label, "NORM value (blue), max{NORM} value (red) and min{NORM} value (red)",
             sizeof r.upper_label);
    set_text(r.lower_label, "Reset signal (red)", sizeof r.lower_label);
    upper_trace(r, 1, "NORM", schwebung, HELP_BLUE, HELP_PLOT_FAT, HELP_LINE_SOLID, 1);
    upper_trace(r, 2, "max{NORM}", max_of_1st_value, HELP_RED, HELP_PLOT_THIN, HELP_LINE_DASHED, 1);
    upper_trace(r, 3, "min{NORM}", min_of_1st_value, HELP_RED, HELP_PLOT_THIN, HELP_LINE_DASHED, 1);
    // Trace 4 runs after traces 2 and 3, so the reset it applies to them takes effect after they
    // have updated for that tick.
    upper_trace(r, 4, nullptr, reset_2nd_3rd, 0, HELP_PLOT_THIN, HELP_LINE_SOLID, 1);
    r.upper_count = 3;
    lower_trace(r, 1, reset_2nd_3rd_digital, HELP_RED, HELP_PLOT_FAT, HELP_LINE_SOLID, 0);
    r.lower_count = 1;
    return r;
}

help_screen make_trigg_count(void) {
    help_screen r = blank_record();
    set_text(r.upper_label, "NORM value (red), triggerlevel (blue)", sizeof r.upper_label);
    set_text(r.lower_label, "Trigger signal (blue), reset signal (red)", sizeof r.lower_label);
    upper_trace(r, 1, "NORM", val_sine, HELP_RED, HELP_PLOT_FAT, HELP_LINE_SOLID, 1);
    upper_trace(r, 2, "TRIG-LVL", trigger_lvl, HELP_BLUE, HELP_PLOT_THIN, HELP_LINE_DASHED, 1);
    upper_trace(r, 3, "CNTR", count_trigg_low, HELP_TRANSPARENT, HELP_PLOT_THIN, HELP_LINE_SOLID, 1);
    // compare_1st_2nd writes lower trace 1, which has no generator of its own, so that value
    // persists until the next step. count_trigg_low at trace 3 reads trace 4 from the previous
    // tick.
    upper_trace(r, 4, nullptr, compare_1st_2nd, 0, HELP_PLOT_THIN, HELP_LINE_SOLID, 1);
    r.upper_count = 3;
    lower_trace(r, 1, nullptr, HELP_BLUE, HELP_PLOT_FAT, HELP_LINE_SOLID, 0);
    lower_trace(r, 2, reset_cntr_value, HELP_RED, HELP_PLOT_FAT, HELP_LINE_SOLID, 0);
    r.lower_count = 2;
    return r;
}

} // namespace

// These records are const, but the step functions need a non-const record, so a caller must copy
// one out with copy_helpscr before animating it.
const help_screen std_helpscr_noVisual = blank_record();
const help_screen helpscr_RAW_NORM = make_raw_norm();
const help_screen helpscr_MIN_MAX = make_min_max();
const help_screen helpscr_TRIGG_COUNT = make_trigg_count();

void copy_helpscr(help_screen *dst, const help_screen *src) {
    // Null pointers and self-copy return without change.
    if (!dst || !src || dst == src) return;
    // Text fields are truncated to the destination's sizes.
    copy_text(dst->panel_text, src->panel_text, sizeof dst->panel_text);
    copy_text(dst->control_text, src->control_text, sizeof dst->control_text);
    for (int i = 0; i < HELP_TRACES; i++) {
        dst->upper_values[i] = src->upper_values[i];
        dst->lower_values[i] = src->lower_values[i];
        dst->upper_gen[i] = src->upper_gen[i];
        dst->lower_gen[i] = src->lower_gen[i];
        dst->upper_colour[i] = src->upper_colour[i];
        dst->upper_plot_style[i] = src->upper_plot_style[i];
        dst->upper_line_style[i] = src->upper_line_style[i];
        dst->lower_colour[i] = src->lower_colour[i];
        dst->lower_plot_style[i] = src->lower_plot_style[i];
        dst->lower_line_style[i] = src->lower_line_style[i];
        copy_text(dst->value_label[i], src->value_label[i], sizeof dst->value_label[i]);
    }
    dst->upper_count = src->upper_count;
    dst->lower_count = src->lower_count;
    copy_text(dst->upper_label, src->upper_label, sizeof dst->upper_label);
    copy_text(dst->lower_label, src->lower_label, sizeof dst->lower_label);
    dst->upper_setting = src->upper_setting;
    dst->lower_setting = src->lower_setting;
}

int help_advance_tick(void) {
    // A tick outside 0..4095 (never set so by the program) restarts at 0.
    tick_cntr = (tick_cntr >= 0 && tick_cntr < HELP_TICKS) ? (tick_cntr + 1) % HELP_TICKS : 0;
    return tick_cntr;
}

// Each generator gets both value arrays. Its return value is stored after the call, replacing
// anything it wrote to its own slot.
void help_step_upper(help_screen *r, int t) {
    if (!r) return;
    for (int i = 1; i <= HELP_TRACES; i++)
        if (r->upper_gen[i - 1])
            trace(r->upper_values, i) = r->upper_gen[i - 1](t, i, r->upper_values, r->lower_values);
}

void help_step_lower(help_screen *r, int t) {
    if (!r) return;
    for (int i = 1; i <= HELP_TRACES; i++)
        if (r->lower_gen[i - 1])
            trace(r->lower_values, i) = r->lower_gen[i - 1](t, i, r->upper_values, r->lower_values);
}

// ---- generators ----

int dummy(int, int, int *, int *) {
    return 0;
}

int schwebung(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // Two sines of period 8 and 64, each scaled by 768 around 2048, give a range of about
    // 512..3584. At t=2 the sum is 1+sin(pi/16)≈1.195, which gives 918+2048=2966.
    int v = (int)((phase_sine(t, 8) + phase_sine(t, 64)) * 768.0 + 2048.0);
    trace(U, k) = v;
    return v;
}

int sine_of_fifth(int t, int k, int *U, int *) {
    // Trace 5 is excluded because it is this generator's amplitude a. The result swings from 0 to
    // a; with a=3072 and t=4 it gives 1536+1536=3072.
    if (bad_trace(k) || k == 5) return 0;
    int a = trace(U, 5);
    int v = a / 2 + (int)(phase_sine(t, 16) * (double)(a / 2));
    trace(U, k) = v;
    return v;
}

int raw_ramp(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // Within each 512-tick cycle, ticks 17..144 step down by 16 until reaching 1024, ticks
    // 145..272 hold 1024, ticks 273..400 step up by 16 until reaching 3072, and the rest hold
    // 3072. Starting at 3072, 128 steps reach 1024 exactly at p=144.
    int p = t % 512;
    int x = trace(U, k);
    if (p > 16 && p <= 144)
        x = x > 1040 ? x - 16 : 1024;
    else if (p > 144 && p <= 272)
        x = 1024;
    else if (p > 272 && p <= 400)
        x = x < 3056 ? x + 16 : 3072;
    else
        x = 3072;
    trace(U, k) = x;
    return x;
}

int raw_sine(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // The result ranges from 1 to 2559; none of the four records uses this generator.
    int v = (int)(phase_sine(t, 512) * 1279.0) + 1280;
    trace(U, k) = v;
    return v;
}

int val_sine(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // The result ranges from 512 to 3584.
    int v = (int)(phase_sine(t, 16) * 1536.0) + 2048;
    trace(U, k) = v;
    return v;
}

int max_of_1st_value(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // Keeps the highest trace-1 value seen since trace k was last set by a reset.
    if (trace(U, 1) > trace(U, k)) trace(U, k) = trace(U, 1);
    return trace(U, k);
}

int max_of_1st_value_step_in_third(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    if (trace(U, k) < trace(U, 1)) {
        trace(U, 3) = 1; // a new peak restarts the decay step
        trace(U, k) = trace(U, 1);
    }
    return trace(U, k);
}

int min_of_1st_value(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    if (trace(U, 1) < trace(U, k)) trace(U, k) = trace(U, 1);
    return trace(U, k);
}

int norm_1st_with_2nd_value(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // A zero divisor is replaced by 1, and 64-bit arithmetic keeps trace1*4095 from overflowing.
    // Example: 1536*4095/3072 gives 2047.
    long long d = trace(U, 2) == 0 ? 1 : trace(U, 2);
    long long v = (long long)trace(U, 1) * 4095 / d;
    if (v < 0) v = 0;
    if (v > 4095) v = 4095;
    trace(U, k) = (int)v;
    return (int)v;
}

int decr_2nd_every_16(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // The body acts only when t%16==4. Each time it subtracts the current step from trace 2 and
    // doubles the step up to 1024. Once trace 2 drops below trace 1, trace 2 is clamped to trace 1
    // and the step restarts at 1. Example: a max of 3000 with step 1 becomes 2999 with step 2,
    // then 2997 with step 4.
    if ((t + 12) % 16 != 0) return trace(U, k);
    trace(U, 2) -= trace(U, k);
    if (trace(U, 2) < trace(U, 1)) {
        trace(U, 2) = trace(U, 1);
        trace(U, k) = 1;
    } else {
        int step = 2 * trace(U, k);
        trace(U, k) = step > 1024 ? 1024 : step;
    }
    return trace(U, k);
}

int reset_2nd_3rd(int t, int k, int *U, int *) {
    if (bad_trace(k) || k <= 2) return 0;
    // Traces 1 and 2 are refused because this generator overwrites traces 2 and 3. Its own slot is
    // always left at 0.
    if (t % 64 == 32) trace(U, 2) = trace(U, 3) = trace(U, 1);
    trace(U, k) = 0;
    return 0;
}

int reset_2nd_3rd_digital(int t, int k, int *, int *) {
    if (bad_trace(k)) return 0;
    // Returns 2925 for t%64 in 0..32, which includes the reset tick 32 of reset_2nd_3rd, and 3510
    // for 33..63.
    return t % 64 <= 32 ? 2925 : 3510;
}

int trigger_lvl(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    trace(U, k) = 3072;
    return 3072;
}

int count_trigg_low(int, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // Counts only on a tick where trace 1 is above trace 2 and the previous tick's difference in
    // trace 4 was at or below 0, so a lasting excess is counted once.
    if (trace(U, 2) < trace(U, 1) && trace(U, 4) <= 0) trace(U, 3) += 1;
    return trace(U, 3);
}

int compare_1st_2nd(int, int k, int *U, int *L) {
    if (bad_trace(k)) return 0;
    int d = trace(U, 1) - trace(U, 2);
    trace(U, 4) = d;
    // Lower trace 1 takes the low level while trace 1 is below the level in trace 2 and the high
    // level otherwise.
    trace(L, 1) = d < 0 ? 2925 : 3510;
    return d;
}

int reset_cntr_value(int t, int k, int *U, int *) {
    if (bad_trace(k)) return 0;
    // With a=(t+4)%128, the low level is returned for a<64. At a==64, which is t%128==60, counter
    // trace 3 is cleared.
    int a = (t + 4) % 128;
    if (a < 64) return 1755;
    if (a == 64) trace(U, 3) = 0;
    return 2340;
}

const help_generator_entry help_generators[] = {
    {"dummy", dummy},
    {"reset_2nd_3rd", reset_2nd_3rd},
    {"schwebung", schwebung},
    {"sine_of_fifth", sine_of_fifth},
    {"raw_ramp", raw_ramp},
    {"raw_sine", raw_sine},
    {"val_sine", val_sine},
    {"max_of_1st_value", max_of_1st_value},
    {"max_of_1st_value_step_in_third", max_of_1st_value_step_in_third},
    {"min_of_1st_value", min_of_1st_value},
    {"norm_1st_with_2nd_value", norm_1st_with_2nd_value},
    {"decr_2nd_every_16", decr_2nd_every_16},
    {"reset_2nd_3rd_digital", reset_2nd_3rd_digital},
    {"trigger_lvl", trigger_lvl},
    {"count_trigg_low", count_trigg_low},
    {"compare_1st_2nd", compare_1st_2nd},
    {"reset_cntr_value", reset_cntr_value},
};
// The count is derived from the array's size, so it follows any added or removed entries.
const int help_generator_count = sizeof help_generators / sizeof help_generators[0];
