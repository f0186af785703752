/*
 * The oscillograph settings panel: the mode of each channel and the test
 * whether both channels are set up alike. Touches only tab6's controls.
 */
#include "osci/tab6_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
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

void place_pretrigger_cursors(void) {}
