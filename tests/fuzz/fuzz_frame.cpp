/*
 * Fuzz target for the frame layer: feeds an arbitrary byte stream to the
 * header search and the reply completion, split at arbitrary points, and
 * takes every complete frame off the buffer the way a receiver does. Traps
 * when a property fails:
 * - the receive buffer's fill count stays within 0..1024 and a found frame
 *   fits into it;
 * - nothing is written beyond the reply record or the caller's word buffer;
 * - the copied word count stays within 0..256 and within rx_max;
 * - the same stream fed one byte at a time yields the same frames, CRC
 *   results and refusals as fed in the pieces the input chooses.
 * Input: byte 0 seeds the piece sizes, byte 1 is rx_max (255 means 256), the
 * rest is the stream.
 */
#include "link/frame.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property failed: %s\n", what);
        __builtin_trap();
    }
}

const uint8_t canary = 0xC5;

struct guarded_frame {
    frame_data in;     // reply record
    uint8_t after[32]; // must stay canary
};

struct guarded_words {
    uint16_t words[FRAME_MAX_WORDS]; // caller's buffer
    uint8_t after[32];               // must stay canary
};

// Runs the stream through the receiver; returns a record of what happened.
std::string run(const uint8_t *stream, size_t size, uint8_t seed, int rx_max) {
    std::string events;
    exch_buffer buf;
    buf.count = 0;
    frame_rx rx;
    frame_rx_reset(&rx);
    guarded_frame g;
    guarded_words w;
    std::memset(g.after, canary, sizeof g.after);
    std::memset(w.after, canary, sizeof w.after);
    uint32_t state = seed * 2654435761u + 1;
    size_t i = 0;
    while (i < size) {
        size_t piece = 1;
        if (seed) {
            state = state * 1103515245u + 12345u;
            piece = 1 + (state >> 16) % 97;
        }
        size_t room = (size_t)(FRAME_RX_SIZE - buf.count);
        size_t n = piece < size - i ? piece : size - i;
        if (n > room) n = room;
        std::memcpy(buf.data + buf.count, stream + i, n);
        buf.count += (int32_t)n;
        i += n;
        for (;;) {
            int r = frame_scan(&buf, &rx);
            check(buf.count >= 0 && buf.count <= FRAME_RX_SIZE, "fill count within the buffer");
            if (r == 0) break;
            if (r == -1000) {
                events += "R" + std::to_string(i - (size_t)buf.count) + ";"; // stream offset of the header
                // Drop the refused header's sync byte and search on.
                std::memmove(buf.data, buf.data + 1, (size_t)buf.count - 1);
                buf.count--;
                frame_rx_reset(&rx);
                continue;
            }
            check(r == 1 && rx.header_found && rx.frame_size >= FRAME_HEADER_SIZE &&
                      rx.frame_size <= FRAME_RX_SIZE && rx.frame_size <= buf.count,
                  "a complete frame lies within the buffer");
            int crc = frame_accept(buf.data, rx.frame_size, &g.in);
            int count = -1;
            int copied = frame_copy_words(&g.in, w.words, rx_max, &count);
            check(count >= 0 && count <= FRAME_MAX_WORDS && (rx_max == 0 || count <= rx_max), "word count");
            check(copied == 0 || copied == -13, "copy result");
            events += "F" + std::to_string(i - (size_t)buf.count) + "/" + std::to_string(rx.frame_size) +
                      "/" + std::to_string(crc) + "/" + std::to_string(copied) + "/" + std::to_string(count) +
                      "/" + std::to_string(frame_success_code(&g.in)) + ";";
            std::memmove(buf.data, buf.data + rx.frame_size, (size_t)(buf.count - rx.frame_size));
            buf.count -= rx.frame_size;
            frame_rx_reset(&rx);
        }
    }
    for (uint8_t c : g.after)
        check(c == canary, "nothing written beyond the reply record");
    for (uint8_t c : w.after)
        check(c == canary, "nothing written beyond the caller's buffer");
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const uint8_t seed = data[0] ? data[0] : 1;
    const int rx_max = data[1] == 255 ? 256 : data[1];
    const uint8_t *stream = data + 2;
    const size_t n = size - 2;
    std::string pieces = run(stream, n, seed, rx_max);
    std::string bytes = run(stream, n, 0, rx_max);
    check(pieces == bytes, "the same frames whatever the piece sizes");
    return 0;
}
