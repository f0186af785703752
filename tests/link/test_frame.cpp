/*
 * The frame layer on its own: CRC8, request building, the header search fed
 * in pieces down to single bytes, the reply check, the word copy, and the
 * result texts. No I/O.
 */
#include "link/frame.h"
#include "link/result_codes.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Runs the library CRC over a whole byte vector from a chosen start value. The default start is
// the one frames use; only the check-string case passes 0.
uint8_t crc_of(const bytes &b, uint8_t start = CRC8_START) {
    return crc8_update_stream(start, b.data(), (int)b.size());
}

// A reply as the unit sends it, with any payload length.
bytes reply_frame(int order, int argument, const bytes &payload) {
    // Lays out the header the way the reply tests expect it. The fields are sync, order, argument
    // low then high byte, payload length in bytes low then high, and the payload CRC. The header
    // CRC over these seven bytes is appended next.
    bytes f = {FRAME_SYNC,
               (uint8_t)order,
               (uint8_t)(argument & 0xFF),
               (uint8_t)(argument >> 8),
               (uint8_t)(payload.size() & 0xFF),
               (uint8_t)(payload.size() >> 8),
               crc_of(payload)};
    f.push_back(crc_of(f));
    // The payload follows the 8 header bytes, so a frame is 8 plus payload length bytes long; 1016
    // payload bytes give 1024.
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// Produces 2 × words bytes, each pair built from the index and the seed, so different seeds give
// different contents.
bytes words_payload(int words, int seed = 1) {
    bytes p;
    for (int i = 0; i < words; i++) {
        p.push_back((uint8_t)(i * seed));
        p.push_back((uint8_t)(i >> 8 ^ seed));
    }
    return p;
}

// Feeds a stream to the search in pieces of the given size, as a transport
// would deliver it. Returns the scan result that ended the feeding.
int feed(exch_buffer *buf, frame_rx *rx, const bytes &stream, size_t piece, size_t *consumed) {
    buf->count = 0;
    frame_rx_reset(rx);
    size_t i = 0;
    while (i < stream.size()) {
        size_t n = std::min(piece, stream.size() - i);
        // Never copies more than the receive buffer has room for. The scan must free space by
        // dropping noise, which the 3000-byte noise case relies on.
        n = std::min(n, (size_t)(FRAME_RX_SIZE - buf->count));
        memcpy(buf->data + buf->count, &stream[i], n);
        buf->count += (int32_t)n;
        i += n;
        // Scans after every piece. A result of 0 means keep feeding, 1 means a complete frame at
        // the buffer start, and a negative value means a refused header. In each case consumed
        // tells how many stream bytes were fed.
        int r = frame_scan(buf, rx);
        if (r != 0) {
            *consumed = i;
            return r;
        }
    }
    *consumed = i;
    return 0;
}

} // namespace

TEST(Crc8, matches_the_check_values_and_the_table_definition) {
    const bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The nine ASCII digits with start 0 are the usual CRC check input, and 0xA1 is the expected
    // value.
    EXPECT_EQ(crc_of(digits, 0), 0xA1);
    EXPECT_EQ(crc_of({'a', 'b', 'c'}), 0xDE);
    // A null pointer with length 0 must be accepted and give 0xAA from the frame start value.
    EXPECT_EQ(crc8_update_stream(CRC8_START, nullptr, 0), 0xAA);
    // Rebuilds each table entry bit by bit and compares it. The single-byte update with crc 0x5A
    // must also equal the table entry at crc XOR byte.
    for (int i = 0; i < 256; i++) {
        uint8_t c = (uint8_t)i; // bitwise reflected CRC-8, polynomial 0x8C
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? (uint8_t)((c >> 1) ^ 0x8C) : (uint8_t)(c >> 1);
        ASSERT_EQ(crc8_array[i], c) << "entry " << i;
        EXPECT_EQ(crc8_update_byte(0x5A, (uint8_t)i), crc8_array[0x5A ^ i]);
    }
}

// The second case works through a frame. Order 184 is 0xB8, and argument 0x1300 goes out as 0x00
// 0x13. One word is 2 payload bytes, so the length field is 0x02 0x00, and the word 256 is sent
// low byte first as 0x00 0x01. In the empty cases the payload CRC byte is 0xAA, the CRC of
// nothing.
TEST(FrameBuild, produces_the_worked_frames) {
    struct {
        int order, argument;
        std::vector<uint16_t> words;
        bytes wire;
    } cases[] = {
        {8, 252, {}, {0x55, 0x08, 0xFC, 0x00, 0x00, 0x00, 0xAA, 0xF1}},
        {184, 0x1300, {256}, {0x55, 0xB8, 0x00, 0x13, 0x02, 0x00, 0x57, 0x07, 0x00, 0x01}},
        {2, 0, {}, {0x55, 0x02, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xB9}},
    };
    for (auto &c : cases) {
        frame_data f;
        ASSERT_EQ(frame_build_request(&f, c.order, c.argument, c.words.data(), (int)c.words.size()), 0);
        uint8_t out[FRAME_HEADER_SIZE + 2 * FRAME_MAX_WORDS];
        int n = frame_encode(&f, out, sizeof out);
        EXPECT_EQ(bytes(out, out + n), c.wire) << "order " << c.order;
        // Running the CRC over all eight header bytes, including its own CRC, must give 0. This
        // lets a received header be checked in one pass.
        EXPECT_EQ(crc8_update_stream(CRC8_START, out, FRAME_HEADER_SIZE), 0) << "order " << c.order;
    }
}

// Each bad request must return -1 without touching the record, which the 0x77 fill and memcmp
// prove. The bad requests are an order below 0 or above 255, a count below 0 or above the maximum
// word count, and a non-zero count with no words.
TEST(FrameBuild, refuses_bad_requests_and_leaves_the_record) {
    uint16_t words[FRAME_MAX_WORDS + 1] = {0};
    struct {
        int order, count;
        const uint16_t *words;
    } bad[] = {{-1, 0, nullptr}, {256, 0, nullptr}, {1, -1, words}, {1, 257, words}, {1, 3, nullptr}};
    for (auto &b : bad) {
        frame_data f;
        memset(&f, 0x77, sizeof f);
        frame_data before = f;
        EXPECT_EQ(frame_build_request(&f, b.order, 0, b.words, b.count), -1) << b.order << " " << b.count;
        EXPECT_EQ(memcmp(&f, &before, sizeof f), 0);
    }
    frame_data f;
    uint8_t small[9];
    ASSERT_EQ(frame_build_request(&f, 1, 0, words, 1), 0);
    // One word makes 8 header bytes plus 2 payload bytes, so a 9-byte output buffer is refused
    // with -1.
    EXPECT_EQ(frame_encode(&f, small, 9), -1) << "10 bytes do not fit into 9";
}

// Each noisy prefix is followed by a valid reply and fed in pieces from 1 to 1024 bytes, so the
// header search is tried at many split points.
TEST(FrameScan, finds_a_reply_behind_noise_in_any_piece_size) {
    const bytes reply = reply_frame(8, 2, words_payload(36));
    bytes corrupt_header = reply_frame(8, 0, words_payload(4));
    // Byte 7 is the header CRC. Flipping one bit fails the whole header, so the scan must move
    // past this fake frame.
    corrupt_header[7] ^= 1; // a header whose CRC fails is skipped
    struct {
        const char *name;
        bytes prefix;
    } cases[] = {
        {"nothing", {}},
        {"stray sync bytes", {0x55, 0x55, 0x01, 0x55, 0x02, 0x03, 0x55}},
        {"corrupted header", corrupt_header},
        {"more noise than the buffer holds", bytes(3000, 0x55)},
    };
    for (auto &c : cases) {
        bytes stream = c.prefix;
        stream.insert(stream.end(), reply.begin(), reply.end());
        for (size_t piece : {(size_t)1, (size_t)3, (size_t)8, (size_t)13, (size_t)1024}) {
            exch_buffer buf;
            frame_rx rx;
            size_t consumed = 0;
            ASSERT_EQ(feed(&buf, &rx, stream, piece, &consumed), 1) << c.name << ", pieces of " << piece;
            // Completion must be reported only on the reply's final byte, never earlier on a
            // partial frame.
            EXPECT_EQ(consumed, stream.size()) << c.name << ": complete only with its last byte";
            EXPECT_EQ(rx.frame_size, (int)reply.size());
            EXPECT_EQ(memcmp(buf.data, reply.data(), reply.size()), 0) << c.name;
            frame_data in;
            EXPECT_EQ(frame_accept(buf.data, rx.frame_size, &in), 0);
            EXPECT_EQ(in.argument, 2);
            // Order 8 with argument 2 maps to success code 4, as the FrameSuccessCode table shows.
            EXPECT_EQ(frame_success_code(&in), 4);
        }
    }
}

// With 100 bytes of non-frame data the scan returns 0 and moves only the last 8 bytes to the
// buffer start, so the first byte kept is 100 − 8 = 92.
TEST(FrameScan, keeps_the_last_8_bytes_of_noise) {
    exch_buffer buf;
    frame_rx rx;
    frame_rx_reset(&rx);
    for (int i = 0; i < 100; i++)
        buf.data[i] = (uint8_t)i;
    buf.count = 100;
    EXPECT_EQ(frame_scan(&buf, &rx), 0);
    EXPECT_EQ(buf.count, 8);
    EXPECT_EQ(buf.data[0], 92);
}

// 1016 payload bytes plus the 8-byte header fill exactly 1024 bytes, and that frame is still
// accepted.
TEST(FrameScan, accepts_1016_payload_bytes_and_refuses_1017) {
    bytes largest = reply_frame(2, 0, bytes(1016, 0xA5));
    exch_buffer buf;
    frame_rx rx;
    size_t consumed;
    ASSERT_EQ(feed(&buf, &rx, largest, 100, &consumed), 1);
    EXPECT_EQ(rx.frame_size, 1024);

    bytes too_large = reply_frame(2, 0, {});
    too_large[4] = 1017 & 0xFF;
    too_large[5] = 1017 >> 8;
    // Recomputes the header CRC over the first seven bytes so that only the declared length of
    // 1017 is wrong. The refusal therefore comes from the size check.
    too_large[7] = crc_of(bytes(too_large.begin(), too_large.begin() + 7));
    EXPECT_EQ(feed(&buf, &rx, too_large, 1, &consumed), -1000);
    // Fed byte by byte, -1000 must come right after the 8th byte, before any payload is awaited.
    EXPECT_EQ(consumed, 8u) << "refused as soon as the header is complete";
}

// 508 words are 1016 payload bytes, more than the record keeps. The CRC still runs over all of
// them and length reports 1016, but only the first 256 words are stored.
TEST(FrameAccept, keeps_256_words_of_a_longer_payload_and_writes_nothing_beyond) {
    struct guarded {
        frame_data in;
        uint8_t canary[64];
    } g;
    // The canary bytes after the record must stay 0xEE, which shows nothing is written past it.
    memset(g.canary, 0xEE, sizeof g.canary);
    bytes payload = words_payload(508, 3);
    bytes f = reply_frame(2, 7, payload);
    ASSERT_EQ(frame_accept(f.data(), (int)f.size(), &g.in), 0) << "the CRC covers all 1016 bytes";
    EXPECT_EQ(g.in.length, 1016);
    // Word 255 is built from payload bytes 510 and 511, low byte first.
    EXPECT_EQ(g.in.data[255], payload[510] | payload[511] << 8);
    for (uint8_t c : g.canary)
        ASSERT_EQ(c, 0xEE);

    struct {
        uint16_t words[FRAME_MAX_WORDS];
        uint16_t canary[16];
    } out;
    for (uint16_t &c : out.canary)
        c = 0xEEEE;
    int count = -1;
    // rx_max 0 means no limit, so count equals the words the record holds. The canary after
    // out.words checks that the copy stops there.
    EXPECT_EQ(frame_copy_words(&g.in, out.words, 0, &count), 0) << "rx_max 0 takes what the record holds";
    EXPECT_EQ(count, FRAME_MAX_WORDS);
    for (uint16_t c : out.canary)
        ASSERT_EQ(c, 0xEEEE);

    // Flipping the first payload byte breaks the payload CRC while the header stays valid, which
    // gives -5.
    f[8] ^= 0xFF;
    EXPECT_EQ(frame_accept(f.data(), (int)f.size(), &g.in), -5);
}

// rx_max 0 takes every word. A reply shorter than rx_max returns -13 but still copies and counts
// what came. A null words pointer gives result 0 and count 0, and a null count pointer leaves
// count at -1.
TEST(FrameCopyWords, follows_rx_max_and_reports_short_replies) {
    struct {
        int reply_words, rx_max;
        bool with_words, with_count;
        int result, count;
    } cases[] = {
        {36, 36, true, true, 0, 36},   {36, 0, true, true, 0, 36},   {36, 10, true, true, 0, 10},
        {10, 36, true, true, -13, 10}, {0, 1, true, true, -13, 0},   {36, 36, false, true, 0, 0},
        {10, 36, false, true, 0, 0},   {10, 36, true, false, 0, -1},
    };
    for (auto &c : cases) {
        frame_data in;
        bytes f = reply_frame(8, 0, words_payload(c.reply_words, 5));
        ASSERT_EQ(frame_accept(f.data(), (int)f.size(), &in), 0);
        uint16_t words[FRAME_MAX_WORDS] = {0};
        int count = -1;
        EXPECT_EQ(
            frame_copy_words(&in, c.with_words ? words : nullptr, c.rx_max, c.with_count ? &count : nullptr),
            c.result)
            << c.reply_words << " words, rx_max " << c.rx_max;
        EXPECT_EQ(count, c.count);
        // Checks the last delivered word, including in the -13 cases.
        if (c.with_words && c.with_count && c.count > 0) {
            EXPECT_EQ(words[c.count - 1], in.data[c.count - 1]) << "the words are delivered also with -13";
        }
    }
}

// Only order 8 with arguments 1, 2 and 3 gives codes 3, 4 and 5. Argument 0 or 4, and order 9,
// give 0.
TEST(FrameSuccessCode, maps_order_8_arguments_1_to_3) {
    struct {
        int order, argument, code;
    } cases[] = {{8, 0, 0}, {8, 1, 3}, {8, 2, 4}, {8, 3, 5}, {8, 4, 0}, {9, 1, 0}};
    for (auto &c : cases) {
        frame_data in;
        bytes f = reply_frame(c.order, c.argument, {});
        // The accept result is not checked, since an empty payload is enough to set order and
        // argument.
        frame_accept(f.data(), (int)f.size(), &in);
        EXPECT_EQ(frame_success_code(&in), c.code) << c.order << "/" << c.argument;
    }
}

TEST(FrameWordsToText, stops_at_the_terminator_and_at_the_buffer_size) {
    // 256 words are 512 characters, more than the 256-byte buffer holds. So 255 are written and
    // the last byte is the terminator.
    std::vector<uint16_t> words(256, 0x4241); // "ABAB..." without a terminator
    char text[256];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(frame_words_to_text(words.data(), 256, text, sizeof text), 255);
    EXPECT_EQ(text[255], 0);
    // Words are read low byte first. The third word's high byte is zero, so conversion stops after
    // "hello", returns 5 and never reads the fourth word.
    const uint16_t hello[] = {'h' | 'e' << 8, 'l' | 'l' << 8, 'o', 'z' | 'z' << 8};
    EXPECT_EQ(frame_words_to_text(hello, 4, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
}

// Codes 0 and 5 append "Done. " to the buffer's text and return 0, while errors replace the buffer
// with their own text. Codes -9, -16 and -18 fold into -6, and codes outside the table become
// -1000.
TEST(SwitchStatus, normalises_codes_and_writes_their_summary) {
    struct {
        int code, result;
        const char *text; // buffer afterwards, starting from "Busy: "
    } cases[] = {
        {0, 0, "Busy: Done. "},
        {5, 0, "Busy: Done. "},
        {1, 1, "Transmit busy."},
        {-4, -4, "Timeout while receiving."},
        {-7, -7, "Wrong baudrate."},
        {-6, -6, "Stopped."},
        {-9, -6, "Stopped."},
        {-16, -6, "Stopped."},
        {-13, -13, "Insufficient number of bytes."},
        {-17, -17, "No connection established with control unit."},
        {-15, -1000, "Unknown error."},
        {-18, -6, "Stopped."}, // a channel reset pressed during a transfer is no error
        {2, -1000, "Unknown error."},
        {-1000, -1000, "Unknown error."},
    };
    for (auto &c : cases) {
        char buf[64] = "Busy: ";
        EXPECT_EQ(switch_status(c.code, buf, sizeof buf), c.result) << c.code;
        EXPECT_STREQ(buf, c.text) << c.code;
    }
    char tiny[8] = "abcdef";
    // With 6 characters already in an 8-byte buffer, only one character of "Done. " fits. An error
    // text is cut to 7 characters plus the terminator.
    EXPECT_EQ(switch_status(0, tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "abcdefD") << "appending stops at the buffer's end";
    EXPECT_EQ(switch_status(-4, tiny, sizeof tiny), -4);
    EXPECT_STREQ(tiny, "Timeout");
}

// In the video loop 0, 5, -8 and -18 give no text. Codes -13 and -14 fall under "Unknown error."
// here, unlike in the long texts.
TEST(ResultTexts, video_loop_texts_for_every_poll_result) {
    struct {
        int code;
        const char *text;
    } cases[] = {
        {0, ""},
        {5, ""},
        {-8, ""},
        {-18, ""},
        {1, "Transmit busy."},
        {2, "Misplaced AUTO frame received."},
        {-11, "Not allowed in VIDEO mode."},
        {-10, "Not allowed in VIDEO mode."},
        {-12, "Stopped."},
        {-6, "Stopped."},
        {-15, "Unknown order number."},
        {-17, "No connection established with control unit."},
        {-13, "Unknown error."},
        {-14, "Unknown error."},
        {-1000, "Unknown error."},
        {42, "Unknown error."},
    };
    for (auto &c : cases)
        EXPECT_STREQ(link_video_text(c.code), c.text) << c.code;
    char text[96];
    // The write-index text is a printf format taking one integer.
    snprintf(text, sizeof text, link_long_text(LINK_ERR_WRITE_INDEX), 1024);
    EXPECT_STREQ(text, "Invalid recording (write index 1024), previous recording kept.");
}

// Long and short texts are looked up by the same code. -14 yields a format with %i, an unknown
// code such as 12345 yields an empty string, and -1000 has its own text.
TEST(ResultTexts, give_long_and_short_texts_from_one_table) {
    EXPECT_STREQ(link_long_text(-5), "CRC8 error on received frame.");
    EXPECT_STREQ(link_short_text(-5), "CRC8 ERROR ON FRAME");
    EXPECT_STREQ(link_long_text(-13), "Not enough bytes in received frame.");
    EXPECT_STREQ(link_short_text(-13), "FRAME SIZE ERROR");
    EXPECT_STREQ(link_long_text(-15), "Unknown order number.");
    EXPECT_STREQ(link_short_text(-17), "NO CONNECTION");
    EXPECT_STREQ(link_long_text(-14), "%i plausibility check errors!");
    EXPECT_STREQ(link_long_text(-1000), "Unknown error.");
    EXPECT_STREQ(link_long_text(12345), "");
    EXPECT_STREQ(link_short_text(-8), "");
}
