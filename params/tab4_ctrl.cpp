/*
 * The teach tables and the application panel's teach button: the last
 * result received from the unit becomes the reference. Touches the teach
 * cells and tab12's reference only.
 */
#include "params/tab4_ctrl.h"

#include <cmath>

#include "panels/app_state.h"
#include "panels/userif.h"
#include "display/gui_update.h"
#include "params/settings_panels.h"
#include "platform/ui.h"

// The result is 16.16 fixed point, so dividing by 65536 gives digits with the fraction kept: 98304
// gives 1.5 and -32768 gives -0.5.
double teach_digits(int32_t result) {
    return result / 65536.0;
}

int teach_digits_rounded(int32_t result) {
    return static_cast<int>(std::lround(result / 65536.0));
}

void teach_channel(int channel) {
    // A channel outside 0..1, or a teach panel that is not loaded, changes nothing; otherwise row
    // 1 of that channel's table gets the reference.
    if (tab4 <= 0 || channel < 0 || channel > 1) return;
    ui_table_set_double(tab4, channel == 0 ? TAB4_TABLE_A : TAB4_TABLE_B, 1, TEACH_COL_REFERENCE,
                        teach_digits(rawdata.chan[channel].result));
}

void teach_application(void) {
    // Only channel A's result is used here, for both tables and for tab12.
    const int32_t result = rawdata.chan[CHAN_A].result;
    if (tab4 > 0) {
        ui_table_set_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_REFERENCE, teach_digits(result));
        ui_table_set_double(tab4, TAB4_TABLE_B, 1, TEACH_COL_REFERENCE, teach_digits(result));
    }
    // The application panel's reference holds an integer, so it gets the rounded value rather than
    // the fraction.
    if (tab12 > 0) ui_set_int(tab12, TAB12_REFERENCE, teach_digits_rounded(result));
}

int CC_TAB4(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_CMDB_TEACH(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    // Commits from any panel or control other than the three teach buttons fall through to return
    // 0 without touching any cell.
    if (event != UI_EVENT_COMMIT || panel <= 0) return 0;
    if (panel == tab4 && control == TAB4_TEACH_A)
        teach_channel(0);
    else if (panel == tab4 && control == TAB4_TEACH_B)
        teach_channel(1);
    else if (panel == tab12 && control == TAB12_TEACH)
        teach_application();
    return 0;
}
