/*
 * Byte transport under the exchange loop: the operations it needs from the
 * open link, whichever the link is (RS-232 port or TCP connection). Bytes
 * only; no frames, no time limits, no button checks. Implemented in
 * serial_com.cpp beside the connection record.
 */
#ifndef KORVEX_LINK_TRANSPORT_H
#define KORVEX_LINK_TRANSPORT_H

#include "link/frame.h"

#include <stdint.h>

struct connect_data;

/* Line-status bits that end an exchange (overrun, framing, break) and a
 * reception of autosend frames (the same and parity). */
#define LINK_LINE_ERRORS_EXCHANGE 0xE0
#define LINK_LINE_ERRORS_RECEIVE  0xF0

/* Sends count bytes. RS-232: flushes both queues first. Returns 0; -2 when
 * the port or connection failed, after closing the link logically with the
 * reason in its status_text and refreshing the connection display; -1 for a
 * link of unknown mode. */
int link_send(struct connect_data *link, const uint8_t *bytes, int count);

/* Bytes queued for sending and not yet sent (0 for TCP or on failure). */
int link_output_pending(struct connect_data *link);

/* Collects what has arrived into buf, at most up to its capacity. RS-232:
 * checks the line status first and returns -7 when a bit of line_errors is
 * set, then reads the input queue. TCP: the data-ready callback appends
 * while events are processed; when events_processed is 0 they are processed
 * here. Returns 0 or -7. */
int link_receive(struct connect_data *link, exch_buffer *buf, int line_errors, int events_processed);

/* Blocks until input arrives on the link or max_seconds pass. */
void link_wait_input(struct connect_data *link, double max_seconds);
/* Blocks until the output queue is empty or max_seconds pass. */
void link_wait_output(struct connect_data *link, double max_seconds);

#endif
