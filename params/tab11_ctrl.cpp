/*
 * The third hidden settings panel (counter effects): the panel's own callback. Its values
 * are read and shown by acquire_PARA and update_PARA; a right click is
 * consumed and shows nothing.
 */
#include "params/settings_panels.h"

#include "platform/ui.h"

int CC_TAB11(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}
