/*
 * The callbacks of the channel and general settings panels and of the
 * application panels (tab2/tab3 channels, tab4 teach tables, tab7 general
 * settings, tab10 and tab11 hidden settings, tab12 application parameters,
 * tab13 application configuration, tab14 lock panel), and their
 * registration under the names the resource file uses.
 *
 * Every callback answers a right click by consuming it (returns 1) and acts
 * on commit only; all others return 0. The rules themselves live in the
 * panel files (tab2_ctrl.h, tab4_ctrl.h, tab7_ctrl.h).
 */
#ifndef KORVEX_PARAMS_SETTINGS_PANELS_H
#define KORVEX_PARAMS_SETTINGS_PANELS_H

/* Registers every callback below with ui_register_callback. Must run
 * before the panels are loaded, since names resolve at load time. */
void register_params_callbacks(void);

/* Channel panels (tab2, tab3). */
int CC_TAB2(int panel, int control, int event, int data1, int data2);
int CC_TAB3(int panel, int control, int event, int data1, int data2);
int CC_RING_TIMER(int panel, int control, int event, int data1, int data2);
int CC_RING_CHAN(int panel, int control, int event, int data1, int data2);
/* Reset buttons of tab2 (channel A), tab3 (channel B) and tab13 (both). */
int CC_CMDB_RESET(int panel, int control, int event, int data1, int data2);

/* Teach panel (tab4) and the teach button of tab12. */
int CC_TAB4(int panel, int control, int event, int data1, int data2);
int CC_CMDB_TEACH(int panel, int control, int event, int data1, int data2);

/* General settings (tab7); the norm button is also on tab13. */
int CC_TAB7(int panel, int control, int event, int data1, int data2);
int CC_RING_SCANSETTING(int panel, int control, int event, int data1, int data2);
int CC_NUMS_SCANRATE(int panel, int control, int event, int data1, int data2);
int CC_NUMS_NORMTIMECONSTANT(int panel, int control, int event, int data1, int data2);
int CC_RING_DIRTOUTPUT(int panel, int control, int event, int data1, int data2);
int CC_RING_NORMCOND1(int panel, int control, int event, int data1, int data2);
int CC_CMDB_NORM_NOW(int panel, int control, int event, int data1, int data2);

/* Hidden settings, application panels and lock panel. */
int CC_TAB10(int panel, int control, int event, int data1, int data2);
int CC_TAB11(int panel, int control, int event, int data1, int data2);
int CC_TAB12(int panel, int control, int event, int data1, int data2);
int CC_TAB13(int panel, int control, int event, int data1, int data2);
int CC_CMDB_DOSOMETHING(int panel, int control, int event, int data1, int data2);
int CC_TAB14(int panel, int control, int event, int data1, int data2);

#endif
