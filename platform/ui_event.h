/*
 * Event loop, callbacks, the non-waiting user-event poll and timers.
 *
 * The program is single-threaded: every callback runs on the user-interface
 * thread, either from the top-level event loop or from a nested
 * ui_process_events()/ui_wait_events()/ui_poll_event() inside another
 * callback (the acquisition loops keep the interface alive that way).
 *
 * Poll semantics (the ground of the link's button check):
 *  - a commit dispatched by the top-level loop is never pending for the
 *    callback it starts; such a dispatch clears the queue;
 *  - a commit that happens while a callback runs or while the program
 *    processes events (ui_process_events, ui_wait_events, ui_poll_event, as
 *    an exchange loop does) is dispatched to its own callback and is also
 *    queued for ui_poll_event();
 *  - ui_post_user_event() only queues (kind UI_EVENT_USER) and wakes the loop.
 *
 * No Qt type crosses this header.
 */
#ifndef KORVEX_PLATFORM_UI_EVENT_H
#define KORVEX_PLATFORM_UI_EVENT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Event numbers delivered to callbacks. */
enum {
    UI_EVENT_NONE = 0,
    UI_EVENT_COMMIT = 1,
    UI_EVENT_VAL_CHANGED = 2,
    UI_EVENT_LEFT_CLICK = 3,
    UI_EVENT_LEFT_DOUBLE_CLICK = 4,
    UI_EVENT_RIGHT_CLICK = 5,
    UI_EVENT_KEYPRESS = 7,
    UI_EVENT_CLOSE = 11,
    UI_EVENT_TIMER_TICK = 15,
    UI_EVENT_DROP_DOWN = 16, /* a combo box's list is about to open; entries changed now are shown */
    UI_EVENT_USER = 1000
};

/* Key codes carried in data1 of UI_EVENT_KEYPRESS (printable keys carry their
 * character code). */
enum { UI_KEY_ENTER = 0x0D00, UI_KEY_ESC = 0x1B00, UI_KEY_TAB = 0x0900, UI_KEY_F1 = 0x7000 };

/* Control or panel callback. For a panel's own callback control is 0.
 * Returns 1 when the event was consumed (a swallowed right click shows no
 * context menu, a swallowed key press or click does not reach the widget),
 * else 0. */
typedef int (*ui_callback)(int panel, int control, int event, int data1, int data2);

/* Callbacks are named in the resource file and resolved against this
 * registry when a panel is loaded. Registering a name twice replaces the
 * function. Returns 0, or UI_ERR_ARGUMENT for a null name. */
int ui_register_callback(const char *name, ui_callback fn);
/* The function registered under name, or null. */
ui_callback ui_find_callback(const char *name);

/* An event hook sees every event that is dispatched to a control or panel
 * (with or without a callback) just before its callback. Returning 1
 * consumes the event: the callback is not called and the dispatch reports
 * 1. The program installs one to answer right clicks and F1 with context
 * help in one place. Null removes the hook. */
typedef int (*ui_event_hook)(int panel, int control, int event, int data1, int data2);
void ui_set_event_hook(ui_event_hook hook);

/* Creates the application object (offscreen when QT_QPA_PLATFORM says so).
 * Safe to call more than once. 0 on success, negative on failure. */
int ui_init(int argc, char **argv);
/* 1 when a window system that can show windows is available. */
int ui_has_display(void);

/* Runs the event loop until ui_quit_event_loop() is called. Returns 0. */
int ui_run_event_loop(void);
/* Tells the top-level loop to end once control returns to it. */
void ui_quit_event_loop(void);
/* 1 while a quit has been requested and not yet honoured. */
int ui_quit_requested(void);

/* Processes every pending event without waiting. */
void ui_process_events(void);
/* Blocks until an event (user input, socket or serial data, timer, posted
 * event) arrives or max_seconds pass, whichever is first, then processes
 * what is pending. Used instead of spinning while a line is quiet. */
void ui_wait_events(double max_seconds);

/* Processes pending events without waiting, then takes the oldest queued
 * commit or user event. Returns its kind (UI_EVENT_COMMIT or UI_EVENT_USER)
 * and fills panel and control, or returns 0 when nothing is queued. */
int ui_poll_event(int *panel, int *control);
/* Queues a user event (UI_EVENT_USER) for panel/control. Returns 0. */
int ui_post_user_event(int panel, int control);
/* Posts a key press to the active control of the active panel; it is
 * delivered as UI_EVENT_KEYPRESS (data1 = key) the next time events are
 * processed. Returns 0, or UI_ERR_NO_ACTIVE_CONTROL. */
int ui_post_key(int key);
/* Runs fn(arg) from the event loop after delay_ms (0 = as soon as events are
 * processed). Used by tests to act while a loop polls. Returns 0. */
int ui_call_later(int delay_ms, void (*fn)(void *), void *arg);

/* Nesting depth of callback dispatch: 0 at the top-level loop. */
int ui_dispatch_depth(void);

/* Dispatches an event to a control's (or, with control 0, the panel's)
 * callback exactly as user input does: commits follow the queueing rule
 * above. Returns the callback's result (0 when it has none). Used by the
 * program to run a callback on purpose and by tests to act as the user. */
int ui_simulate_event(int panel, int control, int event, int data1, int data2);

/* Timer controls (kind timer in the resource file). */
int ui_set_timer_interval(int panel, int control, double seconds);
int ui_set_timer_enabled(int panel, int control, int enabled);
/* Suspends or resumes the ticks of every timer control. */
void ui_suspend_timers(void);
void ui_resume_timers(void);

#ifdef __cplusplus
}
#endif

#endif
