/*
 * The linearisation panel (see tab9_ctrl.h): file loading and clearing, the
 * integrity check that builds both tables, the nine-part transfer with its
 * read-back, the reading of the stored info texts, the linearisation view
 * on the numerics panel and the sensor list. File formats, the fit and the
 * block layout are linear_data's; this file shows them and talks to the
 * unit.
 */
#include "linearisation/tab9_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "linearisation/linear_data.h"
#include "linearisation/linear_files.h"
#include "params/para_file.h"
#include "params/para_file_dialog.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int info_colour = 0xECE9D8; // info box while it shows a file's header or the standard curve
const int white = 0xFFFFFF;
const int black = 0x000000;
const int red = 0xFF0000;

struct channel_ui {
    int info;                  // info box on tab9
    int label;                 // file label on tab9
    int screen;                // analog data screen on graph1
    char *path;                // selected file
    int16_t *table;            // linearisation table
    const char *no_file_title; // title of the standard-curve question
};

channel_ui channel_of(int channel) {
    if (channel == 1)
        return {TAB9_INFO_B,  TAB9_FILE_B,  GRAPH1_OSCI_B,
                linear_fileB, linear_dataB, "No linearisation data file for chan B"};
    return {TAB9_INFO_A,  TAB9_FILE_A,  GRAPH1_OSCI_A,
            linear_fileA, linear_dataA, "No linearisation data file for chan A"};
}

void show_info_lines(const channel_ui &c, const lin_file_info &info) {
    for (int k = 0; k < info.line_count; k++)
        ui_textbox_insert_line(tab9, c.info, -1, info.lines[k]);
}

/* The channel's info box as the text that travels: each line followed by a
 * line feed. */
std::string info_box_text(int box) {
    std::string text;
    int lines = 0;
    ui_textbox_line_count(tab9, box, &lines);
    char line[1024];
    for (int k = 0; k < lines; k++) {
        if (ui_textbox_get_line(tab9, box, k, line, sizeof line) != UI_OK) line[0] = 0;
        text += line;
        text += '\n';
    }
    return text;
}

/* Status text of a failed exchange; a result without a text keeps the line. */
void show_result(int r) {
    const char *text = link_long_text(r);
    if (text && text[0]) show_status_line(text);
}

void set_bar(double value) {
    ui_set_double(graph1, GRAPH1_PROGRESS, value);
    ui_set_double(graph1, GRAPH1_PROGRESS_2, 0.0);
}

/* The table as it will act: entry 1023 - i at x = 4096 - 4i, on 0..4095. */
void plot_table(const channel_ui &c, const int16_t *x) {
    std::vector<int16_t> y(LIN_TABLE_SIZE);
    for (int i = 0; i < LIN_TABLE_SIZE; i++)
        y[(size_t)i] = (int16_t)(c.table[LIN_TABLE_SIZE - 1 - i] >> 3);
    ui_graph_plot_xy(graph1, c.screen, x, y.data(), LIN_TABLE_SIZE, UI_DATA_I16, UI_DATA_I16,
                     UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, red);
}

/* Where the check writes its verdict: top left, above the curves that run
 * near the diagonal, wholly inside the 0..4096 screen (the text hangs down
 * from this point). */
const double verdict_x = 100, verdict_y = 3950;
const double verdict_line = 450; // graph units between two lines of the verdict

/* One channel of the check; returns 1 when its table is good. */
int check_channel(int channel) {
    const channel_ui c = channel_of(channel);
    std::vector<int16_t> x(LIN_FILE_LINES, 0), y(LIN_FILE_LINES, 0);
    if (c.path[0] && sys_file_exists(c.path, nullptr)) {
        int points = 0;
        update_linear_info(c.path, channel, x.data(), y.data(), &points);
        ui_graph_delete_plot(graph1, c.screen, -1);
        // The file's curve and the ideal line stay beside the table, so the
        // user sees what the unit will apply against what the sensor reads.
        std::vector<int16_t> ideal(LIN_FILE_LINES);
        for (int i = 0; i < LIN_FILE_LINES; i++)
            ideal[(size_t)i] = (int16_t)(LIN_PLOT_SCALE - 4 * i);
        if (points > 0)
            ui_graph_plot_xy(graph1, c.screen, x.data(), y.data(), points, UI_DATA_I16, UI_DATA_I16,
                             UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, black);
        ui_graph_plot_xy(graph1, c.screen, ideal.data(), ideal.data(), LIN_FILE_LINES, UI_DATA_I16,
                         UI_DATA_I16, UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_DOT, black);
        int reason = LIN_OK;
        if (get_linear_data(c.path, LIN_FILE_LINES, LIN_FULL_SCALE, c.table, LIN_TABLE_SIZE, &reason)) {
            plot_table(c, ideal.data());
            ui_graph_plot_text(graph1, c.screen, verdict_x, verdict_y, "Data OK.", red, UI_COLOR_NONE, 0);
            return 1;
        }
        ui_graph_plot_text(graph1, c.screen, verdict_x, verdict_y, "Data loading/generating failed.", red,
                           UI_COLOR_NONE, 0);
        // Below it, why: the user can mend the file instead of guessing.
        char why[80];
        std::snprintf(why, sizeof why, "(%s)", lin_result_text(reason));
        ui_graph_plot_text(graph1, c.screen, verdict_x, verdict_y - verdict_line, why, red, UI_COLOR_NONE, 0);
        return 0;
    }
    if (!ui_confirm_popup(c.no_file_title,
                          "No linearisation data file selected.\nUse a standard transfer curve instead?"))
        return 0;
    update_linear_info(nullptr, channel, x.data(), y.data());
    ui_graph_delete_plot(graph1, c.screen, -1);
    get_default_linear_data(LIN_FULL_SCALE, c.table, LIN_TABLE_SIZE);
    plot_table(c, x.data());
    return 1;
}

/* Compares the unit's stored info block with the one sent. Returns the
 * exchange's result, or 1 when the block read back differs. */
int verify_info_block(const uint16_t sent[LIN_BLOCK_WORDS]) {
    uint16_t request = LIN_BLOCK_WORDS, back[LIN_BLOCK_WORDS];
    int count = 0;
    const int r =
        exchange_frame(&connect, ORDER_STORAGE_READ, LIN_ADDR_INFO, &request, 1, back, LIN_BLOCK_WORDS, &count);
    if (r != LINK_OK) return r;
    return count == LIN_BLOCK_WORDS && std::memcmp(back, sent, sizeof back) == 0 ? LINK_OK : 1;
}

bool acts(int event) {
    return event == UI_EVENT_COMMIT && !run;
}

} // namespace

int get_linear_data(const char *path, int lines, int full, int16_t *table, int length, int *reason) {
    const int r = lin_table_from_file(path, lines, full, table, length, nullptr);
    if (reason) *reason = r;
    if (r == LIN_ERR_OPEN) ui_message_popup("Error", "Could not open file");
    return r == LIN_OK ? 1 : 0;
}

int get_default_linear_data(int full, int16_t *table, int length) {
    lin_default_table(full, table, length);
    return 1;
}

int update_linear_info(const char *path, int channel, int16_t *x, int16_t *y, int *points) {
    const channel_ui c = channel_of(channel);
    lin_file_info info;
    if (points) *points = 0;
    if (!path) {
        ui_textbox_clear(tab9, c.info);
        lin_default_file_info(&info, x, y);
        show_info_lines(c, info);
        ui_set_color(tab9, c.info, info_colour);
        ui_set_text(tab9, c.label, "<default transfer curve>");
        if (points) *points = info.points;
        return 1;
    }
    const int r = lin_read_file_info(path, &info, x, y);
    if (r == LIN_ERR_MISSING) return 0;
    if (r != LIN_OK) {
        ui_textbox_clear(tab9, c.info);
        ui_textbox_insert_line(tab9, c.info, -1, "Could not open specified file!");
        return 0;
    }
    char file[SYS_MAX_PATH];
    sys_split_path(path, nullptr, 0, nullptr, 0, file, sizeof file);
    ui_set_text(tab9, c.label, file);
    ui_set_color(tab9, c.info, info_colour);
    ui_textbox_clear(tab9, c.info);
    show_info_lines(c, info);
    if (points) *points = info.points;
    return 1;
}

void show_linear_file_info(int channel) {
    const char *path = channel == 1 ? linear_fileB : linear_fileA;
    update_linear_info(path[0] ? path : nullptr, channel, nullptr, nullptr);
}

void prep_for_linear_curve(void) {
    for (int screen : {GRAPH1_OSCI_A, GRAPH1_OSCI_B}) {
        ui_set_visible(graph1, screen, 1);
        ui_graph_set_axis_range(graph1, screen, UI_AXIS_X, 0, LIN_PLOT_SCALE);
        ui_graph_set_axis_range(graph1, screen, UI_AXIS_Y, 0, LIN_PLOT_SCALE);
    }
    ui_set_visible(graph1, GRAPH1_STRIPCHART, 0);
    ui_set_dimmed(tab9, TAB9_SEND, 1);
}

int refresh_linear_info(int channel, const char *text) {
    if (!text) return 0;
    const channel_ui c = channel_of(channel);
    ui_textbox_clear(tab9, c.info);
    const char *p = text;
    while (*p) {
        const char *nl = std::strchr(p, '\n');
        std::string line = nl ? std::string(p, (size_t)(nl - p)) : std::string(p);
        ui_textbox_insert_line(tab9, c.info, -1, line.c_str());
        if (!nl) break;
        p = nl + 1;
    }
    ui_set_color(tab9, c.info, white);
    ui_set_text(tab9, c.label, "<data from flash memory>");
    return 1;
}

int CC_TAB9(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_CMDB_LOAD_LINFILE(int, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (!acts(event)) return 0;
    const int channel = control == TAB9_LOAD_B ? 1 : 0;
    const channel_ui c = channel_of(channel);
    prep_for_linear_curve();
    char chosen[SYS_MAX_PATH] = "";
    const int rc =
        ui_file_select_popup(last_directory, "*.txt", "*.csv;*.txt;*.dat", "Select linearisation file",
                             UI_FILE_LOAD, 0, 0, chosen, sizeof chosen);
    // A cancelled dialog leaves the channel's file as it was. The path keeps
    // its case: file systems that tell cases apart would not find it again.
    if (rc == UI_FILE_CANCELLED || !chosen[0]) return 0;
    if (std::strlen(chosen) >= LINEAR_FILE_SIZE) {
        ui_message_popup("File error!", "The path of the chosen file is too long.");
        return 0;
    }
    std::snprintf(c.path, LINEAR_FILE_SIZE, "%s", chosen);
    char drive[SYS_MAX_PATH], dir[SYS_MAX_PATH];
    sys_split_path(c.path, drive, sizeof drive, dir, sizeof dir, nullptr, 0);
    const std::string folder = std::string(drive) + dir;
    if (folder.size() < sizeof last_directory) std::memcpy(last_directory, folder.c_str(), folder.size() + 1);

    ui_graph_delete_plot(graph1, c.screen, -1);
    std::vector<int16_t> x(LIN_FILE_LINES, 0), y(LIN_FILE_LINES, 0);
    int points = 0;
    if (!update_linear_info(c.path, channel, x.data(), y.data(), &points)) return 0;
    ui_graph_plot_xy(graph1, c.screen, x.data(), y.data(), points, UI_DATA_I16, UI_DATA_I16,
                     UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, black);
    const double error = lin_linear_error(x.data(), y.data(), points);
    std::vector<int16_t> ideal(LIN_FILE_LINES);
    for (int i = 0; i < LIN_FILE_LINES; i++)
        ideal[(size_t)i] = (int16_t)(LIN_PLOT_SCALE - 4 * i);
    ui_graph_plot_xy(graph1, c.screen, ideal.data(), ideal.data(), LIN_FILE_LINES, UI_DATA_I16, UI_DATA_I16,
                     UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_DOT, black);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%% linear error", error);
    ui_graph_plot_text(graph1, c.screen, 0, LIN_PLOT_SCALE, text, black, UI_COLOR_NONE, 0);
    return 0;
}

int CC_CMDB_CLEAR_LINFILE(int, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (!acts(event)) return 0;
    const channel_ui c = channel_of(control == TAB9_CLEAR_B ? 1 : 0);
    prep_for_linear_curve();
    ui_graph_delete_plot(graph1, c.screen, -1);
    ui_textbox_clear(tab9, c.info);
    ui_set_color(tab9, c.info, white);
    ui_set_text(tab9, c.label, "<no file selected>");
    c.path[0] = 0;
    return 0;
}

int CC_CMDB_CHECK_LIN(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (!acts(event)) return 0;
    prep_for_linear_curve();
    const int good_a = check_channel(0);
    const int good_b = check_channel(1);
    if (good_a && good_b) ui_set_dimmed(tab9, TAB9_SEND, 0);
    return 0;
}

int CC_CMDB_SEND_LIN(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (!acts(event) || exch_active) return 0;
    prep_for_linear_curve();
    // The info block is checked before anything is written, so a text that
    // does not fit never reaches the unit cut short.
    const std::string text_a = info_box_text(TAB9_INFO_A), text_b = info_box_text(TAB9_INFO_B);
    uint8_t info[LIN_INFO_BYTES];
    if (lin_build_info_block(text_a.c_str(), text_b.c_str(), info) != LIN_OK) {
        const char *which = text_a.size() >= LIN_INFO_HALF ? "A" : "B";
        std::snprintf(str_data, sizeof str_data,
                      "The info text of channel %s is longer than %d characters.\nNothing was sent.", which,
                      LIN_INFO_HALF - 1);
        ui_message_popup("Linearisation error", str_data);
        show_status_line("Transfer refused: info text too long.");
        return 0;
    }
    uint16_t info_words[LIN_BLOCK_WORDS];
    lin_part parts[LIN_PARTS];
    lin_transfer_plan(linear_dataA, linear_dataB, info_words, parts);
    for (int p = 0; p < LIN_PARTS; p++) {
        int r =
            exchange_frame(&connect, ORDER_STORAGE_PREPARE, parts[p].address, nullptr, 0, nullptr, 0, nullptr);
        if (r != LINK_OK) {
            show_result(r);
            return 0;
        }
        std::snprintf(str_data, sizeof str_data, "Part %i of 9 ... ", p + 1);
        show_status_line(str_data);
        set_bar(parts[p].bar_prepared);
        if (parts[p].address == LIN_ADDR_INFO) lin_bytes_to_words(info, info_words);
        r = exchange_frame(&connect, ORDER_STORAGE_WRITE, parts[p].address, parts[p].words, LIN_BLOCK_WORDS,
                           nullptr, 0, nullptr);
        if (r != LINK_OK) {
            show_result(r);
            return 0;
        }
        std::snprintf(str_data, sizeof str_data, "Part %i of 9 ... OK.", p + 1);
        show_status_line(str_data);
        set_bar(parts[p].bar_written);
    }
    // Reading the info block back shows that the unit stored what was sent.
    const int v = verify_info_block(info_words);
    if (v == LINK_OK) {
        std::snprintf(str_data, sizeof str_data, "Part 9 of 9 ... OK. %s", link_long_text(LINK_VERIFIED));
        show_status_line(str_data);
    } else if (v == 1) {
        show_status_line("Verification failed: the unit's info block differs from the one sent.");
        ui_message_popup("Communication error!", "The info block read back differs from the one sent.");
    } else {
        show_result(v);
    }
    return 0;
}

int CC_CMDB_REFRESH_LIN(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (!acts(event) || exch_active) return 0;
    prep_for_linear_curve();
    uint16_t request = LIN_BLOCK_WORDS, words[LIN_BLOCK_WORDS] = {0};
    int count = 0;
    const int r =
        exchange_frame(&connect, ORDER_STORAGE_READ, LIN_ADDR_INFO, &request, 1, words, LIN_BLOCK_WORDS, &count);
    show_result(r);
    if (r != LINK_OK) return 0;
    ui_graph_delete_plot(graph1, GRAPH1_OSCI_A, -1);
    ui_graph_delete_plot(graph1, GRAPH1_OSCI_B, -1);
    uint8_t bytes[LIN_INFO_BYTES];
    lin_words_to_bytes(words, bytes);
    char text[LIN_INFO_HALF + 1];
    lin_info_half_text(bytes, text);
    refresh_linear_info(0, text);
    lin_info_half_text(bytes + LIN_INFO_HALF, text);
    refresh_linear_info(1, text);
    return 0;
}

int fill_KORVEX_sensorlist_from_file(const char *path, int panel, int control, int keep) {
    if (!panel || !control || !path) return -1;
    if (!keep) ui_list_clear(panel, control);
    ini_doc *doc = ini_new(0);
    if (!doc) return -1;
    if (ini_read_from_file(doc, path) < 0) {
        ini_dispose(doc);
        return -1;
    }
    int result = 0;
    int n = ini_section_count(doc);
    char name[256];
    for (int i = 1; i <= n; i++) {
        double width = 0;
        if (ini_section_name(doc, i, name, sizeof name) <= 0 ||
            ini_get_double(doc, name, "Aperture Width", &width) <= 0) {
            result = -1;
            break;
        }
        ui_list_insert_double(panel, control, -1, name, width);
    }
    ini_dispose(doc);
    return result;
}

void register_tab9_callbacks(void) {
    ui_register_callback("CC_TAB9", CC_TAB9);
    ui_register_callback("CC_CMDB_LOAD_LINFILE", CC_CMDB_LOAD_LINFILE);
    ui_register_callback("CC_CMDB_CLEAR_LINFILE", CC_CMDB_CLEAR_LINFILE);
    ui_register_callback("CC_CMDB_CHECK_LIN", CC_CMDB_CHECK_LIN);
    ui_register_callback("CC_CMDB_SEND_LIN", CC_CMDB_SEND_LIN);
    ui_register_callback("CC_CMDB_REFRESH_LIN", CC_CMDB_REFRESH_LIN);
}
