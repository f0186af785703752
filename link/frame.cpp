/*
 * Frame codec and CRC8 (see frame.h for the wire layout). Pure code: no I/O,
 * no time, no user interface; it never writes outside the records and
 * buffers it is given.
 */
#include "link/frame.h"

#include <string.h>

// Indexed by the running CRC XOR the next byte, so every CRC step in this file is a single lookup
// here instead of a bit loop.
const uint8_t crc8_array[256] = {
    0x00, 0x5E, 0xBC, 0xE2, 0x61, 0x3F, 0xDD, 0x83, 0xC2, 0x9C, 0x7E, 0x20, 0xA3, 0xFD, 0x1F, 0x41,
    0x9D, 0xC3, 0x21, 0x7F, 0xFC, 0xA2, 0x40, 0x1E, 0x5F, 0x01, 0xE3, 0xBD, 0x3E, 0x60, 0x82, 0xDC,
    0x23, 0x7D, 0x9F, 0xC1, 0x42, 0x1C, 0xFE, 0xA0, 0xE1, 0xBF, 0x5D, 0x03, 0x80, 0xDE, 0x3C, 0x62,
    0xBE, 0xE0, 0x02, 0x5C, 0xDF, 0x81, 0x63, 0x3D, 0x7C, 0x22, 0xC0, 0x9E, 0x1D, 0x43, 0xA1, 0xFF,
    0x46, 0x18, 0xFA, 0xA4, 0x27, 0x79, 0x9B, 0xC5, 0x84, 0xDA, 0x38, 0x66, 0xE5, 0xBB, 0x59, 0x07,
    0xDB, 0x85, 0x67, 0x39, 0xBA, 0xE4, 0x06, 0x58, 0x19, 0x47, 0xA5, 0xFB, 0x78, 0x26, 0xC4, 0x9A,
    0x65, 0x3B, 0xD9, 0x87, 0x04, 0x5A, 0xB8, 0xE6, 0xA7, 0xF9, 0x1B, 0x45, 0xC6, 0x98, 0x7A, 0x24,
    0xF8, 0xA6, 0x44, 0x1A, 0x99, 0xC7, 0x25, 0x7B, 0x3A, 0x64, 0x86, 0xD8, 0x5B, 0x05, 0xE7, 0xB9,
    0x8C, 0xD2, 0x30, 0x6E, 0xED, 0xB3, 0x51, 0x0F, 0x4E, 0x10, 0xF2, 0xAC, 0x2F, 0x71, 0x93, 0xCD,
    0x11, 0x4F, 0xAD, 0xF3, 0x70, 0x2E, 0xCC, 0x92, 0xD3, 0x8D, 0x6F, 0x31, 0xB2, 0xEC, 0x0E, 0x50,
    0xAF, 0xF1, 0x13, 0x4D, 0xCE, 0x90, 0x72, 0x2C, 0x6D, 0x33, 0xD1, 0x8F, 0x0C, 0x52, 0xB0, 0xEE,
    0x32, 0x6C, 0x8E, 0xD0, 0x53, 0x0D, 0xEF, 0xB1, 0xF0, 0xAE, 0x4C, 0x12, 0x91, 0xCF, 0x2D, 0x73,
    0xCA, 0x94, 0x76, 0x28, 0xAB, 0xF5, 0x17, 0x49, 0x08, 0x56, 0xB4, 0xEA, 0x69, 0x37, 0xD5, 0x8B,
    0x57, 0x09, 0xEB, 0xB5, 0x36, 0x68, 0x8A, 0xD4, 0x95, 0xCB, 0x29, 0x77, 0xF4, 0xAA, 0x48, 0x16,
    0xE9, 0xB7, 0x55, 0x0B, 0x88, 0xD6, 0x34, 0x6A, 0x2B, 0x75, 0x97, 0xC9, 0x4A, 0x14, 0xF6, 0xA8,
    0x74, 0x2A, 0xC8, 0x96, 0x15, 0x4B, 0xA9, 0xF7, 0xB6, 0xE8, 0x0A, 0x54, 0xD7, 0x89, 0x6B, 0x35,
};

uint8_t crc8_update_byte(uint8_t crc, uint8_t byte) {
    return crc8_array[crc ^ byte];
}

uint8_t crc8_update_stream(uint8_t crc, const uint8_t *bytes, int count) {
    for (int i = 0; i < count; i++)
        crc = crc8_array[crc ^ bytes[i]];
    return crc;
}

// Writes v low byte first, the wire order of every 16-bit header field and payload word; get_u16
// reads it back the same way.
static void put_u16(uint8_t *p, uint16_t v) {
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)(v >> 8);
}

static uint16_t get_u16(const uint8_t *p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}

/* The 7 header bytes that header_crc covers, in wire order. */
static void header_bytes(const frame_data *f, uint8_t *h) {
    h[FRAME_OFS_SYNC] = f->sync;
    h[FRAME_OFS_ORDER] = f->order;
    put_u16(h + FRAME_OFS_ARGUMENT, f->argument);
    put_u16(h + FRAME_OFS_LENGTH, f->length);
    h[FRAME_OFS_DATA_CRC] = f->data_crc;
}

int frame_build_request(frame_data *out, int order, int argument, const uint16_t *words, int count) {
    // All checks come before the first store, so a rejected call leaves out untouched; argument is
    // not checked, and the cast keeps only its low 16 bits.
    if (!out || order < 0 || order > 255 || count < 0 || count > FRAME_MAX_WORDS || (count > 0 && !words))
        return -1;
    out->sync = FRAME_SYNC;
    out->order = (uint8_t)order;
    out->argument = (uint16_t)argument;
    out->length = (uint16_t)(2 * count);
    uint8_t crc = CRC8_START;
    // The CRC runs over each word low byte, then high byte, the order frame_encode puts them on
    // the wire; with count 0 data_crc stays CRC8_START.
    for (int i = 0; i < count; i++) {
        out->data[i] = words[i];
        crc = crc8_array[crc ^ (words[i] & 0xFF)];
        crc = crc8_array[crc ^ (words[i] >> 8)];
    }
    out->data_crc = crc;
    uint8_t h[FRAME_HEADER_SIZE];
    header_bytes(out, h);
    // Built from the fields already stored, so header_crc must be computed last; it covers only
    // the 7 bytes before it.
    out->header_crc = crc8_update_stream(CRC8_START, h, FRAME_HEADER_SIZE - 1);
    return 0;
}

int frame_encode(const frame_data *frame, uint8_t *buf, int size) {
    if (!frame || !buf) return -1;
    // The word count comes from length: length 72 writes 36 words and returns 8 + 72 = 80 bytes,
    // and an odd length drops its last byte. The size check comes before any write, so a short
    // buffer is left untouched.
    int words = frame->length / 2;
    if (words > FRAME_MAX_WORDS) words = FRAME_MAX_WORDS;
    int total = FRAME_HEADER_SIZE + 2 * words;
    if (size < total) return -1;
    header_bytes(frame, buf);
    buf[FRAME_OFS_HEADER_CRC] = frame->header_crc;
    for (int i = 0; i < words; i++)
        put_u16(buf + FRAME_HEADER_SIZE + 2 * i, frame->data[i]);
    return total;
}

// Must run before each new reply, because frame_scan stops searching once header_found is set.
void frame_rx_reset(frame_rx *rx) {
    rx->header_found = 0;
    rx->frame_size = 0;
}

int frame_scan(exch_buffer *buf, frame_rx *rx) {
    if (buf->count < 0) buf->count = 0;
    if (buf->count > FRAME_RX_SIZE) buf->count = FRAME_RX_SIZE;
    if (!rx->header_found && buf->count >= FRAME_HEADER_SIZE) {
        const int last = buf->count - FRAME_HEADER_SIZE;
        const uint8_t *d = buf->data;
        int found = -1;
        // memchr jumps to the next sync byte, and p becomes its offset, so after a failed header
        // CRC the loop's p++ resumes just past it. Only offsets up to last are tried, where all 8
        // header bytes are present.
        for (int p = 0; p <= last; p++) {
            const uint8_t *s = (const uint8_t *)memchr(d + p, FRAME_SYNC, (size_t)(last - p + 1));
            if (!s) break;
            p = (int)(s - d);
            // Run over all 8 bytes, its own header_crc included, the CRC of an intact header is 0,
            // so one call checks the sync byte and every field.
            if (crc8_update_stream(CRC8_START, s, FRAME_HEADER_SIZE) == 0) {
                found = p;
                break;
            }
        }
        if (found >= 0) {
            // Drops the bytes before the header so the frame starts at data[0] and frame_size can
            // be compared with count directly.
            memmove(buf->data, buf->data + found, (size_t)(buf->count - found));
            buf->count -= found;
            int size = FRAME_HEADER_SIZE + get_u16(buf->data + FRAME_OFS_LENGTH);
            // Returned before header_found is set, so the oversized header stays at the front and
            // the next call finds and rejects it again.
            if (size > FRAME_RX_SIZE) return -1000;
            rx->header_found = 1;
            rx->frame_size = size;
        } else if (buf->count > FRAME_HEADER_SIZE) {
            memmove(buf->data, buf->data + buf->count - FRAME_HEADER_SIZE, FRAME_HEADER_SIZE);
            buf->count = FRAME_HEADER_SIZE;
        }
    }
    return rx->header_found && buf->count >= rx->frame_size ? 1 : 0;
}

int frame_accept(const uint8_t *frame, int frame_size, frame_data *in) {
    in->sync = frame[FRAME_OFS_SYNC];
    in->order = frame[FRAME_OFS_ORDER];
    in->argument = get_u16(frame + FRAME_OFS_ARGUMENT);
    in->length = get_u16(frame + FRAME_OFS_LENGTH);
    in->data_crc = frame[FRAME_OFS_DATA_CRC];
    in->header_crc = frame[FRAME_OFS_HEADER_CRC];
    int length = in->length;
    if (length > frame_size - FRAME_HEADER_SIZE) /* a caller bug; never read past the frame */
        length = frame_size - FRAME_HEADER_SIZE < 0 ? 0 : frame_size - FRAME_HEADER_SIZE;
    const uint8_t *payload = frame + FRAME_HEADER_SIZE;
    // At most 512 payload bytes are stored; a 600-byte payload fills the 256 words, but the CRC
    // below still covers all 600 bytes.
    const int kept = length < 2 * FRAME_MAX_WORDS ? length : 2 * FRAME_MAX_WORDS;
    for (int i = 0; i + 1 < kept; i += 2)
        in->data[i / 2] = get_u16(payload + i);
    if (kept & 1) in->data[kept / 2] = payload[kept - 1];
    uint8_t crc = crc8_update_stream(CRC8_START, payload, length);
    return crc == in->data_crc ? 0 : -5;
}

int frame_copy_words(const frame_data *in, uint16_t *rx_words, int rx_max, int *rx_count) {
    if (!rx_count) return 0;
    int n = in->length / 2;
    const int held = n;
    // With rx_max 0 everything is taken: a 20-byte reply gives n = 10; rx_max 4 gives 4, and
    // rx_max 16 still gives 10.
    if (rx_max >= 1 && n > rx_max) n = rx_max;
    if (n > FRAME_MAX_WORDS) n = FRAME_MAX_WORDS;
    if (!rx_words) {
        *rx_count = 0;
        return 0;
    }
    memcpy(rx_words, in->data, (size_t)n * sizeof(uint16_t));
    *rx_count = n;
    // held, not the clamped n, decides: the rx_max 16 case above returns -13 after copying 10
    // words, while rx_max 0 never does.
    return held < rx_max ? -13 : 0;
}

int frame_reply_answers(int request_order, int reply_order) {
    return reply_order == request_order || reply_order == ORDER_UNKNOWN;
}

int frame_success_code(const frame_data *in) {
    if (in->order == ORDER_LIVE_DATA && in->argument >= 1 && in->argument <= 3) return 2 + in->argument;
    return 0;
}

int frame_words_to_text(const uint16_t *words, int count, char *text, int size) {
    if (!text || size <= 0) return 0;
    int n = 0;
    // Stops at the first zero byte or once size - 1 characters are placed; size 4 with two full
    // words yields three characters, the third being the low byte of the second word.
    for (int i = 0; words && i < count && n < size - 1; i++) {
        char c = (char)(words[i] & 0xFF);
        if (c == 0) break;
        text[n++] = c;
        if (n >= size - 1) break;
        c = (char)(words[i] >> 8);
        if (c == 0) break;
        text[n++] = c;
    }
    text[n] = 0;
    return n;
}
