/*
 * Byte transport under the exchange loop: a small table of operations per
 * kind of link (RS-232 port in transport_serial.cpp, TCP connection in
 * transport_tcp.cpp), chosen by the link record's mode. Bytes only; no
 * frames, no time limits, no button checks, no panels.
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

/* The operations of one kind of link. */
typedef struct link_transport {
    /* Sends count bytes, first dropping whatever input still waits (RS-232:
     * flushes both queues; TCP: reads and drops what the socket holds).
     * Returns 0; on
     * failure closes the record logically with the reason in its
     * status_text and returns non-zero. */
    int (*send)(struct connect_data *link, const uint8_t *bytes, int count);
    /* Bytes queued and not yet sent (0 when none or on failure). */
    int (*output_pending)(struct connect_data *link);
    /* Collects what has arrived into buf, at most up to its capacity;
     * returns 0 or LINK_ERR_LINE (see link_receive). */
    int (*receive)(struct connect_data *link, exch_buffer *buf, int line_errors);
    /* Blocks until input arrives or max_seconds pass. Returns 1, 0, or a
     * negative value at once when the port or connection is dead. */
    int (*wait_input)(struct connect_data *link, double max_seconds);
    /* Blocks until the output queue is empty or max_seconds pass. */
    void (*wait_output)(struct connect_data *link, double max_seconds);
} link_transport;

extern const link_transport link_transport_serial; /* RS-232 port (rs232.h) */
extern const link_transport link_transport_tcp;    /* TCP connection (tcp.h) */

/* The operations for the record's mode, or null for an unknown mode. */
const link_transport *link_transport_of(const struct connect_data *link);

/* The serial port's failure text for an rs232 result code, into the
 * record's status_text (on_send: the wording of a failed send). */
void link_serial_failure_text(struct connect_data *link, int code, int port, int on_send);

/* Sends count bytes. Returns 0; -2 when the port or connection failed,
 * after closing the link logically with the reason in its status_text and
 * showing the link state (link_show); -1 for a link of unknown mode. */
int link_send(struct connect_data *link, const uint8_t *bytes, int count);

/* Bytes queued for sending and not yet sent (0 for TCP or on failure). */
int link_output_pending(struct connect_data *link);

/* Collects what has arrived into buf, at most up to its capacity, without
 * waiting. RS-232: checks the line status first and returns -7 when a bit
 * of line_errors is set, then reads the input queue. TCP: reads the socket
 * directly (the data-ready callback serves reception outside an exchange).
 * Returns 0 or -7. */
int link_receive(struct connect_data *link, exch_buffer *buf, int line_errors);

/* Blocks until input arrives on the link or max_seconds pass; on a dead
 * port or connection waits for user input instead. */
void link_wait_input(struct connect_data *link, double max_seconds);
/* Blocks until the output queue is empty or max_seconds pass. */
void link_wait_output(struct connect_data *link, double max_seconds);

#endif
