/*
 * Arithmetic of the analog output's transfer characteristic (see
 * anaout_calc.h). Pure.
 */
#include "anaout/anaout_calc.h"

#include <algorithm>
#include <cmath>

// Any n other than 1, 2 or 3 reads record 0. This includes negative values and values above 3.
// anaout_set_record maps n the same way, so a record read with n is written back to the same
// fields.
anaout_scale anaout_get_record(const para_block *block, int n) {
    switch (n) {
    case 1:
        return {block->anaout1_gain, block->anaout1_shift, block->anaout1_offset};
    case 2:
        return {block->anaout2_gain, block->anaout2_shift, block->anaout2_offset};
    case 3:
        return {block->anaout3_gain, block->anaout3_shift, block->anaout3_offset};
    default:
        return {block->anaout0_gain, block->anaout0_shift, block->anaout0_offset};
    }
}

// The field mapping matches anaout_get_record, including the fallback of any other n to record 0.
void anaout_set_record(para_block *block, int n, const anaout_scale &r) {
    switch (n) {
    case 1:
        block->anaout1_gain = r.gain, block->anaout1_shift = r.shift, block->anaout1_offset = r.offset;
        break;
    case 2:
        block->anaout2_gain = r.gain, block->anaout2_shift = r.shift, block->anaout2_offset = r.offset;
        break;
    case 3:
        block->anaout3_gain = r.gain, block->anaout3_shift = r.shift, block->anaout3_offset = r.offset;
        break;
    default:
        block->anaout0_gain = r.gain, block->anaout0_shift = r.shift, block->anaout0_offset = r.offset;
        break;
    }
}

// Any channel other than 1 gets channel A's band. That includes 2, which set_anaout_transfer
// passes for typed end points.
anaout_band anaout_channel_band(const para_block *block, int channel) {
    if (channel == 1) return {block->reference0_b, block->low_tol0_b, block->high_tol0_b};
    return {block->reference0_a, block->low_tol0_a, block->high_tol0_a};
}

// The gain carries 15 fractional bits. For example, the NO SCALE record {16384, 1, 0} gives right
// = 14, so x * 16384 >> 14 = x. REF x2 {16384, 2, ...} gives right = 13, so the product is 2x.
int anaout_output(const anaout_scale &record, int x) {
    int64_t p = (int64_t)x * record.gain;
    const int right = 15 - record.shift;
    if (right >= 0) {
        // Shifting a 64-bit value by 63 or more is undefined. Such shifts, which need shift <=
        // -48, give the sign of p instead: -1 or 0.
        p = right >= 63 ? (p < 0 ? -1 : 0) : p >> right; // arithmetic shift of a signed value
    } else {
        const int left = -right;
        // |p| < 2^28, so 34 more bits still fit; beyond that the output is clamped anyway.
        if (left > 34)
            p = p > 0 ? INT64_MAX / 4 : p < 0 ? INT64_MIN / 4 : 0;
        else
            p *= (int64_t)1 << left;
    }
    // The offset is added after scaling and is in output counts. Example: REF x1 with reference
    // 1000 has offset 1048, so x = 1000 gives 1000 + 1048 = 2048 before the clamp.
    p += record.offset;
    return (int)std::clamp<int64_t>(p, 0, ANAOUT_FULL_SCALE);
}

// The limits are computed in 64 bits so reference plus or minus tolerance cannot overflow. They
// are cut to 0..4095.0 in 16.16 form before >> 16 truncates them to counts. Example: reference
// 2000.0 with tolerances 100.0 each gives lo 1900 and hi 2100.
anaout_zoom_limits anaout_zoom_band(const anaout_band &band) {
    int64_t lo = (int64_t)band.reference - band.low_tol;
    int64_t hi = (int64_t)band.reference + band.high_tol;
    if (lo < 0) lo = 0;
    if (hi > ANAOUT_TOL_MAX_FIXED) hi = ANAOUT_TOL_MAX_FIXED;
    anaout_zoom_limits z;
    z.reference = band.reference >> 16;
    z.lo = (int)(lo >> 16);
    z.hi = (int)(hi >> 16);
    // Equal limits, limits within one count, and a band turned upside down
    // by negative tolerances give no usable span.
    z.usable = hi != lo && z.hi > z.lo;
    return z;
}

// A null record writes nothing and returns 0.
int anaout_compute(int mode, const anaout_band &band, anaout_scale *record) {
    if (!record) return 0;
    // The reference in whole counts; the fraction is truncated.
    const int r = band.reference >> 16;
    switch (mode) {
    case ANAOUT_OFF:
        *record = {0, 0, 0};
        return 1;
    case ANAOUT_NO_SCALE:
        *record = {16384, 1, 0};
        return 1;
    // An offset of 2048 - r maps the source value r to output 2048. The x2 and x4 modes scale r by
    // the slope so the same point still lands on 2048.
    case ANAOUT_REF_X1:
        *record = {16384, 1, ANAOUT_MID - r};
        return 1;
    case ANAOUT_REF_X2:
        *record = {16384, 2, ANAOUT_MID - 2 * r};
        return 1;
    case ANAOUT_REF_X4:
        *record = {16384, 3, ANAOUT_MID - 4 * r};
        return 1;
    case ANAOUT_INV_X1:
        *record = {-16384, 1, ANAOUT_MID + r};
        return 1;
    case ANAOUT_INV_X2:
        *record = {-16384, 2, ANAOUT_MID + 2 * r};
        return 1;
    case ANAOUT_INV_X4:
        *record = {-16384, 3, ANAOUT_MID + 4 * r};
        return 1;
    case ANAOUT_ZOOM_TOL: {
        const anaout_zoom_limits z = anaout_zoom_band(band);
        if (!z.usable) return 0;
        const int span = z.hi - z.lo;
        // The loop halves g until it drops below the span. Because the span is at most 4095, this
        // runs at least once, and f = g / span ends in 0.5..1, so 32768 f fits an int16 gain.
        // Example: lo 1900, hi 2100, span 200 stops at g 128, s 5, f 0.64. That gives gain 20971,
        // slope about 20.48 = 4096 / 200, and offset (int)(-1216) * 32 = -38912. So x 1900 gives 0
        // after the clamp and x 2100 gives 4094.
        double g = 4096.0;
        int s = 0;
        while (g >= span) {
            g /= 2;
            s++;
        }
        const double f = g / span;
        // Truncating -f * lo before the multiply makes the offset a whole multiple of 2^s.
        const int64_t offset = (int64_t)(-f * z.lo) * ((int64_t)1 << s);
        *record = {(int16_t)(int)(ANAOUT_MANTISSA_SCALE * f), (int16_t)s, (int32_t)offset};
        return 1;
    }
    default:
        return 0; // ANAOUT_KEEP and unknown modes leave the record
    }
}

namespace {

// Used for every end point so that x.5 values round to the larger magnitude.
int round_away(double v) {
    return (int)std::round(v); // std::round rounds halves away from zero
}

} // namespace

// The line is monotone, so it misses the square only when both ends are below 0 or both are above
// 4095. With a rising line, the start is on the left edge or where the line crosses 0, and the end
// is on the right edge or where it crosses 4095. A falling line swaps which crossing each end
// takes. Example: slope 2, offset -2048 gives start (1024, 0). Its value at 4095 is 6142, so the
// end is ((4095 + 2048) / 2 = 3071.5 rounded to 3072, 4095).
void factor_to_xy(const anaout_scale &record, anaout_point *start, anaout_point *end) {
    anaout_point a{0, 0}, b{0, 0};
    // The slope as the unit applies it: gain * 2^shift / 32768, without the
    // bits an integer shift of the gain would lose.
    const double slope = std::ldexp((double)record.gain, record.shift) / ANAOUT_MANTISSA_SCALE;
    const double g = record.offset;
    const double top = ANAOUT_FULL_SCALE;
    // A gain of 0 (the OFF record) leaves both points at (0, 0).
    if (slope != 0.0) {
        const double l = top * slope + g;
        const bool misses = (g < 0 && l < 0) || (g > top && l > top);
        if (!misses && slope > 0) {
            if (g >= 0 && g <= top)
                a = {0, round_away(g)};
            else if (g < 0)
                a = {round_away(-g / slope), 0};
            if (l >= 0 && l <= top)
                b = {ANAOUT_FULL_SCALE, round_away(l)};
            else
                b = {round_away((top - g) / slope), ANAOUT_FULL_SCALE};
        } else if (!misses) {
            if (l >= 0 && l <= top)
                b = {ANAOUT_FULL_SCALE, round_away(l)};
            else if (l < 0)
                b = {round_away(-g / slope), 0};
            if (g >= 0 && g <= top)
                a = {0, round_away(g)};
            else if (g > top)
                a = {round_away((top - g) / slope), ANAOUT_FULL_SCALE};
        }
    }
    if (start) *start = a;
    if (end) *end = b;
}

// The slope c is normalised by powers of two into 0.5..1 in magnitude, and the count e becomes the
// shift. Example: (1000, 0) to (2000, 4095) gives c 4.095 and intercept -4095. Three halvings give
// 0.511875, so gain 16773 and shift 3, which reproduces slope 4.095.
void xy_to_factor(anaout_scale *record, const anaout_point &start, const anaout_point &end) {
    if (!record) return;
    if (start.y == end.y || start.x == end.x) {
        *record = {0, 0, 0};
        return;
    }
    double c = (double)(end.y - start.y) / (end.x - start.x);
    const double d = start.y - c * start.x;
    int e = 0;
    // Exactly |c| = 1 is halved once, giving gain 16384 and shift 1: the NO SCALE form.
    if (std::fabs(c) >= 1) {
        while (std::fabs(c) >= 1) {
            c /= 2;
            e++;
        }
    } else {
        while (std::fabs(c) < 0.5) {
            c *= 2;
            e--;
        }
    }
    // Clamping first keeps the conversion to int32_t in range for extreme intercepts, such as from
    // steep lines far from x = 0.
    const double offset = std::clamp(d, (double)INT32_MIN, (double)INT32_MAX);
    *record = {(int16_t)(int)(ANAOUT_MANTISSA_SCALE * c), (int16_t)e, (int32_t)offset};
}
