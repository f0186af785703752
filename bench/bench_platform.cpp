/*
 * Costs the acquisition loop pays on every pass: one non-waiting poll of the
 * user-event queue with nothing pending, and one frame's display writes
 * (25 numeric displays and one 24-trace stripchart append of the whole
 * 128-row history), with the screen refreshed at its own pace; and what one
 * screen refresh costs, with the stripchart's traces styled as the
 * program's: the 25 displays changed, pushed and painted (the baseline),
 * against one new point on each trace pushed and the stripchart painted
 * (its y range set again unchanged, as the program does on every frame),
 * with 2 traces shown (as the program starts) and with all 24. Compare the
 * refresh times in the same run; run with --benchmark_repetitions=5 for
 * min / median / max, and under Xvfb for what painting costs on a screen.
 *
 * Run: QT_QPA_PLATFORM=offscreen build/bin/bench_platform
 */
#include "platform/sys.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

int panel = 0;
const int displays = 25;
const int strip = 99;

// A numerics panel like the program's: 25 displays and a stripchart.
std::string write_resource() {
    std::string path = "/tmp/korvex-bench-platform.uir";
    std::ofstream f(path);
    f << "[Panel 1]\nWidth = 494\nHeight = 477\n\n";
    for (int i = 1; i <= displays; i++)
        f << "[Panel 1 Control " << i << "]\nKind = \"numeric\"\nType = \"" << (i % 5 == 0 ? "double" : "int")
          << "\"\nPrecision = 3\nIndicator = True\nLabel = \"Value " << i
          << "\"\nTop = " << 20 + (i - 1) / 5 * 40 << "\nLeft = " << 10 + (i - 1) % 5 * 95
          << "\nWidth = 80\nHeight = 20\n\n";
    f << "[Panel 1 Control " << strip
      << "]\nKind = \"stripchart\"\nTraces = 24\nPointsPerScreen = 129\nYMax = 4095\nTop = 220\nLeft = 10\n"
         "Width = 470\nHeight = 250\n";
    return path;
}

void BM_poll_nothing_pending(benchmark::State &state) {
    int p, c;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui_poll_event(&p, &c));
}
BENCHMARK(BM_poll_nothing_pending);

void BM_frame_display_writes(benchmark::State &state) {
    static double history[128 * 24];
    int frame = 0;
    long repaints_before = ui_repaint_count();
    double start = sys_timer();
    for (auto _ : state) {
        frame++;
        for (int i = 1; i <= displays; i++)
            ui_set_double(panel, i, (frame + i) % 4096 + 0.5);
        for (int k = 0; k < 128 * 24; k++)
            history[k] = (frame + k) % 4096;
        ui_strip_set_y_range(panel, strip, 0, 4095);
        ui_strip_append(panel, strip, history, 128 * 24);
        int p, c;
        ui_poll_event(&p, &c); // the exchange loop's poll; the flush timer fires in here
    }
    double seconds = sys_timer() - start;
    state.counters["repaints_per_s"] = (double)(ui_repaint_count() - repaints_before) / seconds;
}
BENCHMARK(BM_frame_display_writes)->MinTime(2.0);

// One screen refresh with the 25 displays changed: push and paint.
void BM_refresh_displays(benchmark::State &state) {
    int frame = 0;
    for (auto _ : state) {
        frame++;
        for (int i = 1; i <= displays; i++)
            ui_set_double(panel, i, (frame + i) % 4096 + 0.5);
        ui_flush_displays();
        ui_process_events(); // queued replots and the paint
        ui_process_events();
    }
}
BENCHMARK(BM_refresh_displays)->MinTime(1.0);

// One screen refresh of the stripchart after one new point per trace, with
// the given number of traces shown (the program starts with 2 of 24).
void BM_refresh_strip(benchmark::State &state) {
    double row[24];
    int frame = 0;
    for (int t = 1; t <= 24; t++)
        ui_strip_set_trace_visible(panel, strip, t, t <= state.range(0));
    for (auto _ : state) {
        frame++;
        for (int k = 0; k < 24; k++)
            row[k] = (frame * 37 + k * 160) % 4096;
        ui_strip_set_y_range(panel, strip, 0, 4095);
        ui_strip_append(panel, strip, row, 24);
        ui_flush_displays();
        ui_process_events();
        ui_process_events();
    }
}
BENCHMARK(BM_refresh_strip)->Arg(2)->Arg(24)->MinTime(1.0);

} // namespace

int main(int argc, char **argv) {
    ui_init(argc, argv);
    panel = ui_load_panel(0, write_resource().c_str(), 1);
    if (panel <= 0) {
        std::fprintf(stderr, "cannot load the benchmark panel (%d)\n", panel);
        return 1;
    }
    // The program's traces: half of them 2 pixels wide, a third dashed.
    static const int kinds[4][2] = {{UI_LINE_SOLID, UI_PLOT_THIN_LINE},
                                    {UI_LINE_DASH, UI_PLOT_THIN_LINE},
                                    {UI_LINE_SOLID, UI_PLOT_FAT_LINE},
                                    {UI_LINE_DASH_DOT, UI_PLOT_FAT_LINE}};
    for (int t = 1; t <= 24; t++)
        ui_strip_set_trace(panel, strip, t, 0x0000FF * (t % 3) + 0x330000 * (t % 4), kinds[t % 4][0],
                           kinds[t % 4][1], 1);
    ui_display_panel(panel);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
