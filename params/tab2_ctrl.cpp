/*
 * The channel panels (tab2 channel A, tab3 channel B): timer rules, channel
 * B modes, the source list and the reset buttons, plus the direct orders
 * that the reset and norm buttons send. Touches the channel panels, the
 * channel B controls of the teach and numerics panels, channel B's
 * oscillograph mode, and in para_pc only the fields these rules clear.
 */
#include "params/tab2_ctrl.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "osci/tab6_ctrl.h"
#include "params/conditions_list.h"
#include "params/para_exchange.h"
#include "params/settings_panels.h"
#include "platform/ui.h"

namespace {

/* Channel B controls that only make sense while channel B is in use, besides
 * its power, trigger, hysteresis and timer controls. */
const int chan_b_controls[] = {CHAN_COUNTER_COND,    CHAN_NORMALISATION,  CHAN_OUTPUT_COND, CHAN_EVAL_SPAN,
                               CHAN_EVAL_START_COND, CHAN_EVAL_STOP_COND, CHAN_AVERAGING,   CHAN_EVAL_MODE,
                               CHAN_OUTPUT_MIN_ON,   CHAN_RESET};
const int teach_b_controls[] = {TAB4_EXT_TEACH_B, TAB4_TABLE_B, TAB4_TEACH_B};
const int display_b_controls[] = {GRAPH1_RESULT_B,   GRAPH1_MAX_RAW_B,   GRAPH1_RAW_B,     GRAPH1_COUNTER_B,
                                  GRAPH1_SMOOTHED_B, GRAPH1_DERIVATED_B, GRAPH1_MIN_VAL_B, GRAPH1_VAL_B,
                                  GRAPH1_FILTERED_B, GRAPH1_MAX_VAL_B};

void dim_all(int panel, const int *controls, size_t count, int dim) {
    if (panel <= 0) return;
    for (size_t i = 0; i < count; i++)
        ui_set_dimmed(panel, controls[i], dim);
}

} // namespace

void config_timer(int panel, int dim, para_block *block) {
    if (panel <= 0 || (panel != tab2 && panel != tab3)) return;
    for (int c : {CHAN_TIMER_INTERVAL, CHAN_TIMER_COND, CHAN_TIMER_MODE})
        ui_set_dimmed(panel, c, dim);
    if (!dim) return;
    if (block) {
        if (panel == tab2) {
            block->timer_a = 0;
            std::memset(block->timer_cond_a, 0, sizeof block->timer_cond_a);
        } else {
            block->timer_b = 0;
            std::memset(block->timer_cond_b, 0, sizeof block->timer_cond_b);
        }
    }
    const uint16_t never[3] = {0, 0, 0};
    ui_set_int(panel, CHAN_TIMER_INTERVAL, 0);
    cond2string(never, nullptr, COND_EVENT, panel, CHAN_TIMER_COND);
    ui_set_int(panel, CHAN_TIMER_ON, 0);
}

void panel_B_mode(para_block *block, int mode, int osci_mode) {
    if (mode != SOURCE_B_OFF && mode != SOURCE_B_OWN && mode != SOURCE_B_SENSOR_A) return;
    const int off = mode == SOURCE_B_OFF;
    if (tab3 > 0) {
        // Borrowing sensor A leaves channel B no laser of its own to set.
        ui_set_dimmed(tab3, CHAN_POWER, mode != SOURCE_B_OWN);
        for (int c : {CHAN_TRIGGER, CHAN_TRIGGER_HYST, CHAN_TIMER_ON})
            ui_set_dimmed(tab3, c, off);
    }
    dim_all(tab3, chan_b_controls, sizeof chan_b_controls / sizeof chan_b_controls[0], off);
    dim_all(tab4, teach_b_controls, sizeof teach_b_controls / sizeof teach_b_controls[0], off);
    dim_all(graph1, display_b_controls, sizeof display_b_controls / sizeof display_b_controls[0], off);
    if (off) {
        config_timer(tab3, 1, block);
        set_oszi_mode(1, OSZI_OFF);
    } else {
        config_timer(tab3, block && block->timer_b == 0, block);
        set_oszi_mode(1, osci_mode == OSZI_KEEP_RING ? get_oszi_mode(1) : osci_mode);
    }
}

int direct_order(const char *text, int order, int argument) {
    if (exch_active) return LINK_BUSY;
    std::snprintf(str_data, sizeof str_data, "%s", text ? text : "");
    show_status_line(str_data);
    const int r = exchange_frame(&connect, order, argument, nullptr, 0, nullptr, 0, nullptr);
    const int result = switch_status(r, str_data, sizeof str_data);
    show_status_line(str_data);
    return result;
}

/* ---- callbacks ---- */

int CC_TAB2(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_TAB3(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_TIMER(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || panel <= 0 || (panel != tab2 && panel != tab3)) return 0;
    int timer_switch = 0, interval = 0, index = -1;
    ui_get_int(panel, CHAN_TIMER_ON, &timer_switch);
    ui_get_int(panel, CHAN_TIMER_INTERVAL, &interval);
    switch (control) {
    case CHAN_TIMER_ON:
        if (timer_switch == 0) {
            config_timer(panel, 1, &para_pc);
        } else {
            config_timer(panel, 0, &para_pc);
            ui_set_int(panel, CHAN_TIMER_INTERVAL, 1);
        }
        break;
    case CHAN_TIMER_COND: {
        uint16_t cond[3] = {1, 1, 1};
        ui_list_get_index(panel, CHAN_TIMER_COND, &index);
        if (string2cond(cond, nullptr, COND_EVENT, panel, CHAN_TIMER_COND, index) == COND_OK &&
            cond[0] == 0 && cond[1] == 0 && cond[2] == 0)
            config_timer(panel, 1, &para_pc); // "Never" starts no timer
        break;
    }
    case CHAN_TIMER_INTERVAL:
        if (interval == 1) config_timer(panel, 0, &para_pc);
        break;
    default:
        break;
    }
    return 0;
}

int CC_RING_CHAN(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // Only channel B chooses its input; channel A's list is informative.
    if (event != UI_EVENT_COMMIT || panel <= 0 || panel != tab3) return 0;
    int source;
    if (ui_get_int(tab3, CHAN_SOURCE, &source) != UI_OK) return 0;
    para_pc.input_source_b = static_cast<int16_t>(source);
    // The timer controls follow the timer as the panel shows it, which may
    // differ from para_pc until the next send.
    int timer_switch, interval;
    if (ui_get_int(tab3, CHAN_TIMER_ON, &timer_switch) == UI_OK &&
        ui_get_int(tab3, CHAN_TIMER_INTERVAL, &interval) == UI_OK)
        para_pc.timer_b = timer_from_controls(timer_switch, interval);
    panel_B_mode(&para_pc, source, OSZI_KEEP_RING);
    return 0;
}

int CC_CMDB_RESET(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || panel <= 0) return 0;
    if (panel == tab2)
        direct_order("Ordering unit to reset channel A ... ", ORDER_RESET_CHANNELS, ARG_RESET_A);
    else if (panel == tab3)
        direct_order("Ordering unit to reset channel B ... ", ORDER_RESET_CHANNELS, ARG_RESET_B);
    else if (panel == tab13)
        direct_order("Ordering unit to reset channels A and B ... ", ORDER_RESET_CHANNELS, ARG_RESET_AB);
    return 0;
}
