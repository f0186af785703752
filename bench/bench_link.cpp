/*
 * Link benchmark: RUN-style round trips (order 8, 36-word reply) with
 * exchange_frame against the simulated unit, each divided by a bare client
 * measured in the same run. On TCP the bare client waits the way the
 * exchange loop does (TCP_NODELAY, stale input dropped before the request,
 * the same 8-byte request and 80-byte reply, a non-blocking spin after the
 * request of the same length, then polls of a millisecond), so the ratio
 * measures the product and not where the scheduler puts a blocked reader;
 * on a terminal it wakes on every byte that comes. Neither side is pinned to
 * a processor.
 *   1. loopback TCP, with four times the rounds;
 *   2. a pseudo-terminal without pacing;
 *   3. a pseudo-terminal paced at 115200 8N1, both against the line limit
 *      (11520 bytes/s over 88 bytes per exchange) and against each other,
 *      with each side's processor time as a share of the wall time;
 *   4. the frame search over random bytes, in MB/s.
 * Bare and product rounds alternate; every figure is min / median / max
 * over the rounds (a ratio is taken per round, against the bare round just
 * before it). Prints the figures; asserts nothing.
 *
 * Usage: bench_link [seconds per round, default 0.2] [rounds, default 15]
 *                   [parts, default 1234]
 */
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_panel.h"
#include "link/serial_com.h"

#include "bench/bare_clients.h"
#include "bench/measure.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const int live_words = 36;
const size_t reply_bytes = FRAME_HEADER_SIZE + 2 * live_words; // 80
const int bench_com = 9;

uint8_t request[FRAME_HEADER_SIZE];

// Runs one round trip after the other for the given time. Returns round
// trips per second, or -1 when one failed.
double rate_of(double seconds, const std::function<bool()> &round_trip, double *cpu_share = nullptr) {
    double start = sys_timer(), cpu = cpu_seconds();
    long n = 0;
    double t = start;
    while (t - start < seconds) {
        if (!round_trip()) return -1;
        t = sys_timer();
        n++;
    }
    double wall = t - start;
    if (cpu_share) *cpu_share = (cpu_seconds() - cpu) / wall;
    return (double)n / wall;
}

bool exchange_once() {
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    return exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, live_words, &count) ==
               0 &&
           count == live_words;
}

// One round trip of the bare client, waiting as the exchange loop does.
bool bare_once(int fd, double spin) {
    uint8_t reply[reply_bytes];
    return bare_polling_round_trip(fd, request, sizeof request, reply, reply_bytes, spin) == 0;
}

std::vector<double> ratios_of(const std::vector<double> &candidate, const std::vector<double> &baseline) {
    std::vector<double> ratios;
    for (size_t i = 0; i < candidate.size() && i < baseline.size(); i++)
        ratios.push_back(candidate[i] / baseline[i]);
    return ratios;
}

// Prints the rounds' rates and their ratios, min / median / max.
void report(const char *what, const std::vector<double> &candidate_rates,
            const std::vector<double> &baseline_rates, double goal) {
    printf("%s (min / median / max)\n", what);
    printf("   exchange_frame %s /s; bare polling client %s /s\n",
           min_med_max(candidate_rates, "%.0f").c_str(), min_med_max(baseline_rates, "%.0f").c_str());
    printf("   ratio %s (goal: median >= %.2f)\n",
           min_med_max(ratios_of(candidate_rates, baseline_rates), "%.3f").c_str(), goal);
}

bool start(sim_process *sim, const std::vector<std::string> &args) {
    std::string error;
    if (!sim_start(sim, args, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    double round_seconds = argc > 1 ? atof(argv[1]) : 0.2;
    int rounds = argc > 2 ? atoi(argv[2]) : 15;
    std::string parts = argc > 3 ? argv[3] : "1234";
    if (round_seconds <= 0 || rounds < 1) return 2;
    ui_init(argc, argv);
    link_panel_register();
    frame_data f;
    frame_build_request(&f, 8, 252, nullptr, 0);
    frame_encode(&f, request, sizeof request);
    std::string scratch = make_scratch_dir();
    sys_set_project_dir(scratch.c_str());
    printf("%d alternating rounds of %.2f s per candidate and baseline; the bare client waits like the\n"
           "program on TCP (TCP_NODELAY, stale input dropped, 8-byte request, 80-byte reply, spin %.0f us,\n"
           "then 1 ms polls) and "
           "wakes on every byte on a terminal (spin %.0f us); no processor pinning\n",
           rounds, round_seconds, BARE_SPIN_TCP * 1e6, BARE_SPIN_TERMINAL * 1e6);

    // 1. TCP.
    if (parts.find('1') != std::string::npos) {
        sim_process sim;
        if (!start(&sim, {"--tcp", "0", "--deterministic"})) return 1;
        int fd = bare_tcp_open(sim.tcp_port);
        if (fd < 0 || bare_make_polling(fd) != 0 || init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1) != 1)
            return 1;
        // Four times the rounds here: one round's ratio swings from about 0.3
        // to 2 and more with where the scheduler puts the two processes, and
        // the median of 15 still moved by 0.2 from run to run.
        const int tcp_rounds = 4 * rounds;
        std::vector<double> bare, link;
        for (int r = 0; r < tcp_rounds; r++) {
            bare.push_back(rate_of(round_seconds, [fd] { return bare_once(fd, BARE_SPIN_TCP); }));
            link.push_back(rate_of(round_seconds, exchange_once));
        }
        const std::string title =
            "1. exchange_frame over loopback TCP, " + std::to_string(tcp_rounds) + " rounds";
        report(title.c_str(), link, bare, 1.0);
        init_rs232(&connect, 0, 0, 0);
        bare_close(fd);
        sim_stop(&sim);
    }

    // 2. Pseudo-terminal, not paced.
    if (parts.find('2') != std::string::npos) {
        sim_process sim;
        if (!start(&sim, {"--pty", "--deterministic", "--com", std::to_string(bench_com), "--ports-dir",
                          scratch + "/ports"}))
            return 1;
        std::vector<double> bare, link;
        for (int r = 0; r < rounds; r++) {
            int fd = bare_pty_open(sim.pty.c_str());
            if (fd < 0 || bare_make_polling(fd) != 0) return 1;
            bare.push_back(rate_of(round_seconds, [fd] { return bare_once(fd, BARE_SPIN_TERMINAL); }));
            bare_close(fd);
            if (init_rs232(&connect, bench_com, 4, 1) != 1) return 1;
            link.push_back(rate_of(round_seconds, exchange_once));
            init_rs232(&connect, 0, 0, 0);
        }
        report("2. exchange_frame over a pseudo-terminal", link, bare, 0.90);
        sim_stop(&sim);
    }

    // 3. Pseudo-terminal paced at 115200 8N1.
    if (parts.find('3') != std::string::npos) {
        sim_process sim;
        if (!start(&sim, {"--pty", "--pace", "--baud", "115200", "--deterministic", "--com",
                          std::to_string(bench_com), "--ports-dir", scratch + "/ports"}))
            return 1;
        const double limit = 11520.0 / (double)(FRAME_HEADER_SIZE + reply_bytes);
        std::vector<double> link, cpu, bare, bare_cpu;
        for (int r = 0; r < rounds; r++) {
            int fd = bare_pty_open(sim.pty.c_str());
            if (fd < 0 || bare_make_polling(fd) != 0) return 1;
            double share = 0;
            bare.push_back(rate_of(
                2 * round_seconds, [fd] { return bare_once(fd, BARE_SPIN_TERMINAL); }, &share));
            bare_cpu.push_back(share);
            bare_close(fd);
            if (init_rs232(&connect, bench_com, 4, 1) != 1) return 1;
            link.push_back(rate_of(2 * round_seconds, exchange_once, &share));
            cpu.push_back(share);
            init_rs232(&connect, 0, 0, 0);
        }
        printf("3. exchange_frame, terminal paced at 115200 8N1, line limit %.1f/s (min / median / max)\n",
               limit);
        printf("   exchange_frame %s of the line limit; bare polling client %s\n",
               min_med_max(link, "%.3f", 1 / limit).c_str(), min_med_max(bare, "%.3f", 1 / limit).c_str());
        printf("   ratio to the bare client %s (goal: median >= 0.98)\n",
               min_med_max(ratios_of(link, bare), "%.3f").c_str());
        printf("   processor time, %% of the wall time: exchange_frame %s, bare client %s\n",
               min_med_max(cpu, "%.1f", 100).c_str(), min_med_max(bare_cpu, "%.1f", 100).c_str());
        sim_stop(&sim);
    }

    // 4. Frame search over random bytes.
    if (parts.find('4') != std::string::npos) {
        std::vector<uint8_t> noise(1 << 22);
        uint32_t x = 2463534242u;
        for (uint8_t &b : noise) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = (uint8_t)x;
        }
        std::vector<double> speeds;
        for (int r = 0; r < rounds; r++) {
            exch_buffer buf;
            buf.count = 0;
            frame_rx rx;
            frame_rx_reset(&rx);
            double start_time = sys_timer();
            size_t done = 0, found = 0;
            while (sys_timer() - start_time < round_seconds) {
                for (size_t i = 0; i < noise.size();) {
                    size_t n = std::min((size_t)(FRAME_RX_SIZE - buf.count), noise.size() - i);
                    memcpy(buf.data + buf.count, &noise[i], n);
                    buf.count += (int32_t)n;
                    i += n;
                    int s = frame_scan(&buf, &rx);
                    if (s != 0) { // a chance header: skip it
                        found++;
                        memmove(buf.data, buf.data + 1, (size_t)buf.count - 1);
                        buf.count--;
                        frame_rx_reset(&rx);
                    }
                }
                done += noise.size();
            }
            speeds.push_back((double)done / (sys_timer() - start_time) / 1e6);
            if (r == 0) printf("   (%zu chance headers in %zu random bytes)\n", found, done);
        }
        printf("4. frame search over random bytes: %s MB/s (min / median / max)\n",
               min_med_max(speeds, "%.1f").c_str());
    }
    sys_set_project_dir(nullptr);
    remove_scratch_dir(scratch);
    return 0;
}
