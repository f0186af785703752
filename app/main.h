/*
 * The application shell: start-up, shutdown, the main panel and RUN mode
 * (main.cpp). The shared state the panels use lives in panels/app_state.h,
 * included here for the code that reads it through this header.
 */
#ifndef KORVEX_APP_MAIN_H
#define KORVEX_APP_MAIN_H

#include "panels/app_state.h"

/* Start-up: loads and prepares every panel and reads the settings. 0, or -1
 * when a panel cannot be loaded. */
int scope_start(void);
/* Discards the loaded panels in the reverse order of loading. */
void scope_discard(void);
/* The whole program: start-up, event loop, discard. 0, or -1 when start-up
 * failed (no message is shown then). */
int scope_main(int argc, char **argv);
/* Puts every callback of the program into the platform's registry. */
void register_callbacks(void);

/* Main panel callbacks. */
int CC_MPANEL(int panel, int control, int event, int data1, int data2);
int CC_CBTN_RUN(int panel, int control, int event, int data1, int data2);
int CC_CBTN_STOP(int panel, int control, int event, int data1, int data2);
int CC_MEMORY(int panel, int control, int event, int data1, int data2);
int CC_EXCHANGE(int panel, int control, int event, int data1, int data2);
int CC_PANELSELECT(int panel, int control, int event, int data1, int data2);
int CC_CBTN_RUNSTOP(int panel, int control, int event, int data1, int data2);

/* Shows one tab panel as its selector button (MPANEL_SELECT_*) does. */
void select_panel(int button);
/* The acquisition loop of RUN mode; runs while run > 0. */
void run_loop(void);
/* Called every second while the loop waits for autosend frames. */
void waiting_for_auto_frame(void);

#endif
