/*
 * TCP client connections (see tcp.h). A connection is a plain non-blocking
 * socket; waiting is poll() on the socket. When the program runs an event
 * loop, its readiness watcher (support/io_watch.h) runs the data-ready
 * callback while events are processed, so the callback reads straight from
 * the socket into the caller's buffer; without one the callback runs from
 * tcp_dispatch_pending. Plain POSIX, no Qt. Moves bytes only; knows nothing
 * of frames and touches no user-interface state.
 */
#include "link/tcp.h"

#include "support/io_watch.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <map>

namespace {

struct connection {
    unsigned int handle = 0;            // handle given to the program
    tcp_callback_fn callback = nullptr; // data-ready callback
    void *data = nullptr;               // its data pointer
    bool closed_by_peer = false;        // the server closed its side; nothing more will arrive
    bool in_callback = false;           // the callback is running
    int read_in_callback = 0;           // bytes the running callback has read
    int fd = -1;                        // the socket
    void *watch = nullptr;              // the event loop's readiness watch; null without an event loop
    const io_watch_ops *ops = nullptr;  // the watcher that made it
    bool armed = false;                 // readiness is reported (the watch is enabled)
};

std::map<unsigned int, connection *> connections;
unsigned int next_handle = 1;

connection *find(unsigned int handle) {
    auto it = connections.find(handle);
    return it == connections.end() ? nullptr : it->second;
}

unsigned int new_handle() {
    while (next_handle == 0 || connections.count(next_handle))
        next_handle++;
    return next_handle++;
}

// Runs the callback for a connection and reports whether it read anything.
// The connection may be gone when this returns (disconnected inside).
bool dispatch_ready(unsigned int handle) {
    connection *c = find(handle);
    if (!c || !c->callback) return false;
    c->in_callback = true;
    c->read_in_callback = 0;
    c->callback(handle, TCP_EVENT_DATA_READY, 0, c->data);
    c = find(handle);
    if (!c) return false;
    c->in_callback = false;
    return c->read_in_callback > 0;
}

// Turns the readiness report on or off.
void set_armed(connection *c, bool on) {
    if (c->armed == on) return;
    c->armed = on;
    if (c->watch) c->ops->set_enabled(c->watch, on ? 1 : 0);
}

// Re-arms the readiness report, unless nothing more can arrive.
void arm(connection *c) {
    if (c->callback && !c->closed_by_peer && !c->in_callback) set_armed(c, true);
}

void on_ready(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return;
    // Off while the callback runs; back on only when it took bytes, so that
    // bytes left in the socket for want of room do not keep waking the loop.
    set_armed(c, false);
    bool took = dispatch_ready(handle);
    c = find(handle);
    if (c && took) arm(c);
}

timespec timespec_of(double seconds) {
    if (seconds < 0) seconds = 0;
    timespec ts;
    ts.tv_sec = (time_t)seconds;
    ts.tv_nsec = (long)((seconds - (double)ts.tv_sec) * 1e9);
    return ts;
}

double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Connects one address within the time left. Returns the socket or a code.
int connect_address(const addrinfo *ai, double deadline) {
    int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return TCP_ERR_RESOURCE;
    int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (r != 0 && errno != EINPROGRESS) {
        close(fd);
        return TCP_ERR_CONNECT;
    }
    if (r != 0) {
        for (;;) {
            pollfd pfd = {fd, POLLOUT, 0};
            timespec ts = timespec_of(deadline - now_seconds());
            r = ppoll(&pfd, 1, &ts, nullptr);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                close(fd);
                return r == 0 ? TCP_ERR_TIMEOUT : TCP_ERR_IO;
            }
            break;
        }
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            close(fd);
            return err == ETIMEDOUT ? TCP_ERR_TIMEOUT : TCP_ERR_CONNECT;
        }
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // requests are small and answered at once
    return fd;
}

void on_watch_ready(void *context) {
    on_ready((unsigned int)(uintptr_t)context);
}

} // namespace

const char *tcp_error_text(int code) {
    switch (code) {
    case TCP_OK:
        return "No error.";
    case TCP_ERR_ARGUMENT:
        return "Invalid argument.";
    case TCP_ERR_HANDLE:
        return "Invalid connection handle.";
    case TCP_ERR_HOST:
        return "Unable to resolve the server name.";
    case TCP_ERR_CONNECT:
        return "Unable to connect to the server.";
    case TCP_ERR_TIMEOUT:
        return "Timeout error.";
    case TCP_ERR_CLOSED:
        return "Connection closed by the server.";
    case TCP_ERR_IO:
        return "Network input/output error.";
    case TCP_ERR_RESOURCE:
        return "Out of network resources.";
    case TCP_ERR_NO_APPLICATION:
        return "The user-interface runtime is not initialised.";
    default:
        return "Unknown error.";
    }
}

int tcp_connect(const char *server, int port, tcp_callback_fn callback, void *data, int timeout_ms,
                unsigned int *handle) {
    if (handle) *handle = 0;
    if (!server || !*server || port < 1 || port > 65535 || timeout_ms < 0 || !handle) return TCP_ERR_ARGUMENT;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    char service[16];
    snprintf(service, sizeof service, "%d", port);
    if (getaddrinfo(server, service, &hints, &list) != 0 || !list) return TCP_ERR_HOST;
    const double deadline = now_seconds() + timeout_ms / 1000.0;
    int fd = TCP_ERR_CONNECT;
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        fd = connect_address(ai, deadline);
        if (fd >= 0 || fd == TCP_ERR_TIMEOUT) break;
    }
    freeaddrinfo(list);
    if (fd < 0) return fd;
    connection *c = new connection;
    c->handle = new_handle();
    c->callback = callback;
    c->data = data;
    c->fd = fd;
    unsigned int h = c->handle;
    c->ops = io_watch_get();
    if (c->ops) c->watch = c->ops->add(fd, on_watch_ready, (void *)(uintptr_t)h);
    set_armed(c, callback != nullptr);
    connections[h] = c;
    *handle = h;
    return 0;
}

int tcp_disconnect(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    connections.erase(handle);
    if (c->watch) c->ops->remove(c->watch); // also safe while its report is being delivered
    close(c->fd);
    delete c;
    return 0;
}

int tcp_read(unsigned int handle, void *buf, int size, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (size < 0 || (size > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    if (size == 0) return 0;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    // The clock is read only once the socket is found empty and a wait is
    // allowed: the exchange loop reads without waiting many times per reply.
    double deadline = -1.0;
    for (;;) {
        ssize_t n = recv(c->fd, buf, (size_t)size, MSG_DONTWAIT);
        if (n > 0) {
            c->read_in_callback += (int)n;
            arm(c);
            return (int)n;
        }
        if (n == 0) {
            c->closed_by_peer = true;
            set_armed(c, false);
            return TCP_ERR_CLOSED;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            c->closed_by_peer = true;
            set_armed(c, false);
            return errno == ECONNRESET ? TCP_ERR_CLOSED : TCP_ERR_IO;
        }
        if (timeout_ms == 0) return TCP_ERR_TIMEOUT;
        if (deadline < 0) deadline = now_seconds() + timeout_ms / 1000.0;
        const double left = deadline - now_seconds();
        if (left <= 0) return TCP_ERR_TIMEOUT;
        pollfd pfd = {c->fd, POLLIN, 0};
        timespec ts = timespec_of(left);
        ppoll(&pfd, 1, &ts, nullptr);
    }
}

int tcp_write(unsigned int handle, const void *buf, int count, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (count < 0 || (count > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    const char *b = static_cast<const char *>(buf);
    double deadline = -1.0; // taken when the socket is first found full
    int done = 0;
    // Sent first; the socket is polled only while it is full. A server that
    // closed its side is noticed by the reads (tcp_read sees the end of its
    // stream), by a refused send, or by the poll of a full socket.
    while (done < count) {
        ssize_t n = send(c->fd, b + done, (size_t)(count - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += (int)n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (deadline < 0) deadline = now_seconds() + timeout_ms / 1000.0;
            const double left = deadline - now_seconds();
            if (left <= 0) return TCP_ERR_TIMEOUT;
            pollfd pfd = {c->fd, POLLOUT | POLLRDHUP, 0};
            timespec ts = timespec_of(left);
            int r = ppoll(&pfd, 1, &ts, nullptr);
            if (r > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
                c->closed_by_peer = true;
                set_armed(c, false);
                return TCP_ERR_CLOSED;
            }
            continue;
        }
        c->closed_by_peer = true;
        set_armed(c, false);
        return errno == EPIPE || errno == ECONNRESET ? TCP_ERR_CLOSED : TCP_ERR_IO;
    }
    arm(c);
    return count;
}

int tcp_wait_input(unsigned int handle, double max_seconds) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    pollfd pfd = {c->fd, POLLIN, 0};
    timespec ts = timespec_of(max_seconds);
    int r = ppoll(&pfd, 1, &ts, nullptr);
    if (r < 0) return errno == EINTR ? 0 : TCP_ERR_IO;
    return r > 0 ? 1 : 0;
}

int tcp_dispatch_pending(unsigned int handle) {
    connection *c = find(handle);
    if (!c || c->watch || !c->armed || c->in_callback) return 0;
    pollfd pfd = {c->fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0) return 0;
    on_ready(handle);
    return 1;
}
