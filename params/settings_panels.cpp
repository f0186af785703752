/*
 * Registration of the settings panels' callbacks under the names the
 * resource file gives them. Registers only; the callbacks live in the
 * panel files.
 */
#include "params/settings_panels.h"

#include "params/para_compare_flow.h"
#include "platform/ui.h"

// Each name string matches its function's identifier exactly; registering under a different
// spelling would leave the resource file's callback name unresolved when the panels load.
void register_params_callbacks(void) {
    // Static const, so the table is built once; its names are string literals that outlive this
    // call.
    static const struct {
        const char *name;
        // Every entry must share the five-int callback signature the CC_ functions use (panel,
        // control, event, data1, data2).
        ui_callback fn;
    } callbacks[] = {{"CC_TAB2", CC_TAB2},
                     {"CC_TAB3", CC_TAB3},
                     {"CC_RING_TIMER", CC_RING_TIMER},
                     {"CC_RING_CHAN", CC_RING_CHAN},
                     {"CC_CMDB_RESET", CC_CMDB_RESET},
                     {"CC_TAB4", CC_TAB4},
                     {"CC_CMDB_TEACH", CC_CMDB_TEACH},
                     {"CC_TAB7", CC_TAB7},
                     {"CC_RING_SCANSETTING", CC_RING_SCANSETTING},
                     {"CC_NUMS_SCANRATE", CC_NUMS_SCANRATE},
                     {"CC_NUMS_NORMTIMECONSTANT", CC_NUMS_NORMTIMECONSTANT},
                     {"CC_RING_DIRTOUTPUT", CC_RING_DIRTOUTPUT},
                     {"CC_RING_NORMCOND1", CC_RING_NORMCOND1},
                     {"CC_CMDB_NORM_NOW", CC_CMDB_NORM_NOW},
                     {"CC_TAB10", CC_TAB10},
                     {"CC_TAB11", CC_TAB11},
                     {"CC_TAB12", CC_TAB12},
                     {"CC_TAB13", CC_TAB13},
                     {"CC_CMDB_DOSOMETHING", CC_CMDB_DOSOMETHING},
                     {"CC_TAB14", CC_TAB14},
                     {"CC_CMDB_COMPARE", CC_CMDB_COMPARE},
                     {"CC_CHKB_VERIFY", CC_CHKB_VERIFY}};
    // Iterates all 22 entries in table order; adding a callback needs only a new table entry and
    // its declaration.
    for (const auto &c : callbacks)
        ui_register_callback(c.name, c.fn);
}
