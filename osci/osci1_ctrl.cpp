/*
 * The oscillograph display (see osci1_ctrl.h): recordings with their marks
 * on the numerics panel's small graphs and the oscillograph window, the
 * window's sliders, cursors, time axis, legend, panel events and the CSV
 * and PNG export. Computes nothing itself that video_data can compute.
 */
#include "osci/osci1_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/graph_ctrl.h"
#include "display/gui_update.h"
#include "osci/video_data.h"
#include "osci/tab6_ctrl.h"
#include "osci/video_mode.h"
#include "params/para_block.h"
#include "params/para_file.h"
#include "params/para_file_dialog.h"
#include "support/sys.h"
#include "platform/ui.h"

#include <cstdio>
#include <cstring>

// osci_mode is 1 while the time axis is shown in milliseconds and 0 for samples; osci_gain is the
// time per sample applied in millisecond mode.
int osci_mode = 0;
double osci_gain = 1.0;
// Non-zero while the oscillograph window is shown; osci_draw_channel draws on the window only
// then, and closing the window or loading its legend clears it.
int osci_vis = 0;
// Handles of the plots drawn for channels A and B on the window's analog graph, with the count in
// element 0, so that a redraw deletes only that channel's curve and marks.
int osci1_gphA[PLOT_LIST_SIZE] = {0};
int osci1_gphB[PLOT_LIST_SIZE] = {0};

namespace {

// Colours of the two measuring cursors.
const int rgb_cursor1 = 0xFF0000;
const int rgb_cursor2 = 0xFF9900;

// 1 while a channel's recording is drawn on the oscillograph window's
// analog graph; the measuring cursors snap to these curves.
int drawn_on_window[2] = {0, 0};

// Small-graph controls on the numerics panel, indexed by channel.
const int small_graph[2] = {GRAPH1_OSCI_A, GRAPH1_OSCI_B};

// Any channel other than 0 gets B's list; callers check the range first.
int *plot_list_of(int channel) {
    return channel == 0 ? osci1_gphA : osci1_gphB;
}

// The full-scale view of a small graph: 0 to 1024 samples across and 0 to 4096 in height.
void restore_small_graph(int control) {
    ui_graph_set_axis_range(graph1, control, UI_AXIS_X, 0, 1024);
    ui_graph_set_axis_range(graph1, control, UI_AXIS_Y, 0, 4096);
}

// Time per sample of channel A as the live data record gives it, for the
// millisecond axis; 1.0 in sample mode or before any record arrived.
double current_gain(void) {
    if (!osci_mode) return 1.0;
    // Without a record the last stored gain is kept.
    if (rawdata.scan_ticks == 0) return osci_gain;
    // For example, scan_ticks 600 with osci_skip_a 2 gives 600 / 60000 * 2 = 0.02 per sample.
    return rawdata.scan_ticks / 60000.0 * para_pc.osci_skip_a;
}

void apply_time_axis(void) {
    // Uses the stored osci_gain rather than recomputing it; both graphs get the same gain, so
    // their time axes stay aligned.
    const double gain = osci_mode ? osci_gain : 1.0;
    ui_graph_set_axis_gain(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_X, gain, 0);
    ui_graph_set_axis_gain(osci1, OSCI1_DIGITAL_GRAPH, UI_AXIS_X, gain, 0);
    ui_graph_set_axis_name(osci1, OSCI1_DIGITAL_GRAPH, UI_AXIS_X, osci_mode ? "ms" : "samples");
}

void apply_vertical_window(void) {
    double start = 0;
    // The slider's start goes through osci_vertical_window with the zoom, and the adjusted start
    // is written back, so the slider, its end field and the graph's Y range agree.
    ui_get_double(osci1, OSCI1_VWIN_START, &start);
    const osci_window w = osci_vertical_window(start, traces.osci_vzoom);
    ui_set_double(osci1, OSCI1_VWIN_START, w.start);
    ui_set_double(osci1, OSCI1_VWIN_END, w.end);
    ui_graph_set_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_Y, w.lo, w.hi);
}

void apply_horizontal_window(void) {
    double start = 0;
    ui_get_double(osci1, OSCI1_HWIN_START, &start);
    const osci_window w = osci_horizontal_window(start, traces.osci_hzoom);
    ui_set_double(osci1, OSCI1_HWIN_START, w.start);
    ui_set_double(osci1, OSCI1_HWIN_END, w.end);
    ui_graph_set_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_X, w.lo, w.hi);
    ui_graph_set_axis_range(osci1, OSCI1_DIGITAL_GRAPH, UI_AXIS_X, w.lo, w.hi);
    // The pretrigger cursors depend on the X range just set, so they are placed after it.
    osci_place_pretrigger_cursors();
}

// Moves a measuring cursor onto the nearest sample of the drawn curve whose
// value there lies nearest to the cursor's height.
void snap_measuring_cursor(int cursor) {
    double x = 0, y = 0;
    if (ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, cursor, &x, &y) != UI_OK) return;
    // A negative index means the cursor's x has no sample, and the cursor is left as it is.
    const int i = video_nearest_sample(x, VIDEO_SAMPLES);
    if (i < 0) return;
    int best = -1;
    double best_distance = 0;
    // Only curves drawn on the window compete. Only a strictly smaller distance replaces the best,
    // so a tie keeps channel A. For example, a height of 2000 with A at 1900 and B at 2150 gives
    // distances 100 and 150, and the cursor goes to 1900.
    for (int ch = 0; ch < 2; ch++) {
        if (!drawn_on_window[ch]) continue;
        // Only the bits in VIDEO_VALUE_MASK count as the sample's value.
        const double v = (ch == 0 ? video_dataA : video_dataB)[i] & VIDEO_VALUE_MASK;
        const double d = v > y ? v - y : y - v;
        if (best < 0 || d < best_distance) {
            best = (int)v;
            best_distance = d;
        }
    }
    // With neither channel drawn, the cursor stays where it is.
    if (best >= 0) ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, cursor, i, best);
}

void show_readouts(void) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_1, &x1, &y1);
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_2, &x2, &y2);
    // Both cursors are read even when one is off; osci_cursor_readout converts them to the current
    // units.
    const osci_readout r = osci_cursor_readout(x1, y1, x2, y2, osci_mode, osci_gain);
    ui_set_double(osci1, OSCI1_CURSOR1_X, r.x1);
    ui_set_double(osci1, OSCI1_CURSOR1_Y, r.y1);
    ui_set_double(osci1, OSCI1_CURSOR2_X, r.x2);
    ui_set_double(osci1, OSCI1_CURSOR2_Y, r.y2);
    ui_set_double(osci1, OSCI1_DELTA_X, r.dx);
    ui_set_double(osci1, OSCI1_DELTA_Y, r.dy);
}

} // namespace

// Deletes the previous plots first: with a plot list only the listed ones, without one every plot
// on the graph. The window's digital graph is cleared on each call whatever the target, so drawing
// either channel replaces the input traces. Null data or a count below 1 only clears, and the
// count is capped at VIDEO_SAMPLES.
void update_GRPH(const uint16_t *data, int count, int rgb, int panel, int graph, int *plot_list) {
    if (plot_list) {
        // The bound on PLOT_LIST_SIZE keeps the loop inside the list even when the stored count is
        // larger.
        for (int i = 1; i <= plot_list[0] && i < PLOT_LIST_SIZE; i++)
            ui_graph_delete_plot(panel, graph, plot_list[i]);
        plot_list_clear(plot_list);
    } else {
        ui_graph_delete_plot(panel, graph, -1);
    }
    if (osci1 > 0) ui_graph_delete_plot(osci1, OSCI1_DIGITAL_GRAPH, -1);
    if (!data || count < 1) return;
    if (count > VIDEO_SAMPLES) count = VIDEO_SAMPLES;

    // These buffers are static and so shared by every call.
    static video_mark_plan plan;
    video_plan_marks(data, count, &plan);
    for (int k = 0; k < plan.count; k++) {
        const video_mark &m = plan.mark[k];
        // Each mark is a dashed vertical line from 0 up to VIDEO_TOP at its sample, and its handle
        // is recorded so the next redraw can delete it.
        int h = ui_graph_plot_line(panel, graph, m.index, 0, m.index, VIDEO_TOP, UI_LINE_DASH, rgb);
        plot_list_add(plot_list, h);
        if (m.labelled) {
            // End labels hang below their height (the first from the top
            // of the scale), begin labels stand above theirs (the first on
            // the bottom), so both stay inside the full-scale view.
            h = m.end
                    ? ui_graph_plot_text(panel, graph, m.index, m.label_y, "Eval. end", rgb, UI_COLOR_NONE, 0)
                    : ui_graph_plot_text_above(panel, graph, m.index, m.label_y, "Eval. begin", rgb,
                                               UI_COLOR_NONE, 0);
            plot_list_add(plot_list, h);
        }
    }
    if (plan.continuous)
        plot_list_add(plot_list, ui_graph_plot_text(panel, graph, 0, VIDEO_TOP, "Continuous evaluation", rgb,
                                                    UI_COLOR_NONE, 0));

    static double value[VIDEO_SAMPLES], in0[VIDEO_SAMPLES], in1[VIDEO_SAMPLES];
    // The recording is split into its value curve and two input series. The value curve goes on
    // the target graph as a fat line; the inputs go only on the window's digital graph, as steps.
    video_split_series(data, count, value, in0, in1);
    plot_list_add(plot_list, ui_graph_plot_y(panel, graph, value, count, UI_DATA_DOUBLE, UI_PLOT_FAT_LINE,
                                             UI_POINT_NONE, UI_LINE_SOLID, rgb));
    if (osci1 > 0) {
        ui_graph_plot_y(osci1, OSCI1_DIGITAL_GRAPH, in0, count, UI_DATA_DOUBLE, UI_PLOT_STEP, UI_POINT_NONE,
                        UI_LINE_SOLID, OSCI_RGB_IN0);
        ui_graph_plot_y(osci1, OSCI1_DIGITAL_GRAPH, in1, count, UI_DATA_DOUBLE, UI_PLOT_STEP, UI_POINT_NONE,
                        UI_LINE_SOLID, OSCI_RGB_IN1);
    }
}

void osci_draw_channel(int channel) {
    if (channel < 0 || channel > 1) return;
    const uint16_t *data = channel == 0 ? video_dataA : video_dataB;
    const int rgb = channel == 0 ? OSCI_RGB_A : OSCI_RGB_B;
    // The small graph is redrawn on every call; the window only while it is shown.
    update_GRPH(data, VIDEO_SAMPLES, rgb, graph1, small_graph[channel], nullptr);
    if (!osci_vis) return;
    if (channel == 0) apply_time_axis(); // channel A's time per sample labels both graphs' time axis
    update_GRPH(data, VIDEO_SAMPLES, rgb, osci1, OSCI1_ANALOG_GRAPH, plot_list_of(channel));
    // Marks the channel as a target for the measuring cursors' snapping.
    drawn_on_window[channel] = 1;
}

// Shows both small oscillograph graphs in place of the strip chart, dims the send button and
// resets both graphs to full scale.
void prep_for_video_curve(void) {
    ui_set_visible(graph1, GRAPH1_OSCI_A, 1);
    ui_set_visible(graph1, GRAPH1_OSCI_B, 1);
    ui_set_visible(graph1, GRAPH1_STRIPCHART, 0);
    ui_set_dimmed(tab9, TAB9_SEND, 1);
    restore_small_graph(GRAPH1_OSCI_A);
    restore_small_graph(GRAPH1_OSCI_B);
}

void print_osci1_legend(void) {
    // Called once the window has been loaded: nothing is drawn on it yet.
    plot_list_clear(osci1_gphA);
    plot_list_clear(osci1_gphB);
    drawn_on_window[0] = drawn_on_window[1] = 0;
    // The window counts as not shown, so nothing is drawn on it until this flag is set again.
    osci_vis = 0;
    static const struct {
        const char *label;
        int rgb;
    } lines[] = {
        {"IN0", OSCI_RGB_IN0}, {"IN1", OSCI_RGB_IN1}, {"CHAN A", OSCI_RGB_A}, {"CHAN B", OSCI_RGB_B}};
    ui_canvas_clear(osci1, OSCI1_LEGEND, 0xFFFFFF);
    // Four rows 16 pixels apart, starting at 10: a 3-pixel line from x 8 to 32 at the row's
    // middle, and the label at x 40.
    for (int i = 0; i < 4; i++) {
        int y = 10 + 16 * i;
        ui_canvas_line(osci1, OSCI1_LEGEND, 8, y + 6, 32, y + 6, lines[i].rgb, 3);
        ui_canvas_text(osci1, OSCI1_LEGEND, y, 40, lines[i].label, 0x000000, 0);
    }
    // Pretrigger cursors: a vertical mark with " PRE-" over "TRIG A/B".
    ui_canvas_line(osci1, OSCI1_LEGEND, 14, 76, 14, 104, OSCI_RGB_A, 2);
    ui_canvas_text(osci1, OSCI1_LEGEND, 76, 18, " PRE-", OSCI_RGB_A, 0);
    ui_canvas_text(osci1, OSCI1_LEGEND, 90, 18, "TRIG A", OSCI_RGB_A, 0);
    ui_canvas_line(osci1, OSCI1_LEGEND, 70, 76, 70, 104, OSCI_RGB_B, 2);
    ui_canvas_text(osci1, OSCI1_LEGEND, 76, 74, " PRE-", 0x00A000, 0);
    ui_canvas_text(osci1, OSCI1_LEGEND, 90, 74, "TRIG B", 0x00A000, 0);
}

// Clears the channel on the small graph and on the window, each only when its panel exists. Null
// data makes update_GRPH only delete, and this also clears the window's input traces.
void osci_delete_channel_drawing(int channel) {
    if (channel < 0 || channel > 1) return;
    const int rgb = channel == 0 ? OSCI_RGB_A : OSCI_RGB_B;
    if (graph1 > 0) update_GRPH(nullptr, 0, rgb, graph1, small_graph[channel], nullptr);
    if (osci1 > 0) update_GRPH(nullptr, 0, rgb, osci1, OSCI1_ANALOG_GRAPH, plot_list_of(channel));
    drawn_on_window[channel] = 0;
}

void osci_apply_window(void) {
    // Does nothing until the window has been loaded.
    if (osci1 <= 0) return;
    apply_vertical_window();
    apply_horizontal_window();
}

void osci_place_pretrigger_cursors(void) {
    if (osci1 <= 0 || tab6 <= 0) return;
    double xlo = 0, xhi = 1023, y0 = 0;
    ui_graph_get_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_X, &xlo, &xhi);
    // Only the bottom of the Y range is taken, so the pretrigger cursors sit on the bottom edge.
    ui_graph_get_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_Y, &y0, nullptr);
    const int field[2] = {TAB6_PRETRIGGER_A, TAB6_PRETRIGGER_B};
    const int rgb[2] = {OSCI_RGB_A, OSCI_RGB_B};
    for (int ch = 0; ch < 2; ch++) {
        const int cursor = ch == 0 ? OSCI_CURSOR_PRETRIGGER_A : OSCI_CURSOR_PRETRIGGER_B;
        int pretrigger = 0;
        ui_get_int(tab6, field[ch], &pretrigger);
        const double p = osci_pretrigger_x(pretrigger);
        const int inside = osci_in_window(p, xlo, xhi);
        // A pretrigger outside the visible X range parks its cursor in the middle, transparent and
        // disabled so it cannot be dragged; only a visible cursor gets its channel's colour.
        ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, cursor, inside ? p : (xlo + xhi) / 2, y0);
        if (inside) ui_graph_set_cursor_color(osci1, OSCI1_ANALOG_GRAPH, cursor, rgb[ch]);
        ui_graph_set_cursor_transparent(osci1, OSCI1_ANALOG_GRAPH, cursor, !inside);
        ui_graph_set_cursor_enabled(osci1, OSCI1_ANALOG_GRAPH, cursor, inside);
    }
}

int osci_save_csv(const char *path) {
    // A channel is saved only when its trace is switched on and a recording was fetched; with
    // neither, the error comes before any file is opened.
    const uint16_t *a = traces.a_value && video_fetched[0] ? video_dataA : nullptr;
    const uint16_t *b = traces.b_value && video_fetched[1] ? video_dataB : nullptr;
    if (!a && !b) return VIDEO_CSV_ERR_ARGS;
    FILE *f = path ? std::fopen(path, "w") : nullptr;
    if (!f) return VIDEO_CSV_ERR_WRITE;
    int r = video_csv_write(f, a, b, VIDEO_SAMPLES, osci_mode, osci_gain);
    // A failed close turns even a good write into a write error, and any other code from the
    // writer is reported as a write error.
    if (std::fclose(f) != 0) r = VIDEO_CSV_ERR_WRITE;
    return r == VIDEO_CSV_OK ? VIDEO_CSV_OK : VIDEO_CSV_ERR_WRITE;
}

// ---- callbacks of the oscillograph window ----

int CC_OSCI1(int panel, int, int event, int, int) {
    // A right click is swallowed. A double click resizes the window to the main size. Closing
    // hides the window and clears osci_vis, so later recordings are not drawn on the hidden
    // window.
    switch (event) {
    case UI_EVENT_RIGHT_CLICK:
        return 1;
    case UI_EVENT_LEFT_DOUBLE_CLICK:
        ui_set_panel_size(panel, UIR_MAIN_HEIGHT, UIR_MAIN_WIDTH);
        return 1;
    case UI_EVENT_CLOSE:
        ui_hide_panel(panel);
        osci_vis = 0;
        return 1;
    default:
        return 0;
    }
}

int CC_VSLIDE(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // The sliders act both on commit and while their value changes.
    if (event != UI_EVENT_COMMIT && event != UI_EVENT_VAL_CHANGED) return 0;
    apply_vertical_window();
    return 0;
}

int CC_HSLIDE(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT && event != UI_EVENT_VAL_CHANGED) return 0;
    apply_horizontal_window();
    return 0;
}

int CC_CURSOR(int panel, int control, int event, int data1, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    // Dragging a pretrigger cursor stores its sample in the tab6 field, then places the cursor
    // again onto that sample. Measuring cursors snap to a curve, and the readouts are refreshed
    // for any committed cursor.
    if (data1 == OSCI_CURSOR_PRETRIGGER_A || data1 == OSCI_CURSOR_PRETRIGGER_B) {
        double x = 0;
        ui_graph_get_cursor(panel, control, data1, &x, nullptr);
        ui_set_int(tab6, data1 == OSCI_CURSOR_PRETRIGGER_A ? TAB6_PRETRIGGER_A : TAB6_PRETRIGGER_B,
                   osci_pretrigger_from_x(x));
        osci_place_pretrigger_cursors(); // onto the sample the new pretrigger names
    } else if (data1 == OSCI_CURSOR_MEASURE_1 || data1 == OSCI_CURSOR_MEASURE_2) {
        snap_measuring_cursor(data1);
    }
    show_readouts();
    return 0;
}

int CC_CURSOR_EN(int panel, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    static const struct {
        int box, cursor, rgb, x, y;
    } c[2] = {{OSCI1_CURSOR1_ON, OSCI_CURSOR_MEASURE_1, rgb_cursor1, OSCI1_CURSOR1_X, OSCI1_CURSOR1_Y},
              {OSCI1_CURSOR2_ON, OSCI_CURSOR_MEASURE_2, rgb_cursor2, OSCI1_CURSOR2_X, OSCI1_CURSOR2_Y}};
    int on[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        ui_get_int(panel, c[k].box, &on[k]);
        // The check box state is normalised to 0 or 1.
        on[k] = on[k] != 0;
        if (on[k]) {
            // A cursor switched on outside the window comes to its middle.
            double x = 0, y = 0, xlo = 0, xhi = 1023, ylo = 0, yhi = 4095;
            ui_graph_get_cursor(panel, OSCI1_ANALOG_GRAPH, c[k].cursor, &x, &y);
            ui_graph_get_axis_range(panel, OSCI1_ANALOG_GRAPH, UI_AXIS_X, &xlo, &xhi);
            ui_graph_get_axis_range(panel, OSCI1_ANALOG_GRAPH, UI_AXIS_Y, &ylo, &yhi);
            // For example, with an X range of 0 to 1023, cursor 1 comes to 341 and cursor 2 to
            // 682, both at the middle of the Y range.
            if (!osci_in_window(x, xlo, xhi) || !osci_in_window(y, ylo, yhi))
                ui_graph_set_cursor(panel, OSCI1_ANALOG_GRAPH, c[k].cursor, xlo + (xhi - xlo) * (k + 1) / 3,
                                    (ylo + yhi) / 2);
            ui_graph_set_cursor_color(panel, OSCI1_ANALOG_GRAPH, c[k].cursor, c[k].rgb);
            snap_measuring_cursor(c[k].cursor);
        }
        // A cursor that is off is transparent and disabled, with its readouts dimmed; the deltas
        // stay dimmed unless both cursors are on.
        ui_graph_set_cursor_transparent(panel, OSCI1_ANALOG_GRAPH, c[k].cursor, !on[k]);
        ui_graph_set_cursor_enabled(panel, OSCI1_ANALOG_GRAPH, c[k].cursor, on[k]);
        ui_set_dimmed(panel, c[k].x, !on[k]);
        ui_set_dimmed(panel, c[k].y, !on[k]);
    }
    const int both = on[0] && on[1];
    ui_set_dimmed(panel, OSCI1_DELTA_X, !both);
    ui_set_dimmed(panel, OSCI1_DELTA_Y, !both);
    show_readouts();
    return 0;
}

int CC_BINS_SCALEX(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int on = 0;
    ui_get_int(panel, control, &on);
    if (!on) {
        osci_mode = 0;
    } else if (test_osci_setting(&para_pc)) {
        osci_mode = 1;
    } else {
        osci_mode = 0;
        ui_message_popup(
            "Setting mismatch",
            "Oscillograph cannot be scaled in \nmilliseconds because the settings \nof chan A and B "
            "do not match. Set \nthe parameter to identical values \n(by using the 'A = master' or "
            "the \n'B = master' buttons), update the \ncontrol unit and restart the 'VIDEO' \nmode.");
        ui_set_int(panel, control, 0);
    }
    // The gain is recomputed after each change; it is 1.0 when switching off.
    osci_gain = current_gain();
    apply_time_axis();
    show_readouts();
    return 0;
}

int CC_OSCILLOGPH(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // A double click restores full scale only on the numerics panel's small graphs.
    if (event == UI_EVENT_LEFT_DOUBLE_CLICK && panel == graph1) {
        restore_small_graph(control);
        return 1;
    }
    return 0;
}

int CC_CMDB_OSCI_SAVE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    const bool csv = control == OSCI1_SAVE_CSV;
    char path[SYS_MAX_PATH] = "";
    if (ui_file_select_popup(last_directory, csv ? "*.csv" : "*.png", csv ? "*.csv" : "*.png",
                             csv ? "Save oscillograph data" : "Save oscillograph picture", UI_FILE_SAVE, 1, 1,
                             path, sizeof path) == UI_FILE_CANCELLED)
        return 0;
    // A failed picture save maps to the same write-error code as a CSV, so both share one message;
    // "no recording" can only come from the CSV save.
    int r = csv ? osci_save_csv(path)
                : (ui_graph_save_image(panel, OSCI1_ANALOG_GRAPH, path) == UI_OK ? VIDEO_CSV_OK
                                                                                 : VIDEO_CSV_ERR_WRITE);
    if (r == VIDEO_CSV_ERR_ARGS)
        ui_message_popup("File error!", "No recording to save: fetch one in VIDEO mode first.");
    else if (r != VIDEO_CSV_OK)
        ui_message_popup("File error!", "The file could not be written.");
    return 0;
}
