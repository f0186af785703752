/*
 * Live data: decoding of the data record, the history row and the
 * automatic stripchart range. Pure: no panel, no Qt.
 */
#include "display/live_data.h"
#include "tests/display/live_data_samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/* ---- decoding ---- */

TEST(LiveData, DecodesPayloadWordsLowWordFirst) {
    // Each word starts as 0x0100 plus its index, so a decoded field shows where it came from. For
    // example, counter A is 0x01030102 from words 2 (low) and 3 (high). Channel B starts at word
    // 16, and the scan and A/D ticks, the analogue level and the I/O status are at words 32 to 35.
    uint16_t w[LIVE_WORDS];
    for (int i = 0; i < LIVE_WORDS; i++)
        w[i] = static_cast<uint16_t>(0x0100 + i);
    // 0x00018000 is 98304, which is 1.5 in 16.16 fixed point.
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
    // Encoding the decoded record must give back every word, so the two layouts agree.
    live_data_to_words(&d, back);
    EXPECT_EQ(std::vector<uint16_t>(back, back + LIVE_WORDS), std::vector<uint16_t>(w, w + LIVE_WORDS));
}

/* ---- history row ---- */

TEST(LiveData, HistoryRowColumnsAndLimits) {
    live_data d = record_with(5000, -3);
    para_block p;
    std::memset(&p, 0, sizeof p);
    // Each channel's row holds raw, max raw, evaluated value, aux1, aux2, min, max, counter,
    // result, reference, reference plus high tolerance and reference minus low tolerance. For A,
    // 32767 + 32767 = 65534 and 32767 - 0.5 = 32766.5. For B, 32767 + 1 = 32768 and 32767 + 32768
    // = 65535. Counter A at 5000 shows as 4095, while counter B at -3 stays -3.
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

// The filtered value (400) wins whenever its flag is set, even with derivation on; derivation
// alone gives 500, and neither gives the plain value 300.
TEST(LiveData, EvaluatedValueFollowsFilterThenDerivation) {
    live_data d = record_with(0, 0);
    struct {
        int16_t filtered, derivation;
        double a, b;
    } cases[] = {{0, 0, 300, 301}, {1, 0, 400, 401}, {0, 1, 500, 501}, {1, 1, 400, 401}};
    for (const auto &c : cases) {
        para_block p;
        // Zeroing the block leaves every flag this case doesn't set off.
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
    // Bit flags for a few traces let a case name its selection in one number; the other traces are
    // set through member pointers.
    A_RAW = 1,
    A_VALUE = 2,
    A_MIN = 4,
    A_MAX = 8,
    A_COUNTER = 16,
    A_RESULT = 32,
    B_RAW = 64,
    A_MAX_RAW = 128
};

// Zero initialisation turns off every trace without a flag; the margin goes into stc_vzoom.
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

// The range is the mean of the selected columns over all rows, plus or minus the margin, clamped
// to 0 and 4095. One row at 1280 averages 10 over 128 rows, so 10 - 100 clamps to 0 and 10 + 100
// gives 110. With no trace selected, the range is 2047 plus or minus 0.5. With a zero or negative
// margin, the range keeps one digit below the mean, or above it at 0.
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
        // Filled rows are the newest, at the bottom of the history, and older rows stay zero.
        for (int r = STC_ROWS - c.rows; r < STC_ROWS; r++) {
            hist[r][0] = c.col0;
            hist[r][1] = c.col1;
            hist[r][12] = c.col12;
        }
        trace_data t = selection(c.flags, c.margin);
        // Starting at -1 makes an output that was never written fail.
        double lo = -1, hi = -1;
        stc_auto_range(hist, &t, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, c.lo);
        EXPECT_DOUBLE_EQ(hi, c.hi);
    }
}

// Channel B columns are channel A's plus 12. With a margin of 10, a flat 1000 gives 990 to 1010.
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
        // The member pointer switches on exactly this case's trace.
        t.*c.flag = 1;
        double lo = 0, hi = 0;
        stc_auto_range(hist, &t, &lo, &hi);
        EXPECT_EQ(lo, 990.0) << "column " << c.column;
        EXPECT_EQ(hi, 1010.0) << "column " << c.column;
    }
}

} // namespace
