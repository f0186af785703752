/*
 * Oscillograph window state shared with the live data display.
 */
#include "osci/osci1_ctrl.h"

int osci_mode = 0;
double osci_gain = 1.0;
