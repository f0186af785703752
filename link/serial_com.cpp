/*
 * The link record, opening and closing the transports and the TCP
 * data-ready callback. Moves bytes and keeps the record; it knows no frames,
 * no time limits of an exchange and no panels.
 */
#include "link/serial_com.h"

#include "link/exchange.h"
#include "link/link_health.h"
#include "link/rs232.h"
#include "link/tcp.h"
#include "link/transport.h"

#include <stdio.h>
#include <string.h>

connect_data connect = {0, LINK_MODE_RS232, 1, 19200, 1, "", 0, "", ""};

namespace {

const int baud_rates[] = {9600, 19200, 38400, 57600, 115200};

void copy_text(char *dst, int size, const char *src) {
    snprintf(dst, (size_t)size, "%s", src ? src : "");
}

// Closes every serial port the program may have opened. COM1 is included,
// so that reopening COM1 at another rate really reopens it.
void close_serial_ports() {
    for (int port = RS232_MAX_PORT; port >= 1; port--)
        if (rs232_is_open(port)) rs232_close(port);
}

void close_tcp(connect_data *link) {
    if (link->tcp_handle) tcp_disconnect(link->tcp_handle);
    link->tcp_handle = 0;
}

} // namespace

int link_baud_rate(int baud_index) {
    if (baud_index < 0 || baud_index > 4) return 0;
    return baud_rates[baud_index];
}

int init_rs232(connect_data *link, int port, int baud_index, int action) {
    if (action == 1) {
        // Checked before anything is closed, so that a refused call leaves
        // an open link open and its status true.
        // Port numbers above 255 stand only for devices named by path.
        char device[256];
        if (port < 0 || (port > 255 && rs232_device_path(port, device, sizeof device) != 0) ||
            baud_index < 0 || baud_index > 4)
            return link->status;
        if (link->status > 0) {
            if (link->mode == LINK_MODE_TCP)
                close_tcp(link);
            else
                close_serial_ports();
        }
        int baud = link_baud_rate(baud_index);
        int code = rs232_open(port, baud, RS232_PARITY_NONE, 8, 1, LINK_RS232_QUEUE, LINK_RS232_QUEUE);
        link->mode = LINK_MODE_RS232;
        if (code == 0) {
            rs232_set_timeout(port, LINK_RS232_TIMEOUT);
            rs232_flush_input(port);
            rs232_flush_output(port);
            rs232_set_handshake(port, 0, 0);
            link->status = 1;
            link->port = port;
            link->baudrate = baud;
            link_stats.reconnects++;
            char name[256];
            rs232_port_name(port, name, sizeof name);
            snprintf(link->status_text, sizeof link->status_text,
                     "SCOPE CONNECTED TO %s\nb:%i d:8 s:1 p:none", name, baud);
        } else {
            link->status = 0;
            link->port = 1;
            link->baudrate = 19200;
            link_serial_failure_text(link, code, port, 0);
        }
        link->unit_id[0] = 0;
        return link->status;
    }
    close_tcp(link);
    close_serial_ports();
    link->status = 0;
    link->mode = LINK_MODE_RS232;
    link->port = 1;
    link->baudrate = 19200;
    copy_text(link->status_text, sizeof link->status_text, "ALL CONNECTIONS CLOSED");
    link->unit_id[0] = 0;
    return 0;
}

int init_tcp(connect_data *link, int tcp_port, const char *server, int flag) {
    (void)flag;
    if (link->status > 0 && link->mode != LINK_MODE_TCP) close_serial_ports();
    close_tcp(link);
    unsigned int handle = 0;
    int code = TCP_ERR_ARGUMENT;
    if (server && tcp_port > 0 && tcp_port <= 65535)
        code = tcp_connect(server, tcp_port, tcp_callback, &exch, LINK_TCP_CONNECT_TIMEOUT, &handle);
    link->mode = LINK_MODE_TCP;
    if (code == 0) {
        link->status = 1;
        link->tcp_handle = handle;
        link_stats.reconnects++;
        copy_text(link->server, sizeof link->server, server);
        link->tcp_port = tcp_port;
        snprintf(link->status_text, sizeof link->status_text,
                 "SCOPE CONNECTED TO SERVER\n\"%s\"\nvia PORT:%i", link->server, tcp_port);
    } else {
        link->status = 0;
        link->tcp_handle = 0;
        link->server[0] = 0;
        link->tcp_port = 1;
        copy_text(link->status_text, sizeof link->status_text, "COULD NOT CONNECT TO SERVER");
    }
    link->unit_id[0] = 0;
    return link->status;
}

int tcp_callback(unsigned int handle, int event, int error, void *data) {
    (void)error;
    if (event != TCP_EVENT_DATA_READY || !data || handle == 0 || handle != connect.tcp_handle) return 0;
    tcp_fill_buffer(handle, static_cast<exch_buffer *>(data), LINK_TCP_READ_TIMEOUT);
    return 0;
}

void tcp_fill_buffer(unsigned int handle, exch_buffer *buf, int timeout_ms) {
    if (buf->count < 0 || buf->count > FRAME_RX_SIZE) buf->count = buf->count < 0 ? 0 : FRAME_RX_SIZE;
    const int room = FRAME_RX_SIZE - buf->count;
    if (room <= 0) return; // the rest stays in the socket until the buffer has room
    const int n = tcp_read(handle, buf->data + buf->count, room, timeout_ms);
    if (n > 0) buf->count += n;
}
