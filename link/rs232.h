/*
 * Serial ports addressed by COM number: open with line settings, time-out,
 * queue flushing and lengths, handshake, write, read of what is waiting,
 * line status, waiting for input, close. Moves bytes only; it knows nothing
 * of frames.
 *
 * A COM number maps to a device: on Linux a link named comN in a "ports"
 * folder beside the program when one exists, otherwise /dev/ttyS(N-1).
 * Devices named by their path (a USB adapter's /dev/ttyUSB0) get a port
 * number of their own from RS232_DEVICE_PORT_FIRST up, so that everything
 * that holds a port number works for them unchanged.
 *
 * POSIX termios; no Qt.
 */
#ifndef KORVEX_LINK_RS232_H
#define KORVEX_LINK_RS232_H

#ifdef __cplusplus
extern "C" {
#endif

#define RS232_MAX_PORT 1000 /* highest port number */
/* Port numbers from here to RS232_MAX_PORT stand for devices named by path;
 * lower ones are COM numbers. */
#define RS232_DEVICE_PORT_FIRST 256

/* Results: 0 or a count on success, negative on failure. */
enum {
    RS232_OK = 0,
    RS232_ERR_SYSTEM = -1,       /* unexpected failure reported by the operating system */
    RS232_ERR_INVALID_PORT = -2, /* COM number outside 1..RS232_MAX_PORT */
    RS232_ERR_NOT_OPEN = -3,     /* the port is not open */
    RS232_ERR_PARAMETER = -4,    /* rate, parity, data or stop bits, queue size or time-out not supported */
    RS232_ERR_IO = -5,           /* reading or writing the device failed (for instance it went away) */
    RS232_ERR_NO_PORT = -6,      /* no serial port behind the COM number */
    RS232_ERR_CANNOT_OPEN = -7,  /* the device exists but cannot be opened (permission, in use) */
    RS232_ERR_TIMEOUT = -8       /* the bytes did not fit into the output queue within the port time-out */
};

/* Line status bits (errors seen since the previous query). */
enum {
    RS232_LINE_PARITY = 0x10,
    RS232_LINE_OVERRUN = 0x20,
    RS232_LINE_FRAMING = 0x40,
    RS232_LINE_BREAK = 0x80
};

/* Parity codes of rs232_open. */
enum { RS232_PARITY_NONE = 0, RS232_PARITY_ODD = 1, RS232_PARITY_EVEN = 2 };

/* The device path a port number maps to (see above). Returns 0, or
 * RS232_ERR_INVALID_PORT (also for a device number never handed out), or
 * RS232_ERR_PARAMETER when buf is too small. */
int rs232_device_path(int port, char *buf, int size);

/* The port number of the device at path (an absolute path, at most 255
 * characters): the same number for the same path every time, a new one
 * from RS232_DEVICE_PORT_FIRST up for a path not seen before. Returns the
 * number, RS232_ERR_PARAMETER for a path that is not absolute or too long,
 * or RS232_ERR_INVALID_PORT when every device number is taken. */
int rs232_port_for_device(const char *path);

/* The name a port is shown by: "COM<n>" for a COM number, the device path
 * for a device number. Returns 0, or RS232_ERR_INVALID_PORT ("COM<n>" is
 * still written), or RS232_ERR_PARAMETER when buf is too small. */
int rs232_port_name(int port, char *buf, int size);

/* Opens the port with baud (bit/s), parity, data bits 5..8, stop bits 1..2
 * and the sizes of the input and output queues (bytes; the operating
 * system's queues are used, the sizes only checked for 0..65536). A port that
 * is already open is closed first. The port starts without handshake, with
 * a time-out of 10 s and empty queues. Returns 0, RS232_ERR_INVALID_PORT,
 * RS232_ERR_NO_PORT (nothing there or not a serial device),
 * RS232_ERR_CANNOT_OPEN, RS232_ERR_PARAMETER or RS232_ERR_SYSTEM. */
int rs232_open(int port, long baud, int parity, int data_bits, int stop_bits, int in_queue, int out_queue);
/* Closes the port. Returns 0, RS232_ERR_INVALID_PORT or RS232_ERR_NOT_OPEN. */
int rs232_close(int port);
/* 1 when the port is open, else 0. */
int rs232_is_open(int port);

/* Time-out of rs232_write in seconds (0 .. 3600). */
int rs232_set_timeout(int port, double seconds);
/* Discards the bytes received and not yet read / written and not yet sent. */
int rs232_flush_input(int port);
int rs232_flush_output(int port);
/* Hardware (CTS/RTS) and software (XON/XOFF) flow control on (1) or off (0). */
int rs232_set_handshake(int port, int cts, int xon_xoff);

/* Queues count bytes for sending, waiting up to the port time-out for room.
 * Returns count, or a negative code (RS232_ERR_TIMEOUT when not all bytes
 * could be queued in time; some may have been). */
int rs232_write(int port, const void *bytes, int count);
/* Reads at most size bytes of those already received, without waiting.
 * Returns the number read (0 when none wait) or a negative code. */
int rs232_read_waiting(int port, void *buf, int size);
/* Bytes received and not yet read; bytes queued and not yet sent. Negative
 * codes on failure. */
int rs232_in_queue_len(int port);
int rs232_out_queue_len(int port);
/* Line errors seen since the previous call (RS232_LINE_* bits), 0 when none
 * or when the device does not report them; negative codes on failure. */
int rs232_line_status(int port);
/* Waits until received bytes wait or max_seconds pass. Returns 1 when bytes
 * wait, 0 after the time, or at once a negative code (RS232_ERR_IO when the
 * device has gone away and nothing is left to read). */
int rs232_wait_input(int port, double max_seconds);
/* Waits until the output queue is empty or max_seconds pass. Returns 1 when
 * it is empty, 0 after the time, or a negative code. */
int rs232_wait_output(int port, double max_seconds);

/* Adds line-status bits that the next rs232_line_status of an open port
 * reports, as if the device had seen them. Lets tests and demonstrations
 * produce line errors on devices (such as pseudo-terminals) that cannot. */
int rs232_inject_line_status(int port, int bits);

/* Makes the bytes of the next rs232_write look held in the output queue
 * for the given time, as if the far end held the line with its handshake:
 * rs232_out_queue_len reports them and rs232_wait_output waits for them
 * until the time has passed or the output is flushed. For tests and
 * demonstrations. */
int rs232_inject_output_stall(int port, double seconds);

/* Text for a result code ("No serial port found.", ...). */
const char *rs232_error_text(int code);

#ifdef __cplusplus
}
#endif

#endif
