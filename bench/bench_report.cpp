/*
 * The statistics report of the whole program (offscreen) against the
 * simulated unit over loopback TCP, in one run, each over several rounds
 * (min / median / max):
 *  1. the four histogram block reads through the program's link, divided
 *     by four round trips of a bare blocking socket client on the same
 *     simulator;
 *  2. building the report with the block reads aside (the link closed, so
 *     the reads return at once and the report is built from the histogram
 *     read before): texts, statistics, the 512-bar chart and its repaint,
 *     divided by one screen refresh at 60 Hz (16.7 ms);
 *  3. the report saved as PDF (vector page), divided by a screen grab of
 *     the same panel saved as PNG, and in absolute time (goal under 1 s).
 *
 * Run: QT_QPA_PLATFORM=offscreen build/bin/bench_report [rounds]
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/bare_clients.h"
#include "bench/bench_program.h"
#include "bench/measure.h"
#include "display/histogram.h"
#include "display/report.h"
#include "link/frame.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const double refresh_period = 1.0 / 60.0;

// Seconds fn takes, as the best of a few calls (one round's sample).
double timed(const std::function<void()> &fn, int calls = 3) {
    double best = 1e9;
    for (int i = 0; i < calls; i++) {
        double t = sys_timer();
        fn();
        best = std::min(best, sys_timer() - t);
    }
    return best;
}

void print_row(const char *what, const std::vector<double> &v, double scale, const char *unit) {
    std::printf("   %s: median %.3f %s (min %.3f, max %.3f)\n", what, median(v) * scale, unit,
                *std::min_element(v.begin(), v.end()) * scale, *std::max_element(v.begin(), v.end()) * scale);
}

} // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds < 5) rounds = 5;
    ui_init(argc, argv);

    std::string dir = bench_start_program({"UserIF.uir", "QDX_BASIC_PARAMETER.ini"});
    if (dir.empty()) return 1;
    sim_process sim;
    std::string error;
    if (!sim_start(&sim, {"--tcp", "0", "--histogram", "0x7FF4,2047,40,1000"}, &error) ||
        !bench_pair_tcp(sim.tcp_port)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    ui_set_int(tab12, TAB12_REFERENCE, 2047);
    ui_display_panel(popup3);

    // The bare client's four order-109 round trips, in bytes.
    uint8_t requests[HIST_BLOCKS][FRAME_HEADER_SIZE];
    for (int b = 0; b < HIST_BLOCKS; b++) {
        frame_data f;
        frame_build_request(&f, ORDER_HISTOGRAM, b, nullptr, 0);
        frame_encode(&f, requests[b], sizeof requests[b]);
    }
    const size_t reply_bytes = FRAME_HEADER_SIZE + 2 * HIST_BLOCK_WORDS;
    int bare_fd = bare_tcp_open(sim.tcp_port);
    if (bare_fd < 0) return 1;

    std::vector<double> link, bare, link_ratio, build, build_ratio, pdf, grab, pdf_ratio;
    const std::string pdf_path = dir + "/report.pdf", png_path = dir + "/report.png";
    for (int round = 0; round < rounds; round++) {
        // 1. The block reads, program and bare client alternating.
        char status[256];
        const double t_link = timed([&] {
            status[0] = 0;
            histogram_data_exchange(0, 0, 0, status, sizeof status, histogram_bins, HIST_BINS,
                                    &histogram_setup);
        });
        const double t_bare = timed([&] {
            uint8_t reply[FRAME_HEADER_SIZE + 2 * HIST_BLOCK_WORDS];
            for (int b = 0; b < HIST_BLOCKS; b++)
                bare_round_trip(bare_fd, requests[b], sizeof requests[b], reply, reply_bytes);
        });
        link.push_back(t_link);
        bare.push_back(t_bare);
        link_ratio.push_back(t_link / t_bare);

        // 2. The report without the reads: the link is closed for it only.
        const int status_before = connect.status;
        connect.status = 0;
        const double t_build = timed([&] {
            fill_print_report(1);
            ui_flush_displays();
            ui_process_events(); // the chart's queued repaint
        });
        connect.status = status_before;
        build.push_back(t_build);
        build_ratio.push_back(t_build / refresh_period);

        // 3. PDF export against a screen grab of the same panel.
        const double t_pdf = timed([&] { ui_save_panel_pdf(popup3, pdf_path.c_str()); }, 1);
        const double t_grab = timed([&] { ui_save_panel_image(popup3, png_path.c_str()); }, 1);
        pdf.push_back(t_pdf);
        grab.push_back(t_grab);
        pdf_ratio.push_back(t_pdf / t_grab);
    }
    bare_close(bare_fd);
    if (histogram_stats.total <= 0) {
        std::fprintf(stderr, "the report holds no histogram\n");
        return 1;
    }

    std::printf("Statistics report, %d rounds (best of 3 calls per round for 1 and 2)\n", rounds);
    std::printf("1. Four histogram block reads over loopback TCP, ratio to a bare socket client:\n");
    print_row("program", link, 1000, "ms");
    print_row("bare client", bare, 1000, "ms");
    print_row("ratio", link_ratio, 1, "");
    std::printf("2. Report built with the reads aside (texts, statistics, 512 bars, repaint), "
                "ratio to one 60 Hz refresh (goal < 1):\n");
    print_row("build", build, 1000, "ms");
    print_row("ratio", build_ratio, 1, "");
    std::printf("3. Report saved as PDF (goal < 1 s), ratio to a PNG screen grab of the same panel:\n");
    print_row("PDF", pdf, 1000, "ms");
    print_row("PNG grab", grab, 1000, "ms");
    print_row("ratio", pdf_ratio, 1, "");

    init_rs232(&connect, 1, 4, 0);
    sim_stop(&sim);
    scope_discard();
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
    return 0;
}
