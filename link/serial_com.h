/*
 * The link record and the transports under it: opening and closing the
 * RS-232 port or the TCP connection and the TCP data-ready callback that
 * feeds the receive buffer. Frames and time limits are exchange.h's, the
 * connection display (connect_update_gui) is link_panel.h's; this file
 * moves bytes and keeps the record.
 */
#ifndef KORVEX_LINK_SERIAL_COM_H
#define KORVEX_LINK_SERIAL_COM_H

/* Transport of the link record. */
enum { LINK_MODE_RS232 = 0, LINK_MODE_TCP = 1 };

/* Line settings of the serial port. */
#define LINK_RS232_QUEUE   4096 /* input and output queue, bytes */
#define LINK_RS232_TIMEOUT 10.0 /* port time-out, seconds */
/* TCP time-outs, milliseconds. */
#define LINK_TCP_CONNECT_TIMEOUT 2000
#define LINK_TCP_READ_TIMEOUT    2000
#define LINK_TCP_WRITE_TIMEOUT   1000

/* The link: which transport, where to, and what it last reported. */
typedef struct connect_data {
    int status;              // 1 = transport open and usable, 0 = no link (exchanges then give -17)
    int mode;                // LINK_MODE_RS232 (0) or LINK_MODE_TCP (1)
    int port;                // COM port number; 1 after a failure or a close
    int baudrate;            // bit/s: 9600, 19200, 38400, 57600 or 115200; 19200 after a failure or a close
    int tcp_port;            // TCP port of the server; 1 after a failed connect
    char server[128];        // server address as entered (IP address or name); empty after a failed connect
    unsigned int tcp_handle; // platform handle of the TCP connection, 0 = none
    char status_text[256];   // last transport or pairing status, one or more lines
    char unit_id[128];       // identification text of the paired unit; empty when not paired
} connect_data;

/* The one link of the program. (A global named connect would take the
 * place of the C library's connect() in the linked program, so its object
 * symbol is korvex_connect; a file that includes this header cannot also
 * include the socket headers.) */
#if defined(__GNUC__)
extern connect_data connect __asm__("korvex_connect");
#else
extern connect_data connect;
#endif

/* Bit rate of a baud-rate index 0..4 (9600, 19200, 38400, 57600, 115200), or
 * 0 for any other index. */
int link_baud_rate(int baud_index);

/* action 1: opens COM port (0..255) or a device named by path (its number
 * from rs232_port_for_device) at the rate of baud_index, closing whatever
 * link was open (any other port or an index outside 0..4 changes nothing
 * and returns the current status); any other action closes everything and
 * sets "ALL CONNECTIONS CLOSED". Sets status, mode, port, baudrate and the
 * status text (connected, or the reason of the failure with port 1 and
 * 19200), clears unit_id. Returns the resulting status, 1 or 0. */
int init_rs232(connect_data *link, int port, int baud_index, int action);

/* Closes the serial ports and any TCP connection, then connects to
 * server:tcp_port within 2000 ms with tcp_callback feeding exch. Success:
 * status 1, mode 1, server, tcp_port and the connected text; failure:
 * status 0, mode 1, server empty, tcp_port 1, "COULD NOT CONNECT TO SERVER".
 * Clears unit_id. flag has no effect. Returns 1 when connected, else 0. */
int init_tcp(connect_data *link, int tcp_port, const char *server, int flag);

/* Data-ready callback of the TCP connection (data: the receive buffer). On
 * event 3 reads at most what still fits into the buffer from the link's
 * connection and adds it to the fill count; other events, and events of
 * any other connection, are ignored. Returns 0. */
int tcp_callback(unsigned int handle, int event, int error, void *data);

/* Reads at most what still fits into buf from the TCP connection handle,
 * waiting up to timeout_ms for the first byte, and adds it to the fill
 * count (a fill count out of range is first brought back into range). */
void tcp_fill_buffer(unsigned int handle, struct exch_buffer *buf, int timeout_ms);

#endif
