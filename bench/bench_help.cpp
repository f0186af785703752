/*
 * Help benchmark, in the whole program on the offscreen platform:
 *   1. opening a help screen (right click on a numeric display until the
 *      help panel is pushed to its widgets and the pending events are
 *      processed), against switching the settings panel with the panel
 *      selector, measured the same way in the same round;
 *   2. the processor time of a running demonstration as a share of one
 *      core, shown and behind the help text, against the same wait with
 *      the help closed.
 * Each figure is given as min/median/max over the rounds. Prints the
 * figures; asserts nothing.
 *
 * Usage: bench_help [rounds, default 7] [opens per round, default 50]
 *                   [seconds per CPU round, default 1.0]
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/measure.h"
#include "help/helpscr.h"
#include "help/user_help.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct spread {
    double min, med, max;
};

spread spread_of(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    auto mm = std::minmax_element(v.begin(), v.end());
    return {*mm.first, median(v), *mm.second};
}

// Mean seconds of one action followed by a flush and event processing.
double mean_time(int n, void (*action)(int i)) {
    double start = sys_timer();
    for (int i = 0; i < n; i++) {
        action(i);
        ui_flush_displays();
        ui_process_events();
    }
    return (sys_timer() - start) / n;
}

void open_help(int i) {
    // Alternate two displays with different demonstrations, as a user
    // exploring the numerics panel would.
    ui_simulate_event(graph1, i % 2 ? GRAPH1_COUNTER_A : GRAPH1_RAW_B, UI_EVENT_RIGHT_CLICK, 5, 5);
}

void select_panel_button(int i) {
    ui_simulate_event(mpanel, i % 2 ? MPANEL_SELECT_CHAN_A : MPANEL_SELECT_GENERAL, UI_EVENT_COMMIT, 0, 0);
}

// Share of one core used while the event loop waits for seconds.
double cpu_share_waiting(double seconds) {
    double cpu = cpu_seconds(), start = sys_timer();
    while (sys_timer() - start < seconds)
        ui_wait_events(0.05);
    return (cpu_seconds() - cpu) / (sys_timer() - start);
}

} // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 7;
    int opens = argc > 2 ? atoi(argv[2]) : 50;
    double seconds = argc > 3 ? atof(argv[3]) : 1.0;
    if (rounds < 5) rounds = 5;
    if (opens < 1) opens = 1;

    if (ui_init(argc, argv) != UI_OK) return 1;
    std::string dir = (std::filesystem::temp_directory_path() / "korvex-bench-help").string();
    std::filesystem::create_directories(dir);
    for (const char *f : {"UserIF.uir", "QDX_BASIC_PARAMETER.ini"})
        std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/" + f, dir + "/" + f,
                                   std::filesystem::copy_options::overwrite_existing);
    sys_set_project_dir(dir.c_str());
    if (scope_start() != 0) {
        fprintf(stderr, "start-up failed\n");
        return 1;
    }
    ui_process_events();

    std::vector<double> help_ms, select_ms, ratio;
    for (int r = 0; r < rounds; r++) {
        double base = mean_time(opens, select_panel_button);
        double help = mean_time(opens, open_help);
        close_context_help();
        select_ms.push_back(base * 1e3);
        help_ms.push_back(help * 1e3);
        ratio.push_back(help / base);
    }
    spread h = spread_of(help_ms), s = spread_of(select_ms), q = spread_of(ratio);
    printf("open a help screen:      %.3f / %.3f / %.3f ms (min/median/max of %d rounds of %d)\n", h.min,
           h.med, h.max, rounds, opens);
    printf("select a settings panel: %.3f / %.3f / %.3f ms\n", s.min, s.med, s.max);
    printf("ratio help / panel:      %.2f / %.2f / %.2f; one 60 Hz refresh is 16.7 ms\n", q.min, q.med,
           q.max);

    std::vector<double> demo, idle, behind;
    for (int r = 0; r < rounds; r++) {
        close_context_help();
        idle.push_back(100.0 * cpu_share_waiting(seconds));
        // The demonstration runs while the user reads the help text.
        ui_simulate_event(graph1, GRAPH1_RAW_A, UI_EVENT_RIGHT_CLICK, 5, 5);
        behind.push_back(100.0 * cpu_share_waiting(seconds));
        ui_simulate_event(graph1, GRAPH1_RAW_A, UI_EVENT_RIGHT_CLICK, 5, 5);
        ui_simulate_event(graph2, GRAPH2_TO_DEMO, UI_EVENT_COMMIT, 0, 0);
        int ticks = tick_cntr;
        demo.push_back(100.0 * cpu_share_waiting(seconds));
        ticks = (tick_cntr - ticks + HELP_TICKS) % HELP_TICKS;
        if (r == 0)
            printf("demonstration ticks in %.1f s: %d (interval %.3f s)\n", seconds, ticks,
                   help_demo_interval_s);
    }
    close_context_help();
    spread d = spread_of(demo), i = spread_of(idle), b = spread_of(behind);
    printf("running demonstration:   %.2f / %.2f / %.2f %% of one core (min/median/max of %d rounds)\n",
           d.min, d.med, d.max, rounds);
    printf("help text shown, demonstration behind it: %.2f / %.2f / %.2f %% of one core\n", b.min, b.med,
           b.max);
    printf("help closed, same wait:  %.2f / %.2f / %.2f %% of one core\n", i.min, i.med, i.max);
    printf("demonstration's own cost: %.2f %% of one core (difference of the medians)\n", d.med - i.med);

    scope_discard();
    sys_set_project_dir(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
