/*
 * The statistics report panel (see report.h): the histogram exchange with
 * the unit, the filling and drawing of the report, its buttons, and the
 * progress display of parameter file processing.
 *
 * Figures and texts come from histogram.cpp; this file only moves them
 * between the unit, the panels and the platform.
 */
#include "display/report.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "params/para_block.h"
#include "params/para_exchange.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Replaced only through the final copy in histogram_data_exchange, so after a failed read it still
// holds the last complete histogram, which process_histogram and draw_chart then use again.
double histogram_bins[HIST_BINS];
// Taken from the value field of the first block's reply and passed to process_histogram, whose
// result decides whether the report counts anything.
uint16_t histogram_setup = 0;
// Filled by process_histogram; fill_print_report builds the chart from it before it zeroes the
// total in a local copy, so this global keeps the total the chart's scale was built with.
histogram_statistics histogram_stats;

namespace {

// The reference line is drawn in this colour in both the colour and the grey report.
const int black = 0x000000;

// status must already be terminated. Text is appended only while at least one character fits
// besides the terminator, and snprintf cuts the rest. Example: size 10 with 8 used appends one
// character; with 9 used nothing is appended.
void append(char *status, int size, const char *text) {
    const size_t used = std::strlen(status);
    if ((int)used + 1 < size) std::snprintf(status + used, (size_t)size - used, "%s", text);
}

// The label is cleared first, so it stays empty for index 0 and when tab13 is not loaded (handle
// <= 0). In that case the defaults of the initialiser are returned. A label is fetched only for a
// list index above 0.
report_scale scale_in_use(char *label, int label_size) {
    report_scale s = {0, 0.0, 100.0};
    label[0] = '\0';
    if (tab13 <= 0) return s;
    int index = 0;
    if (ui_list_get_index(tab13, TAB13_SCALE_LIST, &index) == UI_OK) s.index = index;
    if (s.index > 0) ui_list_get_label(tab13, TAB13_SCALE_LIST, s.index, label, label_size);
    ui_get_double(tab13, TAB13_SCALE, &s.scale);
    ui_get_double(tab13, TAB13_PERCENTAGE, &s.percentage);
    return s;
}

// Every text of the report goes to a control of popup3.
void show_text(int control, const char *text) {
    ui_set_text(popup3, control, text);
}

// Formats a fixed-point value with the report's scale through report_fixed_text; 96 bytes hold the
// formatted text.
void show_fixed(int control, const report_scale &s, int32_t value) {
    char text[96];
    report_fixed_text(&s, value, text, sizeof text);
    show_text(control, text);
}

// Plot -1 deletes every plot first, so a refresh redraws instead of stacking plots. Drawing order
// sets what lies on top: the band of window 2, then window 1 over it, then the reference line,
// then the bars last. The bands and the line reach from 0 up to band_top.
void draw_chart(const report_chart &c, const double *bins) {
    const int g = POPUP3_HISTOGRAM;
    ui_graph_delete_plot(popup3, g, -1);
    ui_graph_set_axis_range(popup3, g, UI_AXIS_Y, c.y_min, c.y_max);
    ui_graph_set_axis_gain(popup3, g, UI_AXIS_Y, c.y_gain, 0.0);
    ui_graph_set_axis_name(popup3, g, UI_AXIS_Y, c.y_name);
    ui_graph_set_axis_range(popup3, g, UI_AXIS_X, c.x_min, c.x_max);
    ui_graph_set_axis_gain(popup3, g, UI_AXIS_X, c.x_gain, 0.0);
    ui_graph_set_axis_precision(popup3, g, UI_AXIS_X, c.x_digits);
    ui_graph_set_axis_name(popup3, g, UI_AXIS_X, c.x_name);
    ui_graph_plot_rect(popup3, g, c.band2_lo, 0.0, c.band2_hi, c.band_top, c.band2_rgb, c.band2_rgb);
    ui_graph_plot_rect(popup3, g, c.band1_lo, 0.0, c.band1_hi, c.band_top, c.band1_rgb, c.band1_rgb);
    ui_graph_plot_line(popup3, g, c.reference, 0.0, c.reference, c.band_top, UI_LINE_SOLID, black);
    ui_graph_plot_xy(popup3, g, c.bar_x, bins, HIST_BINS, UI_DATA_DOUBLE, UI_DATA_DOUBLE, UI_PLOT_VBARS,
                     UI_POINT_NONE, UI_LINE_SOLID, c.bar_rgb);
}

// Asks for a file to save into; true with the path when one was chosen.
bool choose_file(const char *name, const char *types, const char *title, char *path, int size) {
    // Any result other than UI_FILE_CANCELLED counts as chosen; the caller then tries the write
    // and reports a failure itself.
    return ui_file_select_popup("", name, types, title, UI_FILE_SAVE, 1, 1, path, size) != UI_FILE_CANCELLED;
}

void file_error(const char *path) {
    // Room for the fixed message plus a full path; a longer text is cut by snprintf.
    char text[SYS_MAX_PATH + 64];
    std::snprintf(text, sizeof text, "The report could not be written to\n%s", path);
    ui_message_popup("File error!", text);
}

} // namespace

// The blocks are read into the local copy read, which starts as the current bins, so any bin that
// histogram_block_to_bins leaves unwritten keeps its value. The caller's bins change only on the
// final copy.
int histogram_data_exchange(int panel, int control, int first_argument, char *status, int status_size,
                            double *bins, int count, uint16_t *setup_word) {
    // With a missing buffer or output, nothing is exchanged and only LINK_ERR_CALL is returned.
    if (!status || status_size <= 0 || !bins || !setup_word)
        return switch_status(LINK_ERR_CALL, status, status_size);
    // Clamped to 0..HIST_BINS; for example -5 becomes 0 and HIST_BINS + 10 becomes HIST_BINS. With
    // 0 no bin is copied, but the blocks are still read and the setup word is still replaced on
    // success.
    count = std::min(std::max(count, 0), (int)HIST_BINS);
    double read[HIST_BINS];
    std::copy(bins, bins + count, read);
    uint16_t setup = 0;
    int r = LINK_OK;
    for (int block = 0; block < HIST_BLOCKS; block++) {
        uint16_t words[HIST_BLOCK_WORDS];
        int got = 0;
        // Block n is asked for with argument first_argument + n and sends no payload; got receives
        // the number of words actually returned, which may be fewer than HIST_BLOCK_WORDS.
        r = exchange_frame(&connect, ORDER_HISTOGRAM, first_argument + block, nullptr, 0, words,
                           HIST_BLOCK_WORDS, &got);
        // A null buffer only tests the code, without any text. On a failed block, r keeps that
        // failing code for the final report.
        if (switch_status(r, nullptr, 0) != LINK_OK) break;
        // data_in holds the last reply, so the setup word is read right after the first block,
        // before later exchanges overwrite it.
        if (block == 0) setup = data_in.argument;
        histogram_block_to_bins(words, got, block, read, count);
        // The text grows by one dot per block, and by ". " after the last one, so the final
        // message reads separated from the dots.
        append(status, status_size, block < HIST_BLOCKS - 1 ? "." : ". ");
        // Progress is shown only when both handles are non-zero.
        if (panel && control) ui_set_text(panel, control, status);
    }
    const int code = switch_status(r, status, status_size);
    // The bins and the setup word are committed only when every block arrived.
    if (code == LINK_OK) {
        std::copy(read, read + count, bins);
        *setup_word = setup;
    }
    return code;
}

void fill_print_report(int colour) {
    // The panel's values are taken first, so the reference and the window bounds below come from
    // what the panels show now.
    acquire_PARA(&para_qdx, TARGET_QDX_RAM);
    // str_data is the shared status buffer: this prefix, then the dots appended block by block,
    // then the outcome text.
    std::snprintf(str_data, sizeof str_data, "Read histogram data ");
    show_status_line(str_data);
    // The numerics panel's status control shows the dots during the read, and every bin slot is
    // read.
    const int read = histogram_data_exchange(graph1, GRAPH1_STATUS, 0, str_data, sizeof str_data,
                                             histogram_bins, HIST_BINS, &histogram_setup);
    show_status_line(str_data);
    // A report that could not read the unit says so on the page itself.
    char warning[300];
    std::snprintf(warning, sizeof warning, "Histogram not read: %s", str_data);
    // On success the warning is emptied and hidden, so a warning from an earlier failed build does
    // not stay on a refreshed report.
    show_text(POPUP3_READ_WARNING, read == LINK_OK ? "" : warning);
    ui_set_visible(popup3, POPUP3_READ_WARNING, read == LINK_OK ? 0 : 1);

    char label[80], text[128];
    // An empty label with scale index 0 stands for no named scale.
    const report_scale scale = scale_in_use(label, sizeof label);
    report_scale_name(&scale, label, text, sizeof text);
    show_text(POPUP3_SCALE_NAME, text);
    show_text(POPUP3_UNIT_VERSION, connect.unit_id);
    char date[32], time[32];
    sys_date_string(date, sizeof date);
    sys_time_string(time, sizeof time);
    // Date and time are joined as "date; time" in one control.
    std::snprintf(text, sizeof text, "%s; %s", date, time);
    show_text(POPUP3_DATE_TIME, text);
    show_fixed(POPUP3_REFERENCE, scale, para_qdx.reference0_a);
    report_percentage_text(&scale, text, sizeof text);
    show_text(POPUP3_PERCENTAGE, text);
    // Both tolerance windows come from para_qdx, so they match the values just taken from the
    // panel.
    const report_bounds bounds = report_window_bounds(&para_qdx);
    show_fixed(POPUP3_WIN2_LOW, scale, bounds.win2_low);
    show_fixed(POPUP3_WIN2_HIGH, scale, bounds.win2_high);
    show_fixed(POPUP3_WIN1_LOW, scale, bounds.win1_low);
    show_fixed(POPUP3_WIN1_HIGH, scale, bounds.win1_high);

    // Runs on the bins as they now are: the new histogram after a good read, the previous one
    // after a failure.
    const int layout = process_histogram(histogram_setup, &para_qdx, histogram_bins, &histogram_stats);
    // Because it is static, each call overwrites the chart of the previous build; draw_chart reads
    // it before this function returns.
    static report_chart chart; // 4 KiB of bar positions: kept off the stack
    // colour is passed through unchanged; 0 selects the grey report.
    report_build_chart(&histogram_stats, &para_qdx, &scale, colour, &chart);
    draw_chart(chart, histogram_bins);

    // Without a histogram the statistics carry a total of 1 only to keep the
    // chart's scale finite; the report counts nothing then.
    histogram_statistics s = histogram_stats;
    // Only the copy is zeroed, so the mean and deviation texts come from the statistics but the
    // total and all four shares count nothing.
    if (layout != 0) s.total = 0.0;
    report_digits_text(&scale, s.mean, text, sizeof text);
    show_text(POPUP3_MEAN, text);
    report_digits_text(&scale, s.deviation, text, sizeof text);
    show_text(POPUP3_STD_DEV, text);
    report_count_text(s.total, text, sizeof text);
    show_text(POPUP3_TOTAL, text);
    // The four share controls and their counts in one table, so each share is formatted the same
    // way against the same total.
    const struct {
        int control;
        double count;
    } shares[] = {{POPUP3_INSIDE_WIN2, s.inside2},
                  {POPUP3_OUTSIDE_WIN2, s.outside2},
                  {POPUP3_INSIDE_WIN1, s.inside1},
                  {POPUP3_OUTSIDE_WIN1, s.outside1}};
    for (const auto &share : shares) {
        report_share_text(share.count, s.total, text, sizeof text);
        show_text(share.control, text);
    }
}

// Example: counter 0 shows 99 and becomes 1; from the 100th call on, the display stays at 0 while
// the counter keeps rising.
void prog_bar(int *counter) {
    if (!counter) return;
    const int previous = (*counter)++;
    // Skipped while the numerics panel is not loaded, but the counter still advances.
    if (graph1 > 0) ui_set_double(graph1, GRAPH1_PROGRESS, std::max(0, 99 - previous));
}

int CC_CMDB_PRINT_REPORT(int, int, int event, int, int) {
    // A right click returns 1 before anything else is checked; other events return 0.
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // While an exchange is active the button does nothing, so the histogram read never overlaps
    // another exchange.
    if (event != UI_EVENT_COMMIT || exch_active) return 0;
    // The colour switch is set to match this build, so a later REFRESH reads 1 and rebuilds in
    // colour.
    ui_set_int(popup3, POPUP3_COLOUR, 1);
    fill_print_report(1);
    // The popup is installed only after it has been filled, so it never appears with stale texts.
    ui_install_popup(popup3);
    return 0;
}

int CC_CMDB_REPORT(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    char path[SYS_MAX_PATH];
    switch (control) {
    case POPUP3_PRINT: {
        // A negative result counts as a failed print.
        const int r = ui_print_panel(panel, nullptr);
        if (r < 0) ui_message_popup("Print error!", "The report could not be printed.");
        break;
    }
    case POPUP3_SAVE_PDF:
        // The && stops at a cancelled dialog, so nothing is written and no error is shown.
        if (choose_file("report.pdf", "*.pdf", "Save report as PDF", path, sizeof path) &&
            ui_save_panel_pdf(panel, path) != UI_OK)
            file_error(path);
        break;
    case POPUP3_SAVE_PNG:
        if (choose_file("histogram.png", "*.png", "Save chart as PNG", path, sizeof path) &&
            ui_graph_save_image(panel, POPUP3_HISTOGRAM, path) != UI_OK)
            file_error(path);
        break;
    case POPUP3_REFRESH: {
        // Starts at 1, which is the colour setting, before the switch is read.
        int colour = 1;
        ui_get_int(panel, POPUP3_COLOUR, &colour);
        fill_print_report(colour);
        break;
    }
    case POPUP3_CLOSE:
        ui_remove_popup(panel);
        break;
    default:
        break;
    }
    return 0;
}

int CC_POPUP3(int panel, int, int event, int, int) {
    // Only the close event is handled; it removes the popup and returns 1.
    if (event != UI_EVENT_CLOSE) return 0;
    ui_remove_popup(panel);
    return 1;
}

// Each callback is registered under a string equal to its own function name.
void register_report_callbacks(void) {
    ui_register_callback("CC_CMDB_PRINT_REPORT", CC_CMDB_PRINT_REPORT);
    ui_register_callback("CC_CMDB_REPORT", CC_CMDB_REPORT);
    ui_register_callback("CC_POPUP3", CC_POPUP3);
}
