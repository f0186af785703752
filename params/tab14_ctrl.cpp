/*
 * The lock panel: the panel's own callback. Its values
 * are read and shown by acquire_PARA and update_PARA; a right click is
 * consumed and shows nothing.
 */
#include "params/settings_panels.h"

#include "platform/ui.h"

int CC_TAB14(int, int, int event, int, int) {
    return event == UI_EVENT_RIGHT_CLICK ? 1 : 0;
}
