/*
 * VIDEO mode of the whole program (offscreen) against the simulated unit on
 * a pseudo-terminal paced at 115200 8N1, in one run:
 *  1. one VIDEO cycle that fetches both channels at full resolution (a poll
 *     reporting A, A's four blocks and re-arming order, a poll reporting B,
 *     B's blocks and re-arming order: 4576 bytes on the line), as a share of
 *     the line limit (the time the bytes alone need), beside a bare blocking
 *     client sending the same twelve requests on the same terminal; and the
 *     longest the event loop waited to run a 10 ms tick meanwhile;
 *  2. drawing one 1024-sample recording with its marks on both surfaces
 *     (numerics panel graph and oscillograph window, screen refresh
 *     included), beside the time its fetch takes at 115200.
 * Each figure is the min / median / max of the rounds.
 *
 * Run: QT_QPA_PLATFORM=offscreen build/bin/bench_video [rounds]
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/bare_clients.h"
#include "bench/bench_program.h"
#include "bench/measure.h"
#include "link/frame.h"
#include "link/serial_com.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "osci/video_data.h"
#include "osci/video_mode.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/event_helpers.h"
#include "tests/link/sim_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const double byte_time = 10.0 / 115200.0;                   // 8N1: ten bits per byte
const int live_exchange = 2 * FRAME_HEADER_SIZE + 2 * 36;   // request + live data reply
const int block_exchange = 2 * FRAME_HEADER_SIZE + 2 * 256; // request + one block
const int cycle_bytes = 2 * (2 * live_exchange + 4 * block_exchange);

std::string status_line() {
    char text[256] = "";
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

void set_mode(int ring, int mode) {
    ui_set_int(tab6, ring, mode);
    bench_press(tab6, ring);
}

struct spread {
    double lo, mid, hi;
};
spread spread_of(const std::vector<double> &v) {
    return {*std::min_element(v.begin(), v.end()), median(v), *std::max_element(v.begin(), v.end())};
}

// Event-loop ticks every 10 ms while watching is set; the longest gap seen.
struct ticker {
    bool watching = true;
    double last = 0;
    double longest = 0;
};
void tick(std::shared_ptr<ticker> t) {
    double now = sys_timer();
    if (t->last > 0) t->longest = std::max(t->longest, now - t->last);
    t->last = now;
    if (t->watching) later(10, [t] { tick(t); });
}

// The twelve requests of one cycle, sent by a bare blocking client.
double bare_cycle(int fd) {
    uint8_t request[FRAME_HEADER_SIZE], reply[FRAME_HEADER_SIZE + 512];
    frame_data f;
    auto exchange = [&](int order, int argument, size_t reply_size) {
        frame_build_request(&f, order, argument, nullptr, 0);
        frame_encode(&f, request, sizeof request);
        return bare_round_trip(fd, request, sizeof request, reply, reply_size);
    };
    double start = sys_timer();
    for (int ch = 0; ch < 2; ch++) {
        if (exchange(ORDER_LIVE_DATA, ARG_LIVE_RECORDING_STATE, FRAME_HEADER_SIZE + 72) != 0) return -1;
        for (int n = 0; n < 4; n++)
            if (exchange(ORDER_RECORDING_BLOCK, video_block_argument(ch, 4, n), FRAME_HEADER_SIZE + 512) != 0)
                return -1;
        if (exchange(ORDER_LIVE_DATA, ch == 0 ? ARG_LIVE_REARM_A : ARG_LIVE_REARM_B,
                     FRAME_HEADER_SIZE + 72) != 0)
            return -1;
    }
    return sys_timer() - start;
}

} // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds < 5) rounds = 5;
    ui_init(argc, argv);

    std::string dir = bench_start_program();
    if (dir.empty()) return 1;

    sim_process sim;
    std::string error;
    const int com = 7;
    if (!sim_start(&sim,
                   {"--pty", "--pace", "--baud", "115200", "--deterministic", "--com", std::to_string(com),
                    "--ports-dir", dir + "/ports"},
                   &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    ui_set_int(tab1, TAB1_TRANSPORT, 0);
    bench_press(tab1, TAB1_TRANSPORT);
    ui_set_text(tab1, TAB1_PORT_LIST, std::to_string(com).c_str());
    bench_press(tab1, TAB1_PORT_LIST);
    ui_set_int(tab1, TAB1_BAUD_RATE, 4);
    bench_press(tab1, TAB1_TRY_CONNECT);
    if (connect.status != 1) {
        std::fprintf(stderr, "pairing over the terminal failed: %s\n", status_line().c_str());
        return 1;
    }
    ui_set_int(graph1, GRAPH1_ZOOM_H, 256); // full resolution: four blocks per channel
    bench_press(graph1, GRAPH1_ZOOM_H);

    // 1. One cycle per VIDEO run: both channels Once, the unit reporting A
    // at the first poll and B at the second; the run ends by itself.
    // Rounds alternate between the oscillograph window open (drawing on both
    // surfaces, as a user watching does) and closed (the small graphs only).
    const double line_limit = cycle_bytes * byte_time;
    std::vector<double> program[2], gaps[2], bare;
    for (int i = 0; i < 2 * rounds; i++) {
        const int open = i % 2;
        if (open)
            bench_press(graph1, GRAPH1_SHOW_OSCI);
        else
            ui_simulate_event(osci1, 0, UI_EVENT_CLOSE, 0, 0);
        set_mode(TAB6_MODE_A, OSZI_ONCE);
        set_mode(TAB6_MODE_B, OSZI_ONCE);
        sim_command(&sim, "ready 1,2");
        auto t = std::make_shared<ticker>();
        tick(t);
        double start = sys_timer();
        bench_press(mpanel, MPANEL_VIDEO);
        double took = sys_timer() - start;
        t->watching = false;
        if (status_line() != "Data aquisiton stopped.") {
            std::fprintf(stderr, "round %d: %s\n", i, status_line().c_str());
            return 1;
        }
        program[open].push_back(line_limit / took);
        gaps[open].push_back(t->longest * 1000);
    }
    init_rs232(&connect, 1, 4, 0);
    int fd = bare_pty_open(sim.pty.c_str());
    for (int i = 0; fd >= 0 && i < rounds; i++) {
        double took = bare_cycle(fd);
        if (took > 0) bare.push_back(line_limit / took);
    }
    if (fd >= 0) bare_close(fd);
    // The same ticks while the program only waits for events, for as long
    // as a cycle takes: what this machine allows a timer at all.
    std::vector<double> idle;
    for (int i = 0; i < rounds; i++) {
        auto t = std::make_shared<ticker>();
        tick(t);
        double until = sys_timer() + line_limit;
        wait_until([&] { return sys_timer() >= until; }, 2 * line_limit);
        t->watching = false;
        idle.push_back(t->longest * 1000);
    }
    const char *view[2] = {"window closed", "window open"};
    std::printf(
        "1. VIDEO cycle, both channels at full resolution (%d bytes, line limit %.1f ms) over a terminal "
        "paced at 115200 8N1, share of the line limit (goal >= 0.90):\n",
        cycle_bytes, line_limit * 1000);
    for (int open = 1; open >= 0; open--) {
        spread p = spread_of(program[open]), g = spread_of(gaps[open]);
        std::printf(
            "   %s: %.3f (min %.3f, max %.3f); longest wait of a 10 ms event-loop tick: median %.1f ms, "
            "max %.1f ms\n",
            view[open], p.mid, p.lo, p.hi, g.mid, g.hi);
    }
    spread w = spread_of(idle);
    std::printf("   the same ticks while the program waits idle: median %.1f ms, max %.1f ms\n", w.mid, w.hi);
    if (!bare.empty()) {
        spread b = spread_of(bare);
        std::printf(
            "   bare blocking client, same requests on the same terminal: %.3f (min %.3f, max %.3f)\n", b.mid,
            b.lo, b.hi);
    }

    // 2. Drawing one recording (marks included) on both surfaces.
    bench_press(graph1, GRAPH1_SHOW_OSCI);
    for (int k = 0; k < VIDEO_SAMPLES; k++) {
        video_dataA[k] = (uint16_t)((4 * k) & 0xFFF) | ((k / 64) % 2 ? VIDEO_BIT_IN0 : 0);
        if (k % 128 == 5) video_dataA[k] |= VIDEO_BIT_BEGIN;
        if (k % 128 == 70) video_dataA[k] |= VIDEO_BIT_END;
    }
    const int draws = 40;
    std::vector<double> per_draw;
    for (int i = 0; i < rounds; i++) {
        ui_flush_displays();
        ui_process_events();
        double start = sys_timer();
        for (int n = 0; n < draws; n++) {
            osci_draw_channel(0);
            ui_flush_displays();
            ui_process_events(); // the queued replots of both graphs
        }
        per_draw.push_back((sys_timer() - start) / draws);
    }
    spread d = spread_of(per_draw);
    const double fetch = (2 * live_exchange + 4 * block_exchange) * byte_time;
    std::printf(
        "2. Drawing one 1024-sample recording with 16 marks on both surfaces, refresh included: %.2f ms "
        "(min %.2f, max %.2f) beside %.1f ms for its fetch at 115200: %.1f %% (goal < 5 %%)\n",
        d.mid * 1000, d.lo * 1000, d.hi * 1000, fetch * 1000, 100 * d.mid / fetch);

    sim_stop(&sim);
    scope_discard();
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
    return 0;
}
