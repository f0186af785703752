/*
 * Shared state owned by the application shell: the panel handles, the
 * acquisition state, the access state and the shared text buffers.
 * Start-up, shutdown, the main panel and RUN mode live in main.cpp.
 */
#ifndef KORVEX_APP_MAIN_H
#define KORVEX_APP_MAIN_H

/* Panel handles, set when start-up loads the panels (0 = not loaded). */
extern int mpanel, osci1;
extern int tab1, tab2, tab3, tab4, tab5, tab6, tab7, tab8, tab9, tab10, tab11, tab12, tab13, tab14;
extern int graph1, graph2, graph3;
extern int popup1, popup3;

extern int run;                 // acquisition loop: 0 idle, 1 polling, 2 waiting for autosend frames
extern int record_to_file;      // recorder state
extern int expert_status;       // selector view: 1 application panels, 0 sensor panels
extern int lock_status;         // 1 while the screen is locked
extern char user_password[32];  // password given when locking; never stored
extern char master_password[8]; // fixed password that always unlocks
extern char pc_version_str[28]; // program name and version
extern char str_data[256];      // shared buffer in which status texts are built
extern int npoints;             // data frames received since start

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
