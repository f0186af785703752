/*
 * TCP client connections: connect with a time-out and a callback that is
 * told when data is ready, read and write with time-outs, disconnect, error
 * texts. Moves bytes only; it knows nothing of frames.
 *
 * The callback runs while the program's event loop processes events, when
 * the program has registered a readiness watcher (support/io_watch.h) before
 * the connection was made; without one it runs from tcp_dispatch_pending. It
 * never runs from inside the other functions here. While it reads what is ready it is called
 * again for more; when it reads nothing although bytes wait (its buffer is
 * full), it is not called again until the next tcp_read or tcp_write on the
 * connection, so unread bytes stay in the socket without the program
 * spinning.
 *
 * Plain POSIX sockets; no Qt.
 */
#ifndef KORVEX_LINK_TCP_H
#define KORVEX_LINK_TCP_H

#ifdef __cplusplus
extern "C" {
#endif

/* Events passed to the callback. */
enum { TCP_EVENT_CONNECTED = 1, TCP_EVENT_DISCONNECTED = 2, TCP_EVENT_DATA_READY = 3 };

/* Results: 0 or a count on success, negative on failure. */
enum {
    TCP_OK = 0,
    TCP_ERR_ARGUMENT = -1,      /* missing or invalid argument */
    TCP_ERR_HANDLE = -2,        /* no open connection with this handle */
    TCP_ERR_HOST = -3,          /* the server name cannot be resolved */
    TCP_ERR_CONNECT = -4,       /* the server refused the connection or cannot be reached */
    TCP_ERR_TIMEOUT = -5,       /* the operation did not complete within its time-out */
    TCP_ERR_CLOSED = -6,        /* the server closed the connection */
    TCP_ERR_IO = -7,            /* the operating system reported a failure of the connection */
    TCP_ERR_RESOURCE = -8,      /* no socket or memory available */
    TCP_ERR_NO_APPLICATION = -9 /* no longer returned: connections work without an event loop */
};

/* Data-ready callback: handle of the connection, TCP_EVENT_*, an error code
 * (0), and the data pointer given to tcp_connect. Returns 0. */
typedef int (*tcp_callback_fn)(unsigned int handle, int event, int error, void *data);

/* Connects to server (IP address or name) at port within timeout_ms and
 * registers callback with data. On success stores a non-zero handle and
 * returns 0; otherwise returns a negative code and stores 0. */
int tcp_connect(const char *server, int port, tcp_callback_fn callback, void *data, int timeout_ms,
                unsigned int *handle);
/* Closes the connection; its callback is never called again. Returns 0 or
 * TCP_ERR_HANDLE. */
int tcp_disconnect(unsigned int handle);
/* Reads at most size bytes, waiting up to timeout_ms for the first one.
 * Returns the number read (0 only for size 0), TCP_ERR_TIMEOUT,
 * TCP_ERR_CLOSED when the server has closed the connection, or another
 * negative code. */
int tcp_read(unsigned int handle, void *buf, int size, int timeout_ms);
/* Writes count bytes within timeout_ms; waits only while the socket is
 * full. Returns count, TCP_ERR_TIMEOUT, TCP_ERR_CLOSED (also once a read has
 * seen the server close its side), or another negative code. */
int tcp_write(unsigned int handle, const void *buf, int count, int timeout_ms);
/* Waits until bytes can be read or max_seconds pass, without running the
 * callback. Returns 1 when bytes wait, 0 after the time, or at once a
 * negative code (TCP_ERR_CLOSED when the server has closed the connection
 * and nothing is left to read). */
int tcp_wait_input(unsigned int handle, double max_seconds);

/* For a connection that no event loop watches: runs its data-ready
 * callback once when bytes wait and the callback is due (it is not due after
 * a call that read nothing, until the next tcp_read or tcp_write). Returns 1
 * when it ran, else 0 (also for a watched connection or an unknown handle). */
int tcp_dispatch_pending(unsigned int handle);

/* Text for a result code ("Connection closed by the server.", ...). */
const char *tcp_error_text(int code);

#ifdef __cplusplus
}
#endif

#endif
