/*
 * The binding between the parameter block and the parameter panels: reading
 * the panels into a block for a storage target, and showing a block on
 * every panel. The field conversions themselves are para_convert's.
 *
 * Panels are addressed through the shell's handles; a panel that is not
 * loaded is skipped (its controls neither show nor give values). Nothing
 * here keeps state of its own besides the blocks it is handed.
 */
#include "params/para_binding.h"

#include "display/gui_update.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "anaout/anaout_para.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "params/conditions_list.h"
#include "params/para_convert.h"
#include "params/para_exchange.h"
#include "params/scope_para.h"
#include "params/tab2_ctrl.h"
#include "params/tab7_ctrl.h"
#include "platform/ui.h"

namespace {

/* ---- the fields of one channel panel ---- */

struct chan_fields {
    int16_t *power;
    int16_t *trigger;
    int16_t *hysteresis;
    int16_t *timer;
    uint16_t *timer_cond;
    int16_t *timer_mode;
    uint16_t *counter_cond;
    int16_t *normalisation;
    uint16_t *output_cond;
    int16_t *out_min_on;
    uint16_t *eval_begin_cond;
    uint16_t *eval_cond;
    int16_t *eval_mode;
    int16_t *averaging;
};

chan_fields fields_of(para_block *b, int channel) {
    if (channel == 0)
        return {&b->power_a,     &b->trigger1_a,   &b->trigger1_hyst_a,  &b->timer_a,
                b->timer_cond_a, &b->timer_mode_a, b->counter_cond_a,    &b->normalisation_a,
                b->output0_cond, &b->out0_min_on,  b->eval_begin_cond_a, b->eval_cond_a,
                &b->eval_mode_a, &b->averaging_a};
    return {&b->power_b,          &b->trigger1_b,    &b->trigger1_hyst_b, &b->timer_b,     b->timer_cond_b,
            &b->timer_mode_b,     b->counter_cond_b, &b->normalisation_b, b->output1_cond, &b->out1_min_on,
            b->eval_begin_cond_b, b->eval_cond_b,    &b->eval_mode_b,     &b->averaging_b};
}

int chan_panel(int channel) {
    return channel == 0 ? tab2 : tab3;
}

/* ---- reading controls into fields ---- */

int16_t to16(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

/* The control's integer value into a 16-bit field (low 16 bits); the field
 * stays as it was when the control cannot be read. */
void take16(int panel, int control, int16_t *field) {
    int v;
    if (panel > 0 && ui_get_int(panel, control, &v) == UI_OK) *field = to16(v);
}

/* A flag control: 1 when the control is not 0. */
void take_flag(int panel, int control, int16_t *field) {
    int v;
    if (panel > 0 && ui_get_int(panel, control, &v) == UI_OK) *field = v != 0 ? 1 : 0;
}

/* The selected entry of a condition list into a condition of the kind. */
void take_cond(int panel, int control, uint16_t *cond, int kind) {
    int index = -1;
    if (panel > 0 && ui_list_get_index(panel, control, &index) == UI_OK)
        string2cond(cond, nullptr, kind, panel, control, index);
}

void take_fixed(int panel, int table, int column, int32_t *field) {
    double v;
    if (panel > 0 && ui_table_get_double(panel, table, 1, column, &v) == UI_OK) *field = fixed_from_digits(v);
}

/* ---- showing fields on controls ---- */

void show_int(int panel, int control, int v) {
    if (panel > 0) ui_set_int(panel, control, v);
}

/* A ring of numbered entries: selects the entry carrying v, or adds a "User"
 * entry for it, so that a value the list does not offer is shown and read
 * back unchanged instead of the previous selection. */
void show_ring(int panel, int control, int v) {
    if (panel > 0) enlist_short_with_test(panel, control, v);
}

void show_cond(int panel, int control, const uint16_t *cond, int kind) {
    if (panel > 0) cond2string(cond, nullptr, kind, panel, control);
}

void show_fixed(int panel, int table, int column, int32_t v) {
    if (panel > 0) ui_table_set_double(panel, table, 1, column, v / 65536.0);
}

/* ---- sensor panels ---- */

void acquire_channel(para_block *b, int channel) {
    const int p = chan_panel(channel);
    if (p <= 0) return;
    chan_fields f = fields_of(b, channel);
    take16(p, CHAN_POWER, f.power);
    take16(p, CHAN_TRIGGER, f.trigger);
    take16(p, CHAN_TRIGGER_HYST, f.hysteresis);
    int sw, interval;
    if (ui_get_int(p, CHAN_TIMER_ON, &sw) == UI_OK && ui_get_int(p, CHAN_TIMER_INTERVAL, &interval) == UI_OK)
        *f.timer = timer_from_controls(sw, interval);
    take_cond(p, CHAN_TIMER_COND, f.timer_cond, COND_EVENT);
    take_flag(p, CHAN_TIMER_MODE, f.timer_mode);
    take_cond(p, CHAN_COUNTER_COND, f.counter_cond, COND_EVENT);
    take_flag(p, CHAN_NORMALISATION, f.normalisation);
    take_cond(p, CHAN_OUTPUT_COND, f.output_cond, COND_COMBINED_R2);
    take16(p, CHAN_OUTPUT_MIN_ON, f.out_min_on);
    take_cond(p, CHAN_EVAL_SPAN, f.eval_begin_cond, COND_SPAN_START);
    take_cond(p, CHAN_EVAL_SPAN, f.eval_cond, COND_SPAN_EVAL);
    take16(p, CHAN_EVAL_MODE, f.eval_mode);
    take16(p, CHAN_AVERAGING, f.averaging);
}

void show_channel(para_block *b, int channel) {
    const int p = chan_panel(channel);
    if (p <= 0) return;
    chan_fields f = fields_of(b, channel);
    show_int(p, CHAN_POWER, *f.power);
    show_int(p, CHAN_TRIGGER, *f.trigger);
    show_int(p, CHAN_TRIGGER_HYST, *f.hysteresis);
    // The switch shows a positive interval as on; any non-zero interval and
    // its condition are shown so the unit's setting can be seen.
    show_int(p, CHAN_TIMER_ON, *f.timer > 0 ? -1 : 0);
    if (*f.timer != 0) {
        show_int(p, CHAN_TIMER_INTERVAL, *f.timer);
        show_cond(p, CHAN_TIMER_COND, f.timer_cond, COND_EVENT);
    }
    // Shown whatever the timer: a stale check box would otherwise be read
    // back into the block with the next send.
    show_int(p, CHAN_TIMER_MODE, *f.timer_mode);
    show_cond(p, CHAN_COUNTER_COND, f.counter_cond, COND_EVENT);
    show_int(p, CHAN_NORMALISATION, *f.normalisation);
    show_cond(p, CHAN_OUTPUT_COND, f.output_cond, COND_COMBINED_R2);
    show_ring(p, CHAN_OUTPUT_MIN_ON, *f.out_min_on);
    span2string(f.eval_begin_cond, f.eval_cond, nullptr, p, CHAN_EVAL_SPAN);
    show_ring(p, CHAN_EVAL_MODE, *f.eval_mode);
    show_int(p, CHAN_AVERAGING, *f.averaging);
}

/* Filter list and flag of a channel on tab10. */
void iir_controls(int channel, int *list, int *flag) {
    *list = channel == 0 ? TAB10_FILTER_A : TAB10_FILTER_B;
    *flag = channel == 0 ? TAB10_USE_FILTERED_A : TAB10_USE_FILTERED_B;
}

void acquire_iir(para_block *b, int channel) {
    if (tab10 <= 0) return;
    int list, flag, selection, use = 0;
    iir_controls(channel, &list, &flag);
    if (ui_get_int(tab10, list, &selection) != UI_OK) return;
    ui_get_int(tab10, flag, &use);
    iir_apply_selection(b, channel, selection, use != 0 ? 1 : 0);
    ui_set_int(tab10, flag, iir_get(b, channel, IIR_USE_FILTERED));
}

void show_iir(para_block *b, int channel) {
    if (iir_get(b, channel, IIR_GAIN) == 0) iir_set(b, channel, IIR_USE_FILTERED, 0);
    if (tab10 <= 0) return;
    int list, flag;
    iir_controls(channel, &list, &flag);
    ui_set_int(tab10, list, iir_get(b, channel, IIR_GAIN) != 0 ? IIR_KEEP : IIR_OFF);
    ui_set_int(tab10, flag, iir_get(b, channel, IIR_USE_FILTERED));
}

/* The numerics panel shows per channel the value the unit evaluates: the
 * filtered value, else the derivation, else the normalised value. */
void show_value_displays(const para_block *b) {
    if (graph1 <= 0) return;
    const int use_filtered[2] = {b->iir_use_filtered_a, b->iir_use_filtered_b};
    const int use_derivation[2] = {b->derivation_a, b->derivation_b};
    const int val[2] = {GRAPH1_VAL_A, GRAPH1_VAL_B};
    const int filtered[2] = {GRAPH1_FILTERED_A, GRAPH1_FILTERED_B};
    const int derivated[2] = {GRAPH1_DERIVATED_A, GRAPH1_DERIVATED_B};
    for (int ch = 0; ch < 2; ch++) {
        const int f = use_filtered[ch] != 0, d = !f && use_derivation[ch] != 0;
        ui_set_visible(graph1, filtered[ch], f);
        ui_set_visible(graph1, derivated[ch], d);
        ui_set_visible(graph1, val[ch], !f && !d);
    }
}

/* The oscillograph time axis may stay in milliseconds only while both
 * channels record alike. */
void check_osci_time_axis(const para_block *b) {
    if (!test_osci_setting(b)) osci_mode = 0;
    if (osci1 > 0) ui_set_int(osci1, OSCI1_TIME_AXIS_MS, osci_mode);
}

/* The mode a channel's oscillograph gets when a block is shown: off with a
 * skip count of 0; otherwise the mode its ring shows, or Auto when the ring
 * is off (an off ring would zero the block's skip count). */
int shown_oszi_mode(int channel, int skip) {
    if (skip == 0) return OSZI_OFF;
    int ring = get_oszi_mode(channel);
    return ring == OSZI_OFF ? OSZI_AUTO : ring;
}

void acquire_sensor_panels(para_block *b) {
    acquire_channel(b, 0);
    acquire_channel(b, 1);
    take16(tab3, CHAN_SOURCE, &b->input_source_b);

    take_fixed(tab4, TAB4_TABLE_A, TEACH_COL_REFERENCE, &b->reference0_a);
    take_fixed(tab4, TAB4_TABLE_A, TEACH_COL_HIGH_TOL, &b->high_tol0_a);
    take_fixed(tab4, TAB4_TABLE_A, TEACH_COL_LOW_TOL, &b->low_tol0_a);
    take_fixed(tab4, TAB4_TABLE_B, TEACH_COL_REFERENCE, &b->reference0_b);
    take_fixed(tab4, TAB4_TABLE_B, TEACH_COL_HIGH_TOL, &b->high_tol0_b);
    take_fixed(tab4, TAB4_TABLE_B, TEACH_COL_LOW_TOL, &b->low_tol0_b);
    take16(tab4, TAB4_EXT_TEACH_A, &b->ext_teach_a);
    take16(tab4, TAB4_EXT_TEACH_B, &b->ext_teach_b);

    take_cond(tab5, TAB5_AUTOSEND_COND, b->autosend_cond, COND_EVENT);

    take16(tab6, TAB6_SKIP_A, &b->osci_skip_a);
    take16(tab6, TAB6_PRETRIGGER_A, &b->osci_pretrigger_a);
    take_cond(tab6, TAB6_RECORD_COND_A, b->osci_record_cond_a, COND_EVENT);
    take16(tab6, TAB6_SKIP_B, &b->osci_skip_b);
    take16(tab6, TAB6_PRETRIGGER_B, &b->osci_pretrigger_b);
    take_cond(tab6, TAB6_RECORD_COND_B, b->osci_record_cond_b, COND_EVENT);
    check_osci_time_axis(b);

    int mode, interval;
    if (tab7 > 0 && ui_get_int(tab7, TAB7_SCAN_MODE, &mode) == UI_OK &&
        ui_get_int(tab7, TAB7_SCAN_INTERVAL, &interval) == UI_OK)
        b->scan_interval = scan_interval_from_controls(mode, interval);
    take16(tab7, TAB7_NORM_TIMEBASE, &b->norm_timebase);
    take_cond(tab7, TAB7_NORM_COND, b->norm_cond, COND_COMBINED);
    take_flag(tab7, TAB7_DIRT_OUTPUT, &b->dirt_output);
    take16(tab7, TAB7_ANAOUT_SOURCE, &b->anaout_source);

    take16(tab8, TAB8_DIRT_LEVEL_A, &b->dirt_level_a);
    take16(tab8, TAB8_DIRT_TIMEOUT_A, &b->dirt_timeout_a);
    take16(tab8, TAB8_DIRT_LEVEL_B, &b->dirt_level_b);
    take16(tab8, TAB8_DIRT_TIMEOUT_B, &b->dirt_timeout_b);
    take16(tab8, TAB8_ANAOUT_SWITCH, &b->anaout_switch);
    take16(tab8, TAB8_POTENTIOMETER, &b->potentiometer_usage);

    take_flag(tab9, TAB9_LIN_ON_A, &b->linearisation_a);
    take_flag(tab9, TAB9_LIN_ON_B, &b->linearisation_b);

    acquire_iir(b, 0);
    acquire_iir(b, 1);
    take_flag(tab10, TAB10_DERIVATION_A, &b->derivation_a);
    take_flag(tab10, TAB10_DERIVATION_B, &b->derivation_b);
    take16(tab10, TAB10_PREV_SAMPLES_A, &b->prev_samples_a);
    take16(tab10, TAB10_PREV_SAMPLES_B, &b->prev_samples_b);

    take16(tab11, TAB11_COUNTER_EFFECT_A, &b->counter_effect_a);
    take16(tab11, TAB11_COUNTER_EFFECT_B, &b->counter_effect_b);

    show_value_displays(b);
}

} // namespace

/* ---- panels to block ---- */

int read_qdx_para(para_block *block) {
    if (!block) return BASIC_PARA_UNREADABLE;
    para_block b = *block;
    int r = read_basic_para(&b);
    if (r != BASIC_PARA_OK) return r;
    if (tab12 > 0) {
        int reference, v;
        if (ui_get_int(tab12, TAB12_REFERENCE, &reference) == UI_OK) {
            const int32_t ref = static_cast<int32_t>(static_cast<uint32_t>(reference) << 16);
            b.reference0_a = ref;
            b.reference0_b = ref;
        } else {
            reference = static_cast<int>(b.qdx_word >> 4);
        }
        const struct {
            int control;
            int32_t *field;
        } tolerances[4] = {{TAB12_HIGH_TOL_B, &b.high_tol0_b},
                           {TAB12_LOW_TOL_B, &b.low_tol0_b},
                           {TAB12_HIGH_TOL_A, &b.high_tol0_a},
                           {TAB12_LOW_TOL_A, &b.low_tol0_a}};
        for (const auto &t : tolerances)
            if (ui_get_int(tab12, t.control, &v) == UI_OK)
                *t.field = static_cast<int32_t>(static_cast<uint32_t>(v) << 16);
        take16(tab12, TAB12_POWER_A, &b.power_a);
        if (ui_get_int(tab12, TAB12_OUTPUT_MIN_ON, &v) == UI_OK) {
            b.out0_min_on = to16(v);
            b.out1_min_on = to16(v);
        }
        if (ui_get_int(tab12, TAB12_SELECTION, &v) == UI_OK)
            b.qdx_word = qdx_word_from_controls(reference, v);
    }
    b.osci_skip_a = 0;
    *block = b;
    return 0;
}

int acquire_para_checked(para_block *block, int target) {
    if (!block) return -1;
    switch (target) {
    case TARGET_RAM:
    case TARGET_ROM:
    case TARGET_FILE:
        acquire_sensor_panels(block);
        return 0;
    case TARGET_QDX_RAM:
    case TARGET_QDX_ROM:
    case TARGET_QDX_FILE:
        // The application panels show only a few values; every target rebuilds
        // the rest from the basic-parameter file, so RAM, ROM and file get the
        // same block.
        return read_qdx_para(block);
    default:
        return -1;
    }
}

void acquire_PARA(para_block *block, int target) {
    acquire_para_checked(block, target);
}

/* ---- block to panels ---- */

void update_PARA(para_block *block) {
    if (!block) return;
    para_block *b = block;
    show_channel(b, 0);
    show_channel(b, 1);
    show_ring(tab3, CHAN_SOURCE, b->input_source_b);

    show_fixed(tab4, TAB4_TABLE_A, TEACH_COL_REFERENCE, b->reference0_a);
    show_fixed(tab4, TAB4_TABLE_A, TEACH_COL_HIGH_TOL, b->high_tol0_a);
    show_fixed(tab4, TAB4_TABLE_A, TEACH_COL_LOW_TOL, b->low_tol0_a);
    show_fixed(tab4, TAB4_TABLE_B, TEACH_COL_REFERENCE, b->reference0_b);
    show_fixed(tab4, TAB4_TABLE_B, TEACH_COL_HIGH_TOL, b->high_tol0_b);
    show_fixed(tab4, TAB4_TABLE_B, TEACH_COL_LOW_TOL, b->low_tol0_b);
    show_int(tab4, TAB4_EXT_TEACH_A, b->ext_teach_a);
    show_int(tab4, TAB4_EXT_TEACH_B, b->ext_teach_b);

    show_cond(tab5, TAB5_AUTOSEND_COND, b->autosend_cond, COND_EVENT);

    show_int(tab6, TAB6_SKIP_A, b->osci_skip_a);
    show_int(tab6, TAB6_PRETRIGGER_A, b->osci_pretrigger_a);
    show_cond(tab6, TAB6_RECORD_COND_A, b->osci_record_cond_a, COND_EVENT);
    show_int(tab6, TAB6_SKIP_B, b->osci_skip_b);
    show_int(tab6, TAB6_PRETRIGGER_B, b->osci_pretrigger_b);
    show_cond(tab6, TAB6_RECORD_COND_B, b->osci_record_cond_b, COND_EVENT);

    if (tab7 > 0) {
        ui_set_int(tab7, TAB7_SCAN_MODE, b->scan_interval != 0 ? SCAN_DEFINED : SCAN_FASTEST);
        ui_set_int(tab7, TAB7_SCAN_INTERVAL, b->scan_interval != 0 ? b->scan_interval / 60 : SCAN_FASTEST_US);
        ui_set_dimmed(tab7, TAB7_SCAN_INTERVAL, b->scan_interval == 0);
    }
    show_int(tab7, TAB7_NORM_TIMEBASE, b->norm_timebase);
    show_cond(tab7, TAB7_NORM_COND, b->norm_cond, COND_COMBINED);
    show_int(tab7, TAB7_DIRT_OUTPUT, b->dirt_output);
    show_ring(tab7, TAB7_ANAOUT_SOURCE, b->anaout_source);

    show_int(tab8, TAB8_DIRT_LEVEL_A, b->dirt_level_a);
    show_int(tab8, TAB8_DIRT_TIMEOUT_A, b->dirt_timeout_a);
    show_int(tab8, TAB8_DIRT_LEVEL_B, b->dirt_level_b);
    show_int(tab8, TAB8_DIRT_TIMEOUT_B, b->dirt_timeout_b);
    show_ring(tab8, TAB8_ANAOUT_SWITCH, b->anaout_switch);
    show_int(tab8, TAB8_POTENTIOMETER, b->potentiometer_usage);

    show_int(tab9, TAB9_LIN_ON_A, b->linearisation_a);
    show_int(tab9, TAB9_LIN_ON_B, b->linearisation_b);

    show_iir(b, 0);
    show_iir(b, 1);
    show_int(tab10, TAB10_DERIVATION_A, b->derivation_a);
    show_int(tab10, TAB10_DERIVATION_B, b->derivation_b);
    show_int(tab10, TAB10_PREV_SAMPLES_A, b->prev_samples_a);
    show_int(tab10, TAB10_PREV_SAMPLES_B, b->prev_samples_b);

    show_int(tab11, TAB11_COUNTER_EFFECT_A, b->counter_effect_a);
    show_int(tab11, TAB11_COUNTER_EFFECT_B, b->counter_effect_b);

    show_int(tab12, TAB12_REFERENCE, b->reference0_a / 65536);
    show_int(tab12, TAB12_HIGH_TOL_B, b->high_tol0_b / 65536);
    show_int(tab12, TAB12_LOW_TOL_B, b->low_tol0_b / 65536);
    show_int(tab12, TAB12_HIGH_TOL_A, b->high_tol0_a / 65536);
    show_int(tab12, TAB12_LOW_TOL_A, b->low_tol0_a / 65536);
    show_int(tab12, TAB12_POWER_A, b->power_a);
    show_ring(tab12, TAB12_OUTPUT_MIN_ON, b->out0_min_on);
    show_int(tab12, TAB12_SELECTION, b->qdx_word & 7);

    // Displays that follow the block.
    config_timer(tab2, b->timer_a == 0, b);
    config_timer(tab3, b->timer_b == 0, b);
    const int mode_a = shown_oszi_mode(0, b->osci_skip_a);
    const int mode_b = shown_oszi_mode(1, b->osci_skip_b);
    panel_B_mode(b, b->input_source_b, mode_b);
    place_pretrigger_cursors();
    set_oszi_mode(0, mode_a);
    set_oszi_mode(1, b->input_source_b == SOURCE_B_OFF ? OSZI_OFF : mode_b);
    check_osci_time_axis(b);
    show_value_displays(b);
    anaout_show_para(b);
}
