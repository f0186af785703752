/*
 * The general settings panel: scan mode and interval, the norm-factor order
 * (its button also sits on tab13), and the right clicks of the panel. Does
 * not touch the analog output controls on the same panel.
 */
#include "params/tab7_ctrl.h"

#include "link/frame.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "params/settings_panels.h"
#include "params/tab2_ctrl.h"
#include "platform/ui.h"

void set_scan_mode(int mode) {
    if (tab7 <= 0) return;
    ui_set_int(tab7, TAB7_SCAN_INTERVAL, mode != SCAN_FASTEST ? SCAN_DEFINED_US : SCAN_FASTEST_US);
    ui_set_dimmed(tab7, TAB7_SCAN_INTERVAL, mode == SCAN_FASTEST);
}

int CC_TAB7(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_SCANSETTING(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    int mode;
    if (event == UI_EVENT_COMMIT && panel > 0 && panel == tab7 && ui_get_int(panel, control, &mode) == UI_OK)
        set_scan_mode(mode);
    return 0;
}

int CC_NUMS_SCANRATE(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_NUMS_NORMTIMECONSTANT(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_DIRTOUTPUT(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_RING_NORMCOND1(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_CMDB_NORM_NOW(int, int, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event == UI_EVENT_COMMIT)
        direct_order("Ordering unit to acquire norm factor ... ", ORDER_NORM_NOW, ARG_NONE);
    return 0;
}
