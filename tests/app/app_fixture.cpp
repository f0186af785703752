/*
 * The whole-program fixture (see app_fixture.h).
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/serial_com.h"
#include "link/tab1_ctrl.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <cstdio>
#include <filesystem>

namespace {

void unscripted_popup(int kind, const char *title, const char *text) {
    // Reports the popup and fails the test without stopping it.
    ADD_FAILURE() << "popup without a scripted answer (kind " << kind << "): " << title << " / " << text;
}

} // namespace

void AppTest::SetUpTestSuite() {
    // Runs once for the suite, before any test.
    ASSERT_EQ(ui_init(0, nullptr), UI_OK);
}

void AppTest::SetUp() {
    // Each test gets its own scratch folder, holding copies of the installed resource and
    // basic-parameter files, as the program folder. Settings written during the test therefore
    // stay out of the build folder and apart from other tests.
    dir = make_scratch_dir();
    // The program folder as installed: resource file and basic parameters.
    for (const char *f : {"UserIF.uir", "QDX_BASIC_PARAMETER.ini"})
        std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/" + f, dir + "/" + f);
    sys_set_project_dir(dir.c_str());
    // With scripting on, popups take queued answers; one with no queued answer goes to the failure
    // hook.
    ui_script_enable(1);
    ui_script_set_failure_hook(unscripted_popup);
    init_rs232(&connect, 1, 4, 0); // no link at start, as when the program starts
    run = 0;
    npoints = 0;
    panel_id[0] = '\0';
    // Start-up must return 0, and its pending events are processed before the test begins.
    ASSERT_EQ(scope_start(), 0);
    ui_process_events();
}

void AppTest::TearDown() {
    // Teardown undoes SetUp: the link is reset, the scope discarded, the simulator stopped, every
    // scripted answer checked as used, and the real program folder restored before the scratch
    // folder is removed.
    init_rs232(&connect, 1, 4, 0);
    scope_discard();
    if (ui_quit_requested()) ui_run_event_loop(); // returns at once and clears the request
    sim_stop(&sim);
    EXPECT_EQ(ui_script_pending(), 0) << "scripted answers left unused";
    ui_script_enable(0);
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
}

void AppTest::start_sim_tcp(const std::vector<std::string> &args) {
    // Caller arguments follow the fixed ones. The port used afterwards is read from sim.tcp_port,
    // and a failure to start reports the simulator's error text.
    std::vector<std::string> all = {"--tcp", "0", "--deterministic"};
    all.insert(all.end(), args.begin(), args.end());
    std::string error;
    ASSERT_TRUE(sim_start(&sim, all, &error)) << error;
}

void AppTest::choose_tcp(int port, const char *address) {
    ui_set_int(tab1, TAB1_TRANSPORT, 1);
    // Transport and address are committed so their callbacks run; the port is set without an
    // event.
    ui_simulate_event(tab1, TAB1_TRANSPORT, UI_EVENT_COMMIT, 0, 0);
    ui_set_text(tab1, TAB1_ADDRESS_LIST, address);
    ui_simulate_event(tab1, TAB1_ADDRESS_LIST, UI_EVENT_COMMIT, 0, 0);
    ui_set_text(tab1, TAB1_TCP_PORT, std::to_string(port).c_str());
}

void AppTest::press(int panel, int control) {
    ui_simulate_event(panel, control, UI_EVENT_COMMIT, 0, 0);
}

// Pairs with a fresh simulator. The connection must succeed with a non-empty unit id, and the
// confirm step gets one scripted yes for its load question. An ASSERT failure here ends only this
// helper, not the calling test.
void AppTest::pair_and_confirm_tcp() {
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_EQ(connect.status, 1) << status_line();
    ASSERT_STRNE(connect.unit_id, "");
    ui_script_confirm(1); // "Load parameter from RAM"
    press(tab1, TAB1_CONFIRM);
    ASSERT_EQ(connect.status, 1) << status_line();
}

std::string AppTest::status_line() {
    char text[256] = "";
    // The status line of graph1 is read into a 256-byte buffer.
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

std::vector<std::string> AppTest::log_lines() {
    std::vector<std::string> lines;
    int n = 0;
    ui_textbox_line_count(tab1, TAB1_LOG, &n);
    for (int i = 0; i < n; i++) {
        char line[300] = "";
        ui_textbox_get_line(tab1, TAB1_LOG, i, line, sizeof line);
        lines.push_back(line);
    }
    return lines;
}

// Only a whole-line match counts.
bool AppTest::log_contains(const std::string &line) {
    for (const std::string &l : log_lines())
        if (l == line) return true;
    return false;
}

// The read helpers below start from -1 (list_labels from no entries), so a failed read can be told
// apart from a real 0.
std::vector<std::string> list_labels(int panel, int control) {
    std::vector<std::string> out;
    int n = 0;
    ui_list_count(panel, control, &n);
    for (int i = 0; i < n; i++) {
        char l[80] = "";
        ui_list_get_label(panel, control, i, l, sizeof l);
        out.push_back(l);
    }
    return out;
}

int dimmed(int panel, int control) {
    int v = -1;
    ui_get_dimmed(panel, control, &v);
    return v;
}

int visible(int panel, int control) {
    int v = -1;
    ui_get_visible(panel, control, &v);
    return v;
}

int color_of(int panel, int control) {
    int v = -1;
    ui_get_color(panel, control, &v);
    return v;
}

double value(int panel, int control) {
    double v = -1;
    ui_get_double(panel, control, &v);
    return v;
}
