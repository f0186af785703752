/*
 * RUN mode of the whole program (every frame written to the displays and
 * the stripchart history, the screen refreshed at its own pace) against the
 * simulated unit, in one run:
 *  1. frames per second over loopback TCP, divided by the rate of a bare
 *     socket-only loop on the same simulator that waits the way the exchange
 *     loop does (TCP_NODELAY, the same request and reply, a 200 us spin,
 *     then polls), alternating rounds;
 *  2. frames per second over a pseudo-terminal paced at 115200 8N1, against
 *     the line limit and against a bare client on the same line in
 *     alternating rounds, with the program's CPU share and context
 *     switches per frame (the wake-ups a virtual machine charges heavily);
 *  3. STOP latency: from the STOP commit to the end of the loop;
 *  4. the frame rate RUN mode reports for a steady 50 frames per second;
 *  5. what the link health counting adds to each frame, as a share of the
 *     time one RUN frame takes over loopback TCP (part 1's rate);
 *  6. the program's CPU share while it is paired over TCP and not running.
 *
 * Every figure is min / median / max over the rounds (at least 5); a ratio
 * is taken per round. Neither side is pinned to a processor.
 *
 * Run: QT_QPA_PLATFORM=offscreen build/bin/bench_run [round seconds] [rounds] [parts, e.g. 156]
 * Under a real X server: bench/run_under_xvfb.sh (part 2 with the program on Xvfb).
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/bare_clients.h"
#include "bench/bench_program.h"
#include "bench/measure.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_health.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/event_helpers.h"
#include "tests/link/sim_fixture.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const size_t reply_bytes = FRAME_HEADER_SIZE + 2 * 36; // an order-8 reply
uint8_t request[FRAME_HEADER_SIZE];

std::string status_line() {
    char text[256] = "";
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

struct run_result {
    double fps;          // frames per second while RUN mode ran
    double cpu_share;    // CPU time / wall time from the first frame to the STOP commit
    double switches;     // context switches per frame from the first frame to the STOP commit
    double stop_latency; // seconds from the STOP commit to the end of the loop
};

// Presses RUN and, after the given time, STOP. Frames, CPU time and context
// switches are counted from the first frame to the STOP commit: what RUN
// costs while it runs, without starting and stopping.
run_result run_for(double seconds) {
    run_result r{};
    double stop_at = 0, first_frame = 0;
    int frames_at_stop = 0, frames_at_first = 0;
    double cpu_at_first = 0, cpu_at_stop = 0;
    long switches_at_first = 0, switches_at_stop = 0;
    later((int)(seconds * 1000), [&] {
        frames_at_stop = npoints;
        stop_at = sys_timer();
        cpu_at_stop = cpu_seconds();
        switches_at_stop = context_switches();
        bench_press(mpanel, MPANEL_STOP);
    });
    later(20, [&] {
        first_frame = sys_timer();
        frames_at_first = npoints;
        cpu_at_first = cpu_seconds();
        switches_at_first = context_switches();
    });
    bench_press(mpanel, MPANEL_RUN);
    const double end = sys_timer();
    const int frames = frames_at_stop - frames_at_first;
    r.fps = frames / (stop_at - first_frame);
    r.cpu_share = (cpu_at_stop - cpu_at_first) / (stop_at - first_frame);
    if (frames > 0) r.switches = double(switches_at_stop - switches_at_first) / frames;
    r.stop_latency = end - stop_at;
    return r;
}

// Round trips per second of a bare polling loop on an open descriptor
// (waiting as the exchange loop does, with the given spin), -1 when one
// failed; its CPU share goes to cpu_share when given.
double bare_loop_rate(int fd, double spin, double seconds, double *cpu_share = nullptr,
                      double *switches = nullptr) {
    if (fd < 0 || bare_make_polling(fd) != 0) return -1;
    uint8_t reply[reply_bytes];
    double start = sys_timer(), cpu = cpu_seconds();
    const long switched = context_switches();
    long n = 0;
    while (sys_timer() - start < seconds) {
        if (bare_polling_round_trip(fd, request, sizeof request, reply, reply_bytes, spin) != 0) return -1;
        n++;
    }
    const double wall = sys_timer() - start;
    if (cpu_share) *cpu_share = (cpu_seconds() - cpu) / wall;
    if (switches && n > 0) *switches = double(context_switches() - switched) / n;
    return (double)n / wall;
}

// Bare polling loop on its own connection to the same simulator.
double bare_rate(int port, double seconds) {
    int fd = bare_tcp_open(port);
    double rate = bare_loop_rate(fd, BARE_SPIN_TCP, seconds);
    bare_close(fd);
    return rate;
}

// Where the program's windows are drawn, for the output.
std::string display_name() {
    const char *p = std::getenv("QT_QPA_PLATFORM");
    std::string name = p && *p ? p : "default";
    const char *d = std::getenv("DISPLAY");
    if (name != "offscreen" && d && *d) name += std::string(" on X display ") + d;
    return name;
}

bool start_sim(sim_process *sim, const std::vector<std::string> &args) {
    std::string error;
    if (!sim_start(sim, args, &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool pair_com(int com) {
    ui_set_int(tab1, TAB1_TRANSPORT, 0);
    bench_press(tab1, TAB1_TRANSPORT);
    ui_set_text(tab1, TAB1_PORT_LIST, std::to_string(com).c_str());
    bench_press(tab1, TAB1_PORT_LIST);
    ui_set_int(tab1, TAB1_BAUD_RATE, 4);
    bench_press(tab1, TAB1_TRY_CONNECT);
    return connect.status == 1 && connect.unit_id[0];
}

// Seconds per frame of the link health counting, as the exchange loop does
// it for a reply: the round-trip record (with its clock read) and the
// stray-byte count. Medians of rounds of a million frames into a scratch
// record; min and max go to lo and hi.
double health_cost_per_frame(int rounds, double *lo, double *hi) {
    static link_health h;
    std::vector<double> per;
    const int n = 1000000;
    for (int r = 0; r < rounds; r++) {
        link_health_reset(&h);
        const double start = sys_timer();
        for (int i = 0; i < n; i++) {
            const double now = sys_timer();
            link_health_frame(&h, now, now - start);
            h.stray_bytes += (uint64_t)(i & 1);
        }
        per.push_back((sys_timer() - start) / n);
    }
    *lo = *std::min_element(per.begin(), per.end());
    *hi = *std::max_element(per.begin(), per.end());
    return median(per);
}

} // namespace

int main(int argc, char **argv) {
    double round_seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string parts = argc > 3 ? argv[3] : "123456"; // which measurements to run
    if (round_seconds <= 0 || rounds < 1) return 2;

    ui_init(argc, argv);
    frame_data f;
    frame_build_request(&f, 8, 252, nullptr, 0);
    frame_encode(&f, request, sizeof request);

    std::string dir = bench_start_program();
    if (dir.empty()) return 1;
    std::printf("%d rounds of %.1f s, program drawn %s; figures are min / median / max; no processor "
                "pinning\n",
                rounds, round_seconds, display_name().c_str());

    // 1. Loopback TCP against a bare polling loop, alternating rounds.
    sim_process tcp_sim;
    bool tcp_parts = parts.find_first_of("13456") != std::string::npos;
    if (tcp_parts && (!start_sim(&tcp_sim, {"--tcp", "0"}) || !bench_pair_tcp(tcp_sim.tcp_port))) return 1;
    std::vector<double> program, bare, ratios, latencies;
    for (int i = 0; tcp_parts && i < rounds; i++) {
        double b = bare_rate(tcp_sim.tcp_port, round_seconds);
        run_result r = run_for(round_seconds);
        if (b <= 0 || status_line() != "Stopped.") {
            std::fprintf(stderr, "round %d failed: %s\n", i, status_line().c_str());
            return 1;
        }
        bare.push_back(b);
        program.push_back(r.fps);
        ratios.push_back(r.fps / b);
        latencies.push_back(r.stop_latency);
    }
    if (tcp_parts) {
        std::printf(
            "1. RUN over loopback TCP: %s frames/s; bare polling loop (200 us spin, then polls) %s/s\n"
            "   ratio %s (goal: median >= 0.90)\n",
            min_med_max(program, "%.0f").c_str(), min_med_max(bare, "%.0f").c_str(),
            min_med_max(ratios, "%.3f").c_str());
        std::printf("3. STOP latency at link speed: %s ms (goal <= 50 ms)\n",
                    min_med_max(latencies, "%.1f", 1000).c_str());
    }
    if (tcp_parts && parts.find('5') != std::string::npos) {
        double lo = 0, hi = 0;
        const double cost = health_cost_per_frame(std::max(rounds, 5), &lo, &hi);
        const double frame = 1.0 / median(program);
        std::printf(
            "5. Link health counting: %.1f / %.1f / %.1f ns per frame = %.3f %% of a median RUN frame "
            "(%.1f us; goal <= 2 %%)\n",
            lo * 1e9, cost * 1e9, hi * 1e9, 100.0 * cost / frame, frame * 1e6);
    }
    if (tcp_parts && parts.find('6') != std::string::npos) {
        // 6. Paired and not running: the event loop waits for the user.
        std::vector<double> idle;
        for (int i = 0; i < std::max(rounds, 5); i++) {
            const double cpu = cpu_seconds(), start = sys_timer();
            for (double t = start; t - start < round_seconds; t = sys_timer())
                ui_wait_events(round_seconds - (t - start)); // wakes only for what the program does
            idle.push_back((cpu_seconds() - cpu) / (sys_timer() - start));
        }
        std::printf("6. Paired over TCP, not running: CPU %s %% of one core (goal: about 0)\n",
                    min_med_max(idle, "%.2f", 100).c_str());
    }
    if (parts.find('4') != std::string::npos) {
        // 4. A steady 50 frames per second: replies leave every 20 ms.
        sim_command(&tcp_sim, "fault every=20:0");
        std::string reported;
        later(4300, [&] { reported = status_line(); });
        run_for(4.5);
        sim_command(&tcp_sim, "clear");
        std::printf("4. Unit making a frame every 20 ms: RUN reports \"%s\"\n", reported.c_str());
    }
    init_rs232(&connect, 1, 4, 0);
    sim_stop(&tcp_sim);
    if (parts.find('2') == std::string::npos) return 0;

    // 2. A pseudo-terminal paced at 115200 8N1: 11520 bytes/s over 88 bytes per exchange.
    sim_process pty_sim;
    const int com = 7;
    if (!start_sim(&pty_sim, {"--pty", "--pace", "--baud", "115200", "--com", std::to_string(com),
                              "--ports-dir", dir + "/ports"}) ||
        !pair_com(com)) {
        std::fprintf(stderr, "pairing over the terminal failed: %s\n", status_line().c_str());
        return 1;
    }
    const double line_limit = 11520.0 / 88.0;
    std::vector<double> paced, cpu, bare_paced, bare_cpu, switches, bare_switches, stops;
    for (int i = 0; i < std::max(rounds, 5); i++) {
        // A bare client on the same line, between the program's rounds,
        // shows what the terminal and the simulator's pacing allow now.
        init_rs232(&connect, 1, 4, 0);
        int fd = bare_pty_open(pty_sim.pty.c_str());
        double share = 0, bare_switched = 0;
        const double b =
            bare_loop_rate(fd, BARE_SPIN_TERMINAL, std::max(2.0, round_seconds), &share, &bare_switched);
        bare_close(fd);
        if (b <= 0 || !pair_com(com)) {
            std::fprintf(stderr, "paced round %d failed: %s\n", i, status_line().c_str());
            return 1;
        }
        bare_paced.push_back(b / line_limit);
        bare_cpu.push_back(share);
        bare_switches.push_back(bare_switched);
        run_result r = run_for(std::max(2.0, round_seconds));
        paced.push_back(r.fps / line_limit);
        cpu.push_back(r.cpu_share);
        switches.push_back(r.switches);
        stops.push_back(r.stop_latency);
    }
    std::vector<double> paced_ratios;
    for (size_t i = 0; i < paced.size(); i++)
        paced_ratios.push_back(paced[i] / bare_paced[i]);
    std::printf("2. RUN over a terminal paced at 115200 8N1 (line limit %.1f frames/s):\n"
                "   RUN %s of the line limit; bare client (waking on every byte) %s\n"
                "   RUN / bare client %s (goal: median >= 0.98)\n"
                "   CPU of the program while running: %s %% of one core (goal <= 5 %% with the program "
                "under Xvfb: bench/run_under_xvfb.sh); bare client %s %%\n"
                "   context switches per frame (all threads): program %s, bare client %s\n"
                "   STOP latency %s ms (goal < 50 ms)\n",
                line_limit, min_med_max(paced, "%.3f").c_str(), min_med_max(bare_paced, "%.3f").c_str(),
                min_med_max(paced_ratios, "%.3f").c_str(), min_med_max(cpu, "%.1f", 100).c_str(),
                min_med_max(bare_cpu, "%.1f", 100).c_str(), min_med_max(switches, "%.1f").c_str(),
                min_med_max(bare_switches, "%.1f").c_str(), min_med_max(stops, "%.1f", 1000).c_str());
    init_rs232(&connect, 1, 4, 0);
    sim_stop(&pty_sim);

    scope_discard();
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
    return 0;
}
