/*
 * TCP client connections (see tcp.h). On POSIX systems a connection is a
 * plain non-blocking socket whose readiness a QSocketNotifier reports to the
 * event loop, so the data-ready callback reads straight from the socket
 * into the caller's buffer; waiting is poll() on the socket. Elsewhere (or
 * when KORVEX_TCP_QT is defined) a connection is a QTcpSocket. Moves bytes
 * only; knows nothing of frames and touches no user-interface state.
 */
#include "platform/tcp.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>

#if defined(__unix__) && !defined(KORVEX_TCP_QT)
// Unix builds use raw sockets unless KORVEX_TCP_QT forces the QTcpSocket variant; each public
// function below is defined once for each variant.
#define KORVEX_TCP_POSIX 1
#endif

#ifdef KORVEX_TCP_POSIX
#include <QSocketNotifier>

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdio.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#else
#include <QElapsedTimer>
#include <QTcpSocket>
#endif

namespace {

// One heap object per open handle, held in connections and deleted by tcp_disconnect.
struct connection {
    unsigned int handle = 0;            // handle given to the program
    tcp_callback_fn callback = nullptr; // data-ready callback
    void *data = nullptr;               // its data pointer
    bool closed_by_peer = false;        // the server closed its side; nothing more will arrive
    bool in_callback = false;           // the callback is running
    // dispatch_ready sets this to 0 before each callback and tcp_read adds each read's bytes to
    // it, so after the callback it tells whether the callback consumed anything.
    int read_in_callback = 0;           // bytes the running callback has read
#ifdef KORVEX_TCP_POSIX
    int fd = -1;                         // the socket
    QSocketNotifier *notifier = nullptr; // reports readiness to the event loop
#else
    QTcpSocket *socket = nullptr; // the connection
    bool in_wait = false;         // tcp_wait_input runs: data-ready is noted, not dispatched
    bool ready_noted = false;     // data became ready during a wait
#endif
};

// Code looks a connection up by handle each time rather than keeping pointers, because a callback
// may call tcp_disconnect and free the object.
std::map<unsigned int, connection *> connections;
unsigned int next_handle = 1;

connection *find(unsigned int handle) {
    auto it = connections.find(handle);
    return it == connections.end() ? nullptr : it->second;
}

unsigned int new_handle() {
    // Skips 0, which tcp_connect leaves in *handle on failure, and any handle still open, so after
    // next_handle wraps a live handle is not given out twice; with 3 open and next_handle at 3, 4
    // is returned.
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
    // Looked up again because the callback may have disconnected, which erases the entry and
    // deletes the old pointer.
    c = find(handle);
    if (!c) return false;
    c->in_callback = false;
    return c->read_in_callback > 0;
}

#ifdef KORVEX_TCP_POSIX

// Re-arms the readiness report, unless nothing more can arrive.
void arm(connection *c) {
    // Not re-armed inside a callback: on_ready decides after the callback returns whether the
    // notifier goes back on.
    if (c->notifier && !c->closed_by_peer && !c->in_callback) c->notifier->setEnabled(true);
}

void on_ready(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return;
    // Off while the callback runs; back on only when it took bytes, so that
    // bytes left in the socket for want of room do not keep waking the loop.
    c->notifier->setEnabled(false);
    bool took = dispatch_ready(handle);
    // The callback may have disconnected this handle, so the pointer from before the call is not
    // used again.
    c = find(handle);
    if (c && took) arm(c);
}

timespec timespec_of(double seconds) {
    // A deadline already passed gives a zero timeout, so ppoll checks once without waiting; 1.25
    // becomes 1 s and 250000000 ns.
    if (seconds < 0) seconds = 0;
    timespec ts;
    ts.tv_sec = (time_t)seconds;
    ts.tv_nsec = (long)((seconds - (double)ts.tv_sec) * 1e9);
    return ts;
}

double now_seconds() {
    timespec ts;
    // A monotonic clock keeps deadlines from moving when the wall clock is set.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Connects one address within the time left. Returns the socket or a code.
int connect_address(const addrinfo *ai, double deadline) {
    // Non-blocking, so connect returns at once with EINPROGRESS and the wait below is bounded by
    // the shared deadline.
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
            // On EINTR the loop polls again with the time left recomputed from the deadline.
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                close(fd);
                return r == 0 ? TCP_ERR_TIMEOUT : TCP_ERR_IO;
            }
            break;
        }
        int err = 0;
        socklen_t len = sizeof err;
        // Once the socket turns writable, SO_ERROR holds the outcome of the pending connect; 0
        // means connected.
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            close(fd);
            return err == ETIMEDOUT ? TCP_ERR_TIMEOUT : TCP_ERR_CONNECT;
        }
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one); // requests are small and answered at once
    return fd;
}

#endif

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

#ifdef KORVEX_TCP_POSIX

int tcp_connect(const char *server, int port, tcp_callback_fn callback, void *data, int timeout_ms,
                unsigned int *handle) {
    if (handle) *handle = 0;
    // *handle is cleared before validation, so every failure return leaves it 0 when a handle
    // pointer is given.
    if (!server || !*server || port < 1 || port > 65535 || timeout_ms < 0 || !handle) return TCP_ERR_ARGUMENT;
    // QSocketNotifier needs a running Qt application object.
    if (!QCoreApplication::instance()) return TCP_ERR_NO_APPLICATION;
    addrinfo hints{};
    // AF_UNSPEC lets getaddrinfo return IPv4 and IPv6 addresses, which are tried in order.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    char service[16];
    snprintf(service, sizeof service, "%d", port);
    if (getaddrinfo(server, service, &hints, &list) != 0 || !list) return TCP_ERR_HOST;
    // One deadline covers all addresses, so timeout_ms bounds the whole attempt rather than each
    // address.
    const double deadline = now_seconds() + timeout_ms / 1000.0;
    int fd = TCP_ERR_CONNECT;
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        fd = connect_address(ai, deadline);
        // A timeout stops the loop because no time is left for another address; other failures try
        // the next, and fd keeps the last code.
        if (fd >= 0 || fd == TCP_ERR_TIMEOUT) break;
    }
    freeaddrinfo(list);
    if (fd < 0) return fd;
    connection *c = new connection;
    c->handle = new_handle();
    c->callback = callback;
    c->data = data;
    c->fd = fd;
    c->notifier = new QSocketNotifier((qintptr)fd, QSocketNotifier::Read);
    unsigned int h = c->handle;
    // The lambda captures the handle rather than the pointer, so an activation after disconnect
    // finds nothing and returns.
    QObject::connect(c->notifier, &QSocketNotifier::activated, [h]() { on_ready(h); });
    // Without a callback the notifier stays off, and data is only taken through tcp_read and
    // tcp_wait_input.
    c->notifier->setEnabled(callback != nullptr);
    connections[h] = c;
    *handle = h;
    return 0;
}

int tcp_disconnect(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    // Erased first, so lookups made while the rest runs already find the handle gone.
    connections.erase(handle);
    c->notifier->setEnabled(false);
    if (c->in_callback)
        c->notifier->deleteLater(); // its signal is being delivered right now
    else
        delete c->notifier;
    close(c->fd);
    delete c;
    return 0;
}

int tcp_read(unsigned int handle, void *buf, int size, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (size < 0 || (size > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    // A zero size returns 0 without touching the socket, even when the peer has closed.
    if (size == 0) return 0;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    const double deadline = now_seconds() + timeout_ms / 1000.0;
    for (;;) {
        // MSG_DONTWAIT keeps each recv from blocking; the loop ends on data, close, a hard error
        // or the deadline.
        ssize_t n = recv(c->fd, buf, (size_t)size, MSG_DONTWAIT);
        if (n > 0) {
            c->read_in_callback += (int)n;
            // Counting and re-arming here let on_ready and later readiness reports see that bytes
            // were taken.
            arm(c);
            return (int)n;
        }
        // recv returning 0 means the server closed its side; the flag makes later reads and writes
        // fail at once with TCP_ERR_CLOSED.
        if (n == 0) {
            c->closed_by_peer = true;
            c->notifier->setEnabled(false);
            return TCP_ERR_CLOSED;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            c->closed_by_peer = true;
            c->notifier->setEnabled(false);
            return errno == ECONNRESET ? TCP_ERR_CLOSED : TCP_ERR_IO;
        }
        double left = deadline - now_seconds();
        if (left <= 0) return TCP_ERR_TIMEOUT;
        pollfd pfd = {c->fd, POLLIN, 0};
        timespec ts = timespec_of(left);
        // The result of ppoll is not checked: the loop tries recv again and the deadline check
        // above ends it.
        ppoll(&pfd, 1, &ts, nullptr);
    }
}

int tcp_write(unsigned int handle, const void *buf, int count, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (count < 0 || (count > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    const char *b = static_cast<const char *>(buf);
    const double deadline = now_seconds() + timeout_ms / 1000.0;
    int done = 0;
    for (;;) {
        // A server that has closed its side answers nothing more: refuse at
        // once instead of sending into the void.
        pollfd pfd = {c->fd, POLLOUT | POLLRDHUP, 0};
        // After everything is sent the timeout is 0, so one last check for a closed peer runs
        // without waiting.
        timespec ts = timespec_of(done < count ? deadline - now_seconds() : 0);
        int r = ppoll(&pfd, 1, &ts, nullptr);
        if (r < 0 && errno == EINTR) continue;
        // A hang-up or error is checked before writability, so a closed peer returns
        // TCP_ERR_CLOSED even with bytes still to send.
        if (r > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
            c->closed_by_peer = true;
            c->notifier->setEnabled(false);
            return TCP_ERR_CLOSED;
        }
        // This check comes after the hang-up test, so a write of 0 bytes still reports a peer that
        // has closed.
        if (done == count) break;
        if (r <= 0) {
            if (deadline - now_seconds() <= 0) return TCP_ERR_TIMEOUT;
            continue;
        }
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a SIGPIPE signal to
        // the process.
        ssize_t n = send(c->fd, b + done, (size_t)(count - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += (int)n;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        c->closed_by_peer = true;
        c->notifier->setEnabled(false);
        return errno == EPIPE || errno == ECONNRESET ? TCP_ERR_CLOSED : TCP_ERR_IO;
    }
    // Re-enables the notifier that on_ready left off after a callback that took nothing.
    arm(c);
    return count;
}

// Waits only for readability, reads nothing and runs no callback: 1 when data is ready, 0 on
// timeout.
int tcp_wait_input(unsigned int handle, double max_seconds) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (c->closed_by_peer) return TCP_ERR_CLOSED;
    pollfd pfd = {c->fd, POLLIN, 0};
    timespec ts = timespec_of(max_seconds);
    int r = ppoll(&pfd, 1, &ts, nullptr);
    // An interrupted wait is reported as nothing ready (0), not as an error.
    if (r < 0) return errno == EINTR ? 0 : TCP_ERR_IO;
    return r > 0 ? 1 : 0;
}

#else // QTcpSocket

namespace {

void on_ready_qt(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return;
    // During a wait, readiness is only noted, so the callback does not run nested inside
    // waitForReadyRead; tcp_wait_input passes it on afterwards.
    if (c->in_wait) {
        c->ready_noted = true;
        return;
    }
    dispatch_ready(handle);
}

} // namespace

int tcp_connect(const char *server, int port, tcp_callback_fn callback, void *data, int timeout_ms,
                unsigned int *handle) {
    if (handle) *handle = 0;
    if (!server || !*server || port < 1 || port > 65535 || timeout_ms < 0 || !handle) return TCP_ERR_ARGUMENT;
    if (!QCoreApplication::instance()) return TCP_ERR_NO_APPLICATION;
    QTcpSocket *s = new QTcpSocket;
    s->connectToHost(QString::fromLocal8Bit(server), (quint16)port);
    // waitForConnected blocks for up to timeout_ms; the socket's error code is mapped to the same
    // codes the POSIX variant returns.
    if (!s->waitForConnected(timeout_ms)) {
        QAbstractSocket::SocketError e = s->error();
        delete s;
        if (e == QAbstractSocket::HostNotFoundError) return TCP_ERR_HOST;
        if (e == QAbstractSocket::SocketTimeoutError) return TCP_ERR_TIMEOUT;
        return TCP_ERR_CONNECT;
    }
    // LowDelayOption sets TCP_NODELAY, as the POSIX variant does.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connection *c = new connection;
    c->handle = new_handle();
    c->callback = callback;
    c->data = data;
    c->socket = s;
    unsigned int h = c->handle;
    QObject::connect(s, &QTcpSocket::readyRead, [h]() { on_ready_qt(h); });
    // A disconnect only marks the connection; reads and writes then return TCP_ERR_CLOSED once
    // buffered bytes are used up.
    QObject::connect(s, &QTcpSocket::disconnected, [h]() {
        if (connection *k = find(h)) k->closed_by_peer = true;
    });
    connections[h] = c;
    *handle = h;
    return 0;
}

int tcp_disconnect(unsigned int handle) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    connections.erase(handle);
    // Disconnecting all signals first keeps abort's disconnected signal and any queued readyRead
    // from reaching lambdas for a handle that is gone.
    c->socket->disconnect();
    c->socket->abort();
    c->socket->deleteLater();
    delete c;
    return 0;
}

int tcp_read(unsigned int handle, void *buf, int size, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (size < 0 || (size > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    if (size == 0) return 0;
    // Waiting happens only when nothing is buffered; buffered bytes are returned even after the
    // peer has closed.
    if (c->socket->bytesAvailable() == 0) {
        if (c->closed_by_peer || c->socket->state() != QAbstractSocket::ConnectedState) return TCP_ERR_CLOSED;
        // The previous in_wait is saved and restored, so a read made while tcp_wait_input runs
        // leaves its flag set.
        bool was = c->in_wait;
        c->in_wait = true;
        c->socket->waitForReadyRead(timeout_ms);
        // The handle may be disconnected while the wait processes events, so it is looked up
        // again.
        c = find(handle);
        if (!c) return TCP_ERR_HANDLE;
        c->in_wait = was;
        if (c->socket->bytesAvailable() == 0)
            return c->socket->state() == QAbstractSocket::ConnectedState ? TCP_ERR_TIMEOUT : TCP_ERR_CLOSED;
    }
    qint64 n = c->socket->read(static_cast<char *>(buf), size);
    if (n < 0) return TCP_ERR_IO;
    // Counted so that dispatch_ready can tell whether the callback read anything.
    c->read_in_callback += (int)n;
    return (int)n;
}

int tcp_write(unsigned int handle, const void *buf, int count, int timeout_ms) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    if (count < 0 || (count > 0 && !buf) || timeout_ms < 0) return TCP_ERR_ARGUMENT;
    if (c->closed_by_peer || c->socket->state() != QAbstractSocket::ConnectedState) return TCP_ERR_CLOSED;
    // QTcpSocket takes the whole count into its buffer; the loop below waits for it to be sent
    // until timeout_ms has passed.
    if (c->socket->write(static_cast<const char *>(buf), count) != count) return TCP_ERR_IO;
    QElapsedTimer t;
    t.start();
    while (c->socket->bytesToWrite() > 0 && t.elapsed() < timeout_ms)
        if (!c->socket->waitForBytesWritten(timeout_ms - (int)t.elapsed())) break;
    if (c->socket->bytesToWrite() > 0)
        return c->socket->state() == QAbstractSocket::ConnectedState ? TCP_ERR_TIMEOUT : TCP_ERR_CLOSED;
    // Bytes that arrived before are reported again, as the buffer was cleared.
    if (c->socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            c->socket, [h = handle]() { on_ready_qt(h); }, Qt::QueuedConnection);
    return count;
}

int tcp_wait_input(unsigned int handle, double max_seconds) {
    connection *c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    // Bytes already buffered count as ready without waiting.
    if (c->socket->bytesAvailable() > 0) return 1;
    if (c->closed_by_peer || c->socket->state() != QAbstractSocket::ConnectedState) return TCP_ERR_CLOSED;
    c->in_wait = true;
    c->ready_noted = false;
    // Seconds are rounded to the nearest millisecond: 1.2345 becomes 1235 ms and 0.0004 becomes 0.
    c->socket->waitForReadyRead((int)(max_seconds * 1000.0 + 0.5));
    c = find(handle);
    if (!c) return TCP_ERR_HANDLE;
    c->in_wait = false;
    if (c->ready_noted) // hand the noted readiness to the next event processing
        QMetaObject::invokeMethod(
            c->socket, [h = handle]() { on_ready_qt(h); }, Qt::QueuedConnection);
    // Returns 1 only when bytes are buffered, whether or not readiness was noted during the wait.
    return c->socket->bytesAvailable() > 0 ? 1 : 0;
}

#endif
