/*
 * The analog output characteristic's arithmetic without a widget: the
 * record of every mode with its end points and output line, zoom tolerance
 * over its limits, two points to a record and back, and the output formula
 * at its extremes. Links no Qt.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "anaout/anaout_calc.h"

namespace {

// Converts to 16.16 fixed point: band.reference >> 16 recovers the integer part. The cast
// truncates, so fixed(1000.75) keeps the fraction as 49152.
int32_t fixed(double v) {
    return (int32_t)(v * 65536);
}

} // namespace

// Every mode maps the reference's integer part 1000 to output 2048. REF x2, for example: 2 * 1000
// + 48 = 2048. The slope is gain * 2^shift / 32768, so 16384 with shift 1 gives 1, shift 2 gives 2
// and shift 3 gives 4.
TEST(AnaoutCalc, ModesGiveRecordsEndPointsAndLines) {
    const anaout_band ref1000 = {fixed(1000.75), fixed(100), fixed(200)};
    const anaout_scale untouched = {123, 4, 56};
    struct {
        const char *name;
        int mode;
        anaout_band band;
        int written;
        anaout_scale record;
        anaout_point start, end;
        int out0, out2048, out4095; // output at source 0, 2048, 4095
    } cases[] = {
        {"OFF", ANAOUT_OFF, ref1000, 1, {0, 0, 0}, {0, 0}, {0, 0}, 0, 0, 0},
        {"NO SCALE", ANAOUT_NO_SCALE, ref1000, 1, {16384, 1, 0}, {0, 0}, {4095, 4095}, 0, 2048, 4095},
        {"keep", ANAOUT_KEEP, ref1000, 0, untouched, {0, 0}, {0, 0}, 0, 0, 0},
        {"REF x1", ANAOUT_REF_X1, ref1000, 1, {16384, 1, 1048}, {0, 1048}, {3047, 4095}, 1048, 3096, 4095},
        {"REF x2, R = 1000",
         ANAOUT_REF_X2,
         ref1000,
         1,
         {16384, 2, 48},
         {0, 48},
         {2024, 4095},
         48,
         4095,
         4095},
        {"REF x4", ANAOUT_REF_X4, ref1000, 1, {16384, 3, -1952}, {488, 0}, {1512, 4095}, 0, 4095, 4095},
        {"Inv x1: starts on the left edge",
         ANAOUT_INV_X1,
         ref1000,
         1,
         {-16384, 1, 3048},
         {0, 3048},
         {3048, 0},
         3048,
         1000,
         0},
        {"Inv x2: starts on the top edge",
         ANAOUT_INV_X2,
         ref1000,
         1,
         {-16384, 2, 4048},
         {0, 4048},
         {2024, 0},
         4048,
         0,
         0},
        {"Inv x4: starts on the top edge",
         ANAOUT_INV_X4,
         ref1000,
         1,
         {-16384, 3, 6048},
         {488, 4095},
         {1512, 0},
         4095,
         0,
         0},
        {"zoom tolerance 0..4095",
         ANAOUT_ZOOM_TOL,
         {fixed(2000), fixed(3000), fixed(3000)},
         1,
         {16388, 1, 0},
         {0, 0},
         {4094, 4095},
         0,
         2048,
         4095}, // slope 4096 / 4095 reaches the top one count early
        {"zoom tolerance 900..1200",
         ANAOUT_ZOOM_TOL,
         {fixed(1000), fixed(100), fixed(200)},
         1,
         {0, 0, 0} /* checked below */,
         {900, 0},
         {1200, 4095},
         0,
         4095,
         4095},
        {"zoom tolerance with equal limits",
         ANAOUT_ZOOM_TOL,
         {fixed(1000), 0, 0},
         0,
         untouched,
         {},
         {},
         0,
         0,
         0},
        {"zoom tolerance within one count",
         ANAOUT_ZOOM_TOL,
         {fixed(1000.1), fixed(0.05), fixed(0.3)},
         0,
         untouched,
         {},
         {},
         0,
         0,
         0},
        {"zoom tolerance upside down",
         ANAOUT_ZOOM_TOL,
         {fixed(1000), fixed(-50), fixed(-50)},
         0,
         untouched,
         {},
         {},
         0,
         0,
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The record is preloaded with the {123, 4, 56} sentinel, so a case that writes nothing
        // can be recognised by the sentinel surviving unchanged.
        anaout_scale r = untouched;
        EXPECT_EQ(anaout_compute(c.mode, c.band, &r), c.written);
        if (std::strncmp(c.name, "zoom tolerance 900", 18) == 0) {
            // 300 counts: g halves from 4096 to 256 (s = 4), f = 256 / 300.
            EXPECT_EQ(r.gain, (int)(32768 * 256.0 / 300));
            EXPECT_EQ(r.shift, 4);
            // The offset carries the factor 16 = 2^shift: 256 / 300 * 900 * 16 = 12288 cancels the
            // slope's value at source 900, giving output 0 there.
            EXPECT_EQ(r.offset, (int)(-256.0 / 300 * 900) * 16);
        } else {
            EXPECT_EQ(r.gain, c.record.gain);
            EXPECT_EQ(r.shift, c.record.shift);
            EXPECT_EQ(r.offset, c.record.offset);
        }
        // A refused case has no record of its own to draw or evaluate.
        if (!c.written) continue;
        anaout_point a, b;
        factor_to_xy(r, &a, &b);
        EXPECT_EQ(a.x, c.start.x);
        EXPECT_EQ(a.y, c.start.y);
        EXPECT_EQ(b.x, c.end.x);
        EXPECT_EQ(b.y, c.end.y);
        EXPECT_EQ(anaout_output(r, 0), c.out0);
        EXPECT_EQ(anaout_output(r, 2048), c.out2048);
        EXPECT_EQ(anaout_output(r, 4095), c.out4095);
    }
}

// The record starts as {1, 1, 1}, so the degenerate pairs must overwrite it with the zero record.
// In the shallow case 26214 / 32768 * 2^-4 = 0.05, which is 200 counts over 4000.
TEST(AnaoutCalc, TwoPointsToRecordAndBack) {
    struct {
        const char *name;
        anaout_point p1, p2;
        anaout_scale record;
        anaout_point start, end;
    } cases[] = {
        {"identity", {0, 0}, {4095, 4095}, {16384, 1, 0}, {0, 0}, {4095, 4095}},
        {"slope 2 through (1000, 0)", {1000, 0}, {2000, 2000}, {16384, 2, -2000}, {1000, 0}, {3048, 4095}},
        {"falling half", {0, 4000}, {4000, 2000}, {-16384, 0, 4000}, {0, 4000}, {4095, 1953}},
        {"shallow: negative exponent", {0, 100}, {4000, 300}, {26214, -4, 100}, {0, 100}, {4095, 305}},
        {"equal outputs", {10, 500}, {3000, 500}, {0, 0, 0}, {0, 0}, {0, 0}},
        {"equal inputs", {700, 0}, {700, 4000}, {0, 0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        anaout_scale r = {1, 1, 1};
        xy_to_factor(&r, c.p1, c.p2);
        EXPECT_EQ(r.gain, c.record.gain);
        EXPECT_EQ(r.shift, c.record.shift);
        EXPECT_EQ(r.offset, c.record.offset);
        anaout_point a, b;
        factor_to_xy(r, &a, &b);
        EXPECT_EQ(a.x, c.start.x);
        EXPECT_EQ(a.y, c.start.y);
        EXPECT_EQ(b.x, c.end.x);
        EXPECT_EQ(b.y, c.end.y);
    }
}

TEST(AnaoutCalc, LinesMissingTheSquareHaveNoEndPoints) {
    // Each line misses the square completely. Slope 1 with offset -5000 stays below 0, and with
    // +5000 stays above 4095. The falling lines stay below 0 with -1 and above 4095 with 9000
    // (-4095 + 9000 = 4905).
    const anaout_scale cases[] = {{16384, 1, -5000}, {16384, 1, 5000}, {-16384, 1, -1}, {-16384, 1, 9000}};
    for (const auto &r : cases) {
        // The points are preset to 9, so the checks show that zeros are written and not just left
        // in place.
        anaout_point a{9, 9}, b{9, 9};
        factor_to_xy(r, &a, &b);
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(a.y, 0);
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.y, 0);
    }
}

TEST(AnaoutCalc, OutputFormulaAtItsExtremes) {
    // Records a parameter file may carry: extreme shifts must clamp, not
    // overflow.
    EXPECT_EQ(anaout_output({32767, 30, 0}, 1), 4095);
    EXPECT_EQ(anaout_output({-32768, 32767, 0}, 4095), 0);
    // A shift of -32768 reduces the product to nothing, so only the offset 100 remains.
    EXPECT_EQ(anaout_output({32767, -32768, 100}, 4095), 100);
    EXPECT_EQ(anaout_output({-1, -100, 7}, 4095), 6); // arithmetic shift of -4095 gives -1
    // An offset at either int32 limit clamps to 4095 or 0 instead of wrapping.
    EXPECT_EQ(anaout_output({16384, 1, INT32_MAX}, 4095), 4095);
    EXPECT_EQ(anaout_output({16384, 1, INT32_MIN}, 4095), 0);
    EXPECT_EQ(anaout_output({16384, 16, 0}, 1), 4095) << "shift above 15 shifts left";
    EXPECT_EQ(anaout_output({16384, 16, 0}, 0), 0);
}

TEST(AnaoutCalc, RecordsAndBandsOfABlock) {
    para_block b;
    // The block is zeroed so that fields the test does not set read as 0.
    std::memset(&b, 0, sizeof b);
    b.reference0_b = fixed(1234);
    b.low_tol0_b = fixed(10);
    b.high_tol0_b = fixed(20);
    for (int n = 0; n < ANAOUT_RECORDS; n++)
        anaout_set_record(&b, n, {(int16_t)(100 + n), (int16_t)n, -n * 1000});
    // Record n goes to the anaoutN fields: record 2 has gain 100 + 2 and record 3 has offset -3 *
    // 1000.
    EXPECT_EQ(b.anaout2_gain, 102);
    EXPECT_EQ(b.anaout3_offset, -3000);
    EXPECT_EQ(anaout_get_record(&b, 1).shift, 1);
    // Channel 1 takes its band from the _b fields; its zoom band is 1234 - 10 to 1234 + 20.
    const anaout_band band = anaout_channel_band(&b, 1);
    EXPECT_EQ(band.reference >> 16, 1234);
    EXPECT_EQ(anaout_zoom_band(band).lo, 1224);
    EXPECT_EQ(anaout_zoom_band(band).hi, 1254);
}
