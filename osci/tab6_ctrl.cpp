/*
 * The oscillograph settings panel: the mode of each channel, its callbacks,
 * the master buttons and the test whether both channels are set up alike.
 * Touches only tab6's controls and, through the display, the pretrigger
 * cursors of the oscillograph window.
 */
#include "osci/tab6_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "osci/osci1_ctrl.h"
#include "params/conditions.h"
#include "params/conditions_list.h"
#include "params/tab2_ctrl.h"
#include "platform/ui.h"

namespace {

/* The tab6 controls of one channel. */
struct osci_controls {
    int ring;       // mode ring: -1 Off, 0 Auto, 1 Once
    int skip;       // skip count
    int pretrigger; // pretrigger
    int condition;  // record condition list
};

const osci_controls channel_controls[2] = {{TAB6_MODE_A, TAB6_SKIP_A, TAB6_PRETRIGGER_A, TAB6_RECORD_COND_A},
                                           {TAB6_MODE_B, TAB6_SKIP_B, TAB6_PRETRIGGER_B, TAB6_RECORD_COND_B}};

} // namespace

void set_oszi_mode(int channel, int mode) {
    if (channel < 0 || channel > 1 || tab6 <= 0) return;
    if (mode != OSZI_OFF && mode != OSZI_AUTO && mode != OSZI_ONCE) return;
    const osci_controls &c = channel_controls[channel];
    const int dim = mode == OSZI_OFF;
    ui_set_dimmed(tab6, c.pretrigger, dim);
    ui_set_dimmed(tab6, c.skip, dim);
    ui_set_dimmed(tab6, c.condition, dim);
    ui_set_label(tab6, c.ring,
                 mode == OSZI_OFF ? "Trigger = Off"
                                  : (mode == OSZI_ONCE ? "Trigger = Once" : "Trigger = Auto"));
    ui_set_int(tab6, c.ring, mode);
    if (mode == OSZI_OFF) {
        ui_set_int(tab6, c.skip, 0);
    } else {
        // A recording needs at least every sample: a skip count of 0 means off.
        int skip = 0;
        if (ui_get_int(tab6, c.skip, &skip) == UI_OK && skip == 0) ui_set_int(tab6, c.skip, 1);
    }
}

int get_oszi_mode(int channel) {
    if (channel < 0 || channel > 1 || tab6 <= 0) return OSZI_OFF;
    int mode = OSZI_OFF;
    if (ui_get_int(tab6, channel_controls[channel].ring, &mode) != UI_OK) return OSZI_OFF;
    return mode;
}

int test_osci_setting(const para_block *para) {
    if (!para) return 0;
    if (para->osci_skip_a != para->osci_skip_b) return 0;
    if (para->osci_pretrigger_a != para->osci_pretrigger_b) return 0;
    for (int i = 0; i < 3; i++)
        if (para->osci_record_cond_a[i] != para->osci_record_cond_b[i]) return 0;
    return 1;
}

void place_pretrigger_cursors(void) {
    osci_place_pretrigger_cursors();
}

void set_osci_master(int direction) {
    if (tab6 <= 0 || (direction != 0 && direction != 1)) return;
    const osci_controls &from = channel_controls[direction];
    const osci_controls &to = channel_controls[1 - direction];
    int v = 0;
    if (ui_get_int(tab6, from.skip, &v) == UI_OK) ui_set_int(tab6, to.skip, v);
    if (ui_get_int(tab6, from.pretrigger, &v) == UI_OK) ui_set_int(tab6, to.pretrigger, v);
    uint16_t cond[COND_WORDS] = {0};
    int index = -1;
    if (ui_list_get_index(tab6, from.condition, &index) == UI_OK &&
        string2cond(cond, nullptr, COND_EVENT, tab6, from.condition, index) == COND_OK)
        cond2string(cond, nullptr, COND_EVENT, tab6, to.condition);
    place_pretrigger_cursors();
}

// ---- callbacks ----

namespace {

/* The channel (0 A, 1 B) a tab6 control belongs to, or -1. */
int channel_of(int control) {
    for (int ch = 0; ch < 2; ch++) {
        const osci_controls &c = channel_controls[ch];
        if (control == c.ring || control == c.skip || control == c.pretrigger || control == c.condition)
            return ch;
    }
    return -1;
}

} // namespace

int CC_TAB6(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_ONCE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    const int ch = channel_of(control);
    int mode = OSZI_OFF;
    if (ch < 0 || ui_get_int(panel, control, &mode) != UI_OK) return 0;
    // Channel B cannot record while it has no input.
    if (ch == 1 && para_pc.input_source_b == SOURCE_B_OFF) mode = OSZI_OFF;
    set_oszi_mode(ch, mode);
    return 0;
}

int CC_NUMS_TAKESAMPLES(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    const int ch = channel_of(control);
    int skip = 1;
    if (ch >= 0 && ui_get_int(panel, control, &skip) == UI_OK && skip == 0) set_oszi_mode(ch, OSZI_OFF);
    return 0;
}

int CC_CBTN_MASTER(int, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    set_osci_master(control == TAB6_A_MASTER ? 0 : 1);
    return 0;
}

int CC_PRETRIGGER(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    place_pretrigger_cursors();
    return 0;
}
