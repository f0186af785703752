/*
 * Helper of the torn-line check: records data sets into a record file as
 * fast as it can, through the same writer RUN mode uses, until it is
 * killed. The values change from line to line so that lines differ in
 * length. Usage: rec_kill_writer FILE
 */
#include "recorder/recorder.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rec_kill_writer FILE\n");
        return 2;
    }
    const char *path = argv[1];
    rec_header_info info = {1, 115200, "KORVEX-MX4-QDX Scope V2.00", "unit", "", "01-01-2026", "00:00:00", nullptr};
    if (rec_create_file(path) != REC_OK || print_file_header(path, &info, 1, 32767, 0) != REC_OK) return 1;
    live_data d{};
    for (unsigned i = 0;; i++) {
        for (int ch = 0; ch < 2; ch++) {
            chan_data &c = d.chan[ch];
            c.result = (int32_t)(i * 2654435761u);
            c.counter = (int32_t)i;
            c.raw = (int16_t)(i * 7);
            c.val = (int16_t)(i * 13 - 5000);
            c.min_val = (int16_t) - (int)(i % 30000);
            c.derivated_val = (int16_t)(i % 3 ? i : -(int)i);
        }
        if (print_file_dataset(path, (int)(uint16_t)i, &d, "12:00:00") != REC_OK) return 1;
    }
}
