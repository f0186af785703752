/*
 * Benchmarks of the per-frame live data update and of parameter files.
 *
 * update_DATA runs once per data frame at link speed: BM_update_DATA
 * measures a whole call on the real numerics panel (offscreen, displays and
 * stripchart included, the event loop given a chance to repaint every
 * 1000 calls); BM_history_only is the pure part (history shift, new row,
 * automatic range) as the baseline. BM_parameter_file_write_read writes a
 * parameter set to a file and reads it back; BM_raw_file_write_read moves
 * the same bytes the same durable way as its baseline, and
 * BM_parameter_document_only is the part without any file.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/main.h"
#include "app/userif.h"
#include "display/gui_update.h"
#include "params/para_file_dialog.h"
#include "platform/ui.h"

namespace {

live_data sample_record(int i) {
    live_data d;
    std::memset(&d, 0, sizeof d);
    for (int ch = 0; ch < 2; ch++) {
        chan_data &c = d.chan[ch];
        c.raw = static_cast<int16_t>(1000 + (i * 7 + ch * 100) % 2000);
        c.max_raw = static_cast<int16_t>(3000 + ch);
        c.val = static_cast<int16_t>(900 + (i * 3) % 1500);
        c.filtered_val = c.val;
        c.derivated_val = static_cast<int16_t>(i % 50);
        c.smoothed_val = c.val;
        c.min_val = 100;
        c.max_val = 3900;
        c.counter = i;
        c.result = (1000 + i % 100) * 65536;
        c.reference = 1000 * 65536;
    }
    d.scan_ticks = 1200;
    d.ad_ticks = 90;
    d.anaout_level = 2048;
    d.io_status = static_cast<uint16_t>(i & 0x0307);
    return d;
}

bool load_numerics_panels() {
    static bool loaded = false;
    if (loaded) return true;
    static char arg0[] = "bench_params";
    static char *argv[] = {arg0, nullptr};
    if (ui_init(1, argv) != 0) return false;
    std::string uir = std::string(KORVEX_BIN_DIR) + "/" + UIR_FILE_NAME;
    graph1 = ui_load_panel(0, uir.c_str(), RES_GRAPH1);
    tab7 = ui_load_panel(0, uir.c_str(), RES_TAB7);
    if (graph1 <= 0 || tab7 <= 0) return false;
    ui_strip_set_trace_count(graph1, GRAPH1_STRIPCHART, STC_COLS);
    ui_display_panel(graph1);
    loaded = true;
    return true;
}

void BM_update_DATA(benchmark::State &state) {
    if (!load_numerics_panels()) {
        state.SkipWithError("cannot load the numerics panel");
        return;
    }
    trace_data t = traces;
    t.a_raw = t.b_raw = 1;
    t.stc_vzoom = 200;
    long repaints = ui_repaint_count();
    int i = 0;
    for (auto _ : state) {
        live_data d = sample_record(i);
        update_DATA(&d, &t);
        if (++i % 1000 == 0) ui_process_events();
    }
    state.counters["repaints"] = static_cast<double>(ui_repaint_count() - repaints);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_update_DATA);

void BM_history_only(benchmark::State &state) {
    trace_data t = traces;
    t.a_raw = t.b_raw = 1;
    t.stc_vzoom = 200;
    int i = 0;
    for (auto _ : state) {
        live_data d = sample_record(i++);
        std::memmove(&stc_data[0][0], &stc_data[1][0], sizeof(double) * (STC_ROWS - 1) * STC_COLS);
        stc_fill_row(&d, &para_pc, stc_data[STC_ROWS - 1]);
        double lo, hi;
        stc_auto_range(stc_data, &t, &lo, &hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_history_only);

/* A parameter set with a different value in every word. */
para_block sample_block() {
    para_block block;
    uint16_t words[PARA_WORDS];
    for (int i = 0; i < PARA_WORDS; i++)
        words[i] = static_cast<uint16_t>(i * 37);
    para_from_words(&block, words);
    return block;
}

std::string bench_file() {
    return (std::filesystem::temp_directory_path() / "korvex_bench_params.ini").string();
}

void BM_parameter_file_write_read(benchmark::State &state) {
    para_block block, back;
    uint16_t words[PARA_WORDS];
    for (int i = 0; i < PARA_WORDS; i++)
        words[i] = static_cast<uint16_t>(i * 37);
    para_from_words(&block, words);
    const para_block max = block, min = block;
    std::string path = bench_file();
    long long bytes = 0;
    for (auto _ : state) {
        ini_doc *out = ini_new(0);
        parameter_save2file(out, &block, &max, &min);
        if (ini_write_to_file(out, path.c_str()) != 0) state.SkipWithError("write failed");
        ini_dispose(out);
        ini_doc *in = ini_new(0);
        if (ini_read_from_file(in, path.c_str()) != 0) state.SkipWithError("read failed");
        parameter_file2para(in, &back);
        ini_dispose(in);
    }
    sys_file_exists(path.c_str(), &bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_parameter_file_write_read)->Unit(benchmark::kMicrosecond);

void BM_parameter_document_only(benchmark::State &state) {
    para_block block, back;
    uint16_t words[PARA_WORDS];
    for (int i = 0; i < PARA_WORDS; i++)
        words[i] = static_cast<uint16_t>(i * 37);
    para_from_words(&block, words);
    for (auto _ : state) {
        ini_doc *doc = ini_new(0);
        parameter_save2file(doc, &block, &block, &block);
        parameter_file2para(doc, &back);
        ini_dispose(doc);
    }
}
BENCHMARK(BM_parameter_document_only)->Unit(benchmark::kMicrosecond);

/* Reading alone: no disk sync on this side. */
void BM_parameter_file_read(benchmark::State &state) {
    std::string path = bench_file();
    const para_block block = sample_block();
    ini_doc *out = ini_new(0);
    parameter_save2file(out, &block, &block, &block);
    ini_write_to_file(out, path.c_str());
    ini_dispose(out);
    para_block back;
    for (auto _ : state) {
        ini_doc *in = ini_new(0);
        if (ini_read_from_file(in, path.c_str()) != 0) state.SkipWithError("read failed");
        parameter_file2para(in, &back);
        ini_dispose(in);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_parameter_file_read)->Unit(benchmark::kMicrosecond);

/* The same bytes written the way the settings writer does (temporary file,
 * fsync, rename, fsync of the folder) and read back with one fread. */
void BM_raw_file_write_read(benchmark::State &state) {
    std::string path = bench_file();
    ini_doc *doc = ini_new(0);
    const para_block block = sample_block();
    parameter_save2file(doc, &block, &block, &block);
    ini_write_to_file(doc, path.c_str());
    ini_dispose(doc);
    long long size = 0;
    sys_file_exists(path.c_str(), &size);
    std::vector<char> buf(static_cast<size_t>(size), 'x'), in(static_cast<size_t>(size));
    std::string tmp = path + ".tmp";
    std::string dir = std::filesystem::path(path).parent_path().string();
    for (auto _ : state) {
        FILE *f = std::fopen(tmp.c_str(), "wb");
        std::fwrite(buf.data(), 1, buf.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
        std::rename(tmp.c_str(), path.c_str());
        int dfd = ::open(dir.c_str(), O_RDONLY);
        ::fsync(dfd);
        ::close(dfd);
        f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), f));
        std::fclose(f);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    std::remove(path.c_str());
}
BENCHMARK(BM_raw_file_write_read)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
