/*
 * The link record, opening and closing the transports, the TCP data-ready
 * callback, the connection display, and the byte transport the exchange
 * loop uses (transport.h). Moves bytes and keeps the record; it knows no
 * frames and no time limits of an exchange.
 */
#include "link/serial_com.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/transport.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "platform/ui_event.h"
#include "platform/ui_panel.h"

#include <stdio.h>
#include <string.h>

connect_data connect = {0, LINK_MODE_RS232, 1, 19200, 1, "", 0, "", ""};

namespace {

// Main-panel buttons that need an open link: send, read, RUN, VIDEO, STOP.
const int mpanel_needs_link[] = {MPANEL_SEND, MPANEL_GET, MPANEL_RUN, MPANEL_VIDEO, MPANEL_STOP};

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

// The serial port's failure text for a platform error code.
void serial_failure_text(connect_data *link, int code, int port, int on_send) {
    const char *format;
    switch (code) {
    case RS232_ERR_INVALID_PORT:
        format = "INVALID NUMBER: COM%i";
        break;
    case RS232_ERR_NOT_OPEN:
        format = on_send ? "PORT: COM%i IS NOT OPEN" : "PORT COM%i NOT OPEN";
        break;
    case RS232_ERR_NO_PORT:
        format = on_send ? "NO SERIAL PORT FOUND ON: COM%i" : "NO SERIAL PORT ON: COM%i";
        break;
    default:
        format = "UNKNOWN ERROR ON: COM%i";
        break;
    }
    snprintf(link->status_text, sizeof link->status_text, format, port);
}

// Appends status_text to the log window line by line.
void log_status_text(const char *text) {
    const char *p = text;
    for (;;) {
        const char *nl = strchr(p, '\n');
        size_t n = nl ? (size_t)(nl - p) : strlen(p);
        char line[sizeof connect.status_text];
        if (n >= sizeof line) n = sizeof line - 1;
        memcpy(line, p, n);
        line[n] = 0;
        ui_textbox_insert_line(tab1, TAB1_LOG, -1, line);
        if (!nl) break;
        p = nl + 1;
    }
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
        if (port < 0 || port > 255 || baud_index < 0 || baud_index > 4) return link->status;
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
            snprintf(link->status_text, sizeof link->status_text,
                     "SCOPE CONNECTED TO COM%i\nb:%i d:8 s:1 p:none", port, baud);
        } else {
            link->status = 0;
            link->port = 1;
            link->baudrate = 19200;
            serial_failure_text(link, code, port, 0);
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
    exch_buffer *buf = static_cast<exch_buffer *>(data);
    if (buf->count < 0 || buf->count > FRAME_RX_SIZE) buf->count = buf->count < 0 ? 0 : FRAME_RX_SIZE;
    int room = FRAME_RX_SIZE - buf->count;
    if (room <= 0) return 0; // the rest stays in the socket until the buffer has room
    int n = tcp_read(handle, buf->data + buf->count, room, LINK_TCP_READ_TIMEOUT);
    if (n > 0) buf->count += n;
    return 0;
}

void connect_update_gui(connect_data *link, int error_flag) {
    int state = link->status == 0 ? 0 : (error_flag ? -1 : 1);
    ui_textbox_insert_line(tab1, TAB1_LOG, -1, "");
    if (state == -1) {
        link->status = 0;
        link->unit_id[0] = 0;
        ui_textbox_insert_line(tab1, TAB1_LOG, -1, "CONNECT PROTOCOL ERROR:");
        log_status_text(link->status_text);
        ui_set_text(graph1, GRAPH1_STATUS, "No connection");
    } else if (state == 1) {
        log_status_text(link->status_text);
        if (link->unit_id[0]) ui_set_text(graph1, GRAPH1_STATUS, link->unit_id);
    } else {
        log_status_text(link->status_text);
        ui_set_text(graph1, GRAPH1_STATUS, "No connection");
    }
    int lines = 0, visible = 0;
    if (ui_textbox_line_count(tab1, TAB1_LOG, &lines) == 0 &&
        ui_textbox_visible_lines(tab1, TAB1_LOG, &visible) == 0)
        ui_textbox_set_first_visible(tab1, TAB1_LOG, lines - visible > 0 ? lines - visible : 0);
    int dim = state == 1 ? 0 : 1;
    ui_set_dimmed(tab1, TAB1_CONFIRM, dim);
    ui_set_dimmed(tab1, TAB1_CHANGE_BAUD, dim);
    for (int control : mpanel_needs_link)
        ui_set_dimmed(mpanel, control, dim);
}

/* ---- byte transport of the exchange loop ---- */

int link_send(connect_data *link, const uint8_t *bytes, int count) {
    if (link->mode == LINK_MODE_RS232) {
        int code = rs232_flush_input(link->port);
        if (code == 0) code = rs232_flush_output(link->port);
        if (code == 0) {
            int written = rs232_write(link->port, bytes, count);
            code = written == count ? 0 : (written < 0 ? written : RS232_ERR_IO);
        }
        if (code == 0) return 0;
        serial_failure_text(link, code, link->port, 1);
        link->status = 0;
        link->baudrate = 19200;
        link->port = 1;
        link->unit_id[0] = 0;
        connect_update_gui(link, 0);
        return LINK_ERR_SEND;
    }
    if (link->mode == LINK_MODE_TCP) {
        int written = tcp_write(link->tcp_handle, bytes, count, LINK_TCP_WRITE_TIMEOUT);
        if (written == count) return 0;
        int code = written < 0 ? written : TCP_ERR_TIMEOUT;
        link->status = 0;
        link->unit_id[0] = 0;
        copy_text(link->status_text, sizeof link->status_text, tcp_error_text(code));
        connect_update_gui(link, 0);
        return LINK_ERR_SEND;
    }
    return LINK_ERR_CALL;
}

int link_output_pending(connect_data *link) {
    if (link->mode != LINK_MODE_RS232) return 0;
    int n = rs232_out_queue_len(link->port);
    return n > 0 ? n : 0;
}

int link_receive(connect_data *link, exch_buffer *buf, int line_errors, int events_processed) {
    if (link->mode == LINK_MODE_RS232) {
        int line = rs232_line_status(link->port);
        if (line > 0 && (line & line_errors)) return LINK_ERR_LINE;
        int room = FRAME_RX_SIZE - buf->count;
        if (room > 0) {
            int n = rs232_read_waiting(link->port, buf->data + buf->count, room);
            if (n > 0) buf->count += n;
        }
        return 0;
    }
    if (!events_processed) ui_process_events(); // the data-ready callback appends while events are processed
    return 0;
}

void link_wait_input(connect_data *link, double max_seconds) {
    int r = link->mode == LINK_MODE_RS232 ? rs232_wait_input(link->port, max_seconds)
                                          : tcp_wait_input(link->tcp_handle, max_seconds);
    if (r < 0) // a dead port or connection wakes at once: wait on user input instead of spinning
        ui_wait_events(max_seconds);
}

void link_wait_output(connect_data *link, double max_seconds) {
    if (link->mode == LINK_MODE_RS232) rs232_wait_output(link->port, max_seconds);
}
