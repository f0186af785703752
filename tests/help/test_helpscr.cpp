/*
 * The help-screen records without a widget: every generator over a few
 * ticks (wrap at 4095, trace numbers out of range), the timer step over
 * whole cycles of the demonstrations, and the record copy.
 */
#include "help/helpscr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using values = std::array<int, 8>;

// Each row is one generator call: the tick and trace number passed in, the upper and lower arrays
// before the call, and the return value and both arrays expected after it; what only labels a
// failure.
struct generator_case {
    const char *what;
    help_generator fn;
    // k is the one-based trace number; the rows show the result stored in upper slot k - 1, as
    // schwebung with k 1 fills slot 0 and trigger_lvl with k 2 fills slot 1.
    int t, k;
    values upper_in, lower_in;
    int result;
    values upper_out, lower_out;
};

// Used for arrays a generator should neither read nor write, so any stray write shows up as a
// mismatch in the comparison.
const values zero = {0, 0, 0, 0, 0, 0, 0, 0};

// Rows pin the points where a generator changes behaviour. raw_ramp moves by 16 and stops exactly
// at 1024 or 3072: from 1040 one step lands on 1024, and from 2000 at tick 200 it snaps to 1024.
// norm gives 2000 * 4095 / 4000 = 2047.5, truncated to 2047. With a zero maximum it divides by 1,
// so 2000 * 4095 clips to 4095. The decay takes 2000 - 8 = 1992 and doubles the step to 16. It
// snaps 1005 - 8 = 997 back up to the raw 1000 with step 1. It takes 3000 - 600 = 2400 and caps
// the doubled step 1200 at 1024.
const generator_case generator_cases[] = {
    {"dummy is always 0", dummy, 5, 1, {7, 7, 7, 7, 7, 7, 7, 7}, zero, 0, {7, 7, 7, 7, 7, 7, 7, 7}, zero},
    {"schwebung at phase 0", schwebung, 0, 1, zero, zero, 2048, {2048, 0, 0, 0, 0, 0, 0, 0}, zero},
    {"schwebung a quarter into the fast sine",
     schwebung,
     2,
     1,
     zero,
     zero,
     2965,
     {2965, 0, 0, 0, 0, 0, 0, 0},
     zero},
    {"schwebung at the last tick", schwebung, 4095, 1, zero, zero, 1429, {1429, 0, 0, 0, 0, 0, 0, 0}, zero},
    {"sine_of_fifth at the crest",
     sine_of_fifth,
     4,
     1,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero,
     3072,
     {3072, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"sine_of_fifth at the trough",
     sine_of_fifth,
     12,
     1,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero,
     0,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"sine_of_fifth halves an odd amplitude",
     sine_of_fifth,
     4,
     1,
     {0, 0, 0, 0, 1025, 0, 0, 0},
     zero,
     1024,
     {1024, 0, 0, 0, 1025, 0, 0, 0},
     zero},
    {"sine_of_fifth as trace 5 does nothing",
     sine_of_fifth,
     4,
     5,
     {9, 0, 0, 0, 3072, 0, 0, 0},
     zero,
     0,
     {9, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"raw_ramp holds the top at phase 0",
     raw_ramp,
     0,
     5,
     zero,
     zero,
     3072,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"raw_ramp falls by 16",
     raw_ramp,
     17,
     5,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero,
     3056,
     {0, 0, 0, 0, 3056, 0, 0, 0},
     zero},
    {"raw_ramp lands on the bottom",
     raw_ramp,
     20,
     5,
     {0, 0, 0, 0, 1040, 0, 0, 0},
     zero,
     1024,
     {0, 0, 0, 0, 1024, 0, 0, 0},
     zero},
    {"raw_ramp holds the bottom",
     raw_ramp,
     200,
     5,
     {0, 0, 0, 0, 2000, 0, 0, 0},
     zero,
     1024,
     {0, 0, 0, 0, 1024, 0, 0, 0},
     zero},
    {"raw_ramp rises by 16",
     raw_ramp,
     300,
     5,
     {0, 0, 0, 0, 1024, 0, 0, 0},
     zero,
     1040,
     {0, 0, 0, 0, 1040, 0, 0, 0},
     zero},
    {"raw_ramp lands on the top",
     raw_ramp,
     300,
     5,
     {0, 0, 0, 0, 3056, 0, 0, 0},
     zero,
     3072,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"raw_ramp at the last tick",
     raw_ramp,
     4095,
     5,
     {0, 0, 0, 0, 1024, 0, 0, 0},
     zero,
     3072,
     {0, 0, 0, 0, 3072, 0, 0, 0},
     zero},
    {"raw_sine at the crest", raw_sine, 128, 1, zero, zero, 2559, {2559, 0, 0, 0, 0, 0, 0, 0}, zero},
    {"raw_sine at the trough", raw_sine, 384, 1, zero, zero, 1, {1, 0, 0, 0, 0, 0, 0, 0}, zero},
    {"val_sine at the crest", val_sine, 4, 1, zero, zero, 3584, {3584, 0, 0, 0, 0, 0, 0, 0}, zero},
    {"val_sine truncates toward zero below the middle",
     val_sine,
     4095,
     1,
     zero,
     zero,
     1461,
     {1461, 0, 0, 0, 0, 0, 0, 0},
     zero},
    {"max_of_1st_value follows a new peak",
     max_of_1st_value,
     0,
     2,
     {100, 50, 0, 0, 0, 0, 0, 0},
     zero,
     100,
     {100, 100, 0, 0, 0, 0, 0, 0},
     zero},
    {"max_of_1st_value keeps its peak",
     max_of_1st_value,
     0,
     2,
     {10, 50, 0, 0, 0, 0, 0, 0},
     zero,
     50,
     {10, 50, 0, 0, 0, 0, 0, 0},
     zero},
    {"a new peak restarts the step",
     max_of_1st_value_step_in_third,
     0,
     2,
     {100, 50, 8, 0, 0, 0, 0, 0},
     zero,
     100,
     {100, 100, 1, 0, 0, 0, 0, 0},
     zero},
    {"no new peak keeps the step",
     max_of_1st_value_step_in_third,
     0,
     2,
     {10, 50, 8, 0, 0, 0, 0, 0},
     zero,
     50,
     {10, 50, 8, 0, 0, 0, 0, 0},
     zero},
    {"min_of_1st_value follows a new low",
     min_of_1st_value,
     0,
     3,
     {10, 0, 50, 0, 0, 0, 0, 0},
     zero,
     10,
     {10, 0, 10, 0, 0, 0, 0, 0},
     zero},
    {"norm scales to 4095",
     norm_1st_with_2nd_value,
     0,
     4,
     {2000, 4000, 0, 0, 0, 0, 0, 0},
     zero,
     2047,
     {2000, 4000, 0, 2047, 0, 0, 0, 0},
     zero},
    {"norm by a zero maximum divides by 1 and clips",
     norm_1st_with_2nd_value,
     0,
     4,
     {2000, 0, 0, 0, 0, 0, 0, 0},
     zero,
     4095,
     {2000, 0, 0, 4095, 0, 0, 0, 0},
     zero},
    {"norm of a negative value clips at 0",
     norm_1st_with_2nd_value,
     0,
     4,
     {-5, 100, 0, 0, 0, 0, 0, 0},
     zero,
     0,
     {-5, 100, 0, 0, 0, 0, 0, 0},
     zero},
    {"decay step doubles",
     decr_2nd_every_16,
     4,
     3,
     {1000, 2000, 8, 0, 0, 0, 0, 0},
     zero,
     16,
     {1000, 1992, 16, 0, 0, 0, 0, 0},
     zero},
    {"decay below the raw value snaps back",
     decr_2nd_every_16,
     4,
     3,
     {1000, 1005, 8, 0, 0, 0, 0, 0},
     zero,
     1,
     {1000, 1000, 1, 0, 0, 0, 0, 0},
     zero},
    {"decay step stops at 1024",
     decr_2nd_every_16,
     20,
     3,
     {0, 3000, 600, 0, 0, 0, 0, 0},
     zero,
     1024,
     {0, 2400, 1024, 0, 0, 0, 0, 0},
     zero},
    {"no decay off the 16-tick phase",
     decr_2nd_every_16,
     5,
     3,
     {1000, 2000, 8, 0, 0, 0, 0, 0},
     zero,
     8,
     {1000, 2000, 8, 0, 0, 0, 0, 0},
     zero},
    {"reset at phase 32",
     reset_2nd_3rd,
     32,
     4,
     {7, 50, 3, 9, 0, 0, 0, 0},
     zero,
     0,
     {7, 7, 7, 0, 0, 0, 0, 0},
     zero},
    {"no reset elsewhere",
     reset_2nd_3rd,
     4095,
     4,
     {7, 50, 3, 9, 0, 0, 0, 0},
     zero,
     0,
     {7, 50, 3, 0, 0, 0, 0, 0},
     zero},
    {"reset as trace 2 does nothing",
     reset_2nd_3rd,
     32,
     2,
     {7, 50, 3, 9, 0, 0, 0, 0},
     zero,
     0,
     {7, 50, 3, 9, 0, 0, 0, 0},
     zero},
    {"reset signal low up to phase 32", reset_2nd_3rd_digital, 32, 1, zero, zero, 2925, zero, zero},
    {"reset signal high after phase 32", reset_2nd_3rd_digital, 4095, 1, zero, zero, 3510, zero, zero},
    {"trigger level", trigger_lvl, 9, 2, zero, zero, 3072, {0, 3072, 0, 0, 0, 0, 0, 0}, zero},
    {"count on a rise",
     count_trigg_low,
     0,
     3,
     {3500, 3072, 5, -10, 0, 0, 0, 0},
     zero,
     6,
     {3500, 3072, 6, -10, 0, 0, 0, 0},
     zero},
    {"no count while above",
     count_trigg_low,
     0,
     3,
     {3500, 3072, 5, 10, 0, 0, 0, 0},
     zero,
     5,
     {3500, 3072, 5, 10, 0, 0, 0, 0},
     zero},
    {"compare below the level",
     compare_1st_2nd,
     0,
     4,
     {3000, 3072, 0, 0, 0, 0, 0, 0},
     zero,
     -72,
     {3000, 3072, 0, -72, 0, 0, 0, 0},
     {2925, 0, 0, 0, 0, 0, 0, 0}},
    {"compare at the level",
     compare_1st_2nd,
     0,
     4,
     {3072, 3072, 0, 0, 0, 0, 0, 0},
     zero,
     0,
     {3072, 3072, 0, 0, 0, 0, 0, 0},
     {3510, 0, 0, 0, 0, 0, 0, 0}},
    {"counter reset signal low",
     reset_cntr_value,
     4095,
     2,
     {0, 0, 9, 0, 0, 0, 0, 0},
     zero,
     1755,
     {0, 0, 9, 0, 0, 0, 0, 0},
     zero},
    {"counter reset clears the counter",
     reset_cntr_value,
     60,
     2,
     {0, 0, 9, 0, 0, 0, 0, 0},
     zero,
     2340,
     {0, 0, 0, 0, 0, 0, 0, 0},
     zero},
    {"counter reset signal high",
     reset_cntr_value,
     61,
     2,
     {0, 0, 9, 0, 0, 0, 0, 0},
     zero,
     2340,
     {0, 0, 9, 0, 0, 0, 0, 0},
     zero},
};

// Runs every row on fresh copies of its input arrays; a generator that writes the wrong slot fails
// the array checks even when its return value is right.
TEST(HelpGenerators, ValuesAndEffectsByTable) {
    for (const generator_case &c : generator_cases) {
        // Copies are needed because the generator writes through the pointers while the table rows
        // are const.
        values u = c.upper_in, l = c.lower_in;
        EXPECT_EQ(c.fn(c.t, c.k, u.data(), l.data()), c.result) << c.what;
        EXPECT_EQ(u, c.upper_out) << c.what;
        EXPECT_EQ(l, c.lower_out) << c.what;
    }
}

// Every registered generator, called with trace numbers 0, 9 and 100, must return 0 and leave both
// arrays as they were; tick 32 is used because reset_2nd_3rd writes at that phase for a valid
// trace number.
TEST(HelpGenerators, TraceNumberOutsideOneToEightChangesNothing) {
    // Pins the registry at 17 entries, so adding or removing a generator makes this test fail
    // until the count here is changed as well.
    ASSERT_EQ(help_generator_count, 17);
    for (int i = 0; i < help_generator_count; i++)
        for (int k : {0, 9, 100}) {
            // Every slot is nonzero and one is negative, so a write of any value, zero included,
            // into any slot is seen.
            values u = {3000, 3072, 5, -1, 2000, 6, 7, 8}, l = {1, 2, 3, 4, 5, 6, 7, 8};
            values u0 = u, l0 = l;
            EXPECT_EQ(help_generators[i].fn(32, k, u.data(), l.data()), 0)
                << help_generators[i].name << " k " << k;
            EXPECT_EQ(u, u0) << help_generators[i].name << " k " << k;
            EXPECT_EQ(l, l0) << help_generators[i].name << " k " << k;
        }
}

// The tick is incremented and returned, and it wraps past 4095 to 0; a negative counter also gives
// 0 on the next call instead of counting up toward 0.
TEST(HelpTick, WrapsFrom4095ToZero) {
    tick_cntr = 4094;
    EXPECT_EQ(help_advance_tick(), 4095);
    EXPECT_EQ(help_advance_tick(), 0);
    tick_cntr = -3; // never set so by the program; restarts cleanly
    EXPECT_EQ(help_advance_tick(), 0);
}

// Runs n timer steps on r; calls check(t, r) after each.
template <class F> void run_steps(help_screen &r, int n, F check) {
    // Each step advances the shared tick once and hands the same tick to the upper traces and then
    // to the lower ones; check sees the record only after both.
    for (int i = 0; i < n; i++) {
        int t = help_advance_tick();
        help_step_upper(&r, t);
        help_step_lower(&r, t);
        check(t, r);
    }
}

// Two full cycles of HELP_TICKS from tick 0 must end with tick_cntr back at 0, and the first four
// traces must stay within 0..4095 on every tick.
TEST(HelpDemonstration, RawNormStaysOnTheScaleOverAFullCycle) {
    help_screen r;
    copy_helpscr(&r, &helpscr_RAW_NORM);
    tick_cntr = 0;
    int norm_min = 4095, norm_max = 0;
    run_steps(r, 2 * HELP_TICKS, [&](int t, const help_screen &s) {
        for (int i = 0; i < 4; i++) {
            ASSERT_GE(s.upper_values[i], 0) << "trace " << i + 1 << " tick " << t;
            ASSERT_LE(s.upper_values[i], 4095) << "trace " << i + 1 << " tick " << t;
        }
        // Trace 2 holds the running maximum of trace 1, so it may never drop below it, not even on
        // a reset tick.
        ASSERT_GE(s.upper_values[1], s.upper_values[0]) << "maximum below the raw value at tick " << t;
        // The extremes of trace 4 over the whole run are collected for the two checks after the
        // loop.
        norm_min = std::min(norm_min, s.upper_values[3]);
        norm_max = std::max(norm_max, s.upper_values[3]);
    });
    EXPECT_EQ(tick_cntr, 0);
    EXPECT_EQ(norm_max, 4095); // NORM reaches full scale at each new peak
    EXPECT_LT(norm_min, 100);  // and swings down with the raw sine
}

// The counter in trace 3 holds 1 until its first change, which must be to 2 at tick 2, the first
// tick on which NORM in trace 1 moves from at or below the trigger level 3072 to above it.
TEST(HelpDemonstration, CounterFirstCountsAtTheFirstRisingCrossing) {
    help_screen r;
    copy_helpscr(&r, &helpscr_TRIGG_COUNT);
    tick_cntr = 0;
    // Carries trace 1 from the step before, starting from the record's initial value, so the
    // crossing can be checked across one step.
    int previous_norm = r.upper_values[0];
    int first_count_tick = -1;
    run_steps(r, 64, [&](int t, const help_screen &s) {
        // first_count_tick stays negative until the first change, so the crossing checks run only
        // once.
        if (first_count_tick < 0 && s.upper_values[2] != 1) {
            first_count_tick = t;
            EXPECT_EQ(s.upper_values[2], 2);
            EXPECT_LE(previous_norm, 3072);
            EXPECT_GT(s.upper_values[0], 3072);
        }
        previous_norm = s.upper_values[0];
    });
    EXPECT_EQ(first_count_tick, 2);
}

// Counting from tick 0, the clears fall at tick 60 and at 60 + 128 = 188; the following 64 ticks
// then add one count per 16-tick period, 64 / 16 = 4.
TEST(HelpDemonstration, CounterCountsOncePerPeriodAndIsClearedEvery128Ticks) {
    help_screen r;
    copy_helpscr(&r, &helpscr_TRIGG_COUNT);
    tick_cntr = 0;
    run_steps(r, 60, [](int, const help_screen &) {});
    EXPECT_EQ(r.upper_values[2], 0); // cleared by the reset signal at tick 60
    run_steps(r, 128, [](int, const help_screen &) {});
    EXPECT_EQ(r.upper_values[2], 0); // one reset period later
    run_steps(r, 64, [](int, const help_screen &) {});
    EXPECT_EQ(r.upper_values[2], 4); // one count per 16-tick period
}

// Over 256 ticks the maximum in trace 2 stays at or above trace 1 and the minimum in trace 3 at or
// below it; on every tick whose phase in a 64-tick period is 32, both are set back to trace 1.
TEST(HelpDemonstration, MinMaxFollowTheBeatAndAreResetEvery64Ticks) {
    help_screen r;
    copy_helpscr(&r, &helpscr_MIN_MAX);
    tick_cntr = 0;
    run_steps(r, 256, [](int t, const help_screen &s) {
        ASSERT_GE(s.upper_values[1], s.upper_values[0]) << t;
        ASSERT_LE(s.upper_values[2], s.upper_values[0]) << t;
        if (t % 64 == 32) {
            EXPECT_EQ(s.upper_values[1], s.upper_values[0]) << t;
            EXPECT_EQ(s.upper_values[2], s.upper_values[0]) << t;
        }
        // The lower trace shows the reset signal with the same two levels as the
        // reset_2nd_3rd_digital rows: the first for phases 0..32 of each 64-tick period, the
        // second for the rest.
        EXPECT_EQ(s.lower_values[0], t % 64 <= 32 ? 2925 : 3510) << t;
    });
}

// The record without traces still takes timer steps: the tick goes from 10 to 13 while both counts
// stay 0 and every slot keeps value 0 and label ".".
TEST(HelpDemonstration, NoVisualRecordHasNoTraces) {
    help_screen r;
    copy_helpscr(&r, &std_helpscr_noVisual);
    tick_cntr = 10;
    run_steps(r, 3, [](int, const help_screen &) {});
    EXPECT_EQ(tick_cntr, 13);
    EXPECT_EQ(r.upper_count, 0);
    EXPECT_EQ(r.lower_count, 0);
    EXPECT_STREQ(r.upper_label, "No visualisation available.");
    for (int i = 0; i < HELP_TRACES; i++) {
        EXPECT_EQ(r.upper_values[i], 0);
        EXPECT_STREQ(r.value_label[i], ".");
    }
}

// Reads the constant records directly, without a copy; all four share upper_setting 0,
// lower_setting 1 and an empty panel_text.
TEST(HelpRecord, ConstantRecordsCarryTheirLabels) {
    EXPECT_STREQ(helpscr_TRIGG_COUNT.value_label[0], "NORM");
    EXPECT_STREQ(helpscr_TRIGG_COUNT.value_label[1], "TRIG-LVL");
    EXPECT_STREQ(helpscr_TRIGG_COUNT.value_label[2], "CNTR");
    EXPECT_STREQ(helpscr_TRIGG_COUNT.value_label[3], ".");
    EXPECT_EQ(helpscr_TRIGG_COUNT.upper_colour[2], HELP_TRANSPARENT);
    EXPECT_STREQ(helpscr_RAW_NORM.value_label[4], ".");
    EXPECT_EQ(helpscr_RAW_NORM.upper_count, 4);
    EXPECT_STREQ(helpscr_RAW_NORM.lower_label, "No visualisation available.");
    for (const help_screen *r :
         {&std_helpscr_noVisual, &helpscr_RAW_NORM, &helpscr_MIN_MAX, &helpscr_TRIGG_COUNT}) {
        EXPECT_EQ(r->upper_setting, 0);
        EXPECT_EQ(r->lower_setting, 1);
        EXPECT_STREQ(r->panel_text, "");
    }
}

// Two source texts are filled to their full size with no terminator. copy_helpscr must end each
// within its buffer, keeping size - 1 characters. It must also overwrite every other destination
// field from the source.
TEST(HelpRecord, CopyCutsOverlongTextsAndKeepsEveryField) {
    help_screen src;
    copy_helpscr(&src, &helpscr_MIN_MAX);
    std::memset(src.panel_text, 'p', sizeof src.panel_text); // no terminator at all
    std::memset(src.value_label[0], 'v', sizeof src.value_label[0]);
    help_screen dst;
    // The 0x5A fill turns any field the copy skips into visible garbage instead of a zero that
    // could pass by chance.
    std::memset(&dst, 0x5A, sizeof dst);
    copy_helpscr(&dst, &src);
    EXPECT_EQ(std::strlen(dst.panel_text), (size_t)HELP_TEXT_SIZE - 1);
    EXPECT_EQ(std::strlen(dst.value_label[0]), (size_t)HELP_VALUE_LABEL_SIZE - 1);
    EXPECT_STREQ(dst.control_text, "");
    EXPECT_STREQ(dst.lower_label, "Reset signal (red)");
    EXPECT_EQ(dst.upper_gen[0], schwebung);
    EXPECT_EQ(dst.lower_gen[0], reset_2nd_3rd_digital);
    EXPECT_EQ(dst.upper_count, 3);
    EXPECT_EQ(dst.lower_count, 1);
    // Slot 3 lies beyond upper_count 3 and is still copied, so the copy takes all value slots, not
    // only the used ones.
    EXPECT_EQ(dst.upper_values[3], 1);
    copy_helpscr(nullptr, &src); // harmless
    // A null source must be survived too; neither call is checked for anything but returning.
    copy_helpscr(&dst, nullptr);
}

} // namespace
