/*
 * Live data decoding and stripchart arithmetic (see live_data.h). Pure.
 */
#include "display/live_data.h"

namespace {

/* History column of each trace flag that takes part in the automatic range. */
struct range_trace {
    // The pointer to member lets one loop test each trace's visibility flag from the table.
    int trace_data::*flag; // visibility flag in the trace record
    int column;            // history column
};
// The automatic range uses raw, evaluated value, min, max, counter and result of each channel,
// with channel B's columns 12 higher. Max-raw, the auxiliary words, reference and the tolerance
// columns do not take part.
const range_trace range_traces[12] = {
    {&trace_data::a_raw, 0},  {&trace_data::a_value, 2},    {&trace_data::a_min, 5},
    {&trace_data::a_max, 6},  {&trace_data::a_counter, 7},  {&trace_data::a_result, 8},
    {&trace_data::b_raw, 12}, {&trace_data::b_value, 14},   {&trace_data::b_min, 17},
    {&trace_data::b_max, 18}, {&trace_data::b_counter, 19}, {&trace_data::b_result, 20},
};

const double fixed_one = 65536.0; /* 1.0 in 16.16 fixed point */

// The low word comes first, and the result is reinterpreted as signed: low 0x0000 with high 0xFFFF
// gives -65536.
int32_t join(uint16_t low, uint16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

} // namespace

// Each channel occupies 16 words, at word 0 and word 16. Word i matches byte 2 * i of the record,
// and the common block is words 32..35. The int16_t casts keep signed values, so 0xFFFF reads as
// -1.
void live_data_from_words(live_data *data, const uint16_t words[LIVE_WORDS]) {
    for (int ch = 0; ch < 2; ch++) {
        const uint16_t *w = words + 16 * ch;
        chan_data &c = data->chan[ch];
        c.result = join(w[0], w[1]);
        c.counter = join(w[2], w[3]);
        c.raw = static_cast<int16_t>(w[4]);
        c.max_raw = static_cast<int16_t>(w[5]);
        c.val = static_cast<int16_t>(w[6]);
        c.filtered_val = static_cast<int16_t>(w[7]);
        c.derivated_val = static_cast<int16_t>(w[8]);
        c.smoothed_val = static_cast<int16_t>(w[9]);
        c.min_val = static_cast<int16_t>(w[10]);
        c.max_val = static_cast<int16_t>(w[11]);
        c.aux1 = static_cast<int16_t>(w[12]);
        c.aux2 = static_cast<int16_t>(w[13]);
        c.reference = join(w[14], w[15]);
    }
    data->scan_ticks = words[32];
    data->ad_ticks = words[33];
    data->anaout_level = static_cast<int16_t>(words[34]);
    data->io_status = words[35];
}

void live_data_to_words(const live_data *data, uint16_t words[LIVE_WORDS]) {
    for (int ch = 0; ch < 2; ch++) {
        uint16_t *w = words + 16 * ch;
        const chan_data &c = data->chan[ch];
        const int32_t wide[3] = {c.result, c.counter, c.reference};
        // These are the word positions of result, counter and reference. The ten 16-bit fields
        // fill words 4..13 in record order.
        const int at[3] = {0, 2, 14};
        for (int i = 0; i < 3; i++) {
            uint32_t u = static_cast<uint32_t>(wide[i]);
            w[at[i]] = static_cast<uint16_t>(u & 0xFFFFu);
            w[at[i] + 1] = static_cast<uint16_t>(u >> 16);
        }
        const int16_t narrow[10] = {c.raw,          c.max_raw, c.val,     c.filtered_val, c.derivated_val,
                                    c.smoothed_val, c.min_val, c.max_val, c.aux1,         c.aux2};
        for (int i = 0; i < 10; i++)
            w[4 + i] = static_cast<uint16_t>(narrow[i]);
    }
    words[32] = data->scan_ticks;
    words[33] = data->ad_ticks;
    words[34] = static_cast<uint16_t>(data->anaout_level);
    words[35] = data->io_status;
}

int16_t evaluated_value(const chan_data *chan, int use_filtered, int use_derivation) {
    // When both flags are set, the filtered value wins over the derivative.
    if (use_filtered) return chan->filtered_val;
    if (use_derivation) return chan->derivated_val;
    return chan->val;
}

void stc_fill_row(const live_data *data, const para_block *para, double row[STC_COLS]) {
    const int use_filtered[2] = {para->iir_use_filtered_a, para->iir_use_filtered_b};
    const int use_derivation[2] = {para->derivation_a, para->derivation_b};
    const int32_t high_tol[2] = {para->high_tol0_a, para->high_tol0_b};
    const int32_t low_tol[2] = {para->low_tol0_a, para->low_tol0_b};
    for (int ch = 0; ch < 2; ch++) {
        const chan_data &c = data->chan[ch];
        // Channel A fills columns 0..11 and channel B fills columns 12..23, in the same order.
        double *r = row + 12 * ch;
        r[0] = c.raw;
        r[1] = c.max_raw;
        r[2] = evaluated_value(&c, use_filtered[ch], use_derivation[ch]);
        r[3] = c.aux1;
        r[4] = c.aux2;
        r[5] = c.min_val;
        r[6] = c.max_val;
        // The counter is capped at the top of the axis, 4095. Negative counts are not raised.
        r[7] = c.counter > 4095 ? 4095.0 : static_cast<double>(c.counter);
        r[8] = c.result / fixed_one;
        r[9] = c.reference / fixed_one;
        // The sum is formed in double, so reference plus tolerance cannot overflow int32.
        r[10] = (static_cast<double>(c.reference) + static_cast<double>(high_tol[ch])) / fixed_one;
        r[11] = (static_cast<double>(c.reference) - static_cast<double>(low_tol[ch])) / fixed_one;
    }
}

void stc_auto_range(const double history[STC_ROWS][STC_COLS], const trace_data *traces, double *lo,
                    double *hi) {
    // Starting with low at the top and high at 0 makes an empty selection end with low > high.
    // With margin 0 that gives 4095 > 0, and the range becomes 2046.5..2047.5.
    double low = STC_TOP, high = 0.0;
    for (const range_trace &t : range_traces) {
        if (!(traces->*t.flag)) continue;
        double sum = 0.0;
        for (int r = 0; r < STC_ROWS; r++)
            sum += history[r][t.column];
        // The mean divides by all 128 rows, so a history still filling up pulls the means toward
        // 0.
        double mean = sum / STC_ROWS;
        if (mean < low) low = mean;
        if (mean > high) high = mean;
    }
    low -= traces->stc_vzoom;
    high += traces->stc_vzoom;
    if (low > high) { /* nothing selected, or a negative margin */
        high = (low + high) / 2.0;
        low = high - 1.0;
    }
    if (low < 0.0) low = 0.0;
    if (high > STC_TOP) high = STC_TOP;
    /* A range of less than one digit (a zero margin over a flat trace, or
     * one clamped away at an edge) would leave the axis without a span. */
    if (high - low < 1.0) {
        if (high >= 1.0) {
            low = high - 1.0;
        } else {
            low = 0.0;
            high = 1.0;
        }
    }
    *lo = low;
    *hi = high;
}

int stc_trace_visible(const trace_data *t, int trace) {
    // Traces 1..12 read channel A's flags and traces 13..24 read channel B's, indexed in field
    // order from raw. For example, trace 13 gives case 0, B's raw flag, and trace 21 gives case 8,
    // B's result flag.
    const int *ch = trace <= 12 ? &t->a_raw : &t->b_raw; // a_raw .. a_result, then b_raw .. b_result
    switch ((trace - 1) % 12) {
    case 0:
        return ch[0] != 0; // raw
    case 1:
        return ch[1] != 0; // max raw
    case 2:
    case 3:
        return ch[2] != 0; // evaluated value and auxiliary word 1
    case 4:
        return 0; // auxiliary word 2 is never shown
    case 5:
        return ch[3] != 0; // minimum
    case 6:
        return ch[4] != 0; // maximum
    case 7:
        return ch[5] != 0; // counter
    default:
        return ch[6] != 0; // result, reference and the tolerance band
    }
}
