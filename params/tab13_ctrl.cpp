/*
 * The application configuration panel: the panel's own callback and the
 * percentage field, which take no commit of their own. A right click is
 * consumed and shows nothing. The reset and norm buttons on it use the
 * channel and general settings callbacks; scale, lock and report belong to
 * the stripchart, the screen lock and the report.
 */
#include "params/settings_panels.h"

#include "platform/ui.h"

int CC_TAB13(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}

int CC_CMDB_DOSOMETHING(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}
