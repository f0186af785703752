/*
 * uir-shots: loads every panel of the resource file the way the program
 * does at start (child panels placed inside the main window) and writes a
 * PNG of each view into a folder, so the layout can be reviewed without
 * running the program against a unit.
 *
 * Usage: uir-shots [output folder] [resource file]
 * Defaults: ./screenshots and UserIF.uir beside the executable. Runs
 * offscreen with QT_QPA_PLATFORM=offscreen. Touches nothing but the panels
 * it loads and the files it writes.
 */
#include "app/userif.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

int mpanel_h, osci1_h, popup1_h, popup3_h;
int tab[15];  // tab[1] .. tab[14]
int graph[4]; // graph[1] .. graph[3]
std::string out_dir;
int failures = 0;

int load(int parent, const char *path, int resource) {
    int h = ui_load_panel(parent, path, resource);
    if (h <= 0) {
        std::fprintf(stderr, "uir-shots: panel %d does not load (%d)\n", resource, h);
        failures++;
    }
    return h;
}

void shot(int panel, const char *name) {
    ui_flush_displays();
    ui_process_events();
    std::string file = out_dir + "/" + name + ".png";
    int rc = ui_save_panel_image(panel, file.c_str());
    if (rc < 0) {
        std::fprintf(stderr, "uir-shots: %s not written (%d)\n", file.c_str(), rc);
        failures++;
    } else {
        std::printf("%s\n", file.c_str());
    }
}

void hide_children() {
    for (int i = 1; i <= 14; i++)
        if (tab[i] > 0) ui_hide_panel(tab[i]);
    for (int i = 1; i <= 3; i++)
        if (graph[i] > 0) ui_hide_panel(graph[i]);
}

// The start-up preparation of the connection and configuration panels.
void prepare_like_startup() {
    ui_make_combo(tab[1], TAB1_PORT_LIST, 8);
    ui_list_clear(tab[1], TAB1_PORT_LIST);
    ui_list_insert_text(tab[1], TAB1_PORT_LIST, -1, "COM1", nullptr);
    ui_list_insert_text(tab[1], TAB1_PORT_LIST, -1, "COM2", nullptr);
    ui_list_set_index(tab[1], TAB1_PORT_LIST, 0);
    ui_set_color(tab[1], TAB1_PORT_LIST, 0xE0E0E0);
    ui_make_combo(tab[1], TAB1_ADDRESS_LIST, 63);
    ui_list_clear(tab[1], TAB1_ADDRESS_LIST);
    ui_list_insert_text(tab[1], TAB1_ADDRESS_LIST, -1, "192.168.2.100", nullptr);
    ui_list_insert_text(tab[1], TAB1_ADDRESS_LIST, -1, "192.168.2.101", nullptr);
    ui_list_set_index(tab[1], TAB1_ADDRESS_LIST, 0);
    ui_set_color(tab[1], TAB1_ADDRESS_LIST, 0xE0E0E0);
    ui_make_password(tab[1], TAB1_PASSWORD, '*', 20);
    ui_make_password(tab[13], TAB13_PASSWORD_NEW, '*', 10);
    ui_make_password(tab[13], TAB13_PASSWORD_REPEAT, '*', 10);
    ui_make_password(tab[14], TAB14_PASSWORD, '*', 10);
    ui_textbox_insert_line(tab[1], TAB1_LOG, -1, "ALL CONNECTIONS CLOSED");

    ui_set_panel_title(tab[2], "CHANNEL A");
    ui_set_panel_title_color(tab[2], 0x0000FF);
    ui_set_panel_title(tab[3], "CHANNEL B");
    ui_set_panel_title_color(tab[3], 0x006600);
    ui_list_insert_int(tab[3], CHAN_SOURCE, -1, "OFF", -1);
    ui_list_set_index(tab[3], CHAN_SOURCE, 1);
    ui_set_panel_title(tab[7], "GENERAL SETTINGS");
    ui_set_panel_title_color(tab[7], 0x660000);

    ui_set_visible(mpanel_h, MPANEL_TOOLBAR_FRAME, 1);
    ui_set_color(mpanel_h, MPANEL_LOGO_STRIP, 0x0080FF);
    ui_set_visible(osci1_h, OSCI1_TOOLBAR_FRAME, 1);
    ui_set_color(osci1_h, OSCI1_LOGO_STRIP, 0x0080FF);
    ui_set_color(mpanel_h, MPANEL_SELECT_CONNECTION, 0xC0C0C0);
}

// Sample drawings on the two canvases, so that their layout can be judged
// before the program's own drawing code fills them.
void preview_canvases() {
    ui_canvas_clear(osci1_h, OSCI1_LEGEND, 0xFFFFFF);
    static const struct {
        const char *label;
        int rgb;
    } legend[] = {{"IN0", 0x00FFFF}, {"IN1", 0xFF00FF}, {"CHAN A", 0x0000FF}, {"CHAN B", 0x00FF00}};
    for (int i = 0; i < 4; i++) {
        int y = 10 + 16 * i;
        ui_canvas_line(osci1_h, OSCI1_LEGEND, 8, y + 6, 32, y + 6, legend[i].rgb, 3);
        ui_canvas_text(osci1_h, OSCI1_LEGEND, y, 40, legend[i].label, 0x000000, 0);
    }
    ui_canvas_line(osci1_h, OSCI1_LEGEND, 14, 76, 14, 104, 0x0000FF, 2);
    ui_canvas_text(osci1_h, OSCI1_LEGEND, 76, 18, " PRE-", 0x0000FF, 0);
    ui_canvas_text(osci1_h, OSCI1_LEGEND, 90, 18, "TRIG A", 0x0000FF, 0);
    ui_canvas_line(osci1_h, OSCI1_LEGEND, 70, 76, 70, 104, 0x00A000, 2);
    ui_canvas_text(osci1_h, OSCI1_LEGEND, 76, 74, " PRE-", 0x00A000, 0);
    ui_canvas_text(osci1_h, OSCI1_LEGEND, 90, 74, "TRIG B", 0x00A000, 0);

    static const char *const rows[] = {
        "Scale",          "Control unit",  "Date; time",      "Reference",       "Percentage",
        "Window 2 low",   "Window 2 high", "Window 1 low",    "Window 1 high",   "Mean",
        "Std. deviation", "Total count",   "Inside window 2", "Outside window 2"};
    ui_canvas_clear(popup3_h, POPUP3_STAT_CANVAS, 0xFFFFFF);
    for (int i = 0; i < 14; i++) {
        ui_canvas_line(popup3_h, POPUP3_STAT_CANVAS, 0, 20 * i, 179, 20 * i, 0x000000, 1);
        ui_canvas_text(popup3_h, POPUP3_STAT_CANVAS, 20 * i + 3, 6, rows[i], 0x000000, 0);
    }
    ui_canvas_line(popup3_h, POPUP3_STAT_CANVAS, 0, 279, 179, 279, 0x000000, 1);
    ui_set_text(popup3_h, POPUP3_SCALE_NAME, "UNKNOWN");
    ui_set_text(popup3_h, POPUP3_REFERENCE, "2048 dig");
    ui_set_text(popup3_h, POPUP3_PERCENTAGE, "100.000 %");
}

// Switches the selector to the full (1) or reduced (0) panel set.
void full_view(int on) {
    static const int full_only[] = {MPANEL_SELECT_CHAN_A, MPANEL_SELECT_CHAN_B,  MPANEL_SELECT_TEACH,
                                    MPANEL_SELECT_OSCI,   MPANEL_SELECT_GENERAL, MPANEL_SELECT_LINEARISATION};
    for (int c : full_only)
        ui_set_visible(mpanel_h, c, on);
    ui_set_visible(mpanel_h, MPANEL_SELECT_QDX_PARAM, !on);
    ui_set_visible(mpanel_h, MPANEL_SELECT_QDX_CONFIG, !on);
    ui_set_ctrl_width(mpanel_h, MPANEL_SELECT_CONNECTION, on ? 63 : 258);
    ui_set_color(mpanel_h, MPANEL_VIEW_SWITCH, on ? 0xC0C0C0 : 0xE0E0E0);
}

void select_button(int button) {
    static const int all[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int c : all)
        ui_set_color(mpanel_h, c, 0xE0E0E0);
    if (button) ui_set_color(mpanel_h, button, 0xC0C0C0);
}

// One main-window view: a tab panel and a graph panel shown.
void main_view(const char *name, int tab_panel, int button, int graph_panel) {
    hide_children();
    select_button(button);
    if (tab_panel > 0) ui_display_panel(tab_panel);
    if (graph_panel > 0) ui_display_panel(graph_panel);
    shot(mpanel_h, name);
}

void mkdir_p(const std::string &dir) {
    std::string part;
    for (size_t i = 0; i <= dir.size(); i++) {
        if (i == dir.size() || dir[i] == '/') {
            if (!part.empty()) mkdir(part.c_str(), 0777);
        }
        if (i < dir.size()) part += dir[i];
    }
}

} // namespace

int main(int argc, char **argv) {
    out_dir = argc > 1 ? argv[1] : "screenshots";
    char uir[1024];
    if (argc > 2) {
        std::snprintf(uir, sizeof uir, "%s", argv[2]);
    } else {
        char dir[1024];
        sys_project_dir(dir, sizeof dir);
        sys_make_path(dir, UIR_FILE_NAME, uir, sizeof uir);
    }
    mkdir_p(out_dir);
    if (ui_init(argc, argv) < 0) {
        std::fprintf(stderr, "uir-shots: no user interface\n");
        return 1;
    }

    mpanel_h = load(0, uir, RES_MPANEL);
    osci1_h = load(0, uir, RES_OSCI1);
    if (mpanel_h <= 0 || osci1_h <= 0) return 1;
    static const int tab_res[15] = {0,         RES_TAB1,  RES_TAB2,  RES_TAB3,  RES_TAB4,
                                    RES_TAB5,  RES_TAB6,  RES_TAB7,  RES_TAB8,  RES_TAB9,
                                    RES_TAB10, RES_TAB11, RES_TAB12, RES_TAB13, RES_TAB14};
    for (int i = 1; i <= 14; i++) {
        tab[i] = load(mpanel_h, uir, tab_res[i]);
        bool hidden_set = i == 8 || i == 10 || i == 11;
        if (tab[i] > 0) ui_set_panel_pos(tab[i], hidden_set ? UIR_TAB_TOP_HIDDEN : UIR_TAB_TOP, UIR_TAB_LEFT);
    }
    for (int i = 1; i <= 3; i++) {
        graph[i] = load(mpanel_h, uir, i);
        if (graph[i] > 0) ui_set_panel_pos(graph[i], UIR_GRAPH_TOP, UIR_GRAPH_LEFT);
    }
    popup1_h = load(0, uir, RES_POPUP1);
    popup3_h = load(0, uir, RES_POPUP3);
    if (failures) return 1;

    prepare_like_startup();
    preview_canvases();
    ui_display_panel(mpanel_h);

    // Reduced panel set, as at start.
    main_view("main_connection", tab[1], MPANEL_SELECT_CONNECTION, graph[1]);
    main_view("main_qdx_parameter", tab[12], MPANEL_SELECT_QDX_PARAM, graph[1]);
    main_view("main_qdx_configuration", tab[13], MPANEL_SELECT_QDX_CONFIG, graph[1]);
    main_view("main_recorder", tab[5], MPANEL_SELECT_RECORDER, graph[1]);
    main_view("main_locked", tab[14], 0, graph[1]);
    main_view("main_help_text", tab[1], MPANEL_SELECT_CONNECTION, graph[2]);
    main_view("main_help_demo", tab[1], MPANEL_SELECT_CONNECTION, graph[3]);
    static const char *const values[] = {"RAW", "max{RAW}", "step", "NORM", ".", ".", ".", "."};
    for (int i = 0; i < 8; i++) {
        ui_set_label(graph[3], GRAPH3_VALUE_1 + i, values[i]);
        ui_set_visible(graph[3], GRAPH3_VALUE_1 + i, i < 4);
    }
    ui_set_label(graph[3], GRAPH3_UPPER_CHART,
                 "RAW value (fat blue), max{RAW} value (blue dash) and NORM value (RED)");
    main_view("main_help_demo_values", tab[1], MPANEL_SELECT_CONNECTION, graph[3]);

    // Full panel set.
    full_view(1);
    main_view("main_full_connection", tab[1], MPANEL_SELECT_CONNECTION, graph[1]);
    main_view("main_channel_a", tab[2], MPANEL_SELECT_CHAN_A, graph[1]);
    main_view("main_channel_b", tab[3], MPANEL_SELECT_CHAN_B, graph[1]);
    main_view("main_teach", tab[4], MPANEL_SELECT_TEACH, graph[1]);
    main_view("main_oscillograph_settings", tab[6], MPANEL_SELECT_OSCI, graph[1]);
    main_view("main_general", tab[7], MPANEL_SELECT_GENERAL, graph[1]);
    main_view("main_linearisation", tab[9], MPANEL_SELECT_LINEARISATION, graph[1]);

    // Extended settings: their three selector buttons shown.
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN1, 1);
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN2, 1);
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN3, 1);
    main_view("main_hidden_1", tab[8], MPANEL_SELECT_HIDDEN1, graph[1]);
    main_view("main_hidden_2", tab[10], MPANEL_SELECT_HIDDEN2, graph[1]);
    main_view("main_hidden_3", tab[11], MPANEL_SELECT_HIDDEN3, graph[1]);
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN1, 0);
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN2, 0);
    ui_set_visible(mpanel_h, MPANEL_SELECT_HIDDEN3, 0);

    // Alternative states of single panels.
    ui_set_int(tab[1], TAB1_TRANSPORT, 1);
    ui_set_visible(tab[1], TAB1_PORT_LIST, 0);
    ui_set_visible(tab[1], TAB1_BAUD_RATE, 0);
    ui_set_visible(tab[1], TAB1_ADDRESS_LIST, 1);
    ui_set_visible(tab[1], TAB1_TCP_PORT, 1);
    ui_set_visible(tab[1], TAB1_DESCRIPTION, 0);
    ui_set_visible(tab[1], TAB1_DESCRIPTION_FRAME, 0);
    ui_set_visible(tab[1], TAB1_PASSWORD, 1);
    ui_set_visible(tab[1], TAB1_PASSWORD_FRAME, 1);
    main_view("main_connection_tcp_password", tab[1], MPANEL_SELECT_CONNECTION, graph[1]);

    for (int i = 0; i < tab7_settings_control_count; i++)
        ui_set_visible(tab[7], tab7_settings_controls[i], 0);
    for (int i = 0; i < tab7_transfer_control_count; i++)
        ui_set_visible(tab[7], tab7_transfer_controls[i], 1);
    main_view("main_general_transfer", tab[7], MPANEL_SELECT_GENERAL, graph[1]);

    ui_set_int(tab[5], TAB5_MODE, 2);
    ui_set_visible(tab[5], TAB5_START, 0);
    ui_set_visible(tab[5], TAB5_STOP, 0);
    ui_set_visible(tab[5], TAB5_MANUAL_STORE, 1);
    main_view("main_recorder_manual", tab[5], MPANEL_SELECT_RECORDER, graph[1]);

    ui_set_visible(graph[1], GRAPH1_STRIPCHART, 0);
    ui_set_visible(graph[1], GRAPH1_OSCI_A, 1);
    ui_set_visible(graph[1], GRAPH1_OSCI_B, 1);
    main_view("main_video", tab[1], MPANEL_SELECT_CONNECTION, graph[1]);

    ui_display_panel(osci1_h);
    shot(osci1_h, "oscillograph");
    ui_display_panel(popup1_h);
    shot(popup1_h, "popup_message");
    ui_display_panel(popup3_h);
    shot(popup3_h, "popup_statistics");

    return failures ? 1 : 0;
}
