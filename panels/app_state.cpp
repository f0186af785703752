/*
 * The shared state of the panels (see app_state.h): the panel handles, the
 * acquisition and access state and the shared text buffers.
 */
#include "panels/app_state.h"

int mpanel, osci1;
int tab1, tab2, tab3, tab4, tab5, tab6, tab7, tab8, tab9, tab10, tab11, tab12, tab13, tab14;
int graph1, graph2, graph3;
int popup1, popup3;

int run = 0;
int record_to_file = 0;
int expert_status = 1;
int lock_status = 0;
char user_password[32] = "";
char master_password[8] = "quillet";
char pc_version_str[28] = "KORVEX-MX4-QDX Scope V2.00";
char str_data[256] = "";
int npoints = 0;
