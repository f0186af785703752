/*
 * Live data: decoding of the data record, the stripchart history with its
 * automatic range, and update_DATA. Writes only the live displays of the
 * numerics and general settings panels, the stripchart, stc_data and
 * osci_gain.
 */
#include "display/gui_update.h"

#include <cstring>

#include "panels/app_state.h"
#include "panels/userif.h"
#include "osci/osci1_ctrl.h"
#include "platform/ui.h"

live_data rawdata;
double stc_data[STC_ROWS][STC_COLS];

namespace {

/* Numeric displays of one channel on the numerics panel. */
struct chan_displays {
    int raw, max_raw, val, min_val, max_val, filtered, derivated, smoothed, counter,
        result; // control numbers
};
const chan_displays displays[2] = {
    {GRAPH1_RAW_A, GRAPH1_MAX_RAW_A, GRAPH1_VAL_A, GRAPH1_MIN_VAL_A, GRAPH1_MAX_VAL_A, GRAPH1_FILTERED_A,
     GRAPH1_DERIVATED_A, GRAPH1_SMOOTHED_A, GRAPH1_COUNTER_A, GRAPH1_RESULT_A},
    {GRAPH1_RAW_B, GRAPH1_MAX_RAW_B, GRAPH1_VAL_B, GRAPH1_MIN_VAL_B, GRAPH1_MAX_VAL_B, GRAPH1_FILTERED_B,
     GRAPH1_DERIVATED_B, GRAPH1_SMOOTHED_B, GRAPH1_COUNTER_B, GRAPH1_RESULT_B},
};

/* LEDs and the io_status bit each shows. */
struct led_bit {
    int control;  // LED on the numerics panel
    unsigned bit; // mask in io_status
};
const led_bit leds[5] = {{GRAPH1_LED_IN0, 0x0100u},
                         {GRAPH1_LED_IN1, 0x0200u},
                         {GRAPH1_LED_OUT0, 0x0001u},
                         {GRAPH1_LED_OUT1, 0x0002u},
                         {GRAPH1_LED_OUT2, 0x0004u}};

/* History column of each trace flag that takes part in the automatic range. */
struct range_trace {
    int trace_data::*flag; // visibility flag in the trace record
    int column;            // history column
};
const range_trace range_traces[12] = {
    {&trace_data::a_raw, 0},  {&trace_data::a_value, 2},    {&trace_data::a_min, 5},
    {&trace_data::a_max, 6},  {&trace_data::a_counter, 7},  {&trace_data::a_result, 8},
    {&trace_data::b_raw, 12}, {&trace_data::b_value, 14},   {&trace_data::b_min, 17},
    {&trace_data::b_max, 18}, {&trace_data::b_counter, 19}, {&trace_data::b_result, 20},
};

const double fixed_one = 65536.0; /* 1.0 in 16.16 fixed point */

int32_t join(uint16_t low, uint16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

void show_channel(const chan_data &c, const chan_displays &d) {
    ui_set_int(graph1, d.raw, c.raw);
    ui_set_int(graph1, d.max_raw, c.max_raw);
    ui_set_int(graph1, d.val, c.val);
    ui_set_int(graph1, d.min_val, c.min_val);
    ui_set_int(graph1, d.max_val, c.max_val);
    ui_set_int(graph1, d.filtered, c.filtered_val);
    ui_set_int(graph1, d.derivated, c.derivated_val);
    ui_set_int(graph1, d.smoothed, c.smoothed_val);
    ui_set_int(graph1, d.counter, c.counter);
    ui_set_double(graph1, d.result, c.result / fixed_one);
}

} // namespace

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
        double *r = row + 12 * ch;
        r[0] = c.raw;
        r[1] = c.max_raw;
        r[2] = evaluated_value(&c, use_filtered[ch], use_derivation[ch]);
        r[3] = c.aux1;
        r[4] = c.aux2;
        r[5] = c.min_val;
        r[6] = c.max_val;
        r[7] = c.counter > 4095 ? 4095.0 : static_cast<double>(c.counter);
        r[8] = c.result / fixed_one;
        r[9] = c.reference / fixed_one;
        r[10] = (static_cast<double>(c.reference) + static_cast<double>(high_tol[ch])) / fixed_one;
        r[11] = (static_cast<double>(c.reference) - static_cast<double>(low_tol[ch])) / fixed_one;
    }
}

void stc_auto_range(const double history[STC_ROWS][STC_COLS], const trace_data *traces, double *lo,
                    double *hi) {
    double low = STC_TOP, high = 0.0;
    for (const range_trace &t : range_traces) {
        if (!(traces->*t.flag)) continue;
        double sum = 0.0;
        for (int r = 0; r < STC_ROWS; r++)
            sum += history[r][t.column];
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

void update_DATA(const live_data *data, const trace_data *traces) {
    /* 1. Numeric displays: channel A, A/D duration, channel B, sampling frequency. */
    show_channel(data->chan[CHAN_A], displays[CHAN_A]);
    ui_set_double(tab7, TAB7_AD_TIME, data->ad_ticks / 60.0);
    show_channel(data->chan[CHAN_B], displays[CHAN_B]);
    /* An interval of 0 ticks would be an infinite frequency; show 0 instead. */
    ui_set_double(tab7, TAB7_SAMPLE_FREQ, data->scan_ticks ? 60000.0 / data->scan_ticks : 0.0);

    /* 2. Time per oscillograph sample in milliseconds. */
    if (osci_mode)
        osci_gain = data->scan_ticks / 60000.0 * para_pc.osci_skip_a;
    else
        osci_gain = 1.0;

    /* 3. Analog output level and LEDs. */
    ui_set_int(graph1, GRAPH1_ANAOUT_LEVEL, data->anaout_level);
    for (const led_bit &led : leds)
        ui_set_int(graph1, led.control, (data->io_status & led.bit) ? 1 : 0);

    /* 4. History: drop the oldest row, append the new one. */
    std::memmove(&stc_data[0][0], &stc_data[1][0], sizeof(double) * (STC_ROWS - 1) * STC_COLS);
    stc_fill_row(data, &para_pc, stc_data[STC_ROWS - 1]);

    /* 5. Automatic vertical range. */
    double lo = 0.0, hi = STC_TOP;
    stc_auto_range(stc_data, traces, &lo, &hi);
    ui_strip_set_y_range(graph1, GRAPH1_STRIPCHART, lo, hi);

    /* 6. Points per screen. */
    ui_strip_set_points_per_screen(graph1, GRAPH1_STRIPCHART, (traces->stc_hzoom >> 3) + 1);

    /* 7. The whole history; the screen shows its newest rows. */
    ui_strip_append(graph1, GRAPH1_STRIPCHART, &stc_data[0][0], STC_ROWS * STC_COLS);
}

void show_status_line(const char *text) {
    if (graph1 > 0) ui_set_text(graph1, GRAPH1_STATUS, text);
}
