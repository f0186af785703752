/*
 * The exchange loop: exchange_frame, receive_frame and the button poll. It
 * owns the time limits, the re-entrancy guard and the button check; bytes
 * go through transport.h, frames through frame.h, user events through the
 * hooks the program registers (link_hooks.h). It must not touch a port, a
 * socket, a panel or Qt directly.
 */
#include "link/exchange.h"

#include "link/link_health.h"
#include "link/link_hooks.h"
#include "link/serial_com.h"
#include "link/transport.h"
#include "support/sys.h"

#include <cstring>

#ifdef __linux__
#include <sys/prctl.h>
#endif

frame_data data_out;
frame_data data_in;
exch_buffer exch;
int exch_active = 0;

namespace {

// Longest single blocking wait while the link is quiet and no user
// interface is registered; with one, waits end at the next look at it.
const double wait_slice = 0.005;

// How often a running exchange looks at the user interface (buttons,
// repaints): often enough that STOP ends a wait within a few milliseconds
// and the displays keep pace with the eye, rarely enough that processing
// events, by far the costliest step of a pass, is not paid for every frame
// of a fast link. Kept across exchanges, so back-to-back exchanges share it.
const double ui_poll_interval = 0.005;
double next_ui_poll = 0.0; // sys_timer time of the next look

// On a serial line a look that falls due while a reply is on its way waits
// for the next request, by up to this much: a repaint taken just before the
// reply's last byte holds up the next request by its whole cost, while one
// taken right after a request goes out overlaps the line time of the
// request and its reply. At 115200 baud an exchange takes a few
// milliseconds, so the next request comes within this delay; on a slower
// line, or while no reply comes, the look is at most this much late.
const double serial_look_delay = 0.015;

double look_delay(const connect_data *link) {
    return link->mode == LINK_MODE_RS232 ? serial_look_delay : 0.0;
}

// Right after a request has gone out over TCP the socket is read without
// blocking for a short while: a reply over loopback is there within tens of
// microseconds, and a blocking wait would add the cost of waking up to
// every exchange. A serial line does not spin: its reply cannot come sooner
// than its line time, so the loop sleeps instead (see line_wait).
double spin_time(const connect_data *link) {
    return link->mode == LINK_MODE_TCP ? 0.0002 : 0.0;
}

// Shortest and longest single sleep for line time: a shorter one costs
// about what a wake-up on the first byte costs; a longer one is split so
// that the screen is looked at in between.
const double min_line_nap = 0.0005;
const double max_line_nap = 0.02;

// The time a serial line needs for count more bytes (10 bits a byte), less
// a byte's time so that the loop is awake when the last byte comes; 0 on
// TCP or when that is too short to be worth a sleep.
double line_wait(const connect_data *link, int count) {
    if (link->mode != LINK_MODE_RS232 || link->baudrate <= 0 || count <= 1) return 0.0;
    const double t = (count - 1) * 10.0 / link->baudrate;
    return t >= min_line_nap ? t : 0.0;
}

// Sleeps the given seconds without looking at the link. The first call
// asks the kernel to end sleeps on time: by default they may end up to
// 50 us late, twice in every exchange on a serial line.
void nap(double seconds) {
#ifdef __linux__
    static const bool on_time = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)on_time;
#endif
    sys_sleep(seconds);
}

// How long a wait that starts at now may block: until the deadline, and
// while the user interface is still looked at (watch_ui) no longer than
// until the next look.
double wait_limit(double now, double deadline, bool watch_ui, double delay = 0.0) {
    double limit = deadline - now;
    if (watch_ui) {
        const double to_ui = next_ui_poll + delay - now;
        if (to_ui < limit) limit = to_ui;
    } else if (wait_slice < limit) {
        limit = wait_slice;
    }
    return limit > 0 ? limit : 0.0;
}

// Set when receive_frame left the bytes that followed its frame in the
// buffer for the next receive_frame; any request clears them.
bool autosend_tail = false;

// Moves what follows a taken frame to the front of the buffer.
void keep_tail(int frame_size) {
    int rest = exch.count - frame_size;
    if (rest <= 0) {
        exch.count = 0;
        return;
    }
    std::memmove(exch.data, exch.data + frame_size, (size_t)rest);
    exch.count = rest;
    autosend_tail = true;
}

// Removes a frame from the front of the buffer, keeping what follows it.
void drop_frame(int frame_size) {
    int rest = exch.count - frame_size;
    if (rest > 0) std::memmove(exch.data, exch.data + frame_size, (size_t)rest);
    exch.count = rest > 0 ? rest : 0;
}

// The common opening checks of both exchange operations. Returns 0 to go on.
int check_call(connect_data *link, int rx_max, const uint16_t *rx_words) {
    if (exch_active) return LINK_BUSY;
    if (!link) return LINK_ERR_CALL;
    if (link->status < 1) return LINK_ERR_NO_CONNECTION;
    if (rx_max < 0 || rx_max > FRAME_MAX_WORDS || (rx_max > 0 && !rx_words)) return LINK_ERR_CALL;
    return 0;
}

// frame_scan, counting the bytes it discards ahead of a header.
int scan_counted(frame_rx *rx) {
    const int held = exch.count;
    const int scan = frame_scan(&exch, rx);
    if (exch.count < held) link_stats.stray_bytes += (uint64_t)(held - exch.count);
    return scan;
}

// Releases the guard and passes the code through.
int finish(int code) {
    exch_active = 0;
    return code;
}

// Whether the exchange still looks at the user interface: until a button
// code is pending.
bool watching(int button) {
    return !button && link_ui()->poll_event;
}

// The button check at time now, when a look at the user interface is due
// (put off by delay) and no code is pending yet. Returns 1 when
// user-interface events were processed.
int poll_buttons_at(double now, int *button, double delay = 0.0) {
    if (*button || !link_ui()->poll_event) return 0;
    if (now < next_ui_poll + delay) return 0;
    next_ui_poll = now + ui_poll_interval;
    *button = test_buttons(nullptr, nullptr, nullptr);
    return 1;
}

int poll_buttons(int *button) {
    return poll_buttons_at(sys_timer(), button);
}

} // namespace

int test_buttons(int *panel, int *control, int *event) {
    const link_ui_hooks *ui = link_ui();
    int p = 0, c = 0;
    int kind = ui->poll_event ? ui->poll_event(&p, &c) : 0;
    if (panel) *panel = kind ? p : 0;
    if (control) *control = kind ? c : 0;
    if (event) *event = kind;
    if (kind != LINK_EVENT_COMMIT && kind != LINK_EVENT_USER) return 0;
    if (p <= 0) return 0;
    for (int i = 0; i < ui->button_count; i++) {
        const link_button &b = ui->buttons[i];
        if (*b.panel != p || b.control != c) continue;
        if (kind == LINK_EVENT_USER && b.panel != ui->main_panel)
            continue; // queued user events count on the main panel only
        return b.code;
    }
    return 0;
}

int exchange_frame(connect_data *link, int order, int argument, const uint16_t *tx_words, int tx_count,
                   uint16_t *rx_words, int rx_max, int *rx_count) {
    int code = check_call(link, rx_max, rx_words);
    if (code) return code;
    if (order < 0 || order > 255 || tx_count < 0 || tx_count > FRAME_MAX_WORDS || (tx_count > 0 && !tx_words))
        return LINK_ERR_CALL;

    exch_active = 1;
    autosend_tail = false;
    frame_build_request(&data_out, order, argument, tx_words, tx_count);
    int size = frame_encode(&data_out, exch.data, FRAME_RX_SIZE);
    exch.count = size;

    int button = 0;
    code = link_send(link, exch.data, size);
    if (code) return finish(code);
    const double sent = sys_timer();
    double start = sent;
    while (link_output_pending(link) > 0) {
        poll_buttons(&button);
        start = sys_timer();
        if (start - sent >= EXCH_SEND_TIMEOUT) {
            link_stats.timeouts++;
            return finish(LINK_ERR_SEND_TIMEOUT);
        }
        link_wait_output(link, wait_limit(start, sent + EXCH_SEND_TIMEOUT, watching(button)));
        start = sys_timer();
    }

    exch.count = 0;
    frame_rx rx;
    frame_rx_reset(&rx);
    const double deadline = start + EXCH_REPLY_TIMEOUT;
    const double spin_until = start + spin_time(link);
    // A due look at the screen is taken now, while the request and its
    // reply are on the line, rather than between a reply and the next
    // request.
    poll_buttons_at(start, &button);
    int napped_for = 0; // the frame length whose line time was slept
    for (;;) {
        const int before = exch.count;
        code = link_receive(link, &exch, LINK_LINE_ERRORS_EXCHANGE);
        if (code) return finish(code);
        const bool grew = exch.count > before;
        int scan = scan_counted(&rx);
        if (scan < 0) return finish(scan);
        if (scan == 1 && !frame_reply_answers(data_out.order, exch.data[FRAME_OFS_ORDER])) {
            // A complete frame that answers an earlier request (late, or
            // sent twice): drop it and search what followed it at once.
            drop_frame(rx.frame_size);
            frame_rx_reset(&rx);
            continue;
        }
        if (scan == 1) {
            if (frame_accept(exch.data, rx.frame_size, &data_in) != 0) {
                link_stats.crc_errors++;
                return finish(LINK_ERR_CRC);
            }
            const double now = sys_timer();
            link_health_frame(&link_stats, now, now - start);
            if (data_in.order != data_out.order && data_in.order == ORDER_UNKNOWN)
                return finish(LINK_ERR_UNKNOWN_ORDER);
            if (frame_copy_words(&data_in, rx_words, rx_max, rx_count) != 0) return finish(LINK_ERR_FRAME_SIZE);
            if (button) return finish(button);
            return finish(frame_success_code(&data_in));
        }
        const double now = sys_timer(); // one clock reading serves the rest of the pass
        if (poll_buttons_at(now, &button, look_delay(link))) continue; // events took their time: read again first
        if (now >= deadline) break;
        // Part of a frame is in: on a serial line the rest of the frame
        // needs its line time, which is slept in one piece instead of waking
        // for every few bytes. Until the header is in, the frame is taken to
        // be as long as the reply the caller expects (a shorter reply, such
        // as a refusal, is then read a little late); once the header is in,
        // its own length counts. Each length is slept for once: what is still
        // missing after that is late, and is waited for as it comes. Nothing
        // is slept before the first bytes: a port that delivers faster than
        // its nominal rate (a USB device, a pseudo-terminal) then answers at
        // its own pace.
        const int expected = rx.header_found ? rx.frame_size : FRAME_HEADER_SIZE + 2 * rx_max;
        if (grew && expected > napped_for) {
            // The sleep is not cut short for a look at the screen (a short
            // frame's line time is well below what a button press may wait),
            // only split for a long block on a slow line.
            double t = line_wait(link, expected - exch.count);
            if (t > 0) {
                const double left = deadline - now;
                if (t > max_line_nap)
                    t = max_line_nap; // slept again after the next look at the screen
                else
                    napped_for = expected;
                nap(t < left ? t : left);
                continue;
            }
        }
        if (now < spin_until) continue;
        link_wait_input(link, wait_limit(now, deadline, watching(button), look_delay(link)));
    }
    link_stats.timeouts++;
    return finish(LINK_ERR_RECV_TIMEOUT);
}

int receive_frame(connect_data *link, void (*callback)(void), double interval, uint16_t *rx_words, int rx_max,
                  int *rx_count) {
    int code = check_call(link, rx_max, rx_words);
    if (code) return code;

    exch_active = 1;
    // Frames the unit sent back to back may already sit behind the last one
    // taken; they are the next frames, not stale bytes.
    if (!autosend_tail) exch.count = 0;
    autosend_tail = false;
    frame_rx rx;
    frame_rx_reset(&rx);
    double last_call = sys_timer();
    int button = 0;
    const bool has_ui = link_ui()->poll_event != nullptr;
    for (;;) {
        if (interval != 0 && callback && sys_timer() - last_call >= interval) {
            last_call = sys_timer();
            callback();
        }
        const int before = exch.count;
        // The buttons are looked at on every due pass, also after a press:
        // this wait has no time limit, so a STOP must end it even when an
        // earlier press is pending and no frame ever comes. The first other
        // press is kept; the parameter buttons do not count here.
        if (has_ui && sys_timer() >= next_ui_poll) {
            next_ui_poll = sys_timer() + ui_poll_interval;
            int pressed = test_buttons(nullptr, nullptr, nullptr);
            if (pressed == LINK_STOP || pressed == LINK_BTN_REC_START || pressed == LINK_BTN_REC_STOP)
                return finish(LINK_STOP);
            if (!button && pressed != LINK_BTN_SEND_PARA && pressed != LINK_BTN_READ_PARA) button = pressed;
        }
        code = link_receive(link, &exch, LINK_LINE_ERRORS_RECEIVE);
        if (code) return finish(code);
        const bool grew = exch.count > before;
        int scan = scan_counted(&rx);
        if (scan < 0) return finish(scan);
        if (scan == 0) {
            const double now = sys_timer();
            double limit = wait_limit(now, now + 3600.0, has_ui);
            if (interval != 0 && callback) {
                const double to_call = last_call + interval - now;
                if (to_call < limit) limit = to_call > 0 ? to_call : 0.0;
            }
            if (!grew) link_wait_input(link, limit);
            continue;
        }
        if (frame_accept(exch.data, rx.frame_size, &data_in) != 0) {
            link_stats.crc_errors++;
            return finish(LINK_ERR_CRC);
        }
        link_health_frame(&link_stats, 0.0, -1.0);
        if (data_in.order != ORDER_LIVE_DATA) return finish(LINK_ERR_UNKNOWN_ORDER);
        keep_tail(rx.frame_size);
        if (frame_copy_words(&data_in, rx_words, rx_max, rx_count) != 0) return finish(LINK_ERR_FRAME_SIZE);
        return finish(button ? button : LINK_AUTOSEND);
    }
}
