/*
 * The link's ties to the screen, above the protocol library: the buttons
 * that interrupt a transfer, the hooks through which a running exchange
 * polls them and processes events, and the connection display that mirrors
 * the link state into the connection panel's log window, the status line
 * and the buttons that need a link. The program registers them at start-up.
 */
#ifndef KORVEX_LINK_LINK_PANEL_H
#define KORVEX_LINK_LINK_PANEL_H

struct connect_data;

/* Registers the platform's event functions, the button table and the
 * connection display as the link's hooks (link_hooks.h). Start-up calls it;
 * so does any test that drives the link with real panels. */
void link_panel_register(void);

/* Shows the link state: error_flag non-zero on an open link closes it
 * logically (status 0, unit_id cleared) and logs "CONNECT PROTOCOL ERROR:"
 * with the status text; otherwise the status text is logged. The status
 * line shows unit_id on an open link (when set) or "No connection"; the log
 * window scrolls to its end; the confirm and change-baud-rate buttons and
 * the main panel's send, read, RUN, VIDEO and STOP buttons are enabled only
 * on an open link. Panels that are not loaded are skipped. */
void connect_update_gui(struct connect_data *link, int error_flag);

/* RUN and VIDEO back at rest after an acquisition loop ended: grey, and
 * usable while the link is open. */
void acquisition_buttons_idle(void);
/* Shows the link health line (link_health.h) on the connection panel while
 * the link is open and paired, an empty line otherwise. */
void show_link_health(void);
/* The connection panel's 1 s timer: show_link_health on each tick. */
int CC_TIMER_LINKHEALTH(int panel, int control, int event, int data1, int data2);

#endif
