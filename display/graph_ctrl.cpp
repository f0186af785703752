/*
 * Stripchart and trace selection: the trace record, the trace table, the
 * stripchart configuration, the selection callback shared by the numerics
 * and oscillograph panels, the scale controls and the report canvas frame.
 *
 * The history itself and the automatic range are gui_update's; the
 * oscillograph drawings are osci's.
 */
#include "display/graph_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "osci/osci1_ctrl.h"
#include "platform/ui.h"

#include <algorithm>
#include <initializer_list>

// The record is filled by position, so these values follow the field order of trace_data: seven
// visibility flags per channel, then stripchart zooms, oscillograph zooms, range bottom and the
// final pair; reordering that struct shifts every value here.
trace_data traces = {
    0,      0,    1, 0, 0, 0, 0, /* channel A: only the evaluated value */
    0,      0,    1, 0, 0, 0, 0, /* channel B: only the evaluated value */
    4096,   1024,                /* stripchart vertical and horizontal zoom */
    4096,   1024,                /* oscillograph vertical and horizontal zoom */
    0.0,                         /* range bottom */
    {0, 0},
};
double chanA_scale = 1.0, chanB_scale = 1.0;

namespace {

// Entry n-1 is the look of stripchart trace n; configure_STC reads all 24 entries, so the table
// must keep exactly that many.
const trace_style styles[24] = {
    {0x000033, UI_LINE_SOLID, UI_PLOT_THIN_LINE}, {0x000066, UI_LINE_DASH, UI_PLOT_THIN_LINE},
    {0x0000FF, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0x0000FF, UI_LINE_DASH, UI_PLOT_THIN_LINE},
    {0x0000FF, UI_LINE_DASH, UI_PLOT_THIN_LINE},  {0x330066, UI_LINE_DASH_DOT, UI_PLOT_FAT_LINE},
    {0x6600CC, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0x990099, UI_LINE_SOLID, UI_PLOT_FAT_LINE},
    {0xFF0000, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0xFF0000, UI_LINE_SOLID, UI_PLOT_THIN_LINE},
    {0xFF0000, UI_LINE_DOT, UI_PLOT_THIN_LINE},   {0xFF0000, UI_LINE_DOT, UI_PLOT_THIN_LINE},
    {0x003300, UI_LINE_SOLID, UI_PLOT_THIN_LINE}, {0x006600, UI_LINE_DASH, UI_PLOT_THIN_LINE},
    {0x00FF00, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0x00FF00, UI_LINE_DASH, UI_PLOT_THIN_LINE},
    {0x00FF00, UI_LINE_DASH, UI_PLOT_THIN_LINE},  {0x336600, UI_LINE_DASH_DOT, UI_PLOT_FAT_LINE},
    {0x66CC00, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0x009999, UI_LINE_SOLID, UI_PLOT_FAT_LINE},
    {0xFF9900, UI_LINE_SOLID, UI_PLOT_FAT_LINE},  {0xFF9900, UI_LINE_SOLID, UI_PLOT_THIN_LINE},
    {0xFF9900, UI_LINE_DOT, UI_PLOT_THIN_LINE},   {0xFF9900, UI_LINE_DOT, UI_PLOT_THIN_LINE}};

// The check boxes of one panel, in the order of the trace record's fields.
struct selection_controls {
    // One minmax box stands for both the min and max flags of its channel, and one raw box for
    // both raw and max_raw.
    int a_raw, a_value, a_minmax, a_counter, a_result;
    int b_raw, b_value, b_minmax, b_counter, b_result;
    int vzoom, hzoom;
};
// The two tables pair control for control, so read_selection on one panel and write_selection on
// the other copy each box to its twin.
const selection_controls graph1_boxes = {
    GRAPH1_TRACE_A_RAW,     GRAPH1_TRACE_A_VALUE,  GRAPH1_TRACE_A_MINMAX, GRAPH1_TRACE_A_COUNTER,
    GRAPH1_TRACE_A_RESULT,  GRAPH1_TRACE_B_RAW,    GRAPH1_TRACE_B_VALUE,  GRAPH1_TRACE_B_MINMAX,
    GRAPH1_TRACE_B_COUNTER, GRAPH1_TRACE_B_RESULT, GRAPH1_ZOOM_V,         GRAPH1_ZOOM_H};
const selection_controls osci1_boxes = {OSCI1_TRACE_A_RAW,     OSCI1_TRACE_A_VALUE,  OSCI1_TRACE_A_MINMAX,
                                        OSCI1_TRACE_A_COUNTER, OSCI1_TRACE_A_RESULT, OSCI1_TRACE_B_RAW,
                                        OSCI1_TRACE_B_VALUE,   OSCI1_TRACE_B_MINMAX, OSCI1_TRACE_B_COUNTER,
                                        OSCI1_TRACE_B_RESULT,  OSCI1_ZOOM_V,         OSCI1_ZOOM_H};

// Any non-zero control value counts as checked and becomes 1, so the trace flags only ever hold 0
// or 1.
int box(int panel, int control) {
    int v = 0;
    ui_get_int(panel, control, &v);
    return v != 0;
}

// The stripchart and oscillograph zooms both take the panel's one pair of zoom values, so after
// any selection the two views share the same zooms.
void read_selection(int panel, const selection_controls &c, trace_data *t) {
    t->a_raw = t->a_max_raw = box(panel, c.a_raw);
    t->a_value = box(panel, c.a_value);
    t->a_min = t->a_max = box(panel, c.a_minmax);
    t->a_counter = box(panel, c.a_counter);
    t->a_result = box(panel, c.a_result);
    t->b_raw = t->b_max_raw = box(panel, c.b_raw);
    t->b_value = box(panel, c.b_value);
    t->b_min = t->b_max = box(panel, c.b_minmax);
    t->b_counter = box(panel, c.b_counter);
    t->b_result = box(panel, c.b_result);
    // The current stripchart zooms are the starting values handed to ui_get_int.
    int v = t->stc_vzoom, h = t->stc_hzoom;
    ui_get_int(panel, c.vzoom, &v);
    ui_get_int(panel, c.hzoom, &h);
    t->stc_vzoom = t->osci_vzoom = v;
    t->stc_hzoom = t->osci_hzoom = h;
}

// Only a_raw, a_min and their B twins are written, since read_selection keeps max_raw and max
// equal to them.
void write_selection(int panel, const selection_controls &c, const trace_data *t) {
    ui_set_int(panel, c.a_raw, t->a_raw);
    ui_set_int(panel, c.a_value, t->a_value);
    ui_set_int(panel, c.a_minmax, t->a_min);
    ui_set_int(panel, c.a_counter, t->a_counter);
    ui_set_int(panel, c.a_result, t->a_result);
    ui_set_int(panel, c.b_raw, t->b_raw);
    ui_set_int(panel, c.b_value, t->b_value);
    ui_set_int(panel, c.b_minmax, t->b_min);
    ui_set_int(panel, c.b_counter, t->b_counter);
    ui_set_int(panel, c.b_result, t->b_result);
    ui_set_int(panel, c.vzoom, t->stc_vzoom);
    ui_set_int(panel, c.hzoom, t->stc_hzoom);
}

} // namespace

// Outside 1..24 the result is nullptr: trace 0 gives nullptr, trace 24 gives styles[23].
const trace_style *stc_trace_style(int trace) {
    return trace >= 1 && trace <= 24 ? &styles[trace - 1] : nullptr;
}

void configure_STC(const trace_data *t) {
    ui_strip_set_trace_count(graph1, GRAPH1_STRIPCHART, 24);
    // Points per screen are an eighth of the horizontal zoom plus one: 1024 >> 3 = 128, so 129
    // points.
    ui_strip_set_points_per_screen(graph1, GRAPH1_STRIPCHART, (t->stc_hzoom >> 3) + 1);
    // The top is clamped to 4095: bottom 0 with zoom 4096 gives 4095; if the bottom is 4095 or
    // more the top is not above it and the range is left as it was.
    double top = std::min(t->range_bottom + t->stc_vzoom, 4095.0);
    if (top > t->range_bottom) ui_strip_set_y_range(graph1, GRAPH1_STRIPCHART, t->range_bottom, top);
    // n runs over 1..24, where stc_trace_style returns a style, and each trace's visibility comes
    // from the record.
    for (int n = 1; n <= 24; n++) {
        const trace_style *s = stc_trace_style(n);
        ui_strip_set_trace(graph1, GRAPH1_STRIPCHART, n, s->rgb, s->line_style, s->plot_style,
                           stc_trace_visible(t, n));
    }
}

void prep_for_stripchart(void) {
    ui_set_visible(graph1, GRAPH1_OSCI_A, 0);
    ui_set_visible(graph1, GRAPH1_OSCI_B, 0);
    ui_set_visible(graph1, GRAPH1_STRIPCHART, 1);
    ui_set_dimmed(tab9, TAB9_SEND, 1);
}

// Each of the 16 labels gets a 20-pixel row with a line across its top, plus one closing line at
// 20*16-1 = 319 and a right border at width-1.
void print_popup3_statistics(void) {
    static const char *const rows[] = {
        "Scale",           "Control unit",  "Date; time",      "Reference",        "Percentage",
        "Window 2 low",    "Window 2 high", "Window 1 low",    "Window 1 high",    "Mean",
        "Std. deviation",  "Total count",   "Inside window 2", "Outside window 2", "Inside window 1",
        "Outside window 1"};
    // The count comes from the array size, so adding a label adds a row and moves the closing line
    // down.
    const int count = (int)(sizeof rows / sizeof rows[0]);
    int width = 0, height = 0;
    ui_get_ctrl_geometry(popup3, POPUP3_STAT_CANVAS, nullptr, nullptr, &width, &height);
    ui_canvas_clear(popup3, POPUP3_STAT_CANVAS, 0xFFFFFF);
    for (int i = 0; i < count; i++) {
        ui_canvas_line(popup3, POPUP3_STAT_CANVAS, 0, 20 * i, width - 1, 20 * i, 0x000000, 1);
        ui_canvas_text(popup3, POPUP3_STAT_CANVAS, 20 * i + 3, 6, rows[i], 0x000000, 0);
    }
    ui_canvas_line(popup3, POPUP3_STAT_CANVAS, 0, 20 * count - 1, width - 1, 20 * count - 1, 0x000000, 1);
    ui_canvas_line(popup3, POPUP3_STAT_CANVAS, width - 1, 0, width - 1, height - 1, 0x000000, 1);
}

// Right clicks return 1 and anything but a commit is ignored; a commit reads the panel that fired,
// clears the oscillograph drawing of any channel whose value trace is now off, mirrors the record
// to the other panel, and only then applies the window and rebuilds the stripchart from the
// updated record.
int CC_TRACE_SELECT(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    bool from_osci = panel == osci1;
    read_selection(panel, from_osci ? osci1_boxes : graph1_boxes, &traces);
    if (!traces.a_value) osci_delete_channel_drawing(0);
    if (!traces.b_value) osci_delete_channel_drawing(1);
    write_selection(from_osci ? graph1 : osci1, from_osci ? graph1_boxes : osci1_boxes, &traces);
    osci_apply_window();
    configure_STC(&traces);
    return 0;
}

int CC_STRIPCHART(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

// With the box on, the scale list, scale and percentage become editable; with it off they are
// dimmed and reset to list item 0, scale 0.0 and 100 percent.
int CC_BINS_RUNSCALED(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int on = 0;
    ui_get_int(panel, control, &on);
    for (int c : {TAB13_SCALE_LIST, TAB13_SCALE, TAB13_PERCENTAGE})
        ui_set_dimmed(panel, c, on ? 0 : 1);
    if (!on) {
        ui_list_set_index(panel, TAB13_SCALE_LIST, 0);
        ui_set_double(panel, TAB13_SCALE, 0.0);
        ui_set_double(panel, TAB13_PERCENTAGE, 100.0);
    }
    return 0;
}

int CC_RING_SELECTSCALE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    double value = 0;
    // The scale field is changed only when the chosen value could be read.
    if (ui_get_double(panel, control, &value) == UI_OK) ui_set_double(panel, TAB13_SCALE, value);
    return 0;
}

int CC_NUMR_MANUSCALE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int index = -1;
    ui_list_get_index(panel, TAB13_SCALE_LIST, &index);
    // The typed number becomes the stored value of list item 1, so that item carries the manual
    // scale from then on.
    if (index == 1) { // "MANUAL SET" keeps what the user typed
        double value = 0;
        ui_get_double(panel, control, &value);
        ui_list_set_value_double(panel, TAB13_SCALE_LIST, 1, value);
    }
    return 0;
}

// Each callback is registered under a name equal to its function name, which is how the panels
// find it.
void register_graph_callbacks(void) {
    ui_register_callback("CC_TRACE_SELECT", CC_TRACE_SELECT);
    ui_register_callback("CC_STRIPCHART", CC_STRIPCHART);
    ui_register_callback("CC_BINS_RUNSCALED", CC_BINS_RUNSCALED);
    ui_register_callback("CC_RING_SELECTSCALE", CC_RING_SELECTSCALE);
    ui_register_callback("CC_NUMR_MANUSCALE", CC_NUMR_MANUSCALE);
}
