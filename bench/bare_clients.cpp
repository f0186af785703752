/*
 * The baseline clients of the link benchmark (see bare_clients.h).
 */
#include "bench/bare_clients.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// Connects only to the loopback address. TCP_NODELAY sends small request frames at once instead of
// holding them back for coalescing.
int bare_tcp_open(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, (sockaddr *)&a, sizeof a) != 0) {
        close(fd);
        return -1;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Raw mode with VMIN 1 and VTIME 0 makes read block until at least one byte arrives. tcflush then
// drops any bytes left over in both directions before the first request.
int bare_pty_open(const char *path) {
    int fd = open(path, O_RDWR | O_NOCTTY);
    if (fd < 0) return -1;
    termios tio;
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);
    return fd;
}

void bare_close(int fd) {
    if (fd >= 0) close(fd);
}

// The request must go out in a single complete write. Reads repeat until reply_size bytes arrive,
// retrying on EINTR, and end-of-file or an error returns -1.
int bare_round_trip(int fd, const uint8_t *request, size_t request_size, uint8_t *reply, size_t reply_size) {
    if (write(fd, request, request_size) != (ssize_t)request_size) return -1;
    size_t got = 0;
    while (got < reply_size) {
        ssize_t n = read(fd, reply + got, reply_size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        got += (size_t)n;
    }
    return 0;
}

// Used before bare_polling_round_trip, whose drain loop relies on read returning -1 with EAGAIN
// instead of blocking.
int bare_make_polling(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return -1;
    return fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 ? 0 : -1;
}

namespace {

// A monotonic clock keeps deadlines from shifting when the wall clock changes.
double now_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// Waits up to ms milliseconds for fd to become ready for events.
void wait_ready(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    poll(&p, 1, ms);
}

} // namespace

int bare_polling_round_trip(int fd, const uint8_t *request, size_t request_size, uint8_t *reply,
                            size_t reply_size, double spin_seconds) {
    // Both phases share one limit of 2 s from the start. While reading, it retries at once until
    // spin_until and then waits up to 1 ms per try. For example, with spin_seconds 0.005 it
    // busy-reads for 5 ms, then polls until 2 s have passed.
    const double start = now_seconds();
    const double spin_until = start + spin_seconds, give_up = start + 2.0;
    // Whatever still waits from the unit is stale and is dropped before the
    // request, as the program must do so that a late reply never answers a
    // later request.
    uint8_t stale[4096];
    while (read(fd, stale, sizeof stale) > 0) {
    }
    size_t sent = 0;
    while (sent < request_size) {
        ssize_t n = write(fd, request + sent, request_size - sent);
        if (n > 0) {
            sent += (size_t)n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return -1;
        if (now_seconds() > give_up) return -1;
        wait_ready(fd, POLLOUT, 1);
    }
    size_t got = 0;
    while (got < reply_size) {
        ssize_t n = read(fd, reply + got, reply_size - got);
        if (n > 0) {
            got += (size_t)n;
            continue;
        }
        // A return of 0 means the peer closed the connection, so it fails at once rather than
        // waiting.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return -1;
        const double now = now_seconds();
        if (now > give_up) return -1;
        if (now >= spin_until) wait_ready(fd, POLLIN, 1);
    }
    return 0;
}
