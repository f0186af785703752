/*
 * What the link needs from the screen, as hooks the program registers at
 * start-up: taking one pending user event (for the button check of a
 * running exchange), processing pending events, waiting for user input,
 * and showing the link state after the transport closed the link. Also the
 * table of buttons that interrupt a transfer, handed in with the hooks.
 *
 * The link layer calls these and nothing above it; without registered
 * hooks an exchange sees no buttons and shows nothing. No Qt, no panels.
 */
#ifndef KORVEX_LINK_LINK_HOOKS_H
#define KORVEX_LINK_LINK_HOOKS_H

#ifdef __cplusplus
extern "C" {
#endif

struct connect_data;

/* Event kinds of poll_event that the button check looks at. */
#define LINK_EVENT_COMMIT 1    /* a control was committed (pressed) */
#define LINK_EVENT_USER   1000 /* a queued user event */

/* A button that interrupts a transfer. */
typedef struct link_button {
    const int *panel; // handle of its panel (a variable set when the panels load)
    int control;      // control number on that panel
    int code;         // button code reported: LINK_STOP or a LINK_BTN_* code
} link_button;

/* The hooks. Every function may be null. */
typedef struct link_ui_hooks {
    /* Takes one pending event without waiting: returns its kind (0 when
     * nothing was pending) and stores its panel and control. */
    int (*poll_event)(int *panel, int *control);
    /* Processes the pending events once without waiting. */
    void (*process_events)(void);
    /* Waits up to max_seconds for user input. */
    void (*wait_events)(double max_seconds);
    /* Shows the link state; error_flag as connect_update_gui. */
    void (*show_link)(struct connect_data *link, int error_flag);
    const link_button *buttons; // the buttons that interrupt a transfer
    int button_count;           // entries in buttons
    const int *main_panel;      // queued user events count on this panel only
} link_ui_hooks;

/* Registers the hooks (copied; null restores none). */
void link_set_ui_hooks(const link_ui_hooks *hooks);
/* The registered hooks; never null. */
const link_ui_hooks *link_ui(void);

/* The calls through the hooks, doing nothing where a hook is missing
 * (link_wait_events then sleeps). */
void link_process_events(void);
void link_wait_events(double max_seconds);
void link_show(struct connect_data *link, int error_flag);

#ifdef __cplusplus
}
#endif

#endif
