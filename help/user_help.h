/*
 * The help panels: showing context help in place of the numerics panel,
 * the demonstration panel and its timer, the switch and close buttons, the
 * help button that toggles the tooltips, and the one place where right
 * clicks and F1 become help (an event hook of the platform, so that no
 * control callback needs help code of its own).
 *
 * What is shown comes from help/help_table (texts and binding) and
 * help/helpscr (records and generators).
 */
#ifndef KORVEX_HELP_USER_HELP_H
#define KORVEX_HELP_USER_HELP_H

#include "help/helpscr.h"

/* The help screen currently shown. */
extern help_screen active_helpscr;
/* 1 while the tooltips are shown, 0 otherwise (0 at start). */
extern int help_status;
/* Interval of the demonstration timer in seconds. */
extern const double help_demo_interval_s;

/* Prepares the help panels from r: texts into the text boxes, chart labels,
 * traces and value displays of the demonstration, and starts the
 * demonstration timer. A null r does nothing. */
void init_helpscr(const help_screen *r);

/* Shows context help: hides the numerics and help panels, copies record
 * into active_helpscr with the two texts (null texts count as empty),
 * prepares the panels and shows the help text panel with its close button
 * focused. A null record stands for the record without demonstration. */
void show_context_help(const char *panel_text, const char *control_text, const help_screen *record);

/* Closes the help: hides both help panels, shows the numerics panel and
 * stops the demonstration timer. */
void close_context_help(void);

/* The panel handle of a help_panel number (0 when not loaded). */
int help_panel_handle(int help_panel);
/* The help_panel number of a panel handle, HELP_PANEL_NONE for others. */
int help_panel_of(int panel);

/* Shows the help of a control (0 = panel background) as a right click
 * does. Returns 1 when the click is handled (help shown, or swallowed where
 * a panel shows none), 0 when the tables know nothing of it. */
int help_right_click(int panel, int control);

/* The platform event hook: right clicks and F1 key presses become help; on
 * the help panels a right click or Esc closes the help. */
int help_event_hook(int panel, int control, int event, int data1, int data2);

/* Registers the help callbacks and installs the event hook. */
void register_help_callbacks(void);

int CC_ANI_TIMER(int panel, int control, int event, int data1, int data2);
int CC_CMDB_HELP_SWICH(int panel, int control, int event, int data1, int data2);
int CC_CMDB_HELP_CLOSE(int panel, int control, int event, int data1, int data2);
int CC_GRAPH1(int panel, int control, int event, int data1, int data2);
int CC_GRAPH2(int panel, int control, int event, int data1, int data2);
int CC_GRAPH3(int panel, int control, int event, int data1, int data2);
int CC_CBTN_HELP(int panel, int control, int event, int data1, int data2);
int CC_NUMERICS_HELP(int panel, int control, int event, int data1, int data2);
int CC_CONTROLER_IF(int panel, int control, int event, int data1, int data2);

#endif
