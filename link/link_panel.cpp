/*
 * The link's ties to the screen (see link_panel.h): the button table, the
 * event hooks and the connection display. Panel code: uses platform/.
 */
#include "link/link_panel.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "link/link_health.h"
#include "link/link_hooks.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "platform/ui_event.h"
#include "platform/ui_panel.h"
#include "support/sys.h"

#include <initializer_list>
#include <string.h>

// The hooks pass the platform's event kinds through unchanged, so the link's constants must equal
// them.
static_assert(LINK_EVENT_COMMIT == UI_EVENT_COMMIT && LINK_EVENT_USER == UI_EVENT_USER,
              "the link's event kinds are the platform's");

namespace {

// Buttons that interrupt a transfer: panel handle, control number, code.
const link_button button_table[] = {
    {&mpanel, MPANEL_STOP, LINK_STOP},
    {&mpanel, MPANEL_VIDEO, LINK_STOP},
    {&mpanel, MPANEL_RUN, LINK_STOP},
    {&mpanel, MPANEL_SEND, LINK_BTN_SEND_PARA},
    {&mpanel, MPANEL_GET, LINK_BTN_READ_PARA},
    {&tab5, TAB5_START, LINK_BTN_REC_START},
    {&tab5, TAB5_MANUAL_STORE, LINK_BTN_REC_STORE},
    {&tab5, TAB5_STOP, LINK_BTN_REC_STOP},
    {&tab7, TAB7_NORM_NOW, LINK_BTN_NORM},
    {&tab2, CHAN_RESET, LINK_BTN_RESET},
    {&tab3, CHAN_RESET, LINK_BTN_RESET},
    {&tab9, TAB9_LOAD_A, LINK_STOP},
    {&tab9, TAB9_CLEAR_A, LINK_STOP},
    {&tab9, TAB9_LOAD_B, LINK_STOP},
    {&tab9, TAB9_CLEAR_B, LINK_STOP},
    {&tab9, TAB9_SEND, LINK_STOP},
    {&tab9, TAB9_READ, LINK_STOP},
    {&tab9, TAB9_CHECK, LINK_STOP},
    {&tab13, TAB13_RESET, LINK_BTN_RESET},
    {&tab13, TAB13_NORM_NOW, LINK_BTN_NORM},
};

// Main-panel buttons that need an open link: send, read, RUN, VIDEO, STOP.
const int mpanel_needs_link[] = {MPANEL_SEND, MPANEL_GET, MPANEL_RUN, MPANEL_VIDEO, MPANEL_STOP};

// Thin adapters from the platform calls to the hook signatures; link_panel_register stores their
// addresses.
int poll_event(int *panel, int *control) {
    return ui_poll_event(panel, control);
}

void process_events() {
    ui_process_events();
}

void wait_events(double max_seconds) {
    ui_wait_events(max_seconds);
}

// Appends status_text to the log window line by line.
void log_status_text(const char *text) {
    const char *p = text;
    for (;;) {
        const char *nl = strchr(p, '\n');
        size_t n = nl ? (size_t)(nl - p) : strlen(p);
        // Each line is cut to one less than the size of status_text, and a text ending in a
        // newline also inserts an empty last line.
        char line[sizeof connect.status_text];
        if (n >= sizeof line) n = sizeof line - 1;
        memcpy(line, p, n);
        line[n] = 0;
        ui_textbox_insert_line(tab1, TAB1_LOG, -1, line);
        if (!nl) break;
        p = nl + 1;
    }
}

} // namespace

void link_panel_register(void) {
    // Zero-initialised, so any hook not set here stays null; link_set_ui_hooks copies the record,
    // so this local may go out of scope.
    link_ui_hooks hooks = {};
    hooks.poll_event = poll_event;
    hooks.process_events = process_events;
    hooks.wait_events = wait_events;
    hooks.show_link = connect_update_gui;
    hooks.buttons = button_table;
    hooks.button_count = (int)(sizeof button_table / sizeof button_table[0]);
    hooks.main_panel = &mpanel;
    link_set_ui_hooks(&hooks);
}

void connect_update_gui(connect_data *link, int error_flag) {
    // state 0 means no link, -1 an error reported on an open link, 1 linked; a record with status
    // 0 counts as unconnected even when error_flag is set.
    int state = link->status == 0 ? 0 : (error_flag ? -1 : 1);
    ui_textbox_insert_line(tab1, TAB1_LOG, -1, "");
    if (state == -1) {
        // Clearing status and unit_id marks the record as closed for any later check of it.
        link->status = 0;
        link->unit_id[0] = 0;
        ui_textbox_insert_line(tab1, TAB1_LOG, -1, "CONNECT PROTOCOL ERROR:");
        log_status_text(link->status_text);
        ui_set_text(graph1, GRAPH1_STATUS, "No connection");
    } else if (state == 1) {
        log_status_text(link->status_text);
        // Without a unit_id the status field keeps its previous text.
        if (link->unit_id[0]) ui_set_text(graph1, GRAPH1_STATUS, link->unit_id);
    } else {
        log_status_text(link->status_text);
        ui_set_text(graph1, GRAPH1_STATUS, "No connection");
    }
    int lines = 0, visible = 0;
    if (ui_textbox_line_count(tab1, TAB1_LOG, &lines) == 0 &&
        ui_textbox_visible_lines(tab1, TAB1_LOG, &visible) == 0)
        ui_textbox_set_first_visible(tab1, TAB1_LOG, lines - visible > 0 ? lines - visible : 0);
    // Confirm, baud change and the main-panel link buttons are enabled only in state 1.
    int dim = state == 1 ? 0 : 1;
    ui_set_dimmed(tab1, TAB1_CONFIRM, dim);
    ui_set_dimmed(tab1, TAB1_CHANGE_BAUD, dim);
    for (int control : mpanel_needs_link)
        ui_set_dimmed(mpanel, control, dim);
}

void acquisition_buttons_idle(void) {
    const int light_grey = 0xE0E0E0;
    // VIDEO and RUN are enabled for any status of 1 or more, and both are set back to light grey.
    const int dim = connect.status >= 1 ? 0 : 1;
    for (int b : {MPANEL_VIDEO, MPANEL_RUN}) {
        ui_set_color(mpanel, b, light_grey);
        ui_set_dimmed(mpanel, b, dim);
    }
}

void show_link_health(void) {
    // Skips while tab1 holds no positive handle.
    if (tab1 <= 0) return;
    char text[192] = "";
    // Without a paired unit the field is cleared; link_health_text also restarts the rate
    // interval, so frames/s covers the time since the previous call.
    if (connect.status == 1 && connect.unit_id[0])
        link_health_text(&link_stats, sys_timer(), text, sizeof text);
    ui_set_text(tab1, TAB1_HEALTH, text);
}

int CC_TIMER_LINKHEALTH(int, int, int event, int, int) {
    // Only timer ticks refresh the line; every other event is ignored, and 0 is returned either
    // way.
    if (event == UI_EVENT_TIMER_TICK) show_link_health();
    return 0;
}
