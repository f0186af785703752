/*
 * The order exchange with the control unit: the request and reply records,
 * the receive buffer, the re-entrancy guard, exchange_frame (request and
 * reply), receive_frame (an unsolicited frame) and the button poll that lets
 * the user interrupt a running exchange.
 *
 * The exchange loop sits between the frame codec (frame.h) and the byte
 * transport (transport.h): it owns the time limits and the button check and
 * never touches a port or socket itself. It waits for the link or for user
 * input for at most about a millisecond at a time instead of spinning.
 */
#ifndef KORVEX_LINK_EXCHANGE_H
#define KORVEX_LINK_EXCHANGE_H

#include "link/frame.h"
#include "link/result_codes.h"

#include <stdint.h>

struct connect_data;

extern frame_data data_out; // the last request frame
extern frame_data data_in;  // the last accepted reply frame; callers read its argument
extern exch_buffer exch;    // receive buffer; the TCP callback appends to it
extern int exch_active;     // 1 while an exchange or receive runs, else 0

/* Time limits of one exchange, seconds. */
#define EXCH_SEND_TIMEOUT  1.0 /* output queue drained (RS-232) */
#define EXCH_REPLY_TIMEOUT 2.0 /* whole reply, counted from the end of sending */

/* Sends one request and waits for its reply.
 * link: the connection record; order 0..255; argument 16 bits; tx_words /
 * tx_count 0..256: the request payload; rx_words: room for rx_max words, or
 * for 256 words when rx_max is 0 (take all the reply holds); rx_count:
 * receives the number of words copied (words are copied only when it is
 * given). The reply stays in data_in.
 * Returns 0 (or 3, 4, 5 for an order-8 reply with argument 1, 2, 3); 1 when
 * an exchange is already running; -17 when the link is not open; -1 for bad
 * arguments (these three leave everything unchanged); -2 when the transport
 * write failed (the link is closed, the reason is in its status_text); -3,
 * -4 on time-outs; -5 payload CRC error; -7 line error; -13 reply shorter
 * than rx_max (the words are delivered all the same); -15 reply order 0;
 * -1000 reply header announcing more than 1024 bytes. A button pressed while
 * waiting (see test_buttons) does not cut the exchange short: a completed
 * exchange returns that button code instead of its success code. Nothing is
 * ever written beyond data_in, exch or the caller's buffer. */
int exchange_frame(struct connect_data *link, int order, int argument, const uint16_t *tx_words, int tx_count,
                   uint16_t *rx_words, int rx_max, int *rx_count);

/* Waits without time limit for one frame the unit sends on its own
 * (autosend), calling callback every interval seconds meanwhile (interval 0:
 * never). Returns 2 when a frame of order 8 arrived (also when a parameter
 * button, -8 or -9, was pressed meanwhile: those are ignored here); -6 at
 * once when STOP or the recorder's start or stop button is pressed, also
 * after an earlier press; the first other button code (-10, -16, -18) once
 * a frame arrived; 1, -17, -1 as exchange_frame; -5, -7 (parity included),
 * -13, -15 (order not 8), -1000. */
int receive_frame(struct connect_data *link, void (*callback)(void), double interval, uint16_t *rx_words,
                  int rx_max, int *rx_count);

/* Polls the user-interface queue once without waiting (through the
 * registered hooks, link_hooks.h). Returns the button code of a press that
 * the registered button table names (the program's table: STOP, RUN, VIDEO
 * and the linearisation buttons -6; send/read parameters -8/-9; recorder
 * store, start, stop -10/-11/-12; norm now -16; channel reset -18), else 0.
 * On the main panel a commit or a queued user event counts, elsewhere a
 * commit only. panel, control and event receive what was taken (0 when
 * nothing); each may be null. Without hooks nothing is taken and 0 is
 * returned. */
int test_buttons(int *panel, int *control, int *event);

#endif
