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

const double fixed_one = 65536.0; /* 1.0 in 16.16 fixed point */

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

    /* 7. The history; the screen shows its newest rows. A chart that holds
     *    the history already gets the new row only, which leaves it showing
     *    the same rows for a 128th of the copying; a new or cleared chart
     *    gets the whole history. */
    int held = 0;
    if (ui_strip_get_count(graph1, GRAPH1_STRIPCHART, &held) == UI_OK && held >= STC_ROWS)
        ui_strip_append(graph1, GRAPH1_STRIPCHART, stc_data[STC_ROWS - 1], STC_COLS);
    else
        ui_strip_append(graph1, GRAPH1_STRIPCHART, &stc_data[0][0], STC_ROWS * STC_COLS);
}

void show_status_line(const char *text) {
    if (graph1 > 0) ui_set_text(graph1, GRAPH1_STATUS, text);
}
