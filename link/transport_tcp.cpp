/*
 * The TCP operations of the byte transport (transport.h) over the TCP
 * client (tcp.h). An exchange reads the socket directly; the data-ready
 * callback of serial_com.cpp serves reception while the event loop runs
 * outside an exchange. Bytes only.
 */
#include "link/transport.h"

#include "link/serial_com.h"
#include "link/tcp.h"

#include <stdio.h>

namespace {

// Most bytes thrown away before one request: a unit that keeps sending
// without end must not hold the program here.
const int discard_limit = 1 << 20;

// Reads and drops whatever the unit sent that nobody asked for any more (a
// reply that came after its time-out, a repeated reply, line noise), so that
// it can never be taken as the answer to the request that follows. Bytes the
// data-ready callback already put into the receive buffer are dropped by the
// exchange, which reuses the buffer for the request. This read is also where
// a server that closed the connection is noticed, before anything is sent.
void tcp_discard_input(connect_data *link) {
    uint8_t scratch[4096];
    for (int dropped = 0; dropped < discard_limit;) {
        int n = tcp_read(link->tcp_handle, scratch, (int)sizeof scratch, 0);
        if (n <= 0) return; // nothing more waiting, or a closed link the write reports
        dropped += n;
    }
}

int tcp_send(connect_data *link, const uint8_t *bytes, int count) {
    tcp_discard_input(link);
    int written = tcp_write(link->tcp_handle, bytes, count, LINK_TCP_WRITE_TIMEOUT);
    if (written == count) return 0;
    int code = written < 0 ? written : TCP_ERR_TIMEOUT;
    link->status = 0;
    link->unit_id[0] = 0;
    snprintf(link->status_text, sizeof link->status_text, "%s", tcp_error_text(code));
    return code;
}

int tcp_output_pending(connect_data *) {
    return 0;
}

// Reads the socket straight into the buffer: going through the event
// loop's readiness report would cost a round of event processing per read.
// A closed connection reads nothing here; the wait reports it.
int tcp_receive(connect_data *link, exch_buffer *buf, int) {
    tcp_fill_buffer(link->tcp_handle, buf, 0);
    return 0;
}

int tcp_wait_input_op(connect_data *link, double max_seconds) {
    return tcp_wait_input(link->tcp_handle, max_seconds);
}

void tcp_wait_output(connect_data *, double) {}

} // namespace

const link_transport link_transport_tcp = {tcp_send, tcp_output_pending, tcp_receive, tcp_wait_input_op,
                                           tcp_wait_output};
