/*
 * The simulated control unit's state and its answer to each order: RAM and
 * ROM parameter blocks with limits and plausibility counts, identification
 * text, live data that moves like real sensor signals, oscillograph rings
 * with ready flags, a moving write index and a settable schedule of ready
 * reports (in deterministic mode a ramp a test can predict), the histogram,
 * the storage blocks, the baud rate and autosend. Pure: it is handed the
 * request and the time and fills the reply; it knows nothing of sockets,
 * terminals or faults.
 */
#ifndef KORVEX_SIM_UNIT_H
#define KORVEX_SIM_UNIT_H

#include "link/frame.h"

#include <stdint.h>

#define UNIT_PARA_WORDS   228    /* words of a parameter block */
#define UNIT_LIVE_WORDS   36     /* words of a live data frame */
#define UNIT_OSCI_SAMPLES 1024   /* samples of an oscillograph ring */
#define UNIT_HIST_BINS    512    /* histogram bins */
#define UNIT_STORE_BLOCKS 9      /* storage blocks 0x1300 .. 0x1B00 */
#define UNIT_STORE_FIRST  0x1300 /* address of the first storage block */
#define UNIT_VERSION_TEXT "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}"

/* One oscillograph channel. */
struct unit_osci {
    uint16_t ring[UNIT_OSCI_SAMPLES]; // video words in ring order (12-bit value, IN0, IN1, begin, end marks)
    int write_index;                  // ring index of the oldest sample of a frozen recording
    int ready;                        // 1 while a frozen recording waits to be read
    double armed_at;                  // time the channel was (re)armed, s
    int polls_since_armed;            // state polls since arming (deterministic mode)
    int recordings;                   // recordings frozen since power-on
};

#define UNIT_READY_MAX 64 /* entries of a schedule of ready reports */

/* Evaluation state of one channel. */
struct unit_channel {
    int32_t counter;  // counted trigger events since the last reset
    int16_t max_raw;  // largest raw value since the last reset
    int16_t min_val;  // smallest normalised value since the last reset
    int16_t max_val;  // largest normalised value since the last reset
    int16_t last_val; // normalised value of the previous frame
    double filtered;  // IIR-like filtered value, digits
    double smoothed;  // smoothed value, digits
    double result;    // evaluated result (running mean), digits
    int above;        // 1 while the value is above trigger level 1
};

struct sim_unit {
    uint16_t ram[UNIT_PARA_WORDS];          // parameters in working memory
    uint16_t rom[UNIT_PARA_WORDS];          // parameters in non-volatile memory
    uint16_t min[UNIT_PARA_WORDS];          // lower limit of every field
    uint16_t max[UNIT_PARA_WORDS];          // upper limit of every field
    uint16_t store[UNIT_STORE_BLOCKS][256]; // storage blocks 0x1300 .. 0x1B00
    int prepared[UNIT_STORE_BLOCKS];        // 1 after order 180 for the block
    int fail_store_address;                 // address whose next write (order 182) fails unstored; 0 = none
    uint32_t hist[UNIT_HIST_BINS];          // histogram counts
    uint16_t hist_setup;                    // setup word: centre << 4 | zoom exponent
    int hist_fixed;                         // 1: set on purpose; live frames no longer count into it
    unit_osci osci[2];                      // oscillograph of channels A and B
    unit_channel chan[2];                   // evaluation state of channels A and B
    char version[128];                      // identification text (order 7)
    int baud_index;                         // RS-232 rate index 0..4 (order 190)
    int autosend;                           // 1 while the unit sends data frames on its own
    int deterministic;                      // 1: signals depend on the frame number only
    int ready_schedule[UNIT_READY_MAX];     // states the next polls report (bit 0 A, bit 1 B)
    int ready_count;                        // entries in ready_schedule
    int ready_next;                         // next entry; the unit's own timing once all are used
    uint64_t frames;                        // live data frames produced
    uint32_t noise;                         // state of the noise generator
    double start;                           // time of unit_init, s
};

/* What the caller must do besides sending the reply. */
struct unit_action {
    int new_baud_index; // -1, or the rate index to switch to after the reply has gone out
    int autosend;       // -1 unchanged, 0 stop, 1 start sending data frames on their own
    int store_failed;   // 1: this reply answers a write that fail_store_address refused
};

/* Power-on state: default parameters in RAM and ROM, limits, storage and
 * histogram contents. deterministic 1 makes every value depend only on the
 * sequence of orders, not on time or chance. now: current time, s. */
void unit_init(sim_unit *u, int deterministic, double now);

/* Answers one request (accepted by its header and payload CRC). Fills reply
 * (built with frame_build_request) and act. Returns 1 when a reply is due,
 * 0 when the unit stays silent. Unknown orders and arguments are answered
 * with order 0. */
int unit_handle(sim_unit *u, const frame_data *request, double now, frame_data *reply, unit_action *act);

/* Replaces the histogram with a discrete normal distribution: the bin that
 * stands for digit value x holds peak * exp(-(x - mean)^2 / (2 sigma^2)),
 * rounded; bins beyond the layout's last one, and every bin of a setup word
 * without a layout (0, zoom exponent 5..7), hold 0. Live frames stop
 * counting into it, so what a test reads is exactly this. */
void unit_set_histogram(sim_unit *u, uint16_t setup, double mean, double sigma, double peak);
/* Sets the recording states that the next order-8 state polls report, one
 * entry each, from a comma-separated list of 0..3 (bit 0 channel A, bit 1
 * channel B): a channel reported ready has its recording frozen then if it
 * was not, one reported not ready keeps its recording for a later poll.
 * Once the list is used up the unit follows its own timing again; an empty
 * list returns to it at once. Returns 0, or -1 (schedule unchanged) for a
 * malformed list or more than UNIT_READY_MAX entries. */
int unit_set_ready_schedule(sim_unit *u, const char *list);

/* A channel's recording in chronological order (oldest first). */
void unit_osci_chronological(const sim_unit *u, int channel, uint16_t out[UNIT_OSCI_SAMPLES]);

/* Fills a live data frame (36 words) for the current time. */
void unit_live_frame(sim_unit *u, double now, uint16_t *words);

/* Bit rate of a rate index 0..4, else 0. */
int unit_baud_rate(int index);

#endif
