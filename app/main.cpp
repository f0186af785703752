/*
 * Application shell: the shared state of the shell, start-up (loading and
 * preparing every panel, reading the settings), the main window with its
 * buttons, RUN mode, and the shutdown sequence.
 *
 * Module logic (link, parameters, displays, recorder) lives in its own
 * folder; this file calls it in the order the program runs.
 */
#include "app/main.h"

#include "app/lock.h"
#include "app/resource_check.h"
#include "app/userif.h"
#include "display/graph_ctrl.h"
#include "display/report.h"
#include "display/gui_update.h"
#include "help/user_help.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "link/link_panel.h"
#include "link/tab1_ctrl.h"
#include "linearisation/tab9_ctrl.h"
#include "osci/osci1_ctrl.h"
#include "osci/video_mode.h"
#include "params/conditions.h"
#include "params/conditions_list.h"
#include "params/para_block.h"
#include "params/para_exchange.h"
#include "params/scope_para.h"
#include "params/settings_panels.h"
#include "anaout/tab8_ctrl.h"
#include "recorder/tab5_ctrl.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

/* Publisher's contact line shown at the top of both windows. */
static const char banner_text[] = "KORVEX Sensor Systems\nsupport@korvex.example";

static const int light_grey = 0xE0E0E0;  // RGB(224,224,224)
static const int select_grey = 0xC0C0C0; // RGB(192,192,192)
static const int logo_blue = 0x0080FF;   // RGB(0,128,255)

/* Every panel in loading order, with where its handle goes. */
struct panel_slot {
    int *handle;
    int resource;
    int *parent; // null: top-level window
};

static const panel_slot panel_order[] = {
    {&mpanel, RES_MPANEL, nullptr}, {&osci1, RES_OSCI1, nullptr},   {&tab1, RES_TAB1, &mpanel},
    {&tab2, RES_CHAN, &mpanel},     {&tab3, RES_CHAN, &mpanel},     {&tab4, RES_TAB4, &mpanel},
    {&tab5, RES_TAB5, &mpanel},     {&tab6, RES_TAB6, &mpanel},     {&tab7, RES_TAB7, &mpanel},
    {&tab8, RES_TAB8, &mpanel},     {&tab9, RES_TAB9, &mpanel},     {&tab10, RES_TAB10, &mpanel},
    {&tab11, RES_TAB11, &mpanel},   {&tab12, RES_TAB12, &mpanel},   {&tab13, RES_TAB13, &mpanel},
    {&tab14, RES_TAB14, &mpanel},   {&graph1, RES_GRAPH1, &mpanel}, {&graph2, RES_GRAPH2, &mpanel},
    {&graph3, RES_GRAPH3, &mpanel}, {&popup1, RES_POPUP1, nullptr}, {&popup3, RES_POPUP3, nullptr}};
static const int panel_count = (int)(sizeof panel_order / sizeof panel_order[0]);
static int panels_loaded = 0;

static char uir_path[SYS_MAX_PATH];

/* Loads the n-th panel of the loading order. 0, or -1 when it fails. */
static int load_next_panel(void) {
    const panel_slot &s = panel_order[panels_loaded];
    int h = ui_load_panel(s.parent ? *s.parent : 0, uir_path, s.resource);
    if (h <= 0) {
        char problem[SYS_MAX_PATH + 128];
        std::snprintf(problem, sizeof problem,
                      "The resource file\n%s\nis missing or damaged: panel \"%s\" (%i) could not be loaded.",
                      uir_path, uir_panel_name(s.resource), s.resource);
        report_resource_problem(problem);
        return -1;
    }
    // A file that loads but lacks a control the program addresses would
    // fail silently later (a list not saved, a button without effect);
    // checked before the start-up changes any control.
    char problem[SYS_MAX_PATH + 512];
    if (check_panel_controls(uir_path, s.resource, h, problem, sizeof problem) != 0) {
        ui_discard_panel(h);
        report_resource_problem(problem);
        return -1;
    }
    *s.handle = h;
    panels_loaded++;
    return 0;
}

static void window_title(char *out, int size, const char *suffix) {
    std::snprintf(out, (size_t)size, "%s%s", pc_version_str, suffix);
}

/* Steps of the start-up that prepare the loaded panels. */
static void prepare_main_windows(void) {
    char title[128];
    window_title(title, sizeof title, " - Main");
    ui_set_panel_title(mpanel, title);
    ui_set_visible(mpanel, MPANEL_TOOLBAR_FRAME, 1);
    ui_set_color(mpanel, MPANEL_LOGO_STRIP, logo_blue);
    ui_set_text(mpanel, MPANEL_BANNER, banner_text);

    window_title(title, sizeof title, " - Oscillograph");
    ui_set_panel_title(osci1, title);
    ui_set_visible(osci1, OSCI1_TOOLBAR_FRAME, 1);
    ui_set_color(osci1, OSCI1_LOGO_STRIP, logo_blue);
    ui_set_text(osci1, OSCI1_BANNER, banner_text);
    print_osci1_legend();
}

static void prepare_connection_panel(void) {
    ui_make_combo(tab1, TAB1_PORT_LIST, TAB1_PORT_NAME_MAX);
    ui_set_color(tab1, TAB1_PORT_LIST, light_grey);
    ui_list_insert_text(tab1, TAB1_PORT_LIST, -1, "COM1", nullptr);
    ui_list_insert_text(tab1, TAB1_PORT_LIST, -1, "COM2", nullptr);
    ui_list_set_index(tab1, TAB1_PORT_LIST, 0);

    ui_make_combo(tab1, TAB1_ADDRESS_LIST, 63);
    ui_set_color(tab1, TAB1_ADDRESS_LIST, light_grey);
    ui_list_insert_text(tab1, TAB1_ADDRESS_LIST, -1, "192.168.2.100", nullptr);
    ui_list_insert_text(tab1, TAB1_ADDRESS_LIST, -1, "192.168.2.101", nullptr);
    ui_list_set_index(tab1, TAB1_ADDRESS_LIST, 0);

    ui_make_password(tab1, TAB1_PASSWORD, '*', 20);
    ui_set_text(tab1, TAB1_PASSWORD, "");
    ui_set_visible(tab1, TAB1_PASSWORD, 0);
    ui_set_visible(tab1, TAB1_PASSWORD_FRAME, 0);
    show_transport_view(0); // RS-232 view: port list shown, address list hidden
}

/* Condition lists and the flags of their entry groups. */
static void fill_condition_lists(void) {
    const int chan_lists[][2] = {{CHAN_TIMER_COND, 0x0005},
                                 {CHAN_COUNTER_COND, 0x0005},
                                 {CHAN_EVAL_START_COND, 0x0005},
                                 {CHAN_EVAL_STOP_COND, 0x000B},
                                 {CHAN_EVAL_SPAN, 0x21C0}};
    for (const auto &l : chan_lists) {
        fill_conditions(tab2, l[0], l[1]);
        fill_conditions(tab3, l[0], l[1]);
    }
    fill_conditions(tab2, CHAN_OUTPUT_COND, 0x0614); // channel A groups
    fill_conditions(tab3, CHAN_OUTPUT_COND, 0x1824); // channel B groups
    fill_conditions(tab5, TAB5_AUTOSEND_COND, 0x0005);
    fill_conditions(tab6, TAB6_RECORD_COND_A, 0x0005);
    fill_conditions(tab6, TAB6_RECORD_COND_B, 0x0005);
    fill_conditions(tab7, TAB7_NORM_COND, 0x000F);
}

static void prepare_settings_panels(void) {
    ui_set_panel_title(tab2, "CHANNEL A");
    ui_set_panel_title_color(tab2, 0x0000FF);
    ui_set_panel_title(tab3, "CHANNEL B");
    // One panel resource serves both channels: each copy gets a name of its own.
    ui_set_panel_accessible_name(tab2, "Channel A");
    ui_set_panel_accessible_name(tab3, "Channel B");
    ui_set_panel_title_color(tab3, 0x006600);
    // Channel B may take its input from channel A's sensor or be off.
    ui_list_insert_int(tab3, CHAN_SOURCE, -1, "OFF", -1);
    ui_list_set_index(tab3, CHAN_SOURCE, 1);
    ui_set_panel_title(tab7, "GENERAL SETTINGS");
    ui_set_panel_title_color(tab7, 0x660000);
    ui_set_panel_title(tab8, "HIDDEN SETTINGS");
    ui_set_panel_title(tab9, "LINEARISATION");
    ui_set_panel_title(tab10, "HIDDEN SETTINGS");
    ui_set_panel_title(tab11, "HIDDEN SETTINGS");
    ui_set_panel_title(tab12, "QDX PARAMETER");
    ui_set_panel_title(tab13, "QDX CONFIGURATION");
    ui_make_password(tab13, TAB13_PASSWORD_NEW, '*', 10);
    ui_make_password(tab13, TAB13_PASSWORD_REPEAT, '*', 10);
    ui_set_text(tab14, TAB14_MESSAGE, "SOFTWARE LOCKED");
    ui_make_password(tab14, TAB14_PASSWORD, '*', 10);

    fill_condition_lists();
    recorder_idle();

    char path[SYS_MAX_PATH], dir[SYS_MAX_PATH];
    sys_project_dir(dir, sizeof dir);
    if (sys_make_path(dir, "KORVEX-Sensor-Data-List.ini", path, sizeof path) == 0)
        fill_KORVEX_sensorlist_from_file(path, tab13, TAB13_SCALE_LIST, 1);
}

static void prepare_numerics_panel(void) {
    ui_set_double(osci1, OSCI1_VWIN_END, 100.0);
    ui_set_double(osci1, OSCI1_VWIN_START, 0.0);
    ui_set_double(osci1, OSCI1_HWIN_END, 100.0);
    ui_set_double(osci1, OSCI1_HWIN_START, 0.0);
    configure_STC(&traces);
    for (int g : {GRAPH1_OSCI_A, GRAPH1_OSCI_B}) {
        ui_graph_set_axis_range(graph1, g, UI_AXIS_X, 0, 1024);
        ui_graph_set_axis_range(graph1, g, UI_AXIS_Y, 0, 4096);
        ui_graph_set_zoom_enabled(graph1, g, 1);
        ui_set_visible(graph1, g, 0);
    }
    ui_set_text(graph1, GRAPH1_STATUS, pc_version_str);
}

static void position_and_show(void) {
    for (int *t : {&tab1, &tab2, &tab3, &tab4, &tab5, &tab6, &tab7, &tab9, &tab12, &tab13, &tab14})
        ui_set_panel_pos(*t, UIR_TAB_TOP, UIR_TAB_LEFT);
    for (int *t : {&tab8, &tab10, &tab11})
        ui_set_panel_pos(*t, UIR_TAB_TOP_HIDDEN, UIR_TAB_LEFT);
    for (int *g : {&graph1, &graph2, &graph3})
        ui_set_panel_pos(*g, UIR_GRAPH_TOP, UIR_GRAPH_LEFT);
    ui_display_panel(mpanel);
    ui_set_color(mpanel, MPANEL_SELECT_CONNECTION, select_grey);
    ui_display_panel(tab1);
    ui_display_panel(graph1);
    ui_strip_set_paused(graph3, GRAPH3_UPPER_CHART, 0);
}

// ---- main panel: STOP, storage target, panel selector ----

namespace {

const int progress_rest_34 = 100, progress_rest_35 = 0;
// Set by STOP on the main panel; lets the RUN loop notice a STOP that was
// pressed while it was busy between two polls (a parameter transfer or a
// direct order), where no poll can report it.
int stop_pressed = 0;

void progress_reset(void) {
    ui_set_double(graph1, GRAPH1_PROGRESS_2, progress_rest_35);
    ui_set_double(graph1, GRAPH1_PROGRESS, progress_rest_34);
}

struct selector {
    int button;
    int *panel;
    bool hides_extended; // selecting it hides the three extended-settings buttons
};
const selector selectors[] = {
    {MPANEL_SELECT_CONNECTION, &tab1, true}, {MPANEL_SELECT_CHAN_A, &tab2, true},
    {MPANEL_SELECT_CHAN_B, &tab3, true},     {MPANEL_SELECT_TEACH, &tab4, true},
    {MPANEL_SELECT_RECORDER, &tab5, true},   {MPANEL_SELECT_OSCI, &tab6, true},
    {MPANEL_SELECT_GENERAL, &tab7, true},    {MPANEL_SELECT_LINEARISATION, &tab9, true},
    {MPANEL_SELECT_QDX_PARAM, &tab12, true}, {MPANEL_SELECT_QDX_CONFIG, &tab13, false},
    {MPANEL_SELECT_HIDDEN1, &tab8, false},   {MPANEL_SELECT_HIDDEN2, &tab10, false},
    {MPANEL_SELECT_HIDDEN3, &tab11, false}};

} // namespace

int CC_CBTN_STOP(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT && event != UI_EVENT_KEYPRESS) return 0;
    if (panel == tab5 && control == TAB5_STOP) rec_stop_button_pressed();
    if (panel == mpanel && control == MPANEL_STOP) {
        set_rec_buttons(0, recorder);
        acquisition_buttons_idle();
        show_status_line(link_summary_text(LINK_STOP));
        progress_reset();
        run = 0;
        stop_pressed = 1;
    }
    return event == UI_EVENT_KEYPRESS ? 1 : 0;
}

int CC_MEMORY(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    for (int t : {MPANEL_TARGET_RAM, MPANEL_TARGET_ROM, MPANEL_TARGET_FILE})
        ui_set_int(panel, t, t == control);
    int dim = control == MPANEL_TARGET_FILE ? 0 : (connect.status == 1 ? 0 : 1);
    ui_set_dimmed(panel, MPANEL_SEND, dim);
    ui_set_dimmed(panel, MPANEL_GET, dim);
    return 0;
}

int CC_EXCHANGE(int, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || exch_active) return 0;
    if (control == MPANEL_SEND)
        parameter_send_flow();
    else if (control == MPANEL_GET)
        parameter_read_flow();
    return 0;
}

void select_panel(int button) {
    const selector *chosen = nullptr;
    for (const selector &s : selectors) {
        ui_hide_panel(*s.panel);
        ui_set_color(mpanel, s.button, light_grey);
        if (s.button == button) chosen = &s;
    }
    ui_hide_panel(tab14); // the lock panel has no selector button of its own
    if (!chosen) return;
    if (chosen->hides_extended)
        for (int b : {MPANEL_SELECT_HIDDEN1, MPANEL_SELECT_HIDDEN2, MPANEL_SELECT_HIDDEN3})
            ui_set_visible(mpanel, b, 0);
    ui_set_color(mpanel, button, select_grey);
    ui_display_panel(*chosen->panel);
    ui_set_visible(tab1, TAB1_PASSWORD, 0);
    ui_set_visible(tab1, TAB1_PASSWORD_FRAME, 0);
    ui_set_visible(tab1, TAB1_DESCRIPTION, 1);
    ui_set_visible(tab1, TAB1_DESCRIPTION_FRAME, 1);
    ui_set_dimmed(tab9, TAB9_SEND, 1);
    set_anaout_transfer(0);
}

int CC_PANELSELECT(int, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event == UI_EVENT_COMMIT) select_panel(control);
    return 0;
}

int CC_CBTN_RUNSTOP(int panel, int, int event, int, int) {
    if (event != UI_EVENT_LEFT_CLICK) return 0;
    int paused = 0;
    ui_strip_get_paused(panel, GRAPH3_UPPER_CHART, &paused);
    paused = !paused;
    ui_strip_set_paused(panel, GRAPH3_UPPER_CHART, paused);
    ui_set_label(panel, GRAPH3_RUN_PAUSE, paused ? "PAUSE" : "RUN");
    return 0;
}

// ---- RUN mode ----

void waiting_for_auto_frame(void) {
    char text[64];
    inc_sec_on_struct(&trem);
    rem_time_to_str(&trem, text, sizeof text);
    ui_set_text(tab5, TAB5_TIME_TEXT, text);
    show_status_line(text);
}

namespace {

/* A direct order between two polls, with its status text. */
void run_direct_order(const char *text, int order, int argument) {
    std::snprintf(str_data, sizeof str_data, "%s", text);
    show_status_line(str_data);
    int r = exchange_frame(&connect, order, argument, nullptr, 0, nullptr, 0, nullptr);
    switch_status(r, str_data, sizeof str_data);
    show_status_line(str_data);
}

} // namespace

namespace {

/* What the acquisition loop keeps from pass to pass. */
struct run_state {
    uint16_t words[LIVE_WORDS]; // the record of the last frame
    double rate_start;          // start of the current frame-rate interval, sys_timer seconds
    int frames;                 // frames polled in that interval
    int activity;               // activity display step 0..99
    int autosend_frames;        // autosend frames received since the loop started
    bool restart_rate;          // the pass did something slow: start a new rate interval
};

/* A handler of one link result: does what the result asks for and returns
 * the next value of run (0 ends the loop). */
using run_handler = int (*)(run_state &st, int result);

/* A polled record: shown, counted for the frame rate, passed to the recorder. */
int on_polled_frame(run_state &st, int) {
    npoints++;
    live_data_from_words(&rawdata, st.words);
    update_DATA(&rawdata, &traces);
    st.frames++;
    double now = sys_timer();
    if (now - st.rate_start > 2.0) {
        std::snprintf(str_data, sizeof str_data, "Reading %f frames per second.", st.frames / 2.0);
        st.frames = 0;
        st.rate_start = now;
    } else {
        st.activity = (st.activity + 1) % 100;
    }
    show_status_line(str_data);
    ui_set_double(graph1, GRAPH1_PROGRESS, 100.0 - st.activity);
    rec_after_poll();
    return 1;
}

/* An autosend record: shown and counted; the loop keeps waiting for the next. */
int on_autosend_frame(run_state &st, int) {
    npoints++;
    st.autosend_frames++;
    live_data_from_words(&rawdata, st.words);
    update_DATA(&rawdata, &traces);
    std::snprintf(str_data, sizeof str_data, "%i autosend frames received.", st.autosend_frames);
    show_status_line(str_data);
    ui_set_double(graph1, GRAPH1_PROGRESS, 100.0 - st.activity);
    rec_after_autosend();
    return 2;
}

int on_send_parameters(run_state &st, int) {
    parameter_send_flow();
    st.restart_rate = true;
    return 1;
}

int on_read_parameters(run_state &st, int) {
    parameter_read_flow();
    st.restart_rate = true;
    return 1;
}

int on_recorder_store(run_state &st, int) {
    rec_manual_store();
    st.restart_rate = true;
    return 1;
}

int on_recorder_start(run_state &st, int) {
    int next = rec_start_recording();
    if (next == 2) st.autosend_frames = 0; // counting starts with the recording's frames
    return next;
}

int on_recorder_stop(run_state &, int) {
    rec_stop_by_user();
    return 1;
}

int on_norm_now(run_state &, int) {
    run_direct_order("Ordering unit to acquire norm factor ... ", ORDER_NORM_NOW, ARG_NONE);
    return 1;
}

int on_channel_reset(run_state &, int) {
    run_direct_order("Ordering unit to reset channels A and B ... ", ORDER_RESET_CHANNELS, ARG_RESET_AB);
    return 1;
}

int on_stop(run_state &, int) {
    if (rec_stop_autosend_recording()) return 1; // the recorder's stop ends only the recording
    show_status_line(link_summary_text(LINK_STOP));
    progress_reset();
    return 0;
}

/* A failure of the link: its long text, and the loop ends. */
int on_link_failure(run_state &, int result) {
    show_status_line(link_long_text(result));
    progress_reset();
    return 0;
}

/* -13, -14 and codes outside the table. */
int on_unknown_result(run_state &, int) {
    show_status_line(link_long_text(LINK_ERR_OVERSIZE));
    progress_reset();
    return 0;
}

const struct {
    int result;          // link result code
    run_handler handler; // what the loop does with it
} run_handlers[] = {
    {LINK_OK, on_polled_frame},
    {LINK_READY_A, on_polled_frame},
    {LINK_READY_B, on_polled_frame},
    {LINK_READY_AB, on_polled_frame},
    {LINK_AUTOSEND, on_autosend_frame},
    {LINK_BTN_SEND_PARA, on_send_parameters},
    {LINK_BTN_READ_PARA, on_read_parameters},
    {LINK_BTN_REC_STORE, on_recorder_store},
    {LINK_BTN_REC_START, on_recorder_start},
    {LINK_BTN_REC_STOP, on_recorder_stop},
    {LINK_BTN_NORM, on_norm_now},
    {LINK_BTN_RESET, on_channel_reset},
    {LINK_STOP, on_stop},
    {LINK_BUSY, on_link_failure},
    {LINK_ERR_CALL, on_link_failure},
    {LINK_ERR_SEND, on_link_failure},
    {LINK_ERR_SEND_TIMEOUT, on_link_failure},
    {LINK_ERR_RECV_TIMEOUT, on_link_failure},
    {LINK_ERR_CRC, on_link_failure},
    {LINK_ERR_LINE, on_link_failure},
    {LINK_ERR_UNKNOWN_ORDER, on_link_failure},
    {LINK_ERR_NO_CONNECTION, on_link_failure},
};

run_handler handler_of(int result) {
    for (const auto &h : run_handlers)
        if (h.result == result) return h.handler;
    return on_unknown_result;
}

/* One frame: polled (run 1) or awaited from autosend (run 2). */
int next_frame(run_state &st) {
    int count = 0;
    if (run == 1)
        return exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, st.words, LIVE_WORDS,
                              &count);
    return receive_frame(&connect, waiting_for_auto_frame, 1.0, st.words, LIVE_WORDS, &count);
}

} // namespace

/* The acquisition loop: polls (run 1) or waits for autosend frames (run 2)
 * until STOP, an error, or the window closing ends it. */
void run_loop(void) {
    run_state st = {};
    st.rate_start = sys_timer();
    std::snprintf(str_data, sizeof str_data, "Reading 0 frames per second.");

    while (run > 0) {
        int r = next_frame(st);
        run = 0;
        st.restart_rate = false;
        stop_pressed = 0;
        run = handler_of(r)(st, r);
        if (stop_pressed && run > 0) {
            // STOP was pressed while the loop was busy between two polls.
            show_status_line(link_summary_text(LINK_STOP));
            progress_reset();
            run = 0;
        }
        if (st.restart_rate) {
            st.frames = 0;
            st.rate_start = sys_timer();
        }
    }
}

int CC_CBTN_RUN(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || exch_active || run) return 0;
    prep_for_stripchart();
    rec_reset();
    run = 1;
    if (panel == tab5 && control == TAB5_START) run = rec_start_recording();
    ui_set_dimmed(mpanel, MPANEL_RUN, 1);
    ui_set_color(mpanel, MPANEL_RUN, 0xFF0000);
    ui_set_dimmed(mpanel, MPANEL_VIDEO, 1);
    ui_set_color(mpanel, MPANEL_VIDEO, light_grey);
    run_loop();
    rec_run_ended();
    acquisition_buttons_idle();
    return 0;
}

void register_callbacks(void) {
    ui_register_callback("CC_MPANEL", CC_MPANEL);
    ui_register_callback("CC_CBTN_RUN", CC_CBTN_RUN);
    ui_register_callback("CC_CBTN_STOP", CC_CBTN_STOP);
    ui_register_callback("CC_MEMORY", CC_MEMORY);
    ui_register_callback("CC_EXCHANGE", CC_EXCHANGE);
    ui_register_callback("CC_PANELSELECT", CC_PANELSELECT);
    ui_register_callback("CC_CBTN_RUNSTOP", CC_CBTN_RUNSTOP);
    register_tab1_callbacks();
    register_graph_callbacks();
    register_params_callbacks();
    register_report_callbacks();
    register_lock_callbacks();
    register_tab8_callbacks();
    register_tab9_callbacks();
    register_recorder_callbacks();
    register_osci_callbacks();
    register_help_callbacks();
}

/* Seconds a temporary file of a save must be old before the start takes it
 * for a leftover (a younger one may belong to another copy saving now). */
#define STRAY_TEMP_MIN_AGE 60.0

int scope_start(void) {
    char dir[SYS_MAX_PATH];
    sys_project_dir(dir, sizeof dir);
    if (sys_make_path(dir, UIR_FILE_NAME, uir_path, sizeof uir_path) != 0) return -1;
    register_callbacks();
    link_panel_register();
    panels_loaded = 0;
    char problem[SYS_MAX_PATH + 512];
    if (check_callback_names(uir_path, problem, sizeof problem) != 0) {
        report_resource_problem(problem);
        return -1;
    }

    // mpanel, osci1, tab1, tab2 .. tab14, graph1 .. graph3, popups.
    for (int i = 0; i < 2; i++)
        if (load_next_panel()) return -1;
    prepare_main_windows();
    if (load_next_panel()) return -1;
    prepare_connection_panel();
    while (panels_loaded < 16)
        if (load_next_panel()) return -1;
    prepare_settings_panels();
    if (load_next_panel()) return -1;
    prepare_numerics_panel();
    while (panels_loaded < panel_count)
        if (load_next_panel()) return -1;
    print_popup3_statistics();

    position_and_show();

    if (sys_make_path(dir, pc_version_str, scope_para_file, SYS_MAX_PATH) == 0 &&
        std::strlen(scope_para_file) + 4 < SYS_MAX_PATH)
        std::strcat(scope_para_file, ".ini");
    // Temporary files of a save that was cut short (power loss, a kill)
    // would otherwise stay beside the program for good.
    ini_remove_stray_temp_files(dir, STRAY_TEMP_MIN_AGE);
    load_scope_para(scope_para_file);
    return 0;
}

void scope_discard(void) {
    while (panels_loaded > 0) {
        const panel_slot &s = panel_order[--panels_loaded];
        ui_discard_panel(*s.handle);
        *s.handle = 0;
    }
}

/* A save at exit that failed loses the session's settings: say so, on
 * stderr always and in a message while the window is still up. */
static void report_failed_save(int code) {
    if (code == 0) return;
    char text[SYS_MAX_PATH + 256];
    std::snprintf(text, sizeof text, "The settings of this session could not be saved to\n%s\n(%s).",
                  scope_para_file,
                  code == SCOPE_SAVE_NO_BACKUP ? "the unreadable file there could not be kept as a .bak copy"
                                               : ini_error_text(code));
    std::fprintf(stderr, "korvex-scope: %s\n", text);
    if (mpanel > 0 && ui_panel_visible(mpanel) == 1) ui_message_popup("Settings not saved", text);
}

/* The close sequence of the main window: stop what runs, keep the settings,
 * end the event loop. */
static void shutdown_scope(void) {
    ui_suspend_timers();
    // A running exchange picks this up through its button check and stops.
    ui_post_user_event(mpanel, MPANEL_STOP);
    ui_process_events();
    int dimmed = 1;
    ui_get_dimmed(mpanel, MPANEL_STOP, &dimmed);
    if (!dimmed) {
        ui_set_active_ctrl(mpanel, MPANEL_STOP);
        ui_post_key(UI_KEY_ENTER);
        ui_process_events();
    }
    acquire_PARA(&para_pc, 3);
    report_failed_save(store_scope_para(scope_para_file));
    ui_quit_event_loop();
}

int CC_MPANEL(int panel, int, int event, int, int) {
    switch (event) {
    case UI_EVENT_LEFT_DOUBLE_CLICK:
        ui_set_panel_size(panel, UIR_MAIN_HEIGHT, UIR_MAIN_WIDTH);
        return 1;
    case UI_EVENT_CLOSE:
        shutdown_scope();
        return 1;
    default:
        return 0;
    }
}

int scope_main(int argc, char **argv) {
    if (ui_init(argc, argv) != UI_OK) return -1;
    if (scope_start() != 0) {
        scope_discard();
        return -1;
    }
    ui_run_event_loop();
    scope_discard();
    return 0;
}
