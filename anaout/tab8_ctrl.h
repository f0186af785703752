/*
 * The analog output's transfer characteristic window on the general
 * settings panel (tab7): the source and transfer selectors, the window with
 * its graph and end-point fields, and the analog output switch of the
 * hidden settings panel (tab8). The arithmetic is anaout_calc's.
 */
#ifndef KORVEX_ANAOUT_TAB8_CTRL_H
#define KORVEX_ANAOUT_TAB8_CTRL_H

#include "params/para_block.h"

/* display 1: computes record `record` (0..3) of block for mode (anaout_mode)
 * with channel 0's (A) or 1's (B) reference and tolerances, opens the
 * transfer window and shows it; channel 2 (with mode 1) leaves the end-point
 * fields as the user typed them; zoom 1 narrows the x axis to the active
 * part of the line. display -1: computes the record only. Any other
 * display closes the window. With display 1 or -1 and no block, nothing
 * happens. */
void set_anaout_transfer(int display, int mode = 0, int channel = 0, int record = 0,
                         para_block *block = nullptr, int zoom = 0);

/* Refills the transfer list: full 1 gives every mode ("NO SCALE",
 * "ZOOM TOLERANCE" and the six REF modes), 0 only "NO SCALE"; the first
 * entry is selected. */
void fill_zoom_list(int full);

int CC_RING_ANALOGOUTMODE(int panel, int control, int event, int data1, int data2);
int CC_MANU_SCALE(int panel, int control, int event, int data1, int data2);
int CC_CMDB_CLOSE(int panel, int control, int event, int data1, int data2);
int CC_GRPH_TRANSFER(int panel, int control, int event, int data1, int data2);
int CC_RING_SWITCH_ANAOUT(int panel, int control, int event, int data1, int data2);
int CC_TAB8(int panel, int control, int event, int data1, int data2);

/* Registers the callbacks above under their resource-file names. */
void register_tab8_callbacks(void);

#endif
