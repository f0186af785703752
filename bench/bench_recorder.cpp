/*
 * The data recorder's cost, in one run of the whole program (offscreen)
 * against the simulated unit over loopback TCP:
 *  1. RUN mode recording a data set at every poll (AUTO LIMITED, interval
 *     0) against RUN mode without recording, in alternating rounds: frames
 *     per second and their ratio;
 *  2. the record graph of a 32,767-line record file: from the graph
 *     button's commit to the chart window shown and painted, against
 *     reading the column from the file alone.
 * Each figure: min / median / max over the rounds.
 *
 * Run: QT_QPA_PLATFORM=offscreen build/bin/bench_recorder [round seconds] [rounds]
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/bench_program.h"
#include "bench/measure.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "recorder/recorder.h"
#include "recorder/tab5_ctrl.h"
#include "tests/event_helpers.h"
#include "tests/link/sim_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string status_line() {
    char text[256] = "";
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

struct run_result {
    double fps;           // frames per second
    double cpu_per_frame; // the program's CPU time per frame, microseconds
};

// Presses the button and STOP after the given time; frames per second and
// CPU time per frame from 20 ms after the press to the STOP commit.
run_result run_for(int panel, int control, double seconds) {
    double first = 0, stop_at = 0, cpu_first = 0, cpu_stop = 0;
    int frames_first = 0, frames_stop = 0;
    later(20, [&] {
        first = sys_timer();
        cpu_first = cpu_seconds();
        frames_first = npoints;
    });
    later((int)(seconds * 1000), [&] {
        stop_at = sys_timer();
        cpu_stop = cpu_seconds();
        frames_stop = npoints;
        bench_press(mpanel, MPANEL_STOP);
    });
    bench_press(panel, control);
    int frames = frames_stop - frames_first;
    return {frames / (stop_at - first), frames > 0 ? (cpu_stop - cpu_first) * 1e6 / frames : 0};
}

void report(const char *what, const std::vector<double> &v, const char *unit) {
    std::printf("   %-38s min %10.3f  median %10.3f  max %10.3f %s\n", what,
                *std::min_element(v.begin(), v.end()), median(v), *std::max_element(v.begin(), v.end()),
                unit);
}

int count_data_lines(const std::string &path) {
    rec_columns cols;
    if (rec_read_columns(path.c_str(), &cols) != REC_OK) return -1;
    static std::vector<double> x(REC_MAX_DATASETS + 1), y(REC_MAX_DATASETS + 1);
    return rec_read_column(path.c_str(), cols.data_offset, 0, x.data(), y.data(), REC_MAX_DATASETS + 1,
                           nullptr);
}

} // namespace

int main(int argc, char **argv) {
    double round_seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (round_seconds <= 0 || rounds < 5) {
        std::fprintf(stderr, "usage: bench_recorder [round seconds > 0] [rounds >= 5]\n");
        return 2;
    }
    ui_init(argc, argv);
    std::string dir = bench_start_program();
    if (dir.empty()) return 1;
    sim_process sim;
    std::string error;
    if (!sim_start(&sim, {"--tcp", "0"}, &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    if (!bench_pair_tcp(sim.tcp_port)) {
        std::fprintf(stderr, "pairing failed\n");
        return 1;
    }

    // 1. Recording at every poll against plain RUN mode.
    const std::string record = dir + "/Bench.csv";
    ui_script_file(record.c_str());
    bench_press(tab5, TAB5_SELECT_FILE);
    ui_set_int(tab5, TAB5_MODE, REC_AUTO_LIMITED);
    bench_press(tab5, TAB5_MODE);
    ui_set_int(tab5, TAB5_INTERVAL, 0);
    ui_set_int(tab5, TAB5_COUNT, 65535);
    std::vector<double> plain, recording, ratio, cpu_plain, cpu_rec, cpu_ratio;
    for (int i = 0; i < rounds; i++) {
        run_result p = run_for(mpanel, MPANEL_RUN, round_seconds);
        int lines_before = count_data_lines(record);
        run_result r = run_for(tab5, TAB5_START, round_seconds);
        int lines_after = count_data_lines(record);
        if (status_line() != "Stopped." || lines_after <= lines_before) {
            std::fprintf(stderr, "round %d failed: %s\n", i, status_line().c_str());
            return 1;
        }
        plain.push_back(p.fps);
        recording.push_back(r.fps);
        ratio.push_back(r.fps / p.fps);
        cpu_plain.push_back(p.cpu_per_frame);
        cpu_rec.push_back(r.cpu_per_frame);
        cpu_ratio.push_back(p.cpu_per_frame / r.cpu_per_frame);
        rec_create_file(record.c_str()); // the next round starts on an empty file
    }
    std::printf(
        "1. RUN over loopback TCP, a data set written at every poll vs no recording (%d rounds of %.1f s)\n",
        rounds, round_seconds);
    report("RUN without recording", plain, "frames/s");
    report("RUN recording at every poll", recording, "frames/s");
    report("rate ratio (goal >= 0.80)", ratio, "");
    report("program CPU per frame, no recording", cpu_plain, "us");
    report("program CPU per frame, recording", cpu_rec, "us");
    report("CPU-per-frame ratio", cpu_ratio, "");

    // The writer alone: one data line appended (open, write, close) per
    // call, against the time of one frame of plain RUN mode.
    std::vector<double> line_us;
    live_data sample{};
    for (int i = 0; i < rounds; i++) {
        rec_create_file(record.c_str());
        const int lines = 20000;
        double t0 = sys_timer();
        for (int k = 0; k < lines; k++)
            print_file_dataset(record.c_str(), k, &sample, "12:00:00");
        line_us.push_back((sys_timer() - t0) * 1e6 / lines);
    }
    report("one data line written", line_us, "us");
    std::printf("   one frame of plain RUN mode (median): %.1f us\n", 1e6 / median(plain));

    // 2. The record graph of a file of 32,767 data sets.
    sim_stop(&sim);
    init_rs232(&connect, 1, 4, 0);
    rec_create_file(record.c_str());
    rec_header_info info = {1, 115200, pc_version_str, "unit", "", "01-01-2026", "00:00:00", nullptr};
    print_file_header(record.c_str(), &info, REC_AUTO_UNLIMITED, REC_MAX_DATASETS, 0);
    live_data d{};
    for (int i = 0; i < REC_MAX_DATASETS; i++) {
        d.chan[0].result = i * 977;
        d.chan[1].raw = (int16_t)(i % 4096);
        print_file_dataset(record.c_str(), i, &d, "12:00:00");
    }
    long long size = 0;
    sys_file_exists(record.c_str(), &size);
    std::vector<double> read_ms, graph_ms;
    std::vector<double> x(REC_MAX_DATASETS), y(REC_MAX_DATASETS);
    for (int i = 0; i < rounds; i++) {
        double t0 = sys_timer();
        rec_columns cols;
        rec_read_columns(record.c_str(), &cols);
        int n = rec_read_column(record.c_str(), cols.data_offset, 0, x.data(), y.data(), REC_MAX_DATASETS,
                                nullptr);
        read_ms.push_back((sys_timer() - t0) * 1000);
        if (n != REC_MAX_DATASETS) {
            std::fprintf(stderr, "read %d data sets\n", n);
            return 1;
        }
        ui_script_list(0); // result A
        ui_script_list(0); // no second column
        t0 = sys_timer();
        bench_press(tab5, TAB5_SHOW_GRAPH);
        ui_process_events(); // the window shown and painted
        graph_ms.push_back((sys_timer() - t0) * 1000);
        if (ui_chart_close_all() != 1) {
            std::fprintf(stderr, "no chart window\n");
            return 1;
        }
        ui_process_events();
    }
    std::printf("2. Record graph of a file of %d data sets (%lld bytes), %d rounds\n", REC_MAX_DATASETS, size,
                rounds);
    report("reading the column alone", read_ms, "ms");
    report("graph button to chart painted", graph_ms, "ms");
    std::printf("   graph / read alone: %.2f (goal: well under 1000 ms)\n",
                median(graph_ms) / median(read_ms));

    scope_discard();
    remove_scratch_dir(dir);
    return 0;
}
