/*
 * Link health: counters the exchange loop keeps about the link since the
 * last pairing (frames taken, round-trip times, CRC errors, time-outs,
 * stray bytes discarded while looking for a frame, transport re-opens) and
 * the figures made from them (frames per second, median round-trip time of
 * the last second) with their one-line text.
 *
 * Plain data and arithmetic: no I/O, no clock of its own (times are
 * passed in, seconds of sys_timer), no panels. Recording a frame costs a
 * few stores; the figures are computed only when asked for.
 */
#ifndef KORVEX_LINK_LINK_HEALTH_H
#define KORVEX_LINK_LINK_HEALTH_H

#include <stdint.h>

/* Round-trip times kept for the median; at high rates the median covers
 * the last LINK_HEALTH_RTT_KEEP replies of the last second. */
#define LINK_HEALTH_RTT_KEEP 512

typedef struct link_health {
    uint64_t frames;                     // replies and autosend frames taken since pairing
    uint64_t crc_errors;                 // frames with a payload CRC error
    uint64_t timeouts;                   // send and reply time-outs
    uint64_t stray_bytes;                // bytes discarded while looking for a frame header
    uint64_t reconnects;                 // transport opened again since pairing
    double rtt_at[LINK_HEALTH_RTT_KEEP]; // when each round trip ended, s (sys_timer)
    float rtt[LINK_HEALTH_RTT_KEEP];     // round-trip time: request sent to reply taken, s
    uint32_t rtt_next;                   // next slot of the ring
    uint32_t rtt_count;                  // slots filled, up to LINK_HEALTH_RTT_KEEP
    double rate_at;                      // time of the last rate figure, s; 0 = none yet
    uint64_t rate_frames;                // frames at that time
    double rate;                         // frames per second over the last interval
} link_health;

/* The link's counters; reset on pairing. */
extern link_health link_stats;

/* Clears every counter and figure of h. */
void link_health_reset(link_health *h);

/* A reply taken at time now (s) whose request went out rtt seconds before;
 * rtt < 0 records a frame without a round trip (autosend). */
static inline void link_health_frame(link_health *h, double now, double rtt) {
    h->frames++;
    if (rtt < 0) return;
    h->rtt_at[h->rtt_next] = now;
    h->rtt[h->rtt_next] = (float)rtt;
    h->rtt_next = (h->rtt_next + 1) % LINK_HEALTH_RTT_KEEP;
    if (h->rtt_count < LINK_HEALTH_RTT_KEEP) h->rtt_count++;
}

/* Median of the round-trip times that ended within the second before now,
 * seconds; -1 when there is none. */
double link_health_rtt_median(const link_health *h, double now);

/* Frames per second since the previous call; 0 on the first call after a
 * reset. Remembers now and the frame count for the next call. */
double link_health_rate(link_health *h, double now);

/* The health text, two lines: "<f> frames/s, RTT <r> ms, reconnects <n>"
 * and "CRC errors <c>, time-outs <t>, stray bytes <s>" ("RTT -" without
 * replies in the last second). Calls link_health_rate. Returns the length written (the text is
 * cut to size - 1 characters and always terminated when size > 0). */
int link_health_text(link_health *h, double now, char *text, int size);

#endif
