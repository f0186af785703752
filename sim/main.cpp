/*
 * korvex-sim: a simulated control unit for development, tests, benchmarks
 * and demonstrations. Serves the unit (unit.h) over TCP on 127.0.0.1 like a
 * network bridge, or over a pseudo-terminal like a serial port, with
 * optional pacing at the line rate and selectable faults. Plain C++ and
 * POSIX; one thread, one poll loop. It must not share state with the
 * program: everything it knows arrives as frames.
 */
#include "link/frame.h"
#include "sim/unit.h"
#include "support/inifile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <math.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// The help text printed by --help, and the reference for the fault syntax that parse_fault reads
// and the commands that control_command serves.
const char usage[] =
    "Usage: korvex-sim (--tcp PORT | --pty) [options]\n"
    "A simulated KORVEX-MX4 control unit.\n"
    "\n"
    "Transports (one of them):\n"
    "  --tcp PORT            serve TCP on 127.0.0.1:PORT (0 picks a free port) like a network bridge\n"
    "  --pty                 serve a pseudo-terminal like a serial port\n"
    "\n"
    "Options:\n"
    "  --com N               with --pty: create the link ports/comN to the terminal (removed on exit)\n"
    "  --ports-dir DIR       folder of that link (default: ports/ beside this program)\n"
    "  --baud RATE           the unit's line rate: 9600, 19200, 38400, 57600, 115200 (default 115200);\n"
    "                        order 190 changes it\n"
    "  --pace                with --pty: deliver bytes at the line rate (10 bits per byte, in 1 ms ticks)\n"
    "  --check-baud          with --pty: ignore requests while the terminal's rate differs from the unit's\n"
    "  --deterministic       signals depend only on the order sequence (for tests)\n"
    "  --version-text TEXT   identification text of order 7 (default \"" UNIT_VERSION_TEXT "\")\n"
    "  --autosend-ms MS      interval of autosend frames (default 100)\n"
    "  --histogram SETUP[,MEAN,SIGMA,PEAK]\n"
    "                        fixed histogram of order 109 (setup word decimal or 0x hex): a discrete normal\n"
    "                        distribution, by default around the setup word's centre with sigma 10 and\n"
    "                        peak 1000; live frames no longer count into it\n"
    "  --fault FAULT         inject a fault into replies; FAULT is NAME[=VALUE][@ORDER][:COUNT]\n"
    "                        (COUNT replies, default 1; 0 = every reply; @ORDER: only replies to that\n"
    "                        order, e.g. payload-crc@9 hits an oscillograph block). Repeatable.\n"
    "  --ready LIST          recording states the next state polls (order 8 with bit 0 or 1 in its\n"
    "                        argument) report, one each: 0 none, 1 A, 2 B, 3 both, e.g. 0,1,0,3; then\n"
    "                        the unit's own timing again\n"
    "  --control             read commands from standard input (see below); exit at its end\n"
    "  --setup-scope DIR     before serving, write 127.0.0.1 and the TCP port into the scope settings\n"
    "                        file in DIR (\"KORVEX-MX4-QDX Scope V2.00.ini\"), keeping everything else\n"
    "  --help                show this text\n"
    "\n"
    "Faults:\n"
    "  garbage       stray bytes (with 0x55 among them) before the reply\n"
    "  split         the reply in writes of 1 to 3 bytes, 0.3 ms apart\n"
    "  payload-crc   wrong payload CRC (header intact)\n"
    "  header-crc    wrong header CRC (the reply is never found)\n"
    "  silence       no reply\n"
    "  order0        reply with order 0 (\"unknown order\")\n"
    "  odd-order     reply with another non-zero order\n"
    "  short         reply with half the payload words\n"
    "  long          reply with a payload of 1016 bytes (8 + 1016 = 1024, the largest accepted)\n"
    "  oversize      a header announcing 1017 payload bytes (8 + 1017 > 1024), nothing after it\n"
    "  close         close the connection instead of replying (TCP)\n"
    "  delay=MS      reply MS milliseconds late\n"
    "  argument=V    reply with the argument V (with @9: an oscillograph block's write index)\n"
    "  duplicate     send the reply twice\n"
    "  flood=BYTES   BYTES of line noise (never a frame header) right after the reply\n"
    "  every=MS      replies leave only at whole multiples of MS milliseconds (a steady frame cadence)\n"
    "  word=N        payload word N of the reply inverted, with correct CRCs (a unit that kept another "
    "value)\n"
    "\n"
    "Commands on standard input with --control (one per line, each answered by one line \"ok ...\" or\n"
    "\"error ...\"): fault FAULT | clear | send HEXBYTES | autosend N [MS] (N data frames, MS later) |\n"
    "autosend-ms MS (interval of autosend frames from now on) |\n"
    "stats | orders (requests per order) | dump ram|rom (parameter block words) | dump store (the nine\n"
    "storage blocks 0x1300..0x1b00, 2304 words) | fail-write ADDR [FAULT] (the next write to storage block\n"
    "ADDR is not stored and its reply gets FAULT, default payload-crc) |\n"
    "histogram SETUP[,MEAN,SIGMA,PEAK] (as --histogram) | ready LIST |\n"
    "video a|b (write index, then the recording's words oldest first, hexadecimal) | ping | quit\n"
    "\n"
    "Standard output tells where the unit listens (\"tcp 127.0.0.1 PORT\", \"pty PATH\", \"link PATH\")\n"
    "and then \"ready\". Orders 1..5, 7, 8, 9, 28, 29, 30, 104, 109, 180, 182, 184 and 190 are answered;\n"
    "any other order gets order 0. Autosend (order 30) ends with the next request.\n";

// At 115200 a byte takes 10/115200, about 86.8 us, so flush_client hands roughly eleven paced
// bytes to the terminal per 1 ms tick instead of one write per byte.
const double pace_tick = 0.001; // paced bytes are delivered at most once per tick, like a UART FIFO

// One injected fault, parsed by parse_fault and kept in the list faults; take_faults hands it to
// send_reply for each matching reply and counts it down.
struct fault {
    std::string name; // fault name
    int value;        // its value (delay in ms)
    // Each affected reply takes one off; the fault is dropped when it reaches 0 from 1. A fault
    // given with count 0 is never counted down and stays in force.
    int remaining;    // replies still affected; 0 = every reply
    // With @9 only replies to order 9 see the fault, and only those replies count it down; other
    // orders leave it untouched.
    int order;        // only replies to this order, -1 = any
};

// Bytes to send, the first due at t0 and each further one interval later
// (interval 0: all at t0).
struct out_run {
    std::vector<uint8_t> bytes; // the bytes
    // For a paced run, byte k (from 0) is written once now reaches t0 + (k+1)*interval. At 9600
    // the interval is about 1.04 ms, so the third byte goes out about 3.1 ms after t0.
    double t0;                  // due time of the first byte (interval 0) or the time before it, s
    double interval;            // seconds per byte when paced, else 0
    size_t sent;                // bytes written so far
    bool close_after;           // close the connection once the run is out
};

// One TCP connection, or the single terminal client that open_pty adds first. Read, write and
// close errors mark only TCP clients dead; the main loop closes and removes dead ones after each
// poll.
struct client {
    int fd;                  // socket or terminal master
    bool is_pty;             // the terminal client
    exch_buffer rx;          // received bytes
    frame_rx scan;           // reply search state over rx
    std::deque<out_run> out; // pending output
    // queue_bytes starts each new paced run no earlier than this, so runs queued back to back
    // follow each other on the line instead of overlapping.
    double line_free;        // paced line: time the last queued byte is out, s
    double last_write;       // time of the last paced write, s
    bool autosend;           // this client receives autosend frames
    double next_autosend;    // due time of the next autosend frame, s
    bool dead;               // to be removed
};

// Filled by parse_args; main copies its values into the unit and the globals before serving, and
// only autosend_ms is changed later by a control command.
struct options {
    int tcp_port = -1;          // TCP port, -1 when not serving TCP
    bool pty = false;           // serve a pseudo-terminal
    int com = 0;                // COM number of the link to create, 0 = none
    std::string ports_dir;      // folder of the link
    int baud = 115200;          // initial line rate
    bool pace = false;          // pace terminal output
    bool check_baud = false;    // ignore requests at a foreign rate
    bool deterministic = false; // signals from the order sequence only
    std::string version_text;   // order-7 text, empty = default
    int autosend_ms = 100;      // autosend interval
    bool control = false;       // commands on standard input
    std::string setup_scope;    // folder of the scope settings file to prepare
    std::vector<fault> faults;  // faults from the command line
    std::string histogram;      // fixed histogram SETUP[,MEAN,SIGMA,PEAK], empty = the moving one
    std::string ready;          // ready-code schedule from the command line
};

options opt;
sim_unit unit;
std::vector<client> clients;
// The faults in force: starts as the command line's list, grows with "fault", empties with
// "clear", shrinks as take_faults counts faults down, and gets store_fault at its front when a
// write is chosen to fail.
std::vector<fault> faults;
// Held here, outside faults, until the unit reports that the write to the chosen address was not
// stored; handle_request then puts it in force for that one reply.
fault store_fault;          // fault of the reply to a write chosen to fail (fail-write)
int listen_fd = -1;
int pty_master = -1;
// While a descriptor of the terminal side stays open, a program closing its end does not turn
// reads on the master into hang-ups.
int pty_keep = -1; // a descriptor of the terminal kept open so the master never sees a hang-up
std::string pty_path;
std::string link_path;
// Set by the signal handlers, by "quit" and by the end of standard input; the main loop checks it
// once per pass.
volatile sig_atomic_t stop_flag = 0;
unsigned long requests = 0;
// Indexed by the order byte; handle_request counts every received frame that passed its CRC, also
// those the unit gives no reply to.
unsigned long order_counts[256]; // requests received, by order number
// State of next_random; main replaces it with a fixed value under --deterministic, else mixes in
// the process id and the time, so garbage, split sizes and flood bytes repeat only in the
// deterministic case.
uint32_t garbage_seed = 0x9E3779B9u;
std::string control_line;

// A monotonic clock, so changes of the wall clock never move due times; every t0, line_free and
// next_autosend is in this time base.
double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

// Only sets the flag, which is all a handler may touch safely; the interrupted ppoll returns and
// the loop ends at its next check.
void on_signal(int) {
    stop_flag = 1;
}

// The loop must never block on one descriptor: reads and writes return EAGAIN instead, which
// read_client and flush_client treat as "nothing more now".
void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Looks the rate up among the unit's five rate indexes 0..4; -1 for any other rate, which
// parse_args rejects.
int baud_index_of(int rate) {
    for (int i = 0; i <= 4; i++)
        if (unit_baud_rate(i) == rate) return i;
    return -1;
}

// A xorshift step with shifts 13, 17 and 5; the state is garbage_seed, so the same seed gives the
// same sequence of garbage, split sizes and flood bytes.
uint32_t next_random() {
    uint32_t x = garbage_seed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    garbage_seed = x;
    return x;
}

// NAME[=VALUE][@ORDER][:COUNT]
bool parse_fault(const char *text, fault *f) {
    std::string s(text);
    f->value = 0;
    f->remaining = 1;
    f->order = -1;
    size_t colon = s.find(':');
    if (colon != std::string::npos) {
        char *end = nullptr;
        const char *count = s.c_str() + colon + 1;
        long n = strtol(count, &end, 10);
        if (!*count || *end || n < 0 || n > INT_MAX) return false;
        f->remaining = (int)n;
        s.resize(colon);
    }
    size_t at = s.find('@');
    if (at != std::string::npos) {
        char *end = nullptr;
        const char *order = s.c_str() + at + 1;
        long o = strtol(order, &end, 10);
        if (!*order || *end || o < 0 || o > 255) return false;
        f->order = (int)o;
        s.resize(at);
    }
    size_t eq = s.find('=');
    if (eq != std::string::npos) {
        char *end = nullptr;
        long v = strtol(s.c_str() + eq + 1, &end, 10);
        if (*end || v < 0 || v > 600000 || (s.compare(0, eq, "argument") == 0 && v > 65535)) return false;
        f->value = (int)v;
        s.resize(eq);
    }
    static const char *known[] = {"garbage", "split",     "payload-crc", "header-crc", "silence",
                                  "order0",  "odd-order", "short",       "long",       "oversize",
                                  "close",   "delay",     "every",       "argument",   "word",
                                  "duplicate", "flood"};
    for (const char *k : known)
        if (s == k) {
            f->name = s;
            return (s != "delay" && s != "every" && s != "argument" && s != "word" && s != "flood") ||
                   eq != std::string::npos;
        }
    return false;
}

// The first fault of that name decides the value; a second one of the same name in the list adds
// nothing.
bool fault_active(const std::vector<fault> &list, const char *name, int *value = nullptr) {
    for (const fault &f : list)
        if (f.name == name) {
            if (value) *value = f.value;
            return true;
        }
    return false;
}

// Takes the faults that apply to the reply to an order and counts them down.
std::vector<fault> take_faults(int order) {
    std::vector<fault> now;
    std::vector<fault> keep;
    for (fault &f : faults) {
        if (f.order >= 0 && f.order != order) {
            keep.push_back(f);
            continue;
        }
        now.push_back(f);
        // remaining 0 means every reply, so it is kept without counting down; otherwise 1 becomes
        // 0 and the fault is dropped.
        if (f.remaining == 0 || --f.remaining > 0) keep.push_back(f);
    }
    faults = keep;
    return now;
}

// Encodes a header for an arbitrary payload (beyond what a frame record holds).
std::vector<uint8_t> encode_raw(int order, int argument, const std::vector<uint8_t> &payload, int length,
                                bool bad_payload_crc, bool bad_header_crc) {
    std::vector<uint8_t> b(8);
    b[0] = FRAME_SYNC;
    b[1] = (uint8_t)order;
    b[2] = (uint8_t)(argument & 0xFF);
    b[3] = (uint8_t)(argument >> 8);
    b[4] = (uint8_t)(length & 0xFF);
    b[5] = (uint8_t)(length >> 8);
    b[6] = crc8_update_stream(CRC8_START, payload.data(), (int)payload.size());
    if (bad_payload_crc) b[6] ^= 0x5A;
    // The header CRC covers the payload CRC as already spoiled, so a payload-crc fault still
    // leaves a header the receiver accepts.
    b[7] = crc8_update_stream(CRC8_START, b.data(), 7);
    if (bad_header_crc) b[7] ^= 0x5A;
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Stray bytes, with 0x55 among them, that never form a valid header even
// together with the first bytes of what follows.
std::vector<uint8_t> make_garbage(const std::vector<uint8_t> &reply) {
    std::vector<uint8_t> g(24);
    for (;;) {
        for (size_t i = 0; i < g.size(); i++)
            g[i] = i % 5 == 1 ? FRAME_SYNC : (uint8_t)next_random();
        std::vector<uint8_t> all(g);
        all.insert(all.end(), reply.begin(), reply.end());
        bool clean = true;
        for (size_t p = 0; p < g.size() && p + 8 <= all.size(); p++)
            if (all[p] == FRAME_SYNC && crc8_update_stream(CRC8_START, &all[p], 8) == 0) clean = false;
        if (clean) return g;
    }
}

// Three ways to queue: on a paced terminal one run at one byte time per byte, starting at the
// later of due and line_free; with split, pieces of 1 to 3 bytes 0.3 ms apart from the later of
// due and now; else one run at due. A paced terminal ignores split.
void queue_bytes(client &c, std::vector<uint8_t> bytes, double due, bool split, bool close_after) {
    const double now = now_seconds();
    if (c.is_pty && opt.pace) {
        // The byte time uses the rate in force when the bytes are queued, so a reply queued before
        // a rate change keeps the old timing. At 9600 a 12-byte reply takes about 12.5 ms.
        double bt = 10.0 / unit_baud_rate(unit.baud_index);
        double t0 = due > c.line_free ? due : c.line_free;
        c.line_free = t0 + bt * (double)bytes.size();
        c.out.push_back({std::move(bytes), t0, bt, 0, close_after});
        return;
    }
    if (!split) {
        c.out.push_back({std::move(bytes), due, 0, 0, close_after});
        return;
    }
    double t = due > now ? due : now;
    for (size_t i = 0; i < bytes.size();) {
        size_t n = 1 + next_random() % 3;
        if (n > bytes.size() - i) n = bytes.size() - i;
        std::vector<uint8_t> piece(bytes.begin() + (long)i, bytes.begin() + (long)(i + n));
        i += n;
        // Only the last piece carries close_after, so the connection closes after the whole reply
        // and not after its first piece.
        c.out.push_back({std::move(piece), t, 0, 0, close_after && i == bytes.size()});
        t += 0.0003;
    }
}

// Faults are taken once per reply and applied in a fixed order: no reply, header changes, payload,
// CRCs, garbage in front, timing, duplicate, then flood. So duplicate repeats the garbage too, and
// flood follows the second copy.
void send_reply(client &c, const frame_data &request, const frame_data &reply_in, double arrival) {
    std::vector<fault> fx = take_faults(request.order);
    if (fault_active(fx, "silence")) return;
    if (fault_active(fx, "close")) {
        // An empty run that only closes, queued behind earlier output; on the terminal close just
        // means no reply.
        if (!c.is_pty) c.out.push_back({{}, arrival, 0, 0, true});
        return;
    }
    frame_data reply = reply_in;
    if (fault_active(fx, "order0")) reply.order = 0;
    int argument = 0;
    if (fault_active(fx, "argument", &argument)) reply.argument = (uint16_t)argument;
    if (fault_active(fx, "odd-order"))
        reply.order = (uint8_t)(request.order + 100 == 0 ? 1 : request.order + 100);
    int words = reply.length / 2;
    int flip = 0;
    // The word is inverted before short halves the count, so with word=5 on a 6-word reply the
    // inverted word is among the three dropped words and never sent.
    if (fault_active(fx, "word", &flip) && flip < words) reply.data[flip] ^= 0xFFFF;
    if (fault_active(fx, "short")) words /= 2;
    std::vector<uint8_t> payload;
    int length;
    // The real payload bytes first, then filler up to 1016 bytes, so the frame is the largest a
    // receiver takes.
    if (fault_active(fx, "long")) {
        length = 1016;
        for (int i = 0; i < length; i++)
            payload.push_back(i < 2 * words ? (uint8_t)(reply.data[i / 2] >> (8 * (i % 2)))
                                            : (uint8_t)(i * 7));
    } else if (fault_active(fx, "oversize")) {
        // Nothing is sent after this header: the payload stays empty while the header announces
        // 1017 bytes.
        length = 1017;
    } else {
        length = 2 * words;
        for (int i = 0; i < words; i++) {
            payload.push_back((uint8_t)(reply.data[i] & 0xFF));
            payload.push_back((uint8_t)(reply.data[i] >> 8));
        }
    }
    std::vector<uint8_t> bytes = encode_raw(reply.order, reply.argument, payload, length,
                                            fault_active(fx, "payload-crc"), fault_active(fx, "header-crc"));
    if (fault_active(fx, "garbage")) {
        std::vector<uint8_t> g = make_garbage(bytes);
        bytes.insert(bytes.begin(), g.begin(), g.end());
    }
    double due = arrival;
    int delay_ms = 0;
    if (fault_active(fx, "delay", &delay_ms)) due += delay_ms / 1000.0;
    int period_ms = 0;
    if (fault_active(fx, "every", &period_ms) && period_ms > 0) {
        // A unit that makes a new frame every period answers a poll with the
        // next one: replies leave on a steady cadence, whatever the poll rate.
        double period = period_ms / 1000.0;
        // Rounds up to the next multiple of the period: with every=50, a request at 1.23 s is
        // answered at 1.25 s, and one at exactly 1.25 s also at 1.25 s.
        due = std::ceil(due / period) * period;
    }
    if (c.is_pty && opt.pace) // the request itself took its time on the line
        due += 10.0 / unit_baud_rate(unit.baud_index) * (FRAME_HEADER_SIZE + request.length);
    if (fault_active(fx, "duplicate")) {
        std::vector<uint8_t> again(bytes);
        bytes.insert(bytes.end(), again.begin(), again.end());
    }
    int flood = 0;
    if (fault_active(fx, "flood", &flood))
        for (int i = 0; i < flood; i++) {
            uint8_t b = (uint8_t)next_random();
            bytes.push_back(b == FRAME_SYNC ? (uint8_t)(b + 1) : b); // no sync byte: never a header
        }
    queue_bytes(c, std::move(bytes), due, fault_active(fx, "split"), false);
}

// Queues one data frame of the unit's own, due at the given time.
void send_autosend_frame(client &c, double now, double due) {
    // The check counts queued runs, not bytes; main still moves the autosend timer, so dropped
    // frames are skipped, not made up later.
    if (c.out.size() > 64) return; // nobody reads: do not pile up frames
    uint16_t live[UNIT_LIVE_WORDS];
    unit_live_frame(&unit, now, live);
    frame_data f;
    frame_build_request(&f, 8, 0, live, UNIT_LIVE_WORDS);
    uint8_t b[FRAME_HEADER_SIZE + 2 * UNIT_LIVE_WORDS];
    int n = frame_encode(&f, b, sizeof b);
    queue_bytes(c, std::vector<uint8_t>(b, b + n), due, false, false);
}

// Compares the output speed the other end has set on the terminal with the unit's current rate.
// Without --check-baud, without a terminal, or when the setting cannot be read, it reports a
// match.
bool terminal_rate_matches() {
    if (!opt.check_baud || pty_master < 0) return true;
    termios tio;
    if (tcgetattr(pty_master, &tio) != 0) return true;
    speed_t s = cfgetospeed(&tio);
    static const speed_t speeds[] = {B9600, B19200, B38400, B57600, B115200};
    return s == speeds[unit.baud_index];
}

// Counts the request, lets the unit answer, and applies the unit's actions in order: a failed
// store puts store_fault in force, the reply is queued, then the rate changes, then autosend is
// switched.
void handle_request(client &c, const frame_data &request, double now) {
    requests++;
    order_counts[request.order & 0xFF]++;
    frame_data reply;
    unit_action act;
    if (!unit_handle(&unit, &request, now, &reply, &act)) return;
    // Inserted before send_reply so that this very reply takes the fault, and at the front so its
    // values win in fault_active.
    if (act.store_failed) faults.insert(faults.begin(), store_fault);
    send_reply(c, request, reply, now);
    if (act.new_baud_index >= 0)
        unit.baud_index = act.new_baud_index; // bytes already queued keep their timing
    // Autosend goes to one client only: all others are switched off, and the asking client
    // receives its first frame one interval from now.
    if (act.autosend >= 0) {
        for (client &k : clients)
            k.autosend = false;
        c.autosend = act.autosend == 1;
        c.next_autosend = now + opt.autosend_ms / 1000.0;
    }
}

// Handles every complete frame in rx; frames whose CRC fails or whose payload is longer than
// 2*FRAME_MAX_WORDS bytes are removed and get no reply, like a unit that heard nothing.
void process_input(client &c, double now) {
    for (;;) {
        int r = frame_scan(&c.rx, &c.scan);
        if (r == 0) return;
        if (r < 0) { // an impossible header: skip its sync byte and search again
            memmove(c.rx.data, c.rx.data + 1, (size_t)(c.rx.count - 1));
            c.rx.count--;
            frame_rx_reset(&c.scan);
            continue;
        }
        frame_data request;
        int crc = frame_accept(c.rx.data, c.scan.frame_size, &request);
        int size = c.scan.frame_size;
        // The frame is removed and the scan reset before it is handled, so the next frame in the
        // buffer is found from its own first byte.
        memmove(c.rx.data, c.rx.data + size, (size_t)(c.rx.count - size));
        c.rx.count -= size;
        frame_rx_reset(&c.scan);
        if (crc == 0 && request.length <= 2 * FRAME_MAX_WORDS) handle_request(c, request, now);
    }
}

// Reads until the descriptor is empty and handles each chunk at once; a read of 0 bytes or an
// error other than EINTR or EAGAIN ends a TCP client.
void read_client(client &c, double now) {
    for (;;) {
        int room = FRAME_RX_SIZE - c.rx.count;
        if (room <= 0) { // a full buffer without a frame cannot happen after a scan; be safe
            c.rx.count = 0;
            frame_rx_reset(&c.scan);
            room = FRAME_RX_SIZE;
        }
        ssize_t n = read(c.fd, c.rx.data + c.rx.count, (size_t)room);
        if (n > 0) {
            // Bytes that arrive while the rates differ are read and dropped, never buffered, so a
            // request sent at the wrong rate is lost entirely.
            if (!c.is_pty || terminal_rate_matches()) {
                c.rx.count += (int)n;
                process_input(c, now);
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (!c.is_pty) c.dead = true; // the client went away (a terminal just has no reader now)
        return;
    }
}

// Writes what is due. Returns the time of the next write that is due (or a
// large value when nothing waits); sets want_out when the descriptor is full.
double flush_client(client &c, double now, bool *want_out) {
    *want_out = false;
    while (!c.out.empty() && !c.dead) {
        out_run &r = c.out.front();
        size_t due_count;
        if (r.interval <= 0) {
            if (now < r.t0) return r.t0;
            due_count = r.bytes.size();
        } else {
            double elapsed = now - r.t0;
            // Example: interval 86.8 us and 0.5 ms elapsed give 5 due bytes; the small addend
            // makes a byte due exactly now count despite rounding.
            due_count = elapsed <= 0 ? 0 : (size_t)(elapsed / r.interval + 1e-9);
            if (due_count > r.bytes.size()) due_count = r.bytes.size();
            double final_due = r.t0 + r.interval * (double)r.bytes.size();
            // Deliver in ticks, except the last byte which goes out on time.
            if (due_count > r.sent && due_count < r.bytes.size() && now - c.last_write < pace_tick)
                return std::min(c.last_write + pace_tick, final_due);
        }
        while (r.sent < due_count) {
            ssize_t n = write(c.fd, r.bytes.data() + r.sent, due_count - r.sent);
            if (n > 0) {
                r.sent += (size_t)n;
                c.last_write = now;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                *want_out = true;
                return 1e300;
            }
            if (!c.is_pty) c.dead = true;
            return 1e300;
        }
        if (r.sent < r.bytes.size()) {
            // The next wake is the next byte's due time, not before the next tick, and never after
            // the run's last byte is due.
            double next = r.t0 + r.interval * (double)(r.sent + 1);
            double final_due = r.t0 + r.interval * (double)r.bytes.size();
            double tick = c.last_write + pace_tick;
            return std::min(std::max(next, tick), final_due);
        }
        bool close_after = r.close_after;
        c.out.pop_front();
        // Only TCP clients close; main closes and removes the descriptor after the poll pass.
        if (close_after && !c.is_pty) {
            c.dead = true;
            return 1e300;
        }
    }
    return 1e300;
}

// fmt holds at most one %s for detail; the line is flushed at once, so a process reading replies
// line by line gets each one without waiting.
void reply_control(const char *fmt, const char *detail = "") {
    printf(fmt, detail);
    printf("\n");
    fflush(stdout);
}

// The newest live client: the terminal is added first, so with TCP this is the most recent
// connection; send and autosend go there.
client *latest_client() {
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if (!it->dead) return &*it;
    return nullptr;
}

// SETUP[,MEAN,SIGMA,PEAK]: sets the unit's histogram. False when it does not parse.
bool apply_histogram(const char *text) {
    char *end = nullptr;
    unsigned long setup = strtoul(text, &end, 0);
    if (end == text || setup > 0xFFFF) return false;
    double mean = (double)(setup >> 4), sigma = 10.0, peak = 1000.0;
    if (*end == ',') {
        if (sscanf(end + 1, "%lf,%lf,%lf", &mean, &sigma, &peak) != 3 || sigma <= 0 || peak < 0 ||
            peak > 1e9)
            return false;
    } else if (*end && *end != ' ') {
        return false;
    }
    unit_set_histogram(&unit, (uint16_t)setup, mean, sigma, peak);
    return true;
}

// Splits the first word from the rest; each branch answers with exactly one "ok" or "error" line,
// and an empty line is answered like ping.
void control_command(const std::string &line, double now) {
    char word[32] = "";
    int used = 0;
    sscanf(line.c_str(), "%31s %n", word, &used);
    const char *rest = line.c_str() + used;
    std::string cmd(word);
    if (cmd == "ping" || cmd.empty()) {
        reply_control("ok");
    } else if (cmd == "fault") {
        char name[128] = "";
        int count = -1;
        // A second number overrides the count in the fault text; -1 means none was given.
        if (sscanf(rest, "%127s %d", name, &count) < 1) {
            reply_control("error fault needs a name");
            return;
        }
        fault f;
        if (!parse_fault(name, &f) || count < -1) {
            reply_control("error unknown fault %s", name);
            return;
        }
        if (count >= 0) f.remaining = count;
        faults.push_back(f);
        reply_control("ok");
    } else if (cmd == "clear") {
        faults.clear();
        reply_control("ok");
    } else if (cmd == "send" || cmd == "autosend") {
        client *c = latest_client();
        if (!c) {
            reply_control("error no client");
            return;
        }
        if (cmd == "send") {
            std::vector<uint8_t> bytes;
            unsigned v;
            int n;
            const char *p = rest;
            // Reads at most two hex digits at a time and skips spaces, so "08 55" and "0855" both
            // give 0x08, 0x55; parsing stops at the first non-hex character. The bytes go out as
            // they are, unframed.
            while (sscanf(p, "%2x%n", &v, &n) == 1) {
                bytes.push_back((uint8_t)v);
                p += n;
                while (*p == ' ')
                    p++;
            }
            queue_bytes(*c, bytes, now, false, false);
        } else {
            int n = 0, ms = 0;
            // All N frames are due at the same moment, MS after now; when N is missing nothing is
            // queued, and the answer is still "ok".
            sscanf(rest, "%d %d", &n, &ms);
            for (int i = 0; i < n; i++)
                send_autosend_frame(*c, now, now + (ms > 0 ? ms / 1000.0 : 0));
        }
        reply_control("ok");
    } else if (cmd == "autosend-ms") {
        // The interval of the frames the unit sends on its own from now on.
        int ms = 0;
        if (sscanf(rest, "%d", &ms) != 1 || ms < 1 || ms > 60000) {
            reply_control("error autosend-ms needs 1 to 60000");
            return;
        }
        opt.autosend_ms = ms;
        // Only clients now receiving autosend get a new due time; a later switch-on uses the new
        // interval anyway.
        for (client &k : clients)
            if (k.autosend) k.next_autosend = now + ms / 1000.0;
        reply_control("ok");
    } else if (cmd == "stats") {
        char s[160];
        snprintf(s, sizeof s, "requests=%lu baud=%d autosend=%d clients=%zu", requests,
                 unit_baud_rate(unit.baud_index), unit.autosend, clients.size());
        reply_control("ok %s", s);
    } else if (cmd == "orders") {
        // Requests received per order number, "order:count" for each order seen.
        std::string list;
        for (int o = 0; o < 256; o++)
            if (order_counts[o]) list += " " + std::to_string(o) + ":" + std::to_string(order_counts[o]);
        reply_control("ok%s", list.c_str());
    } else if (cmd == "dump") {
        // The 228 words of the RAM or ROM parameter block, in hexadecimal.
        char which[8] = "";
        sscanf(rest, "%7s", which);
        if (strcmp(which, "store") == 0) {
            // The nine storage blocks 0x1300 .. 0x1b00, 256 words each, in address order.
            std::string words;
            char w[8];
            // The storage blocks in address order, 256 words each, so nine blocks give 2304 words.
            for (int b = 0; b < UNIT_STORE_BLOCKS; b++)
                for (int i = 0; i < 256; i++) {
                    snprintf(w, sizeof w, " %04x", unit.store[b][i]);
                    words += w;
                }
            reply_control("ok%s", words.c_str());
            return;
        }
        const uint16_t *block = strcmp(which, "ram") == 0   ? unit.ram
                                : strcmp(which, "rom") == 0 ? unit.rom
                                                            : nullptr;
        if (!block) {
            reply_control("error dump needs ram, rom or store");
            return;
        }
        std::string words;
        char w[8];
        for (int i = 0; i < UNIT_PARA_WORDS; i++) {
            snprintf(w, sizeof w, " %04x", block[i]);
            words += w;
        }
        reply_control("ok%s", words.c_str());
    } else if (cmd == "histogram") {
        if (!apply_histogram(rest)) {
            reply_control("error histogram needs SETUP[,MEAN,SIGMA,PEAK]");
            return;
        }
        reply_control("ok");
    } else if (cmd == "fail-write") {
        // fail-write ADDR [FAULT]: the next write (order 182) to storage
        // address ADDR is not stored and its reply carries FAULT.
        char addr[32] = "", name[128] = "payload-crc";
        // Without a second word the fault stays payload-crc.
        sscanf(rest, "%31s %127s", addr, name);
        char *end = nullptr;
        const long a = strtol(addr, &end, 0);
        fault f;
        // The address must be a whole block start within the storage: with first block 0x1300 and
        // nine blocks, as the help text states, that is 0x1300 .. 0x1b00 in steps of 0x100.
        if (!addr[0] || *end || a < UNIT_STORE_FIRST || a > UNIT_STORE_FIRST + 0x100 * (UNIT_STORE_BLOCKS - 1) ||
            (a & 0xFF) != 0) {
            reply_control("error fail-write needs a storage address 0x1300..0x1b00");
            return;
        }
        if (!parse_fault(name, &f)) {
            reply_control("error unknown fault %s", name);
            return;
        }
        // A count in the fault text is overridden: the failed write's reply takes the fault once.
        f.remaining = 1;
        store_fault = f;
        unit.fail_store_address = (int)a;
        reply_control("ok");
    } else if (cmd == "ready") {
        if (unit_set_ready_schedule(&unit, rest) != 0) {
            reply_control("error ready needs a list of 0..3 such as 0,1,3");
            return;
        }
        reply_control("ok");
    } else if (cmd == "video") {
        // A channel's recording, oldest sample first.
        char which[8] = "";
        sscanf(rest, "%7s", which);
        int ch = strcmp(which, "a") == 0 ? 0 : strcmp(which, "b") == 0 ? 1 : -1;
        if (ch < 0) {
            reply_control("error video needs a or b");
            return;
        }
        uint16_t words[UNIT_OSCI_SAMPLES];
        unit_osci_chronological(&unit, ch, words);
        // The write index comes first, then the samples oldest first, each as four hex digits.
        std::string text = " " + std::to_string(unit.osci[ch].write_index);
        char w[8];
        for (int i = 0; i < UNIT_OSCI_SAMPLES; i++) {
            snprintf(w, sizeof w, " %04x", words[i]);
            text += w;
        }
        reply_control("ok%s", text.c_str());
    } else if (cmd == "quit") {
        reply_control("ok");
        // Answered before stopping, so the reader gets its "ok"; the loop ends at its next check.
        stop_flag = 1;
    } else {
        reply_control("error unknown command %s", cmd.c_str());
    }
}

// Called only when poll reports input; a partial line stays in control_line until its newline
// arrives, and CR before LF is dropped.
void read_control(double now) {
    char buf[512];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    // End of input or a hard error stops the simulator.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        stop_flag = 1; // whoever started us is gone
        return;
    }
    if (n < 0) return;
    control_line.append(buf, (size_t)n);
    size_t nl;
    while ((nl = control_line.find('\n')) != std::string::npos) {
        std::string line = control_line.substr(0, nl);
        control_line.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        control_command(line, now);
    }
}

// The folder of the running program from /proc/self/exe; "." when that link cannot be read.
std::string program_dir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    char *slash = strrchr(buf, '/');
    if (slash) *slash = 0;
    return buf;
}

// Puts 127.0.0.1 and the port at the top of the scope's address list.
int setup_scope(const std::string &dir, int port) {
    std::string path = dir + "/KORVEX-MX4-QDX Scope V2.00.ini";
    const char *section = "TCP/IP connection data";
    ini_doc *doc = ini_new(0);
    if (!doc) return -1;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && ini_read_from_file(doc, path.c_str()) != 0) {
        fprintf(stderr, "korvex-sim: cannot read %s; left as it is\n", path.c_str());
        ini_dispose(doc);
        return -1;
    }
    std::vector<std::string> list = {"127.0.0.1"};
    for (int i = 1; i <= 64 && list.size() < 8; i++) {
        char tag[32], value[64];
        snprintf(tag, sizeof tag, "Addr. %d", i);
        if (ini_get_string(doc, section, tag, value, sizeof value) != 1) continue;
        bool seen = false;
        for (const std::string &s : list)
            seen = seen || s == value;
        if (!seen && value[0]) list.push_back(value);
    }
    ini_put_int(doc, section, "Portnumber", port);
    for (size_t i = 0; i < list.size(); i++) {
        char tag[32];
        snprintf(tag, sizeof tag, "Addr. %zu", i + 1);
        ini_put_string(doc, section, tag, list[i].c_str());
    }
    int r = ini_write_to_file(doc, path.c_str());
    ini_dispose(doc);
    if (r != 0) fprintf(stderr, "korvex-sim: cannot write %s (%s)\n", path.c_str(), ini_error_text(r));
    return r;
}

// Loopback only. Port 0 lets the system pick a port, which getsockname then reports; returns the
// port or -1.
int open_tcp(int port) {
    listen_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd < 0) return -1;
    int one = 1;
    // Lets a restart bind the port while connections of an earlier run still linger.
    setsockopt(listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listen_fd, (sockaddr *)&a, sizeof a) != 0 || listen(listen_fd, 8) != 0) return -1;
    socklen_t len = sizeof a;
    getsockname(listen_fd, (sockaddr *)&a, &len);
    set_nonblocking(listen_fd);
    return ntohs(a.sin_port);
}

// The terminal client is the first in clients; the kept terminal side is made raw and given the
// unit's rate, so the other end sees the line settings of the unit.
int open_pty() {
    pty_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty_master < 0 || grantpt(pty_master) != 0 || unlockpt(pty_master) != 0) return -1;
    const char *name = ptsname(pty_master);
    if (!name) return -1;
    pty_path = name;
    pty_keep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio;
    if (pty_keep >= 0 && tcgetattr(pty_keep, &tio) == 0) {
        cfmakeraw(&tio);
        static const speed_t speeds[] = {B9600, B19200, B38400, B57600, B115200};
        // The speed table is indexed by baud_index, the same table that terminal_rate_matches
        // compares against.
        cfsetispeed(&tio, speeds[unit.baud_index]);
        cfsetospeed(&tio, speeds[unit.baud_index]);
        tcsetattr(pty_keep, TCSANOW, &tio);
    }
    set_nonblocking(pty_master);
    client c{};
    c.fd = pty_master;
    c.is_pty = true;
    clients.push_back(c);
    return 0;
}

// A failed mkdir is ignored, as the folder may exist; an old link of that name is removed first.
// On failure link_path is emptied so that exit removes nothing.
int make_link() {
    std::string dir = opt.ports_dir.empty() ? program_dir() + "/ports" : opt.ports_dir;
    mkdir(dir.c_str(), 0755);
    link_path = dir + "/com" + std::to_string(opt.com);
    unlink(link_path.c_str());
    if (symlink(pty_path.c_str(), link_path.c_str()) != 0) {
        link_path.clear();
        return -1;
    }
    return 0;
}

// Decimal only; the whole text must be a number within lo..hi inclusive.
bool parse_int(const char *s, int lo, int hi, int *out) {
    char *end = nullptr;
    long v = strtol(s, &end, 10);
    if (!s[0] || *end || v < lo || v > hi) return false;
    *out = (int)v;
    return true;
}

// value() takes the option's argument and exits with status 2 when it is missing; a bad value
// returns -1, which main turns into status 2 with a hint. Terminal-only options are not checked
// against the transport.
int parse_args(int argc, char **argv) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](const char *what) -> const char * {
            if (i + 1 >= argc) {
                fprintf(stderr, "korvex-sim: %s needs %s\n", a.c_str(), what);
                exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            fputs(usage, stdout);
            exit(0);
        } else if (a == "--tcp") {
            if (!parse_int(value("a port"), 0, 65535, &opt.tcp_port)) return -1;
        } else if (a == "--pty") {
            opt.pty = true;
        } else if (a == "--com") {
            if (!parse_int(value("a number"), 1, 1000, &opt.com)) return -1;
        } else if (a == "--ports-dir") {
            opt.ports_dir = value("a folder");
        } else if (a == "--baud") {
            if (!parse_int(value("a rate"), 1, 10000000, &opt.baud) || baud_index_of(opt.baud) < 0) return -1;
        } else if (a == "--pace") {
            opt.pace = true;
        } else if (a == "--check-baud") {
            opt.check_baud = true;
        } else if (a == "--deterministic") {
            opt.deterministic = true;
        } else if (a == "--version-text") {
            opt.version_text = value("a text");
        } else if (a == "--autosend-ms") {
            if (!parse_int(value("milliseconds"), 1, 60000, &opt.autosend_ms)) return -1;
        } else if (a == "--fault") {
            fault f;
            const char *text = value("a fault");
            if (!parse_fault(text, &f)) {
                fprintf(stderr, "korvex-sim: unknown fault %s\n", text);
                return -1;
            }
            opt.faults.push_back(f);
        } else if (a == "--histogram") {
            opt.histogram = value("SETUP[,MEAN,SIGMA,PEAK]");
        } else if (a == "--ready") {
            opt.ready = value("a list");
        } else if (a == "--control") {
            opt.control = true;
        } else if (a == "--setup-scope") {
            opt.setup_scope = value("a folder");
        } else {
            fprintf(stderr, "korvex-sim: unknown option %s\n", a.c_str());
            return -1;
        }
    }
    // True when both transports or neither were given.
    if ((opt.tcp_port >= 0) == opt.pty) {
        fprintf(stderr, "korvex-sim: give exactly one of --tcp PORT and --pty\n");
        return -1;
    }
    if (!opt.setup_scope.empty() && opt.tcp_port < 0) {
        fprintf(stderr, "korvex-sim: --setup-scope needs --tcp\n");
        return -1;
    }
    return 0;
}

} // namespace

// Settings are applied to the unit before the transport opens: open_pty reads the unit's rate to
// set the terminal. "ready" is printed only when the listener or terminal exists.
int main(int argc, char **argv) {
    if (parse_args(argc, argv) != 0) {
        fputs("Try korvex-sim --help\n", stderr);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    prctl(PR_SET_TIMERSLACK, 1UL); // paced bytes go out on time, not up to 50 us late
    // Writing to a connection the peer closed then returns an error, which marks that client dead,
    // instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    unit_init(&unit, opt.deterministic ? 1 : 0, now_seconds());
    if (!opt.histogram.empty() && !apply_histogram(opt.histogram.c_str())) {
        fprintf(stderr, "korvex-sim: bad histogram %s\n", opt.histogram.c_str());
        return 2;
    }
    // Set before open_pty, which sets the terminal's speed from it; parse_args has already checked
    // that the rate is known.
    unit.baud_index = baud_index_of(opt.baud);
    if (!opt.version_text.empty())
        snprintf(unit.version, sizeof unit.version, "%s", opt.version_text.c_str());
    if (opt.deterministic)
        garbage_seed = 0x2545F491u;
    else
        garbage_seed ^= (uint32_t)getpid() ^ (uint32_t)time(nullptr);
    faults = opt.faults;
    if (unit_set_ready_schedule(&unit, opt.ready.c_str()) != 0) {
        fprintf(stderr, "korvex-sim: --ready needs a list of 0..3 such as 0,1,3\n");
        return 2;
    }

    if (opt.tcp_port >= 0) {
        int port = open_tcp(opt.tcp_port);
        if (port < 0) {
            fprintf(stderr, "korvex-sim: cannot listen on 127.0.0.1:%d: %s\n", opt.tcp_port, strerror(errno));
            return 1;
        }
        if (!opt.setup_scope.empty()) setup_scope(opt.setup_scope, port);
        printf("tcp 127.0.0.1 %d\n", port);
    } else {
        if (open_pty() != 0) {
            fprintf(stderr, "korvex-sim: cannot create a pseudo-terminal: %s\n", strerror(errno));
            return 1;
        }
        printf("pty %s\n", pty_path.c_str());
        if (opt.com) {
            if (make_link() != 0)
                fprintf(stderr, "korvex-sim: cannot create the link for COM%d: %s\n", opt.com,
                        strerror(errno));
            else
                printf("link %s\n", link_path.c_str());
        }
    }
    printf("ready\n");
    fflush(stdout);

    while (!stop_flag) {
        double now = now_seconds();
        // Wakes at least once a second even when nothing is due.
        double wake = now + 1.0;
        std::vector<pollfd> fds;
        if (opt.control) fds.push_back({STDIN_FILENO, POLLIN, 0});
        if (listen_fd >= 0) fds.push_back({listen_fd, POLLIN, 0});
        size_t first_client = fds.size();
        for (client &c : clients) {
            bool want_out = false;
            double next = flush_client(c, now, &want_out);
            // The frame is due now and the next one an interval from now, not from the missed due
            // time, so a late pass never sends a burst to catch up.
            if (c.autosend && now >= c.next_autosend) {
                send_autosend_frame(c, now, now);
                c.next_autosend = now + opt.autosend_ms / 1000.0;
                next = flush_client(c, now, &want_out);
            }
            if (c.autosend && c.next_autosend < wake) wake = c.next_autosend;
            if (next < wake) wake = next;
            // POLLOUT only when the last write found the descriptor full; otherwise the due time
            // bounds the wait.
            fds.push_back({c.fd, (short)(POLLIN | (want_out ? POLLOUT : 0)), 0});
        }
        // Measured again after flushing, which took time, and never negative.
        double left = wake - now_seconds();
        if (left < 0) left = 0;
        timespec ts;
        ts.tv_sec = (time_t)left;
        ts.tv_nsec = (long)((left - (double)ts.tv_sec) * 1e9);
        int r = ppoll(fds.data(), fds.size(), &ts, nullptr);
        if (r < 0 && errno != EINTR) break;
        now = now_seconds();
        size_t k = 0;
        // The pollfd entries are read back in the order they were pushed: standard input,
        // listener, then the clients.
        bool control_ready = opt.control && fds[k++].revents;
        // A connection that is already pending is taken before a control
        // command, so a command right after a connect finds its client.
        if (listen_fd >= 0 && (fds[k++].revents & POLLIN)) {
            int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                int one = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                client c{};
                c.fd = fd;
                clients.push_back(c);
            }
        }
        if (control_ready) read_control(now);
        // A client accepted in this pass has no pollfd entry yet, so the bound on the fds count
        // keeps indexes aligned; clients keep their order until removal below.
        for (size_t i = 0; r > 0 && i + first_client < fds.size() && i < clients.size(); i++)
            if (fds[first_client + i].revents & (POLLIN | POLLHUP | POLLERR)) read_client(clients[i], now);
        // Dead clients are removed only after all reads, so the indexes above matched the pollfd
        // list.
        for (size_t i = 0; i < clients.size();) {
            if (clients[i].dead) {
                close(clients[i].fd);
                clients.erase(clients.begin() + (long)i);
            } else {
                i++;
            }
        }
    }
    // The link is removed on exit; the terminal's kept side is closed last, after all client
    // descriptors.
    if (!link_path.empty()) unlink(link_path.c_str());
    for (client &c : clients)
        close(c.fd);
    if (pty_keep >= 0) close(pty_keep);
    return 0;
}
