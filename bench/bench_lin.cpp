/*
 * Linearisation benchmark, each figure beside a baseline of the same run:
 *   1. the transfer button (nine parts of prepare + write, then the info
 *      block read back) over a pseudo-terminal paced at 115200 8N1, against
 *      the line limit (bytes on the line / 11520 per second) and against a
 *      bare blocking client that sends the same frames on the same line;
 *      the nine parts alone (exchange_frame, no panel) against their own
 *      line limit of 4896 bytes (about 0.425 s) and against the bare
 *      client sending the same nine parts;
 *   2. the check button with two 1024-line files (read, fit, 2 x 1024 root
 *      solves, plots) against reading the two files alone, and against the
 *      nine-part transfer time of part 1.
 * Rounds alternate candidate and baseline; min / median / max are printed.
 * Asserts nothing.
 *
 * Usage: bench_lin [rounds, default 7] [parts, default 12]
 */
#include "app/main.h"
#include "app/userif.h"
#include "bench/bare_clients.h"
#include "bench/bench_program.h"
#include "bench/measure.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/serial_com.h"
#include "linearisation/linear_data.h"
#include "linearisation/linear_files.h"
#include "linearisation/tab9_ctrl.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// COM number the simulator is told to expose with --com and that init_rs232 later opens; both uses
// must name the same port.
const int bench_com = 8;
// At 8N1 each byte takes ten bit times, so 115200 baud carries 11520 bytes per second.
const double line_rate = 11520.0; // bytes per second at 115200 8N1

// One exchange as the line sees it; the reply size serves both the line-limit sum and the exact
// byte count the bare client waits for.
struct frame_bytes {
    std::vector<uint8_t> request; // encoded request
    size_t reply;                 // size of its reply, bytes
};

// Encodes into a buffer big enough for a header plus the most words a frame can hold, then shrinks
// it to the length frame_encode reports.
std::vector<uint8_t> encode(int order, int argument, const uint16_t *words, int count) {
    frame_data f;
    frame_build_request(&f, order, argument, words, count);
    std::vector<uint8_t> b(FRAME_HEADER_SIZE + 2 * FRAME_MAX_WORDS);
    b.resize((size_t)frame_encode(&f, b.data(), (int)b.size()));
    return b;
}

/* The frames of one transfer: nine prepare + write pairs, and when verify
 * is set the info block read. */
std::vector<frame_bytes> transfer_frames(bool verify) {
    // Static, so it starts zeroed; the words' values do not change how many bytes go over the
    // line.
    static uint16_t zeros[LIN_BLOCK_WORDS];
    std::vector<frame_bytes> frames;
    // The order of the addresses sets the order of the frames the bare client sends.
    const int addresses[LIN_PARTS] = {0x1400, 0x1500, 0x1600, 0x1700, 0x1800, 0x1900, 0x1A00, 0x1B00, 0x1300};
    for (int a : addresses) {
        // Prepare and write are both answered by a bare header.
        frames.push_back({encode(ORDER_STORAGE_PREPARE, a, nullptr, 0), FRAME_HEADER_SIZE});
        frames.push_back({encode(ORDER_STORAGE_WRITE, a, zeros, LIN_BLOCK_WORDS), FRAME_HEADER_SIZE});
    }
    if (verify) {
        // The read carries one word, the number of words wanted, so its reply is a header plus two
        // bytes per word.
        uint16_t request = LIN_BLOCK_WORDS;
        frames.push_back(
            {encode(ORDER_STORAGE_READ, LIN_ADDR_INFO, &request, 1), FRAME_HEADER_SIZE + 2 * LIN_BLOCK_WORDS});
    }
    return frames;
}

// Adds request and reply bytes of every frame and divides by the line rate; for example, the nine
// parts come to 4896 bytes, and 4896 / 11520 is about 0.425 s.
double line_seconds(const std::vector<frame_bytes> &frames) {
    size_t bytes = 0;
    for (const frame_bytes &f : frames)
        bytes += f.request.size() + f.reply;
    return (double)bytes / line_rate;
}

// Returns -1 when fn reports failure, so callers test for a negative time instead of a separate
// flag.
double timed(const std::function<bool()> &fn) {
    const double t = sys_timer();
    if (!fn()) return -1;
    return sys_timer() - t;
}

// Opens the terminal anew for each call and closes it whatever the outcome, stopping at the first
// failed round trip; the reply buffer of FRAME_RX_SIZE bytes must be at least as large as every
// f.reply.
bool bare_transfer(const std::string &pty, const std::vector<frame_bytes> &frames) {
    const int fd = bare_pty_open(pty.c_str());
    if (fd < 0) return false;
    std::vector<uint8_t> reply(FRAME_RX_SIZE);
    bool ok = true;
    for (const frame_bytes &f : frames)
        if (bare_round_trip(fd, f.request.data(), f.request.size(), reply.data(), f.reply) != 0) {
            ok = false;
            break;
        }
    bare_close(fd);
    return ok;
}

// Plans the parts from linear_dataA and linear_dataB, so the tables must already be filled, and
// talks through the global connect, which must be open; it sends no read-back.
bool nine_parts() {
    uint16_t info[LIN_BLOCK_WORDS] = {0};
    lin_part parts[LIN_PARTS];
    lin_transfer_plan(linear_dataA, linear_dataB, info, parts);
    for (const lin_part &p : parts)
        if (exchange_frame(&connect, ORDER_STORAGE_PREPARE, p.address, nullptr, 0, nullptr, 0, nullptr) != 0 ||
            exchange_frame(&connect, ORDER_STORAGE_WRITE, p.address, p.words, LIN_BLOCK_WORDS, nullptr, 0,
                           nullptr) != 0)
            return false;
    return true;
}

// The transfer counts as successful only when this text matches exactly.
std::string status_line() {
    char text[256] = "";
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

// Sorts a copy so front and back are the minimum and maximum; scale turns seconds into
// milliseconds where wanted; v must not be empty.
void print_row(const char *name, const std::vector<double> &v, const char *unit, double scale) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    std::printf("   %-46s min %8.4f  median %8.4f  max %8.4f %s\n", name, s.front() * scale,
                median(s) * scale, s.back() * scale, unit);
}

// Writes LIN_FILE_LINES values falling from near 1024 to 0 along a blend of a line and a parabola
// weighted by bend; with bend 0.2, k = 0 gives x = 1023/1024 and 1024 * (0.8 * 0.999 + 0.2 *
// 0.998), about 1023, and k = 1023 gives 0.
void write_file(const std::string &path, double bend) {
    std::ofstream out(path);
    for (int k = 0; k < LIN_FILE_LINES; k++) {
        const double x = (1023 - k) / 1024.0;
        out << (int)std::lround(1024 * ((1 - bend) * x + bend * x * x)) << "\n";
    }
    // Five fixed text lines follow the values.
    out << "x0..10\nxSN 1\nxLS-10\nxbench\nx2026-12-12\n";
}

} // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    // Sections run when their digit appears anywhere in this string, so "21" runs both.
    const std::string parts = argc > 2 ? argv[2] : "12";
    if (rounds < 1) return 2;
    ui_init(argc, argv);
    const std::string dir = bench_start_program();
    if (dir.empty()) return 1;
    const std::string file_a = dir + "/sensor-a.txt", file_b = dir + "/sensor-b.txt";
    write_file(file_a, 0.2);
    write_file(file_b, 0.4);
    // The program's file names are fixed-size buffers; snprintf cuts longer paths to
    // LINEAR_FILE_SIZE.
    std::snprintf(linear_fileA, LINEAR_FILE_SIZE, "%s", file_a.c_str());
    std::snprintf(linear_fileB, LINEAR_FILE_SIZE, "%s", file_b.c_str());
    std::printf("%d rounds\n", rounds);

    double nine_median = 0;
    if (parts.find('1') != std::string::npos) {
        sim_process sim;
        std::string error;
        if (!sim_start(&sim,
                       {"--pty", "--pace", "--baud", "115200", "--deterministic", "--com",
                        std::to_string(bench_com), "--ports-dir", dir + "/ports"},
                       &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Nineteen frames with the read-back, eighteen without.
        const std::vector<frame_bytes> with_verify = transfer_frames(true), nine = transfer_frames(false);
        const double limit_button = line_seconds(with_verify), limit_nine = line_seconds(nine);
        std::vector<double> button, bare, bare_nine, parts_only, ratio_button, ratio_nine;
        // One check before the rounds fills the two tables from the files, which the transfer
        // button and nine_parts both plan from.
        CC_CMDB_CHECK_LIN(tab9, TAB9_CHECK, UI_EVENT_COMMIT, 0, 0); // tables from the two files
        for (int r = 0; r < rounds; r++) {
            // Both bare transfers run before init_rs232 opens the terminal for the program, so the
            // two never hold it at the same time.
            const double b = timed([&] { return bare_transfer(sim.pty, with_verify); });
            const double bn = timed([&] { return bare_transfer(sim.pty, nine); });
            if (init_rs232(&connect, bench_com, 4, 1) != 1) return 1;
            const double t = timed([] {
                CC_CMDB_SEND_LIN(tab9, TAB9_SEND, UI_EVENT_COMMIT, 0, 0);
                return status_line() == "Part 9 of 9 ... OK. Verified.";
            });
            const double p = timed(nine_parts);
            // With zeros, as after each use here, the program's connection is ended before the
            // next round's bare clients open the terminal.
            init_rs232(&connect, 0, 0, 0);
            if (b < 0 || bn < 0 || t < 0 || p < 0) {
                std::fprintf(stderr, "round %d failed: %s\n", r, status_line().c_str());
                return 1;
            }
            bare.push_back(b);
            bare_nine.push_back(bn);
            button.push_back(t);
            parts_only.push_back(p);
            // Line limit over measured time: 1.0 would mean the line never idles.
            ratio_button.push_back(limit_button / t);
            ratio_nine.push_back(limit_nine / p);
        }
        // Kept for section 2; it stays 0 when section 1 is skipped, which leaves out the last row
        // there.
        nine_median = median(parts_only);
        std::printf("1. transfer over a terminal paced at 115200 8N1\n");
        std::printf("   line limit: nine parts %.4f s (%.0f bytes), with the read-back %.4f s\n", limit_nine,
                    limit_nine * line_rate, limit_button);
        print_row("nine parts (exchange_frame), s", parts_only, "s", 1);
        print_row("transfer button with read-back, s", button, "s", 1);
        print_row("bare blocking client, same frames, s", bare, "s", 1);
        print_row("nine parts: share of the line limit", ratio_nine, "(goal >= 0.90)", 1);
        print_row("button: share of the line limit", ratio_button, "", 1);
        std::vector<double> vs_bare, nine_vs_bare, bare_share;
        // Each ratio pairs the bare round with the program round of the same index.
        for (size_t i = 0; i < bare.size(); i++) {
            vs_bare.push_back(bare[i] / button[i]);
            nine_vs_bare.push_back(bare_nine[i] / parts_only[i]);
            bare_share.push_back(limit_nine / bare_nine[i]);
        }
        print_row("bare client, nine parts: share of the limit", bare_share, "", 1);
        print_row("nine parts: speed relative to the bare client", nine_vs_bare, "", 1);
        print_row("button: speed relative to the bare client", vs_bare, "", 1);
        sim_stop(&sim);
    }

    if (parts.find('2') != std::string::npos) {
        std::vector<double> check, reading, ratio;
        // One buffer serves both files, since only the time of reading counts.
        std::vector<int> values(LIN_FILE_LINES);
        for (int r = 0; r < rounds; r++) {
            const double read = timed([&] {
                return lin_read_values(file_a.c_str(), LIN_FILE_LINES, values.data()) == LIN_OK &&
                       lin_read_values(file_b.c_str(), LIN_FILE_LINES, values.data()) == LIN_OK;
            });
            // The check counts as done once, after the pending events are processed, the send
            // button is no longer dimmed.
            const double t = timed([] {
                CC_CMDB_CHECK_LIN(tab9, TAB9_CHECK, UI_EVENT_COMMIT, 0, 0);
                ui_process_events();
                int dimmed = 1;
                ui_get_dimmed(tab9, TAB9_SEND, &dimmed);
                return dimmed == 0;
            });
            if (read < 0 || t < 0) {
                std::fprintf(stderr, "round %d of the check failed\n", r);
                return 1;
            }
            reading.push_back(read);
            check.push_back(t);
            ratio.push_back(t / read);
        }
        std::printf("2. check of both channels from two 1024-line files\n");
        print_row("check button (read, fit, roots, plots), ms", check, "ms", 1000);
        print_row("reading the two files alone, ms", reading, "ms", 1000);
        print_row("check / file reading", ratio, "", 1);
        // Runs only when section 1 measured the nine-part transfer in this run.
        if (nine_median > 0) {
            std::vector<double> share;
            for (double t : check)
                share.push_back(t / nine_median);
            print_row("check / nine-part transfer at 115200", share, "(goal < 0.1)", 1);
        }
    }
    // Releases the program first, then the project folder, and only then removes the scratch
    // folder it lives in.
    scope_discard();
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
    return 0;
}
