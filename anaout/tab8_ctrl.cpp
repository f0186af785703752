/*
 * The analog output's transfer characteristic window (see tab8_ctrl.h):
 * opening and closing it, drawing a record's line with its reference and
 * tolerance lines, the event table of the source and transfer selectors,
 * and end points typed by the user. Records live in para_pc; their
 * arithmetic is anaout_calc's.
 */
#include "anaout/tab8_ctrl.h"

#include "anaout/anaout_calc.h"
#include "anaout/anaout_para.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"

#include <algorithm>
#include <vector>

namespace {

const int dark_red = 0x8B0000;
const int green = 0x00A000;
const int black = 0x000000;

/* The window's own controls, and the settings it covers. */
const int window_controls[] = {TAB7_FRAME_TRANSFER,   TAB7_TITLE_TRANSFER,  TAB7_TRANSFER_GRAPH,
                               TAB7_XFER_START_INPUT, TAB7_XFER_START_VOLT, TAB7_XFER_END_INPUT,
                               TAB7_XFER_END_VOLT,    TAB7_XFER_CLOSE};
// These share the window's place on the panel; show_window makes them visible only while the
// window is closed.
const int covered_controls[] = {TAB7_FRAME_SCAN,    TAB7_TITLE_SCAN,    TAB7_SCAN_MODE,  TAB7_SCAN_INTERVAL,
                                TAB7_SAMPLE_FREQ,   TAB7_AD_TIME,       TAB7_FRAME_NORM, TAB7_TITLE_NORM,
                                TAB7_NORM_COND,     TAB7_NORM_TIMEBASE, TAB7_NORM_NOW,   TAB7_FRAME_OUTPUTS,
                                TAB7_TITLE_OUTPUTS, TAB7_DIRT_OUTPUT};

const char graph_tooltip[] = "Left click: zoom in on the part of the characteristic inside the output range";

// Opening shows the window's controls and hides the covered settings; closing reverses both.
void show_window(int open) {
    for (int c : window_controls)
        ui_set_visible(tab7, c, open);
    for (int c : covered_controls)
        ui_set_visible(tab7, c, !open);
}

// Relies on the REF and INV modes having the consecutive values 3..8.
bool is_ref_mode(int mode) {
    return mode >= ANAOUT_REF_X1 && mode <= ANAOUT_INV_X4;
}

void vertical_line(double x, int rgb) {
    ui_graph_plot_line(tab7, TAB7_TRANSFER_GRAPH, x, 0, x, ANAOUT_FULL_SCALE, UI_LINE_SOLID, rgb);
}

/* Records 1..3 follow record 0 by display -1. */
void compute(int record, int mode, int channel) {
    // Display -1 only computes and stores the record in para_pc, leaving the window as it is.
    set_anaout_transfer(-1, mode, channel, record, &para_pc, 0);
}

} // namespace

// The steps run in order: compute and store the record, then open the window, reset the axis, fill
// the end-point fields, plot the output, optionally zoom, and draw the marker lines.
void set_anaout_transfer(int display, int mode, int channel, int record, para_block *block, int zoom) {
    // Display 0, the default, closes the window, but only once the panel handle is positive.
    if (display != 1 && display != -1) {
        if (tab7 > 0) show_window(0);
        return;
    }
    if (!block || record < 0 || record >= ANAOUT_RECORDS) return;
    // Channel 2, like any value other than 1, reads channel A's band. Channel 2 only keeps the
    // end-point fields untouched.
    const anaout_band band = anaout_channel_band(block, channel == 1 ? 1 : 0);
    anaout_scale r = anaout_get_record(block, record);
    const int written = anaout_compute(mode, band, &r);
    // The record is written back even when anaout_compute left it as it was, as for KEEP.
    anaout_set_record(block, record, r);
    if (display == -1 || tab7 <= 0) return;

    show_window(1);
    ui_set_tooltip(tab7, TAB7_TRANSFER_GRAPH, graph_tooltip);
    ui_graph_delete_plot(tab7, TAB7_TRANSFER_GRAPH, -1);
    // Resetting to the full range drops any earlier zoom.
    ui_graph_set_axis_range(tab7, TAB7_TRANSFER_GRAPH, UI_AXIS_X, 0, ANAOUT_FULL_SCALE);
    // An unusable zoom band leaves the stored record unchanged.
    if (mode == ANAOUT_ZOOM_TOL && !written) return; // no usable band: the graph stays empty

    anaout_point a, b;
    factor_to_xy(r, &a, &b);
    if (channel != 2) {
        // Counts become volts at 409.5 per volt, so 2048 counts show as about 5.001 V.
        double x1 = a.x, v1 = a.y / ANAOUT_COUNTS_PER_V, x2 = b.x, v2 = b.y / ANAOUT_COUNTS_PER_V;
        // OFF and NO SCALE show fixed end points: 0..4095 at 0 V, or 0 V to 10 V. factor_to_xy
        // yields (0, 0) twice for OFF's zero gain.
        if (mode == ANAOUT_OFF || mode == ANAOUT_NO_SCALE) {
            x1 = 0, v1 = 0, x2 = ANAOUT_FULL_SCALE, v2 = mode == ANAOUT_OFF ? 0 : ANAOUT_VOLTS;
        } else if (a.y == b.y) {
            x1 = 0, x2 = ANAOUT_FULL_SCALE;
        }
        ui_set_int(tab7, TAB7_XFER_START_INPUT, (int)x1);
        ui_set_double(tab7, TAB7_XFER_START_VOLT, v1);
        ui_set_int(tab7, TAB7_XFER_END_INPUT, (int)x2);
        ui_set_double(tab7, TAB7_XFER_END_VOLT, v2);
    }

    // The plot uses the same integer arithmetic as the output, so truncation and clamping show in
    // the curve.
    std::vector<int> out(ANAOUT_FULL_SCALE + 1);
    for (int x = 0; x <= ANAOUT_FULL_SCALE; x++)
        out[(size_t)x] = anaout_output(r, x);
    ui_graph_plot_y(tab7, TAB7_TRANSFER_GRAPH, out.data(), (int)out.size(), UI_DATA_I32, UI_PLOT_FAT_LINE,
                    UI_POINT_NONE, UI_LINE_SOLID, dark_red);

    // The zoom needs a rising span in x from factor_to_xy. It adds a 10-count margin kept inside
    // 0..4095, so points at x 1024 and 3072 give an axis of 1014..3082.
    if (zoom && mode != ANAOUT_OFF && mode != ANAOUT_NO_SCALE && b.x > a.x) {
        const int lo = std::max(0, std::min(a.x, b.x) - 10);
        const int hi = std::min(ANAOUT_FULL_SCALE, std::max(a.x, b.x) + 10);
        ui_graph_set_axis_range(tab7, TAB7_TRANSFER_GRAPH, UI_AXIS_X, lo, hi);
    }

    if (is_ref_mode(mode)) vertical_line(band.reference >> 16, black);
    // The green lines are the band limits after clipping and truncation, and the black line is the
    // reference.
    if (mode == ANAOUT_ZOOM_TOL) {
        const anaout_zoom_limits z = anaout_zoom_band(band);
        vertical_line(z.lo, green);
        vertical_line(z.hi, green);
        vertical_line(z.reference, black);
    }
}

// The list value of each entry is its mode. With full 0 the loop stops after the first entry, NO
// SCALE.
void fill_zoom_list(int full) {
    static const struct {
        const char *label;
        int mode;
    } modes[] = {{"NO SCALE", ANAOUT_NO_SCALE},         {"ZOOM TOLERANCE", ANAOUT_ZOOM_TOL},
                 {"REF -> 5V, Gain:x1", ANAOUT_REF_X1}, {"REF -> 5V, Gain:x2", ANAOUT_REF_X2},
                 {"REF -> 5V, Gain:x4", ANAOUT_REF_X4}, {"REF -> 5V, Inv.:x1", ANAOUT_INV_X1},
                 {"REF -> 5V, Inv.:x2", ANAOUT_INV_X2}, {"REF -> 5V, Inv.:x4", ANAOUT_INV_X4}};
    if (tab7 <= 0) return;
    ui_list_clear(tab7, TAB7_ANAOUT_TRANSFER);
    for (const auto &m : modes) {
        ui_list_insert_int(tab7, TAB7_ANAOUT_TRANSFER, -1, m.label, m.mode);
        if (!full) break;
    }
    ui_list_set_index(tab7, TAB7_ANAOUT_TRANSFER, 0);
}

// set_anaout_transfer(0) closes the window; only RESULT A and RESULT B get every transfer mode.
void anaout_show_para(const para_block *block) {
    if (!block || tab7 <= 0) return;
    set_anaout_transfer(0);
    const int s = block->anaout_source;
    fill_zoom_list(s == ANAOUT_SRC_RESULT_A || s == ANAOUT_SRC_RESULT_B);
}

// A right click returns 1, as in every handler here. A source change resets record 0 for the new
// source and sets the other records to NO SCALE, with some left as they are. OFF leaves records 1
// and 2 and sets record 3 to OFF; RESULT A leaves record 1.
int CC_RING_ANALOGOUTMODE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || panel != tab7) return 0;
    int source = 0, v = 0;
    if (ui_get_int(tab7, TAB7_ANAOUT_SOURCE, &source) != UI_OK) return 0;
    // A failed read or a source outside 0..11 changes nothing.
    if (source < ANAOUT_SRC_OFF || source > ANAOUT_SRC_LAST) return 0;
    if (control == TAB7_ANAOUT_SOURCE) {
        switch (source) {
        case ANAOUT_SRC_OFF:
            fill_zoom_list(0);
            set_anaout_transfer(1, ANAOUT_OFF, 0, 0, &para_pc, 0);
            compute(3, ANAOUT_OFF, 0);
            break;
        case ANAOUT_SRC_RESULT_A:
            fill_zoom_list(1);
            set_anaout_transfer(1, ANAOUT_KEEP, 0, 0, &para_pc, 0);
            compute(2, ANAOUT_NO_SCALE, 0);
            compute(3, ANAOUT_NO_SCALE, 0);
            break;
        case ANAOUT_SRC_RESULT_B:
            fill_zoom_list(1);
            set_anaout_transfer(1, ANAOUT_KEEP, 1, 0, &para_pc, 0);
            for (int n = 1; n < ANAOUT_RECORDS; n++)
                compute(n, ANAOUT_NO_SCALE, 0);
            break;
        default:
            fill_zoom_list(0);
            set_anaout_transfer(1, ANAOUT_NO_SCALE, 0, 0, &para_pc, 0);
            for (int n = 1; n < ANAOUT_RECORDS; n++)
                compute(n, ANAOUT_NO_SCALE, 0);
            break;
        }
        return 0;
    }
    // v is the mode stored with the selected list entry.
    if (control != TAB7_ANAOUT_TRANSFER || ui_get_int(tab7, TAB7_ANAOUT_TRANSFER, &v) != UI_OK) return 0;
    switch (source) {
    // Source OFF puts record 0 off and applies v to record 1 with band A and to record 2 with band
    // B. RESULT A applies v to record 0 with band A and to record 1 with band B.
    case ANAOUT_SRC_OFF:
        set_anaout_transfer(1, ANAOUT_OFF, 0, 0, &para_pc, 0);
        compute(1, v, 0);
        compute(2, v, 1);
        compute(3, ANAOUT_NO_SCALE, 0);
        break;
    case ANAOUT_SRC_RESULT_A:
        set_anaout_transfer(1, v, 0, 0, &para_pc, 0);
        compute(1, v, 1);
        compute(2, ANAOUT_NO_SCALE, 0);
        compute(3, ANAOUT_NO_SCALE, 0);
        break;
    case ANAOUT_SRC_RESULT_B:
        set_anaout_transfer(1, v, 1, 0, &para_pc, 0);
        for (int n = 1; n < ANAOUT_RECORDS; n++)
            compute(n, ANAOUT_NO_SCALE, 0);
        break;
    default:
        set_anaout_transfer(1, ANAOUT_NO_SCALE, 0, 0, &para_pc, 0);
        for (int n = 1; n < ANAOUT_RECORDS; n++)
            compute(n, ANAOUT_NO_SCALE, 0);
        break;
    }
    return 0;
}

// Unread fields stay 0. Volts are truncated to counts, so 5 V gives 2047 rather than 2047.5. The
// typed points set record 0. The redraw uses KEEP with channel 2, so the fields keep the values as
// typed.
int CC_MANU_SCALE(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || panel != tab7) return 0;
    int x1 = 0, x2 = 0;
    double v1 = 0, v2 = 0;
    ui_get_int(tab7, TAB7_XFER_START_INPUT, &x1);
    ui_get_double(tab7, TAB7_XFER_START_VOLT, &v1);
    ui_get_int(tab7, TAB7_XFER_END_INPUT, &x2);
    ui_get_double(tab7, TAB7_XFER_END_VOLT, &v2);
    anaout_scale r;
    xy_to_factor(&r, {x1, (int)(ANAOUT_COUNTS_PER_V * v1)}, {x2, (int)(ANAOUT_COUNTS_PER_V * v2)});
    anaout_set_record(&para_pc, 0, r);
    set_anaout_transfer(1, ANAOUT_KEEP, 2, 0, &para_pc, 0);
    return 0;
}

// This handler is shared by the open button and the close button; the control decides which action
// runs.
int CC_CMDB_CLOSE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || panel != tab7) return 0;
    if (control == TAB7_XFER_OPEN)
        set_anaout_transfer(1, ANAOUT_KEEP, 0, 0, &para_pc, 0);
    else
        set_anaout_transfer(0);
    return 0;
}

int CC_GRPH_TRANSFER(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // A left click redraws record 0 with the x axis narrowed to the line's active part.
    if (event == UI_EVENT_LEFT_CLICK && panel == tab7) set_anaout_transfer(1, ANAOUT_KEEP, 0, 0, &para_pc, 1);
    return 0;
}

// Only swallows right clicks.
int CC_RING_SWITCH_ANAOUT(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_TAB8(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

// The names must match the callback names of the resource file.
void register_tab8_callbacks(void) {
    ui_register_callback("CC_RING_ANALOGOUTMODE", CC_RING_ANALOGOUTMODE);
    ui_register_callback("CC_MANU_SCALE", CC_MANU_SCALE);
    ui_register_callback("CC_CMDB_CLOSE", CC_CMDB_CLOSE);
    ui_register_callback("CC_GRPH_TRANSFER", CC_GRPH_TRANSFER);
    ui_register_callback("CC_RING_SWITCH_ANAOUT", CC_RING_SWITCH_ANAOUT);
    ui_register_callback("CC_TAB8", CC_TAB8);
}
