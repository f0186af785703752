/*
 * Serial ports by COM number (see rs232.h). On POSIX systems the port is a
 * termios device driven with non-blocking reads and writes and poll() for
 * waiting, so a quiet line costs no processor time and a waiting exchange
 * wakes the moment bytes arrive; line errors come from the driver's
 * interrupt counters. Plain POSIX, no Qt. Moves bytes only; knows nothing
 * of frames and touches no user-interface state.
 */
#include "link/rs232.h"

#include "support/sys.h"

#include <stdio.h>
#include <string.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace {

// Keeps wait times within 0..3600 s: a negative argument waits not at all, and a larger one waits
// an hour at most.
double clamp_seconds(double s) {
    return s < 0 ? 0 : (s > 3600 ? 3600 : s);
}

// Bytes of an injected stall that still count as queued.
template <class P> int held_bytes(const P *p) {
    // The held bytes count only while sys_timer has not reached stall_until. After that, or once
    // rs232_flush_output sets stall_until to 0, they stop counting.
    return sys_timer() < p->stall_until ? p->stall_bytes : 0;
}

// Starts an injected stall on the bytes just written.
template <class P> void arm_stall(P *p, int count) {
    // The stall is used once: stall is reset to 0, so only the write that follows
    // rs232_inject_output_stall is held. A stall of 0 leaves that write unheld.
    if (p->stall > 0) {
        p->stall_until = sys_timer() + p->stall;
        p->stall_bytes = count;
        p->stall = 0;
    }
}

// State of one open port. rs232_open creates it and rs232_close deletes it; every other call
// reaches it through open_port.
struct port_state {
    int fd = -1;            // open descriptor of the device
    double timeout = 10;    // time-out of rs232_write, seconds
    int injected = 0;       // line-status bits added by rs232_inject_line_status
    // False when reading the baseline counters failed at open; then rs232_line_status reports only
    // injected bits.
    bool counters = false;  // the driver reports interrupt counters
    double stall = 0;       // held time to apply to the next write, s (rs232_inject_output_stall)
    double stall_until = 0; // until then stall_bytes count as queued, sys_timer seconds
    int stall_bytes = 0;    // bytes that count as held
#ifdef __linux__
    // Snapshot that each rs232_line_status compares against and then replaces, so each counter
    // increase is reported once.
    serial_icounter_struct last{}; // counters at the previous line-status query
#endif
};

// Indexed directly by port number, so slot 0 stays unused; a null entry means the port is closed.
port_state *ports[RS232_MAX_PORT + 1];

// Shared guard of the per-port calls. It sets code to RS232_ERR_INVALID_PORT or RS232_ERR_NOT_OPEN
// and returns nullptr, or sets code to 0 and returns the state.
port_state *open_port(int port, int *code) {
    if (port < 1 || port > RS232_MAX_PORT) {
        *code = RS232_ERR_INVALID_PORT;
        return nullptr;
    }
    if (!ports[port]) {
        *code = RS232_ERR_NOT_OPEN;
        return nullptr;
    }
    *code = 0;
    return ports[port];
}

// Returns 0 for a rate without a termios constant, which rs232_open rejects as an unsupported
// parameter. The two highest rates are offered only where B460800 is defined.
speed_t speed_of(long baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
#ifdef B460800
    case 460800:
        return B460800;
    case 921600:
        return B921600;
#endif
    default:
        return 0;
    }
}

// Splits open() failures into nothing there (RS232_ERR_NO_PORT) and present but refused
// (RS232_ERR_CANNOT_OPEN); any other errno becomes RS232_ERR_SYSTEM.
int error_of_open(int err) {
    switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
    case EIO:
        return RS232_ERR_NO_PORT;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
        return RS232_ERR_CANNOT_OPEN;
    default:
        return RS232_ERR_SYSTEM;
    }
}

#ifdef __linux__
bool read_counters(int fd, serial_icounter_struct *c) {
    return ioctl(fd, TIOCGICOUNT, c) == 0;
}
#endif

} // namespace

namespace {

// Paths of the devices named by path, by port number - RS232_DEVICE_PORT_FIRST.
const int device_slots = RS232_MAX_PORT - RS232_DEVICE_PORT_FIRST + 1;
// Slot i holds the path of port RS232_DEVICE_PORT_FIRST + i. Slots fill in order and are never
// cleared, so a number once handed out keeps its path.
char device_paths[device_slots][256];

} // namespace

int rs232_port_for_device(const char *path) {
    if (!path || path[0] != '/' || strlen(path) >= sizeof device_paths[0]) return RS232_ERR_PARAMETER;
    // Because slots fill from the front and are never emptied, reaching an empty slot means the
    // path has not been seen, and it is stored there. Example: the first new path gets 256, a
    // second one 257, and asking again for the first returns 256.
    for (int i = 0; i < device_slots; i++) {
        if (!device_paths[i][0]) {
            snprintf(device_paths[i], sizeof device_paths[i], "%s", path);
            return RS232_DEVICE_PORT_FIRST + i;
        }
        if (strcmp(device_paths[i], path) == 0) return RS232_DEVICE_PORT_FIRST + i;
    }
    return RS232_ERR_INVALID_PORT;
}

int rs232_port_name(int port, char *buf, int size) {
    if (!buf || size <= 0) return RS232_ERR_PARAMETER;
    int n;
    int rc = 0;
    // A device number with a stored path is shown as that path. Anything else is written as
    // "COM<n>", with RS232_ERR_INVALID_PORT for numbers below 1, for device numbers never handed
    // out and for numbers above RS232_MAX_PORT.
    if (port >= RS232_DEVICE_PORT_FIRST && port <= RS232_MAX_PORT &&
        device_paths[port - RS232_DEVICE_PORT_FIRST][0]) {
        n = snprintf(buf, (size_t)size, "%s", device_paths[port - RS232_DEVICE_PORT_FIRST]);
    } else {
        if (port < 1 || port >= RS232_DEVICE_PORT_FIRST) rc = RS232_ERR_INVALID_PORT;
        n = snprintf(buf, (size_t)size, "COM%d", port);
    }
    // When snprintf reports size or more, the name was cut; that gives RS232_ERR_PARAMETER even
    // when rc held an invalid-port code.
    return n >= 0 && n < size ? rc : RS232_ERR_PARAMETER;
}

int rs232_device_path(int port, char *buf, int size) {
    if (port < 1 || port > RS232_MAX_PORT) return RS232_ERR_INVALID_PORT;
    if (!buf || size <= 0) return RS232_ERR_PARAMETER;
    int n;
    if (port >= RS232_DEVICE_PORT_FIRST) {
        const char *path = device_paths[port - RS232_DEVICE_PORT_FIRST];
        if (!path[0]) return RS232_ERR_INVALID_PORT;
        n = snprintf(buf, (size_t)size, "%s", path);
        return n >= 0 && n < size ? 0 : RS232_ERR_PARAMETER;
    }
    // For a COM number, the comN entry of the "ports" folder under sys_project_dir wins when
    // present; otherwise COM n is /dev/ttyS(n-1), so COM1 is /dev/ttyS0. When sys_project_dir
    // fails, link stays empty and the default path is used.
    char dir[SYS_MAX_PATH];
    char link[SYS_MAX_PATH + 32];
    link[0] = 0;
    if (sys_project_dir(dir, sizeof dir) == 0) snprintf(link, sizeof link, "%s/ports/com%d", dir, port);
    struct stat st; // the link itself counts, also when it leads nowhere
    if (link[0] && lstat(link, &st) == 0)
        n = snprintf(buf, (size_t)size, "%s", link);
    else
        n = snprintf(buf, (size_t)size, "/dev/ttyS%d", port - 1);
    return n >= 0 && n < size ? 0 : RS232_ERR_PARAMETER;
}

const char *rs232_error_text(int code) {
    switch (code) {
    case RS232_OK:
        return "No error.";
    case RS232_ERR_SYSTEM:
        return "Unexpected error reported by the operating system.";
    case RS232_ERR_INVALID_PORT:
        return "Invalid port number.";
    case RS232_ERR_NOT_OPEN:
        return "Port is not open.";
    case RS232_ERR_PARAMETER:
        return "Invalid or unsupported port setting.";
    case RS232_ERR_IO:
        return "Serial input/output error.";
    case RS232_ERR_NO_PORT:
        return "No serial port found.";
    case RS232_ERR_CANNOT_OPEN:
        return "Cannot open the port (access denied or in use).";
    case RS232_ERR_TIMEOUT:
        return "Timeout error.";
    default:
        return "Unknown error.";
    }
}

// Every setting is checked before an already open port is closed, so a bad call leaves the
// previous port open.
int rs232_open(int port, long baud, int parity, int data_bits, int stop_bits, int in_queue, int out_queue) {
    if (port < 1 || port > RS232_MAX_PORT) return RS232_ERR_INVALID_PORT;
    speed_t speed = speed_of(baud);
    if (!speed || parity < 0 || parity > 2 || data_bits < 5 || data_bits > 8 || stop_bits < 1 ||
        stop_bits > 2 || in_queue < 0 || in_queue > 65536 || out_queue < 0 || out_queue > 65536)
        return RS232_ERR_PARAMETER;
    if (ports[port]) rs232_close(port);
    char path[SYS_MAX_PATH + 32];
    int code = rs232_device_path(port, path, sizeof path);
    if (code) return code;
    // O_NONBLOCK makes later reads and writes return at once instead of blocking; O_NOCTTY keeps
    // the device from becoming the controlling terminal.
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return error_of_open(errno);
    termios tio;
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        close(fd);
        return RS232_ERR_NO_PORT;
    }
    // An exclusive advisory lock, taken without waiting. If another holder already locks the
    // device, the open fails with RS232_ERR_CANNOT_OPEN.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) { // another program drives the port
        close(fd);
        return RS232_ERR_CANNOT_OPEN;
    }
    // Raw mode, then the frame format rebuilt from scratch. CLOCAL ignores the modem control
    // lines, CREAD enables the receiver, and INPCK turns on parity checking only when parity is
    // used. Handshake starts off until rs232_set_handshake turns it on.
    cfmakeraw(&tio);
    tio.c_cflag &= ~(tcflag_t)(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag |= data_bits == 5 ? CS5 : data_bits == 6 ? CS6 : data_bits == 7 ? CS7 : CS8;
    if (parity != RS232_PARITY_NONE) {
        tio.c_cflag |= PARENB | (parity == RS232_PARITY_ODD ? PARODD : 0);
        tio.c_iflag |= INPCK;
    }
    if (stop_bits == 2) tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(tcflag_t)(IXON | IXOFF | IXANY);
    // With VMIN and VTIME at 0, read returns only what is waiting, so rs232_read_waiting never
    // blocks and all waiting is done by poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        int err = errno;
        close(fd);
        return err == EINVAL ? RS232_ERR_PARAMETER : RS232_ERR_SYSTEM;
    }
    // Drops bytes left in the driver's queues from before the open, so the port starts with empty
    // queues.
    tcflush(fd, TCIOFLUSH);
    port_state *p = new port_state;
    p->fd = fd;
#ifdef __linux__
    // Baseline for rs232_line_status, so errors counted before the open are not reported.
    p->counters = read_counters(fd, &p->last);
#endif
    ports[port] = p;
    return 0;
}

int rs232_close(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    close(p->fd);
    delete p;
    // Clearing the slot makes the port count as closed for every later call, including
    // rs232_is_open.
    ports[port] = nullptr;
    return 0;
}

int rs232_is_open(int port) {
    return port >= 1 && port <= RS232_MAX_PORT && ports[port] ? 1 : 0;
}

int rs232_set_timeout(int port, double seconds) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // The port is checked first, so a closed port reports RS232_ERR_NOT_OPEN even with a bad time.
    // An out-of-range time leaves the old time-out unchanged.
    if (seconds < 0 || seconds > 3600) return RS232_ERR_PARAMETER;
    p->timeout = seconds;
    return 0;
}

int rs232_flush_input(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    return tcflush(p->fd, TCIFLUSH) == 0 ? 0 : RS232_ERR_IO;
}

int rs232_flush_output(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // Ends an injected stall along with the real flush, so rs232_wait_output stops waiting for the
    // held bytes.
    p->stall_until = 0;
    return tcflush(p->fd, TCOFLUSH) == 0 ? 0 : RS232_ERR_IO;
}

int rs232_set_handshake(int port, int cts, int xon_xoff) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    termios tio;
    // Reads the current settings and changes only the flow-control bits, keeping the rate and
    // frame format that rs232_open set.
    if (tcgetattr(p->fd, &tio) != 0) return RS232_ERR_IO;
    if (cts)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~(tcflag_t)CRTSCTS;
    if (xon_xoff)
        tio.c_iflag |= IXON | IXOFF;
    else
        tio.c_iflag &= ~(tcflag_t)(IXON | IXOFF | IXANY);
    return tcsetattr(p->fd, TCSANOW, &tio) == 0 ? 0 : RS232_ERR_IO;
}

int rs232_write(int port, const void *bytes, int count) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    if (count < 0 || (count > 0 && !bytes)) return RS232_ERR_PARAMETER;
    const char *b = static_cast<const char *>(bytes);
    int done = 0;
    // One deadline covers the whole call, not each chunk. A slow line therefore fails with
    // RS232_ERR_TIMEOUT after p->timeout in total, possibly with part of the bytes already queued.
    const double deadline = sys_timer() + p->timeout;
    while (done < count) {
        ssize_t n = write(p->fd, b + done, (size_t)(count - done));
        if (n > 0) {
            done += (int)n;
            continue;
        }
        // A write that returns 0, or fails with EAGAIN, means the output queue is full, and the
        // loop then waits for room with poll.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return RS232_ERR_IO;
        double left = deadline - sys_timer();
        if (left <= 0) return RS232_ERR_TIMEOUT;
        pollfd pfd = {p->fd, POLLOUT, 0};
        // The +1 keeps a remainder under a millisecond from truncating to a zero poll timeout.
        // Example: 0.0004 s left gives 0 + 1 = 1 ms.
        int ms = (int)(left * 1000.0) + 1;
        if (poll(&pfd, 1, ms) < 0 && errno != EINTR) return RS232_ERR_IO;
        if (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) return RS232_ERR_IO;
    }
    // Only a write whose bytes were all queued arms the stall, and it counts all count bytes as
    // held.
    arm_stall(p, count);
    return count;
}

int rs232_read_waiting(int port, void *buf, int size) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    if (size < 0 || (size > 0 && !buf)) return RS232_ERR_PARAMETER;
    if (size == 0) return 0;
    for (;;) {
        // With VMIN 0 and O_NONBLOCK, an empty queue gives 0 or EAGAIN, and both are returned as 0
        // bytes.
        ssize_t n = read(p->fd, buf, (size_t)size);
        if (n >= 0) return (int)n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : RS232_ERR_IO;
    }
}

int rs232_in_queue_len(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    int n = 0;
    return ioctl(p->fd, FIONREAD, &n) == 0 ? n : RS232_ERR_IO;
}

int rs232_out_queue_len(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    int n = 0;
    // held_bytes adds the injected stall, so callers see the stalled bytes as still queued.
    return ioctl(p->fd, TIOCOUTQ, &n) == 0 ? n + held_bytes(p) : RS232_ERR_IO;
}

int rs232_line_status(int port) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // Injected bits are taken once and cleared, then ORed with the errors the driver counted.
    int bits = p->injected;
    p->injected = 0;
#ifdef __linux__
    serial_icounter_struct now;
    if (p->counters && read_counters(p->fd, &now)) {
        if (now.parity != p->last.parity) bits |= RS232_LINE_PARITY;
        // Both driver overrun counters, the hardware one and the buffer one, map to the single
        // RS232_LINE_OVERRUN bit.
        if (now.overrun != p->last.overrun || now.buf_overrun != p->last.buf_overrun)
            bits |= RS232_LINE_OVERRUN;
        if (now.frame != p->last.frame) bits |= RS232_LINE_FRAMING;
        if (now.brk != p->last.brk) bits |= RS232_LINE_BREAK;
        p->last = now;
    }
#endif
    return bits;
}

int rs232_wait_input(int port, double max_seconds) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    pollfd pfd = {p->fd, POLLIN, 0};
    double s = clamp_seconds(max_seconds);
    timespec ts;
    // Splits the clamped time into seconds and nanoseconds. Example: 2.5 s gives tv_sec 2 and
    // tv_nsec 500000000.
    ts.tv_sec = (time_t)s;
    ts.tv_nsec = (long)((s - (double)ts.tv_sec) * 1e9);
    int r = ppoll(&pfd, 1, &ts, nullptr);
    // An interrupted wait returns 0, the same as a timeout, so callers treat it as no input yet.
    if (r < 0) return errno == EINTR ? 0 : RS232_ERR_IO;
    if (r == 0) return 0;
    if (pfd.revents & POLLIN) return 1;
    return RS232_ERR_IO; // hung up or failed: nothing will arrive
}

int rs232_wait_output(int port, double max_seconds) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // The queue length gives no readiness event, so it is sampled every 0.2 ms until it and the
    // held bytes are empty or the deadline passes; the last sleep is cut to the time left.
    const double deadline = sys_timer() + clamp_seconds(max_seconds);
    for (;;) {
        int n = 0;
        if (ioctl(p->fd, TIOCOUTQ, &n) != 0) return RS232_ERR_IO;
        if (n + held_bytes(p) <= 0) return 1;
        double left = deadline - sys_timer();
        if (left <= 0) return 0;
        sys_sleep(left < 0.0002 ? left : 0.0002);
    }
}

int rs232_inject_line_status(int port, int bits) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // Only the four line bits are kept, and they accumulate until the next rs232_line_status.
    p->injected |= bits & (RS232_LINE_PARITY | RS232_LINE_OVERRUN | RS232_LINE_FRAMING | RS232_LINE_BREAK);
    return 0;
}

int rs232_inject_output_stall(int port, double seconds) {
    int code;
    port_state *p = open_port(port, &code);
    if (!p) return code;
    // Clamped to 0..3600 s; the time waits in stall until the next rs232_write uses it.
    p->stall = clamp_seconds(seconds);
    return 0;
}
