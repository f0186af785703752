/*
 * The RS-232 operations of the byte transport (transport.h) over the
 * serial port functions (rs232.h). Bytes only.
 */
#include "link/transport.h"

#include "link/result_codes.h"
#include "link/rs232.h"
#include "link/serial_com.h"

#include <stdio.h>

namespace {

// Both queues are flushed before the write so that stale input cannot be taken as the reply. Each
// step runs only when the one before returned 0, so the code of the first failing step is the one
// reported.
int serial_send(connect_data *link, const uint8_t *bytes, int count) {
    int code = rs232_flush_input(link->port);
    if (code == 0) code = rs232_flush_output(link->port);
    if (code == 0) {
        int written = rs232_write(link->port, bytes, count);
        // A short write with a non-negative count becomes RS232_ERR_IO, and a negative count is
        // passed on as the code; for example, count 8 with 5 written gives RS232_ERR_IO.
        code = written == count ? 0 : (written < 0 ? written : RS232_ERR_IO);
    }
    if (code == 0) return 0;
    // The text is built before the port is reset below, so it names the port that actually failed,
    // in the wording of a send.
    link_serial_failure_text(link, code, link->port, 1);
    // Closes the record logically: status 0, baud rate and port back to 19200 and 1, unit id
    // emptied.
    link->status = 0;
    link->baudrate = 19200;
    link->port = 1;
    link->unit_id[0] = 0;
    return code;
}

int serial_output_pending(connect_data *link) {
    // A negative result is a failure and is reported as 0, as the transport table requires.
    int n = rs232_out_queue_len(link->port);
    return n > 0 ? n : 0;
}

int serial_receive(connect_data *link, exch_buffer *buf, int line_errors) {
    int line = rs232_line_status(link->port);
    // Only a positive status with one of the caller's bits set ends reception; a negative status
    // does not stop the read.
    if (line > 0 && (line & line_errors)) return LINK_ERR_LINE;
    // Room is counted against FRAME_RX_SIZE; a full buffer reads nothing and still returns 0,
    // leaving the bytes in the port's queue.
    int room = FRAME_RX_SIZE - buf->count;
    if (room > 0) {
        int n = rs232_read_waiting(link->port, buf->data + buf->count, room);
        if (n > 0) buf->count += n;
    }
    return 0;
}

int serial_wait_input(connect_data *link, double max_seconds) {
    return rs232_wait_input(link->port, max_seconds);
}

void serial_wait_output(connect_data *link, double max_seconds) {
    rs232_wait_output(link->port, max_seconds);
}

} // namespace

const link_transport link_transport_serial = {serial_send, serial_output_pending, serial_receive,
                                              serial_wait_input, serial_wait_output};

void link_serial_failure_text(connect_data *link, int code, int port, int on_send) {
    const char *format;
    // Each format has one %s, filled with the port's name; on_send only changes the wording for a
    // port that is not open or not found.
    switch (code) {
    case RS232_ERR_INVALID_PORT:
        format = "INVALID NUMBER: %s";
        break;
    case RS232_ERR_NOT_OPEN:
        format = on_send ? "PORT: %s IS NOT OPEN" : "PORT %s NOT OPEN";
        break;
    case RS232_ERR_NO_PORT:
        format = on_send ? "NO SERIAL PORT FOUND ON: %s" : "NO SERIAL PORT ON: %s";
        break;
    default:
        format = "UNKNOWN ERROR ON: %s";
        break;
    }
    char name[256];
    rs232_port_name(port, name, sizeof name);
    snprintf(link->status_text, sizeof link->status_text, format, name);
}
