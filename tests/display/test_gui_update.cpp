/*
 * update_DATA on the real numerics and general settings panels: every
 * display and LED, the frequency, the oscillograph time base and the
 * stripchart history.
 */
#include "display/gui_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "osci/osci1_ctrl.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"
#include "tests/display/live_data_samples.h"

namespace {

/* ---- update_DATA on the real panels ---- */

class UpdateData : public ::testing::Test {
  protected:
    // Each test gets fresh panels and a zeroed history, parameter block and oscillograph state, so
    // values can't carry over from an earlier test; a failed ASSERT here stops SetUp, and gtest
    // then skips the test body.
    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        graph1 = ui_load_panel(0, KORVEX_BIN_DIR "/" UIR_FILE_NAME, RES_GRAPH1);
        tab7 = ui_load_panel(0, KORVEX_BIN_DIR "/" UIR_FILE_NAME, RES_TAB7);
        ASSERT_GT(graph1, 0);
        ASSERT_GT(tab7, 0);
        /* start-up gives the stripchart its 24 traces */
        ASSERT_EQ(ui_strip_set_trace_count(graph1, GRAPH1_STRIPCHART, STC_COLS), UI_OK);
        // The history starts all zero; ShiftsTheHistoryAndFeedsTheStripchart relies on row 0 still
        // reading 0 after only two updates.
        std::memset(stc_data, 0, sizeof stc_data);
        std::memset(&para_pc, 0, sizeof para_pc);
        osci_mode = 0;
        // osci_gain starts at 1.0, the value update_DATA sets when osci_mode is 0, so the
        // time-base test can see it change.
        osci_gain = 1.0;
    }
    void TearDown() override {
        ui_discard_panel(graph1);
        ui_discard_panel(tab7);
        graph1 = tab7 = 0;
    }
    // The sentinel -12345 makes a failed read show up as a wrong value; EXPECT rather than ASSERT
    // lets the caller's loop go on checking other controls.
    int get_int(int panel, int control) {
        int v = -12345;
        EXPECT_EQ(ui_get_int(panel, control, &v), UI_OK) << control;
        return v;
    }
    double get_double(int panel, int control) {
        double v = -12345;
        EXPECT_EQ(ui_get_double(panel, control, &v), UI_OK) << control;
        return v;
    }
};

// record_with puts channel A fields at 100, 200, … and channel B at the same plus one. The LED
// expectations follow bits 8 and 9 for the inputs and bits 0 to 2 for the outputs.
TEST_F(UpdateData, ShowsEveryDisplayAndLed) {
    live_data d = record_with(5000, -3);
    d.scan_ticks = 600;
    d.ad_ticks = 90;
    d.anaout_level = -7;
    d.io_status = 0x0301;
    update_DATA(&d, &traces);

    struct {
        int control, value;
    } ints[] = {
        {GRAPH1_RAW_A, 100},       {GRAPH1_MAX_RAW_A, 200},  {GRAPH1_VAL_A, 300},
        {GRAPH1_MIN_VAL_A, 700},   {GRAPH1_MAX_VAL_A, 800},  {GRAPH1_FILTERED_A, 400},
        {GRAPH1_DERIVATED_A, 500}, {GRAPH1_SMOOTHED_A, 600}, {GRAPH1_COUNTER_A, 5000},
        {GRAPH1_RAW_B, 101},       {GRAPH1_MAX_RAW_B, 201},  {GRAPH1_VAL_B, 301},
        {GRAPH1_MIN_VAL_B, 701},   {GRAPH1_MAX_VAL_B, 801},  {GRAPH1_FILTERED_B, 401},
        {GRAPH1_DERIVATED_B, 501}, {GRAPH1_SMOOTHED_B, 601}, {GRAPH1_COUNTER_B, -3},
        {GRAPH1_ANAOUT_LEVEL, -7}, {GRAPH1_LED_IN0, 1},      {GRAPH1_LED_IN1, 1},
        {GRAPH1_LED_OUT0, 1},      {GRAPH1_LED_OUT1, 0},     {GRAPH1_LED_OUT2, 0},
    };
    for (const auto &c : ints)
        EXPECT_EQ(get_int(graph1, c.control), c.value) << "control " << c.control;
    // 98304 is 0x00018000, which is 1.5 in 16.16 fixed point.
    EXPECT_DOUBLE_EQ(get_double(graph1, GRAPH1_RESULT_A), 1.5);
    EXPECT_DOUBLE_EQ(get_double(graph1, GRAPH1_RESULT_B), 1.5);
    // 600 scan ticks read as 10 us and give 100.0; 90 A/D ticks give 1.5 on the same scale.
    EXPECT_DOUBLE_EQ(get_double(tab7, TAB7_SAMPLE_FREQ), 100.0);
    EXPECT_DOUBLE_EQ(get_double(tab7, TAB7_AD_TIME), 1.5);

    // 0x0006 clears bits 0, 8 and 9 and sets bits 1 and 2, so every LED changes state.
    d.io_status = 0x0006;
    update_DATA(&d, &traces);
    const int leds[5][2] = {{GRAPH1_LED_IN0, 0},
                            {GRAPH1_LED_IN1, 0},
                            {GRAPH1_LED_OUT0, 0},
                            {GRAPH1_LED_OUT1, 1},
                            {GRAPH1_LED_OUT2, 1}};
    for (const auto &l : leds)
        EXPECT_EQ(get_int(graph1, l[0]), l[1]) << "LED " << l[0];
}

// A zero interval shows 0 instead of dividing by zero.
TEST_F(UpdateData, ZeroScanIntervalShowsNoFrequency) {
    live_data d = record_with(0, 0);
    d.scan_ticks = 0;
    update_DATA(&d, &traces);
    EXPECT_EQ(get_double(tab7, TAB7_SAMPLE_FREQ), 0.0);
}

TEST_F(UpdateData, OscillographTimeBase) {
    live_data d = record_with(0, 0);
    d.scan_ticks = 600; /* 10 us */
    para_pc.osci_skip_a = 4;
    osci_mode = 1;
    update_DATA(&d, &traces);
    // 0.04 matches the 10 us scan interval times the skip of 4, read in milliseconds.
    EXPECT_DOUBLE_EQ(osci_gain, 0.04);
    osci_mode = 0;
    update_DATA(&d, &traces);
    EXPECT_EQ(osci_gain, 1.0);
}

TEST_F(UpdateData, ShiftsTheHistoryAndFeedsTheStripchart) {
    // A copy is used, so the zoom changes below don't alter the shared traces.
    trace_data t = traces; /* A and B evaluated values, margin 4096, 129 points */
    live_data first = record_with(1, 2), second = record_with(3, 4);
    update_DATA(&first, &t);
    update_DATA(&second, &t);
    // Column 7 holds the A counter and column 19 the B counter; the newest record is in the last
    // row and the one before it in the row above.
    EXPECT_EQ(stc_data[STC_ROWS - 2][7], 1.0);
    EXPECT_EQ(stc_data[STC_ROWS - 1][7], 3.0);
    EXPECT_EQ(stc_data[STC_ROWS - 1][19], 4.0);
    EXPECT_EQ(stc_data[0][7], 0.0);

    /* The chart shows the newest 129 points; its last point is the new row. */
    std::vector<double> points(200);
    int n = 0;
    // Trace 8 carries column 7. The buffer of 200 is larger than any count the chart returns here.
    ASSERT_EQ(ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 8, points.data(), 200, &n), UI_OK);
    EXPECT_EQ(n, 129);
    EXPECT_EQ(points[n - 1], 3.0);
    EXPECT_EQ(points[n - 2], 1.0);

    double lo = 0, hi = 0;
    // The initial margin of 4096 spreads the axis over the whole scale, 0 to 4095.
    ui_strip_get_y_range(graph1, GRAPH1_STRIPCHART, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 4095.0);

    /* A narrow margin and a horizontal zoom of 128: 17 points per screen. */
    t.stc_vzoom = 100;
    t.stc_hzoom = 128;
    // Filling every row with the same record keeps zeros in older rows from pulling the mean down,
    // so the range is exactly the evaluated values plus or minus 100.
    for (int i = 0; i < STC_ROWS; i++)
        update_DATA(&second, &t);
    ui_strip_get_y_range(graph1, GRAPH1_STRIPCHART, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 200.0); /* evaluated values 300 and 301 */
    EXPECT_DOUBLE_EQ(hi, 401.0);
    ASSERT_EQ(ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 8, points.data(), 200, &n), UI_OK);
    EXPECT_EQ(n, 17);

    /* After many frames the chart still shows exactly the history, newest
     * last, although it is fed one row at a time once it holds the history;
     * a cleared chart gets the whole history again. */
    t = traces;
    // Counters differ in every frame, so each history row can be told apart in the chart.
    for (int i = 0; i < 3 * STC_ROWS; i++) {
        live_data d = record_with(i, 1000 + i);
        update_DATA(&d, &t);
    }
    // The first pass checks the chart after normal feeding. It then clears the chart and feeds one
    // record, and the second pass checks that the whole history was put back.
    for (int cleared = 0; cleared < 2; cleared++) {
        ASSERT_EQ(ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 8, points.data(), 200, &n), UI_OK);
        // This guarantees that n - STC_ROWS is not negative before indexing.
        ASSERT_GE(n, STC_ROWS);
        for (int r = 0; r < STC_ROWS; r++)
            ASSERT_EQ(points[n - STC_ROWS + r], stc_data[r][7]) << "row " << r << (cleared ? ", cleared" : "");
        ui_strip_clear(graph1, GRAPH1_STRIPCHART);
        live_data d = record_with(7, 8);
        update_DATA(&d, &t);
    }
}

} // namespace
