/*
 * Prepares and drives the whole program for benchmarks: bench_start_program copies files into a
 * scratch folder, makes it the project folder, turns on scripted popups and runs the real
 * start-up; bench_pair_tcp then fills the connection panel and commits its controls through
 * bench_press, as a user would.
 */
#include "bench/bench_program.h"

#include "app/main.h"
#include "link/serial_com.h"
#include "panels/userif.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

std::string bench_start_program(const std::vector<std::string> &files) {
    const std::string dir = make_scratch_dir();
    for (const auto &f : files) {
        std::error_code ec;
        std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/" + f, dir + "/" + f, ec);
        // A failed copy returns "" at once, leaving the scratch folder behind.
        if (ec) {
            std::fprintf(stderr, "cannot copy %s: %s\n", f.c_str(), ec.message().c_str());
            return "";
        }
    }
    sys_set_project_dir(dir.c_str());
    ui_script_enable(1);
    // The hook only prints, so an unexpected popup never blocks a run.
    ui_script_set_failure_hook([](int, const char *title, const char *text) {
        std::fprintf(stderr, "unexpected popup: %s / %s\n", title, text);
    });
    if (scope_start() != 0) {
        std::fprintf(stderr, "start-up failed\n");
        return "";
    }
    return dir;
}

void bench_press(int panel, int control) {
    ui_simulate_event(panel, control, UI_EVENT_COMMIT, 0, 0);
}

bool bench_pair_tcp(int port) {
    ui_set_int(tab1, TAB1_TRANSPORT, 1);
    bench_press(tab1, TAB1_TRANSPORT);
    ui_set_text(tab1, TAB1_ADDRESS_LIST, "127.0.0.1");
    bench_press(tab1, TAB1_ADDRESS_LIST);
    ui_set_text(tab1, TAB1_TCP_PORT, std::to_string(port).c_str());
    bench_press(tab1, TAB1_TRY_CONNECT);
    // Success needs both link status 1 and a non-empty unit id, read right after the commit
    // returns.
    return connect.status == 1 && connect.unit_id[0];
}
