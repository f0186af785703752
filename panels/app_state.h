/*
 * Shared state of the panels: the panel handles, the acquisition state, the
 * access state and the shared text buffers. Set by start-up and the panel
 * callbacks; read by every panel. Only declarations; no code below the
 * panels reads these.
 */
#ifndef KORVEX_PANELS_APP_STATE_H
#define KORVEX_PANELS_APP_STATE_H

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

#endif
