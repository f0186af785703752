/*
 * The analog output's transfer characteristic. Computing and drawing it
 * joins this file with the analog output work; until then the window stays
 * as the resource file shows it.
 */
#include "anaout/tab8_ctrl.h"

void set_anaout_transfer(int) {}
