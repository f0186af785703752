/*
 * Live data: decoding of the data record, the history row, the automatic
 * stripchart range (pure), and update_DATA on the real numerics and
 * general settings panels.
 */
#include "display/gui_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/userif.h"
#include "osci/osci1_ctrl.h"
#include "platform/ui.h"

namespace {

/* ---- decoding ---- */

TEST(LiveData, DecodesPayloadWordsLowWordFirst) {
    uint16_t w[LIVE_WORDS];
    for (int i = 0; i < LIVE_WORDS; i++)
        w[i] = static_cast<uint16_t>(0x0100 + i);
    w[0] = 0x8000; /* result A = 0x00018000 = 1.5 */
    w[1] = 0x0001;
    w[16 + 2] = 0xFFFF; /* counter B = -1 */
    w[16 + 3] = 0xFFFF;
    w[16 + 4] = 0xFFFE; /* raw B = -2 */
    w[35] = 0x0301;
    live_data d;
    live_data_from_words(&d, w);
    EXPECT_EQ(d.chan[CHAN_A].result, 98304);
    EXPECT_EQ(d.chan[CHAN_A].counter, 0x01030102);
    EXPECT_EQ(d.chan[CHAN_A].raw, 0x0104);
    EXPECT_EQ(d.chan[CHAN_A].aux2, 0x010D);
    EXPECT_EQ(d.chan[CHAN_A].reference, 0x010F010E);
    EXPECT_EQ(d.chan[CHAN_B].counter, -1);
    EXPECT_EQ(d.chan[CHAN_B].raw, -2);
    EXPECT_EQ(d.chan[CHAN_B].max_val, 0x011B);
    EXPECT_EQ(d.scan_ticks, 0x0120);
    EXPECT_EQ(d.ad_ticks, 0x0121);
    EXPECT_EQ(d.anaout_level, 0x0122);
    EXPECT_EQ(d.io_status, 0x0301);

    uint16_t back[LIVE_WORDS];
    live_data_to_words(&d, back);
    EXPECT_EQ(std::vector<uint16_t>(back, back + LIVE_WORDS), std::vector<uint16_t>(w, w + LIVE_WORDS));
}

/* ---- history row ---- */

live_data record_with(int32_t counter_a, int32_t counter_b) {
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

TEST(LiveData, HistoryRowColumnsAndLimits) {
    live_data d = record_with(5000, -3);
    para_block p;
    std::memset(&p, 0, sizeof p);
    p.high_tol0_a = 0x7FFF0000; /* the sum overflows 32 bits; it is formed in double */
    p.low_tol0_a = 0x00008000;
    p.high_tol0_b = 0x00010000;
    p.low_tol0_b = -0x7FFFFFFF - 1;
    double row[STC_COLS];
    stc_fill_row(&d, &p, row);
    const double expected[STC_COLS] = {
        100, 200, 300, 900, 1000, 700, 800, 4095, 1.5, 32767.0, 65534.0, 32766.5, /* A */
        101, 201, 301, 901, 1001, 701, 801, -3,   1.5, 32767.0, 32768.0, 65535.0, /* B */
    };
    for (int i = 0; i < STC_COLS; i++)
        EXPECT_DOUBLE_EQ(row[i], expected[i]) << "column " << i;
}

TEST(LiveData, EvaluatedValueFollowsFilterThenDerivation) {
    live_data d = record_with(0, 0);
    struct {
        int16_t filtered, derivation;
        double a, b;
    } cases[] = {{0, 0, 300, 301}, {1, 0, 400, 401}, {0, 1, 500, 501}, {1, 1, 400, 401}};
    for (const auto &c : cases) {
        para_block p;
        std::memset(&p, 0, sizeof p);
        p.iir_use_filtered_a = p.iir_use_filtered_b = c.filtered;
        p.derivation_a = p.derivation_b = c.derivation;
        double row[STC_COLS];
        stc_fill_row(&d, &p, row);
        EXPECT_EQ(row[2], c.a);
        EXPECT_EQ(row[14], c.b);
    }
}

/* ---- automatic range ---- */

enum {
    A_RAW = 1,
    A_VALUE = 2,
    A_MIN = 4,
    A_MAX = 8,
    A_COUNTER = 16,
    A_RESULT = 32,
    B_RAW = 64,
    A_MAX_RAW = 128
};

trace_data selection(int flags, int margin) {
    trace_data t = {};
    t.a_raw = !!(flags & A_RAW);
    t.a_value = !!(flags & A_VALUE);
    t.a_min = !!(flags & A_MIN);
    t.a_max = !!(flags & A_MAX);
    t.a_counter = !!(flags & A_COUNTER);
    t.a_result = !!(flags & A_RESULT);
    t.b_raw = !!(flags & B_RAW);
    t.a_max_raw = !!(flags & A_MAX_RAW);
    t.stc_vzoom = margin;
    t.stc_hzoom = 1024;
    return t;
}

TEST(StripchartRange, WorkedFiguresAndEdges) {
    struct {
        const char *what;
        int flags, margin;
        int rows;           /* newest rows filled, the rest zero */
        double col0, col12; /* A raw and B raw in the filled rows */
        double col1;        /* A max raw */
        double lo, hi;
    } cases[] = {
        {"no trace, margin 100", 0, 100, 128, 4000, 4000, 4000, 2046.5, 2047.5},
        {"A raw 4000, margin 200", A_RAW, 200, 128, 4000, 0, 0, 3800, 4095},
        {"history half filled: the zeros count", A_RAW, 100, 64, 2000, 0, 0, 900, 1100},
        {"first update after start", A_RAW, 100, 1, 1280, 0, 0, 0, 110},
        {"two traces span their means", A_RAW | B_RAW, 50, 128, 1000, 3000, 0, 950, 3050},
        {"maximum raw does not count", A_MAX_RAW, 100, 128, 0, 0, 3000, 2046.5, 2047.5},
        {"negative margin", A_RAW, -100, 128, 2000, 0, 0, 1999, 2000},
        {"zero margin on a flat trace", A_RAW, 0, 128, 2000, 0, 0, 1999, 2000},
        {"zero margin at the bottom", A_RAW, 0, 128, 0, 0, 0, 0, 1},
        {"initial margin 4096", A_RAW, 4096, 128, 2000, 0, 0, 0, 4095},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        static double hist[STC_ROWS][STC_COLS];
        std::memset(hist, 0, sizeof hist);
        for (int r = STC_ROWS - c.rows; r < STC_ROWS; r++) {
            hist[r][0] = c.col0;
            hist[r][1] = c.col1;
            hist[r][12] = c.col12;
        }
        trace_data t = selection(c.flags, c.margin);
        double lo = -1, hi = -1;
        stc_auto_range(hist, &t, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, c.lo);
        EXPECT_DOUBLE_EQ(hi, c.hi);
    }
}

TEST(StripchartRange, EachSelectableTraceUsesItsColumn) {
    struct {
        int trace_data::*flag;
        int column;
    } cases[] = {{&trace_data::a_raw, 0},  {&trace_data::a_value, 2},    {&trace_data::a_min, 5},
                 {&trace_data::a_max, 6},  {&trace_data::a_counter, 7},  {&trace_data::a_result, 8},
                 {&trace_data::b_raw, 12}, {&trace_data::b_value, 14},   {&trace_data::b_min, 17},
                 {&trace_data::b_max, 18}, {&trace_data::b_counter, 19}, {&trace_data::b_result, 20}};
    static double hist[STC_ROWS][STC_COLS];
    for (const auto &c : cases) {
        std::memset(hist, 0, sizeof hist);
        for (int r = 0; r < STC_ROWS; r++)
            hist[r][c.column] = 1000.0;
        trace_data t = selection(0, 10);
        t.*c.flag = 1;
        double lo = 0, hi = 0;
        stc_auto_range(hist, &t, &lo, &hi);
        EXPECT_EQ(lo, 990.0) << "column " << c.column;
        EXPECT_EQ(hi, 1010.0) << "column " << c.column;
    }
}

/* ---- update_DATA on the real panels ---- */

class UpdateData : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        graph1 = ui_load_panel(0, KORVEX_BIN_DIR "/" UIR_FILE_NAME, RES_GRAPH1);
        tab7 = ui_load_panel(0, KORVEX_BIN_DIR "/" UIR_FILE_NAME, RES_TAB7);
        ASSERT_GT(graph1, 0);
        ASSERT_GT(tab7, 0);
        /* start-up gives the stripchart its 24 traces */
        ASSERT_EQ(ui_strip_set_trace_count(graph1, GRAPH1_STRIPCHART, STC_COLS), UI_OK);
        std::memset(stc_data, 0, sizeof stc_data);
        std::memset(&para_pc, 0, sizeof para_pc);
        osci_mode = 0;
        osci_gain = 1.0;
    }
    void TearDown() override {
        ui_discard_panel(graph1);
        ui_discard_panel(tab7);
        graph1 = tab7 = 0;
    }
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
    EXPECT_DOUBLE_EQ(get_double(graph1, GRAPH1_RESULT_A), 1.5);
    EXPECT_DOUBLE_EQ(get_double(graph1, GRAPH1_RESULT_B), 1.5);
    EXPECT_DOUBLE_EQ(get_double(tab7, TAB7_SAMPLE_FREQ), 100.0);
    EXPECT_DOUBLE_EQ(get_double(tab7, TAB7_AD_TIME), 1.5);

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
    EXPECT_DOUBLE_EQ(osci_gain, 0.04);
    osci_mode = 0;
    update_DATA(&d, &traces);
    EXPECT_EQ(osci_gain, 1.0);
}

TEST_F(UpdateData, ShiftsTheHistoryAndFeedsTheStripchart) {
    trace_data t = traces; /* A and B evaluated values, margin 4096, 129 points */
    live_data first = record_with(1, 2), second = record_with(3, 4);
    update_DATA(&first, &t);
    update_DATA(&second, &t);
    EXPECT_EQ(stc_data[STC_ROWS - 2][7], 1.0);
    EXPECT_EQ(stc_data[STC_ROWS - 1][7], 3.0);
    EXPECT_EQ(stc_data[STC_ROWS - 1][19], 4.0);
    EXPECT_EQ(stc_data[0][7], 0.0);

    /* The chart shows the newest 129 points; its last point is the new row. */
    std::vector<double> points(200);
    int n = 0;
    ASSERT_EQ(ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 8, points.data(), 200, &n), UI_OK);
    EXPECT_EQ(n, 129);
    EXPECT_EQ(points[n - 1], 3.0);
    EXPECT_EQ(points[n - 2], 1.0);

    double lo = 0, hi = 0;
    ui_strip_get_y_range(graph1, GRAPH1_STRIPCHART, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 4095.0);

    /* A narrow margin and a horizontal zoom of 128: 17 points per screen. */
    t.stc_vzoom = 100;
    t.stc_hzoom = 128;
    for (int i = 0; i < STC_ROWS; i++)
        update_DATA(&second, &t);
    ui_strip_get_y_range(graph1, GRAPH1_STRIPCHART, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 200.0); /* evaluated values 300 and 301 */
    EXPECT_DOUBLE_EQ(hi, 401.0);
    ASSERT_EQ(ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 8, points.data(), 200, &n), UI_OK);
    EXPECT_EQ(n, 17);
}

} // namespace
