/*
 * VIDEO mode (see video_mode.h): the loop of the VIDEO button, the block
 * transfer of one recording, and the button that opens the oscillograph
 * window. Drawing is osci1_ctrl's, the arithmetic video_data's.
 */
#include "osci/video_mode.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/graph_ctrl.h"
#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/link_panel.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "params/para_exchange.h"
#include "params/tab2_ctrl.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "recorder/tab5_ctrl.h"

#include <cstdio>
#include <cstring>

// Holds the last recording of each channel and runs VIDEO mode. The VIDEO button's callback
// snapshots both channel modes and enters a polling loop. Each live-data poll can report channel
// A, B or both ready; the loop then fetches those recordings block by block through
// videodata_exchange and draws them. The shared run flag keeps the loop going: each cycle clears
// it, and only a handled result sets it again. A second button opens the oscillograph window and
// draws whatever was fetched before it was shown.
uint16_t video_dataA[VIDEO_SAMPLES];
uint16_t video_dataB[VIDEO_SAMPLES];
int video_fetched[2] = {0, 0};

namespace {

const int light_grey = 0xE0E0E0;
const int active_red = 0xFF0000;

void append(char *status, const char *text) {
    if (!status) return;
    // The length is bounded by VIDEO_STATUS_SIZE - 1, so at least one byte stays free; text that
    // does not fit is cut off. A null status is ignored.
    size_t used = strnlen(status, VIDEO_STATUS_SIZE - 1);
    std::snprintf(status + used, VIDEO_STATUS_SIZE - used, "%s", text);
}

// Nothing is shown when the panel handle is 0 or negative, or when the text is null.
void show(int panel, int control, const char *text) {
    if (panel > 0 && text) ui_set_text(panel, control, text);
}

void progress_rest(void) {
    ui_set_double(graph1, GRAPH1_PROGRESS_2, 0);
    ui_set_double(graph1, GRAPH1_PROGRESS, 100);
}

// Both buttons stay dimmed while the loop runs; the callback's end undoes this through
// acquisition_buttons_idle.
void buttons_active(void) {
    ui_set_dimmed(mpanel, MPANEL_RUN, 1);
    ui_set_color(mpanel, MPANEL_RUN, light_grey);
    ui_set_dimmed(mpanel, MPANEL_VIDEO, 1);
    ui_set_color(mpanel, MPANEL_VIDEO, active_red);
}

/* Fetches and draws channel ch's recording. Returns the result of the
 * transfer. */
int fetch_channel(int ch, int blocks) {
    // The title goes into the shared str_data, which is 256 bytes, the same as VIDEO_STATUS_SIZE.
    // videodata_exchange then appends its block dots and result text to it.
    std::snprintf(str_data, sizeof str_data,
                  ch == 0 ? "Get new video data (CHAN A) " : "Get new video data  (CHAN B) ");
    show_status_line(str_data);
    uint16_t *dest = ch == 0 ? video_dataA : video_dataB;
    // Passing &rawdata means the live data that comes back with the re-arm order also refreshes
    // the live values.
    int r = videodata_exchange(graph1, GRAPH1_STATUS, ch, blocks, str_data, &rawdata, dest, VIDEO_SAMPLES);
    show_status_line(str_data);
    if (r == LINK_OK) {
        // The flag is set only on LINK_OK, so CC_CMDB_ACVIDEO later draws only complete
        // recordings. Drawing happens only while the channel's value trace is on.
        video_fetched[ch] = 1;
        if (ch == 0 ? traces.a_value : traces.b_value) osci_draw_channel(ch);
    }
    return r;
}

/* Fetches the recordings a ready code (3, 4, 5) reports, for channels that
 * are not Off and whose value trace is on; B only when no transfer of A
 * went before it in this cycle (the code is then that of A's last
 * exchange). A channel in Once mode drops to Off after its attempt.
 * Returns 0 when a transfer failed (the loop ends), else 1. */
int fetch_recordings(int mode[2], int code) {
    // The block count depends on the horizontal zoom and is worked out once for both channels.
    const int blocks = video_block_count(traces.osci_hzoom);
    for (int ch = 0; ch < 2; ch++) {
        const int ready = ch == 0 ? (code == LINK_READY_A || code == LINK_READY_AB)
                                  : (code == LINK_READY_B || code == LINK_READY_AB);
        const int shown = ch == 0 ? traces.a_value : traces.b_value;
        // A mode below OSZI_AUTO counts as Off. A channel is fetched only when it is on, its value
        // trace is shown and the code reports it ready.
        if (mode[ch] < OSZI_AUTO || !shown || !ready) continue;
        int r = fetch_channel(ch, blocks);
        if (mode[ch] == OSZI_ONCE) mode[ch] = OSZI_OFF;
        // An invalid recording is not a link failure: its exchanges went
        // through and the unit is armed again, so polling goes on.
        if (r != LINK_OK && r != LINK_ERR_WRITE_INDEX) return 0;
        code = LINK_OK;
    }
    return 1;
}

// mode is the callback's copy, so Once channels dropping to Off do not touch the panel.
void video_loop(int mode[2]) {
    uint16_t words[LIVE_WORDS];
    double rate_start = sys_timer();
    int frames = 0, activity = 0;
    std::snprintf(str_data, sizeof str_data, "Reading 0 frames per second.");
    show_status_line(str_data);

    while (run > 0) {
        // Reached at start or after every Once channel has had its attempt.
        if (mode[0] < OSZI_AUTO && mode[1] < OSZI_AUTO) {
            show_status_line("Data aquisiton stopped.");
            run = 0;
            break;
        }
        int r = LINK_OK;
        // When run is anything but 1, no frame is exchanged and r stays LINK_OK, so the cycle
        // counts as a poll without news.
        if (run == 1) {
            int count = 0;
            r = exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_RECORDING_STATE, nullptr, 0, words,
                               LIVE_WORDS, &count);
            if (r == LINK_OK || (r >= LINK_READY_A && r <= LINK_READY_AB))
                live_data_from_words(&rawdata, words);
        }
        // Cleared here so that any result not handled below ends the loop; each handled case sets
        // it back to 1.
        run = 0;
        if (r >= LINK_READY_A && r <= LINK_READY_AB) {
            // A failed transfer leaves run at 0 and ends the loop.
            if (!fetch_recordings(mode, r)) break;
            r = LINK_OK; // the cycle goes on as for a poll without news
        }

        switch (r) {
        case LINK_OK: {
            npoints++;
            update_DATA(&rawdata, &traces);
            frames++;
            const double now = sys_timer();
            // The count is divided by the fixed 2 s window, for example 50 frames gives 25 frames
            // per second.
            if (now - rate_start > 2.0) {
                std::snprintf(str_data, sizeof str_data, "Reading %f frames per second.", frames / 2.0);
                frames = 0;
                rate_start = now;
            } else {
                // activity runs 0..99, so the progress bar steps from 100 down to 1 and wraps.
                activity = (activity + 1) % 100;
            }
            show_status_line(str_data);
            ui_set_double(graph1, GRAPH1_PROGRESS, 100.0 - activity);
            run = 1;
            break;
        }
        // Between two polls; run is set first so that a STOP pressed while
        // the action runs ends the loop.
        case LINK_BTN_RESET:
            run = 1;
            direct_order("Ordering unit to reset channels A and B ... ", ORDER_RESET_CHANNELS, ARG_RESET_AB);
            break;
        case LINK_BTN_NORM:
            run = 1;
            direct_order("Ordering unit to acquire norm factor ... ", ORDER_NORM_NOW, ARG_NONE);
            break;
        case LINK_BTN_READ_PARA:
        case LINK_BTN_SEND_PARA:
            run = 1;
            if (r == LINK_BTN_READ_PARA)
                parameter_read_flow();
            else
                parameter_send_flow();
            // The time spent in the parameter dialogs would lower the rate, so the window
            // restarts.
            frames = 0;
            rate_start = sys_timer();
            break;
        default:
            // run stays 0 here, so the text of an unknown result is the last thing shown before
            // the loop ends.
            show_status_line(link_video_text(r));
            break;
        }
    }
}

} // namespace

int videodata_exchange(int panel, int control, int channel, int blocks, char *status, live_data *data,
                       uint16_t *dest, int count) {
    // One static buffer serves every call. It is sized for the most blocks, and block n is placed
    // at VIDEO_BLOCK_WORDS * n.
    static uint16_t buffer[VIDEO_MAX_BLOCKS * VIDEO_BLOCK_WORDS];
    // video_block_argument returns a negative value for a block count it does not accept, so that
    // check also rejects the count.
    if (!status || !dest || channel < 0 || channel > 1 || video_block_argument(channel, blocks, 0) < 0) {
        if (status) std::snprintf(status, VIDEO_STATUS_SIZE, "%s", link_long_text(LINK_ERR_CALL));
        show(panel, control, status);
        return LINK_ERR_CALL;
    }
    int write_index = -1;
    for (int n = 0; n < blocks; n++) {
        int got = 0;
        int r = exchange_frame(&connect, ORDER_RECORDING_BLOCK, video_block_argument(channel, blocks, n),
                               nullptr, 0, buffer + VIDEO_BLOCK_WORDS * n, VIDEO_BLOCK_WORDS, &got);
        if (r != LINK_OK) {
            r = switch_status(r, status, VIDEO_STATUS_SIZE);
            show(panel, control, status);
            return r;
        }
        append(status, n == blocks - 1 ? ". " : ".");
        show(panel, control, status);
        // The argument of the frame received for the last block carries the write index. If a
        // transfer stops early, the index stays -1.
        if (n == blocks - 1) write_index = data_in.argument;
    }

    uint16_t words[LIVE_WORDS];
    int got = 0;
    // With no data, no reply words are requested.
    int r = exchange_frame(&connect, ORDER_LIVE_DATA, channel == 0 ? ARG_LIVE_REARM_A : ARG_LIVE_REARM_B,
                           nullptr, 0, data ? words : nullptr, data ? LIVE_WORDS : 0, data ? &got : nullptr);
    // Every result, success included, passes through switch_status, which writes status.
    r = switch_status(r, status, VIDEO_STATUS_SIZE);
    show(panel, control, status);
    if (r != LINK_OK) return r;
    if (data) live_data_from_words(data, words);

    // The index is checked only after the re-arm, so the unit is armed again even when the
    // recording is dropped.
    if (!video_write_index_valid(write_index)) {
        std::snprintf(status, VIDEO_STATUS_SIZE, link_long_text(LINK_ERR_WRITE_INDEX), write_index);
        show(panel, control, status);
        return LINK_ERR_WRITE_INDEX;
    }
    interleave_data(blocks, buffer, dest, count, write_index);
    return LINK_OK;
}

int CC_CBTN_VIDEO(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // Ignored while a parameter exchange runs or a loop is already active.
    if (event != UI_EVENT_COMMIT || exch_active || run) return 0;
    prep_for_video_curve();
    run = 1;
    buttons_active();
    // The modes are read once; changes on the panel take effect at the next press.
    int mode[2] = {get_oszi_mode(0), get_oszi_mode(1)};
    video_loop(mode);
    run = 0;
    progress_rest();
    set_rec_buttons(0, recorder);
    acquisition_buttons_idle();
    return 0;
}

int CC_CMDB_ACVIDEO(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || osci1 <= 0) return 0;
    ui_set_panel_maximised(osci1, 0);
    ui_display_panel(osci1);
    // Recordings are drawn only on the first opening; after that, fetch_channel draws each new
    // recording itself.
    if (!osci_vis) {
        osci_vis = 1;
        // The window shows what was fetched before it opened.
        for (int ch = 0; ch < 2; ch++)
            if (video_fetched[ch] && (ch == 0 ? traces.a_value : traces.b_value)) osci_draw_channel(ch);
        osci_apply_window();
    }
    return 0;
}

void register_osci_callbacks(void) {
    // Each name is the callback name given in the resource file and is paired here with its
    // function.
    static const struct {
        const char *name;
        ui_callback fn;
    } callbacks[] = {{"CC_CBTN_VIDEO", CC_CBTN_VIDEO},
                     {"CC_CMDB_ACVIDEO", CC_CMDB_ACVIDEO},
                     {"CC_OSCI1", CC_OSCI1},
                     {"CC_VSLIDE", CC_VSLIDE},
                     {"CC_HSLIDE", CC_HSLIDE},
                     {"CC_CURSOR", CC_CURSOR},
                     {"CC_CURSOR_EN", CC_CURSOR_EN},
                     {"CC_BINS_SCALEX", CC_BINS_SCALEX},
                     {"CC_OSCILLOGPH", CC_OSCILLOGPH},
                     {"CC_CMDB_OSCI_SAVE", CC_CMDB_OSCI_SAVE},
                     {"CC_TAB6", CC_TAB6},
                     {"CC_RING_ONCE", CC_RING_ONCE},
                     {"CC_NUMS_TAKESAMPLES", CC_NUMS_TAKESAMPLES},
                     {"CC_CBTN_MASTER", CC_CBTN_MASTER},
                     {"CC_PRETRIGGER", CC_PRETRIGGER}};
    for (const auto &c : callbacks)
        ui_register_callback(c.name, c.fn);
}
