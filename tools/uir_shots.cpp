/*
 * uir-shots: starts the program's panels exactly as the program does (the
 * real start-up, in a scratch folder so no settings of a real installation
 * are read) and writes a PNG of each view into a folder, so the layout can
 * be reviewed without a unit.
 *
 * Usage: uir-shots [output folder] [resource file]
 * Defaults: ./screenshots and UserIF.uir beside the executable. Runs
 * offscreen with QT_QPA_PLATFORM=offscreen. Touches nothing but the panels
 * it loads and the files it writes.
 */
#include "app/main.h"
#include "app/userif.h"
#include "osci/osci1_ctrl.h"
#include "osci/video_mode.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string out_dir;
int failures = 0;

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

// Switches the selector to the full (1) or reduced (0) panel set.
void full_view(int on) {
    static const int full_only[] = {MPANEL_SELECT_CHAN_A, MPANEL_SELECT_CHAN_B,  MPANEL_SELECT_TEACH,
                                    MPANEL_SELECT_OSCI,   MPANEL_SELECT_GENERAL, MPANEL_SELECT_LINEARISATION};
    for (int c : full_only)
        ui_set_visible(mpanel, c, on);
    ui_set_visible(mpanel, MPANEL_SELECT_QDX_PARAM, !on);
    ui_set_visible(mpanel, MPANEL_SELECT_QDX_CONFIG, !on);
    ui_set_ctrl_width(mpanel, MPANEL_SELECT_CONNECTION, on ? 63 : 258);
    ui_set_color(mpanel, MPANEL_VIEW_SWITCH, on ? 0xC0C0C0 : 0xE0E0E0);
}

// One main-window view: a tab panel chosen with its selector button (0: the
// lock panel) and a graph panel shown.
void main_view(const char *name, int button, int *tab_panel, int graph_panel) {
    if (button) {
        select_panel(button);
    } else {
        for (int *t :
             {&tab1, &tab2, &tab3, &tab4, &tab5, &tab6, &tab7, &tab8, &tab9, &tab10, &tab11, &tab12, &tab13})
            ui_hide_panel(*t);
        ui_display_panel(*tab_panel);
    }
    for (int g : {graph1, graph2, graph3})
        if (g != graph_panel) ui_hide_panel(g);
    ui_display_panel(graph_panel);
    shot(mpanel, name);
}

// Recordings of both channels that look like a part passing the sensors:
// a step with ripple, input levels and an evaluation span.
void sample_recordings(void) {
    for (int k = 0; k < VIDEO_SAMPLES; k++) {
        const double edge = 1.0 / (1.0 + std::exp(-(k - 767) / 18.0));
        const double a = 900 + 2300 * edge + 120 * std::sin(k / 23.0);
        const double b = 3100 - 1700 * edge + 90 * std::sin(k / 31.0 + 1.0);
        video_dataA[k] =
            (uint16_t)a | (k >= 700 ? VIDEO_BIT_IN0 : 0) | (k >= 820 && k < 960 ? VIDEO_BIT_IN1 : 0);
        video_dataB[k] =
            (uint16_t)b | (k >= 700 ? VIDEO_BIT_IN0 : 0) | (k >= 820 && k < 960 ? VIDEO_BIT_IN1 : 0);
    }
    video_dataA[767] |= VIDEO_BIT_BEGIN;
    video_dataA[867] |= VIDEO_BIT_END;
    video_dataB[767] |= VIDEO_BIT_BEGIN;
    video_dataB[917] |= VIDEO_BIT_END;
    video_fetched[0] = video_fetched[1] = 1;
    ui_set_int(tab6, TAB6_PRETRIGGER_A, 256);
    ui_set_int(tab6, TAB6_PRETRIGGER_B, 256);
}

} // namespace

int main(int argc, char **argv) {
    out_dir = argc > 1 ? argv[1] : "screenshots";
    std::filesystem::create_directories(out_dir);
    char exe_dir[1024], uir[1024];
    sys_project_dir(exe_dir, sizeof exe_dir);
    if (argc > 2)
        std::snprintf(uir, sizeof uir, "%s", argv[2]);
    else
        sys_make_path(exe_dir, UIR_FILE_NAME, uir, sizeof uir);
    if (ui_init(argc, argv) < 0) {
        std::fprintf(stderr, "uir-shots: no user interface\n");
        return 1;
    }

    // A scratch program folder: the resource file and the data files, no
    // settings of a real installation.
    std::string scratch = (std::filesystem::temp_directory_path() / "uir-shots-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    std::filesystem::copy_file(uir, scratch + "/" + UIR_FILE_NAME);
    for (const char *f : {"QDX_BASIC_PARAMETER.ini", "KORVEX-Sensor-Data-List.ini"})
        if (std::filesystem::exists(std::string(exe_dir) + "/" + f))
            std::filesystem::copy_file(std::string(exe_dir) + "/" + f, scratch + "/" + f);
    sys_set_project_dir(scratch.c_str());
    ui_script_enable(1);
    ui_script_set_failure_hook([](int, const char *, const char *) {});
    if (scope_start() != 0) {
        std::fprintf(stderr, "uir-shots: the panels do not load from %s\n", uir);
        return 1;
    }
    ui_textbox_insert_line(tab1, TAB1_LOG, -1, "ALL CONNECTIONS CLOSED");

    // Reduced panel set, as at start.
    main_view("main_connection", MPANEL_SELECT_CONNECTION, nullptr, graph1);
    main_view("main_qdx_parameter", MPANEL_SELECT_QDX_PARAM, nullptr, graph1);
    main_view("main_qdx_configuration", MPANEL_SELECT_QDX_CONFIG, nullptr, graph1);
    main_view("main_recorder", MPANEL_SELECT_RECORDER, nullptr, graph1);
    main_view("main_locked", 0, &tab14, graph1);
    main_view("main_help_text", MPANEL_SELECT_CONNECTION, nullptr, graph2);
    main_view("main_help_demo", MPANEL_SELECT_CONNECTION, nullptr, graph3);
    static const char *const values[] = {"RAW", "max{RAW}", "step", "NORM", ".", ".", ".", "."};
    for (int i = 0; i < 8; i++) {
        ui_set_label(graph3, GRAPH3_VALUE_1 + i, values[i]);
        ui_set_visible(graph3, GRAPH3_VALUE_1 + i, i < 4);
    }
    ui_set_label(graph3, GRAPH3_UPPER_CHART,
                 "RAW value (fat blue), max{RAW} value (blue dash) and NORM value (RED)");
    main_view("main_help_demo_values", MPANEL_SELECT_CONNECTION, nullptr, graph3);

    // Full panel set.
    full_view(1);
    main_view("main_full_connection", MPANEL_SELECT_CONNECTION, nullptr, graph1);
    main_view("main_channel_a", MPANEL_SELECT_CHAN_A, nullptr, graph1);
    main_view("main_channel_b", MPANEL_SELECT_CHAN_B, nullptr, graph1);
    main_view("main_teach", MPANEL_SELECT_TEACH, nullptr, graph1);
    main_view("main_oscillograph_settings", MPANEL_SELECT_OSCI, nullptr, graph1);
    main_view("main_general", MPANEL_SELECT_GENERAL, nullptr, graph1);
    main_view("main_linearisation", MPANEL_SELECT_LINEARISATION, nullptr, graph1);

    // Extended settings: their three selector buttons shown.
    for (int b : {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
        ui_set_visible(mpanel, b, 1);
    main_view("main_hidden_1", MPANEL_SELECT_HIDDEN1, nullptr, graph1);
    main_view("main_hidden_2", MPANEL_SELECT_HIDDEN2, nullptr, graph1);
    main_view("main_hidden_3", MPANEL_SELECT_HIDDEN3, nullptr, graph1);

    // Alternative states of single panels, reached as the user does.
    ui_set_int(tab1, TAB1_TRANSPORT, 1);
    ui_simulate_event(tab1, TAB1_TRANSPORT, UI_EVENT_COMMIT, 0, 0);
    main_view("main_connection_tcp", MPANEL_SELECT_CONNECTION, nullptr, graph1);
    ui_set_text(tab1, TAB1_DESCRIPTION, "marigold");
    ui_simulate_event(tab1, TAB1_DESCRIPTION, UI_EVENT_COMMIT, 0, 0);
    shot(mpanel, "main_connection_tcp_password");

    for (int i = 0; i < tab7_settings_control_count; i++)
        ui_set_visible(tab7, tab7_settings_controls[i], 0);
    for (int i = 0; i < tab7_transfer_control_count; i++)
        ui_set_visible(tab7, tab7_transfer_controls[i], 1);
    main_view("main_general_transfer", MPANEL_SELECT_GENERAL, nullptr, graph1);

    ui_set_int(tab5, TAB5_MODE, 2);
    ui_simulate_event(tab5, TAB5_MODE, UI_EVENT_COMMIT, 0, 0);
    ui_set_visible(tab5, TAB5_START, 0);
    ui_set_visible(tab5, TAB5_STOP, 0);
    ui_set_visible(tab5, TAB5_MANUAL_STORE, 1);
    main_view("main_recorder_manual", MPANEL_SELECT_RECORDER, nullptr, graph1);

    ui_set_visible(graph1, GRAPH1_STRIPCHART, 0);
    ui_set_visible(graph1, GRAPH1_OSCI_A, 1);
    ui_set_visible(graph1, GRAPH1_OSCI_B, 1);
    main_view("main_video", MPANEL_SELECT_CONNECTION, nullptr, graph1);

    ui_display_panel(osci1);
    shot(osci1, "oscillograph");

    // Two recordings as VIDEO mode leaves them, with marks, the pretrigger
    // cursors and both measuring cursors.
    sample_recordings();
    ui_simulate_event(graph1, GRAPH1_SHOW_OSCI, UI_EVENT_COMMIT, 0, 0);
    osci_draw_channel(0);
    osci_draw_channel(1);
    main_view("main_video_recordings", MPANEL_SELECT_OSCI, nullptr, graph1);
    for (int box : {OSCI1_CURSOR1_ON, OSCI1_CURSOR2_ON}) {
        ui_set_int(osci1, box, 1);
        ui_simulate_event(osci1, box, UI_EVENT_COMMIT, 0, 0);
    }
    ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_1, 300, 3000);
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_MEASURE_1, 0);
    ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_2, 620, 1500);
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_MEASURE_2, 0);
    shot(osci1, "oscillograph_recordings");
    ui_display_panel(popup1);
    shot(popup1, "popup_message");
    ui_display_panel(popup3);
    shot(popup3, "popup_statistics");

    scope_discard();
    sys_set_project_dir(nullptr);
    std::filesystem::remove_all(scratch);
    return failures ? 1 : 0;
}
