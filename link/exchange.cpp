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

frame_data data_out;
frame_data data_in;
exch_buffer exch;
int exch_active = 0;

namespace {

// Longest single blocking wait while the link is quiet: short enough that a
// button press or a late byte is seen within about a millisecond, long
// enough that a quiet slow line costs no processor time.
const double wait_slice = 0.001;

// Right after a request has gone out the link is polled without blocking
// for a short while: a reply over loopback or a fast line is there within
// tens of microseconds, and a blocking wait would add the cost of waking up
// to every exchange. The time is short enough to cost a slow line little
// (about 1 % of a processor at 115200 bit/s); on a terminal it is shorter,
// because a polling process there competes with the kernel work that
// delivers the bytes.
double spin_time(const connect_data *link) {
    return link->mode == LINK_MODE_TCP ? 0.0002 : 0.0001;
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

// One pass of the button check: polls while no code is pending. Returns 1
// when user-interface events were processed in this pass.
int poll_buttons(int *button) {
    if (*button || !link_ui()->poll_event) return 0;
    *button = test_buttons(nullptr, nullptr, nullptr);
    return 1;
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
    double start = sys_timer();
    while (link_output_pending(link) > 0) {
        poll_buttons(&button);
        if (sys_timer() - start >= EXCH_SEND_TIMEOUT) {
            link_stats.timeouts++;
            return finish(LINK_ERR_SEND_TIMEOUT);
        }
        link_wait_output(link, wait_slice);
    }

    exch.count = 0;
    frame_rx rx;
    frame_rx_reset(&rx);
    start = sys_timer();
    const double spin_until = start + spin_time(link);
    int grew = 0;
    while (sys_timer() - start < EXCH_REPLY_TIMEOUT) {
        // Each pass waits for input first (right after the request nothing
        // can be there yet), except after a pass that took bytes.
        if (!grew) link_wait_input(link, sys_timer() < spin_until ? 0.0 : wait_slice);
        int before = exch.count;
        int processed = poll_buttons(&button);
        code = link_receive(link, &exch, LINK_LINE_ERRORS_EXCHANGE, processed);
        if (code) return finish(code);
        grew = exch.count > before;
        int scan = scan_counted(&rx);
        if (scan < 0) return finish(scan);
        if (scan == 0) continue;
        if (!frame_reply_answers(data_out.order, exch.data[FRAME_OFS_ORDER])) {
            // A complete frame that answers an earlier request (late, or
            // sent twice): drop it and wait on for this request's reply.
            drop_frame(rx.frame_size);
            frame_rx_reset(&rx);
            grew = 1; // what followed it is searched at once
            continue;
        }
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
    for (;;) {
        if (interval != 0 && callback && sys_timer() - last_call >= interval) {
            last_call = sys_timer();
            callback();
        }
        int before = exch.count;
        // The buttons are polled on every pass, also after a press: this
        // wait has no time limit, so a STOP must end it even when an earlier
        // press is pending and no frame ever comes. The first other press
        // is kept; the parameter buttons do not count here.
        int pressed = test_buttons(nullptr, nullptr, nullptr);
        if (pressed == LINK_STOP || pressed == LINK_BTN_REC_START || pressed == LINK_BTN_REC_STOP)
            return finish(LINK_STOP);
        if (!button && pressed != LINK_BTN_SEND_PARA && pressed != LINK_BTN_READ_PARA) button = pressed;
        code = link_receive(link, &exch, LINK_LINE_ERRORS_RECEIVE, link_ui()->poll_event ? 1 : 0);
        if (code) return finish(code);
        int grew = exch.count > before;
        int scan = scan_counted(&rx);
        if (scan < 0) return finish(scan);
        if (scan == 0) {
            if (!grew) link_wait_input(link, wait_slice);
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
