/*
 * Frame codec and CRC8 of the control-unit protocol: build a request frame,
 * compute CRC8, search received bytes for a reply header, check a complete
 * reply and copy its words. Pure code: no I/O, no time, no user interface,
 * no globals except the constant CRC table; every function works on the
 * records it is given and can be fed one byte at a time.
 *
 * Frame on the wire (all multi-byte fields little-endian):
 *
 *   offset  size  field
 *   0       1     sync        always 0x55
 *   1       1     order       order number 0..255
 *   2       2     argument    qualifies the order; in a reply the unit's answer
 *   4       2     length      payload length in bytes (twice the word count)
 *   6       1     data_crc    CRC8 over the payload, 0xAA when it is empty
 *   7       1     header_crc  CRC8 over bytes 0..6
 *   8       length payload    16-bit words, low byte first
 *
 * CRC8 is the reflected CRC-8 with polynomial 0x8C, no final XOR, always
 * started from 0xAA; run over all 8 bytes of an intact header it gives 0.
 */
#ifndef KORVEX_LINK_FRAME_H
#define KORVEX_LINK_FRAME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FRAME_SYNC        0x55 /* first byte of every frame */
#define FRAME_HEADER_SIZE 8    /* bytes before the payload */
#define FRAME_MAX_WORDS   256  /* payload words a frame record holds */
#define FRAME_RX_SIZE     1024 /* receive buffer; also the largest reply accepted */
#define CRC8_START        0xAA /* start value of every CRC8 the protocol uses */

/* Byte offsets of the header fields. */
enum {
    FRAME_OFS_SYNC = 0,
    FRAME_OFS_ORDER = 1,
    FRAME_OFS_ARGUMENT = 2,
    FRAME_OFS_LENGTH = 4,
    FRAME_OFS_DATA_CRC = 6,
    FRAME_OFS_HEADER_CRC = 7
};

/* Order numbers (the order field). A reply carries the order of its
 * request; order 0 in a reply means the unit does not know the order. */
enum {
    ORDER_UNKNOWN = 0,         /* reply only: the unit did not know the order */
    ORDER_WRITE_RAM = 1,       /* parameter block into RAM; the reply's argument counts implausible values */
    ORDER_READ_RAM = 2,        /* parameter block from RAM */
    ORDER_STORE_ROM = 3,       /* RAM block into non-volatile memory */
    ORDER_LOAD_ROM = 4,        /* non-volatile block into RAM */
    ORDER_PAIRING_PROBE = 5,   /* pairing probe with 16 zero words */
    ORDER_IDENTIFY = 7,        /* identification text, two characters per word */
    ORDER_LIVE_DATA = 8,       /* live data record (36 words); also every autosend frame */
    ORDER_RECORDING_BLOCK = 9, /* one 256-word block of a recording */
    ORDER_NORM_NOW = 28,       /* acquire the normalisation factor now */
    ORDER_RESET_CHANNELS = 29, /* reset channels (argument ARG_RESET_*) */
    ORDER_AUTOSEND = 30,       /* autosend on (1) or off (0) */
    ORDER_LIMITS = 104,        /* a limit block (argument ARG_LIMITS_*) */
    ORDER_HISTOGRAM = 109,     /* one quarter of the histogram */
    ORDER_STORAGE_PREPARE = 180, /* prepare a storage block (argument: its address) */
    ORDER_STORAGE_WRITE = 182,   /* write a storage block (argument: its address) */
    ORDER_STORAGE_READ = 184, /* read a storage block (argument: its address; request word: words wanted) */
    ORDER_BAUD_RATE = 190     /* RS-232 rate index 0..4; answered at the old rate */
};

/* Arguments that qualify an order. */
enum {
    ARG_NONE = 0,                 /* orders without a qualifier */
    ARG_LIVE_POLL = 252,          /* ORDER_LIVE_DATA: the record only, no recording state asked for */
    ARG_LIVE_RECORDING_STATE = 3, /* ORDER_LIVE_DATA: the record, and the reply's argument tells which
                                     recordings are ready (bit 0 channel A, bit 1 channel B) */
    ARG_LIVE_REARM_A = 84,        /* ORDER_LIVE_DATA after channel A's last block: the record, re-arm A */
    ARG_LIVE_REARM_B = 168,       /* ORDER_LIVE_DATA after channel B's last block: the record, re-arm B */
    ARG_LIMITS_MIN = 1,           /* ORDER_LIMITS: the lower limits */
    ARG_LIMITS_MAX = 2,           /* ORDER_LIMITS: the upper limits */
    ARG_RESET_A = 1,              /* ORDER_RESET_CHANNELS: channel A */
    ARG_RESET_B = 2,              /* ORDER_RESET_CHANNELS: channel B */
    ARG_RESET_AB = 3,             /* ORDER_RESET_CHANNELS: both channels */
    ARG_AUTOSEND_OFF = 0,         /* ORDER_AUTOSEND: the unit stops sending on its own */
    ARG_AUTOSEND_ON = 1,          /* ORDER_AUTOSEND: the unit sends a data frame on its autosend condition */
    ARG_STORAGE_LINEAR_INFO = 0x1300 /* storage address of the linearisation information block */
};

/* One frame: the header fields in host order and the payload words. */
typedef struct frame_data {
    uint8_t sync;                   // FRAME_SYNC in every valid frame
    uint8_t order;                  // order number 0..255
    uint16_t argument;              // qualifier of the order; in a reply the unit's answer value
    uint16_t length;                // payload length in bytes as sent or announced
    uint8_t data_crc;               // CRC8 over all payload bytes from CRC8_START
    uint8_t header_crc;             // CRC8 over header bytes 0..6 from CRC8_START
    uint16_t data[FRAME_MAX_WORDS]; // payload words in host order; words beyond the record are not kept
} frame_data;

/* Receive buffer: bytes from the unit and how many of them are valid. The
 * request is also assembled here before it is written. */
typedef struct exch_buffer {
    uint8_t data[FRAME_RX_SIZE]; // received bytes, oldest first
    int32_t count;               // valid bytes in data, 0..FRAME_RX_SIZE
} exch_buffer;

/* Progress of the reply search over one exchange. */
typedef struct frame_rx {
    int header_found; // 1 once a valid header sits at the front of the buffer
    int frame_size;   // 8 + announced payload length of that header, bytes
} frame_rx;

/* Entry i is the CRC8 of the single byte i from register 0. */
extern const uint8_t crc8_array[256];

/* One CRC step: returns crc8_array[crc ^ byte]. */
uint8_t crc8_update_byte(uint8_t crc, uint8_t byte);
/* Applies the byte step to count bytes (none for count <= 0) and returns the
 * CRC. */
uint8_t crc8_update_stream(uint8_t crc, const uint8_t *bytes, int count);

/* Fills a request record: sync, order, argument, length = 2 * count, the
 * words, data_crc over the payload in wire order and header_crc. Returns 0,
 * or -1 (record unchanged) for order outside 0..255, count outside 0..256, or
 * count > 0 without words. */
int frame_build_request(frame_data *out, int order, int argument, const uint16_t *words, int count);

/* Writes the frame in wire order into buf: the header, then length/2 words
 * (at most FRAME_MAX_WORDS). Returns the number of bytes written, or -1 when
 * they do not fit into size (nothing written). */
int frame_encode(const frame_data *frame, uint8_t *buf, int size);

/* Starts the search of a new reply. */
void frame_rx_reset(frame_rx *rx);

/* Searches the buffer for a reply and reports whether it is complete.
 * While no header has been found and the buffer holds at least 8 bytes,
 * every start position is tried: a 0x55 whose 8 bytes give CRC8 0 is a
 * header; the bytes before it are dropped and the frame size is taken from
 * its length. Without a header all but the last 8 bytes are dropped.
 * Returns 1 when a header was found and the buffer holds the whole frame,
 * 0 when more bytes are needed, and -1000 when the header announces more
 * than FRAME_RX_SIZE bytes in total. A count outside 0..FRAME_RX_SIZE is
 * clamped first. */
int frame_scan(exch_buffer *buf, frame_rx *rx);

/* Takes a complete frame (frame_size bytes from frame, as frame_scan found
 * it): copies the header into in and as many payload words as the record
 * holds (the rest of a longer payload is checked but not kept; an odd last
 * byte becomes the low byte of a word), while computing the payload CRC
 * over every announced byte. Returns 0, or -5 when that CRC differs from
 * data_crc (in holds the frame all the same). */
int frame_accept(const uint8_t *frame, int frame_size, frame_data *in);

/* Copies the reply words for the caller, when rx_count is given: n = the
 * reply's words, limited to rx_max when rx_max >= 1 and always to the words
 * the record holds; with rx_words n words are copied and rx_count = n, and
 * -13 is returned when the reply holds fewer words than rx_max (the words
 * are copied all the same); without rx_words rx_count = 0. Returns 0 or -13.
 * rx_max must lie in 0..256. */
int frame_copy_words(const frame_data *in, uint16_t *rx_words, int rx_max, int *rx_count);

/* 1 when a reply of reply_order can answer a request of request_order:
 * the same order, or ORDER_UNKNOWN (the unit did not know the request).
 * Every order in the table is answered under its own number; a frame of
 * any other order is the late or repeated answer to an earlier request and
 * must not be taken for this one. Returns 1 or 0. */
int frame_reply_answers(int request_order, int reply_order);

/* Success code of an accepted reply: 3, 4 or 5 for order 8 with argument
 * 1, 2 or 3, else 0. */
int frame_success_code(const frame_data *in);

/* Turns payload words holding a text (two characters per word, low byte
 * first) into a zero-terminated string of at most size - 1 characters,
 * ending at the first zero byte. Returns the length; size <= 0 writes
 * nothing and returns 0. */
int frame_words_to_text(const uint16_t *words, int count, char *text, int size);

#ifdef __cplusplus
}
#endif

#endif
