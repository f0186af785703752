/*
 * The COMPARE action of the application configuration panel: reads two
 * parameter sets (the panels, the unit's RAM or ROM, a parameter file, the
 * basic-parameter file), lists the parameters that differ in a popup and
 * offers to save the list as CSV; and the check box that turns verified
 * sends on and off.
 *
 * Reads the unit only through parameter_exchange, with its status texts in
 * the status line. Changes neither para_pc nor para_rd (reading the panels
 * runs the same checks as before a send), and leaves the unit's RAM as it
 * found it (reading ROM loads it into RAM, so the RAM block is read first
 * and written back afterwards).
 */
#ifndef KORVEX_PARAMS_PARA_COMPARE_FLOW_H
#define KORVEX_PARAMS_PARA_COMPARE_FLOW_H

#include "params/para_block.h"

/* Parameter sets a comparison reads, as the two source lists carry them. */
enum {
    COMPARE_PANELS = 0,    /* what the panels in use show */
    COMPARE_UNIT_RAM = 1,  /* the unit's RAM block */
    COMPARE_UNIT_ROM = 2,  /* the unit's non-volatile block */
    COMPARE_FILE = 3,      /* a parameter file the user chooses */
    COMPARE_BASIC_FILE = 4 /* the basic-parameter file beside the program */
};

/* Reads the set `source` (COMPARE_*) into block, starting from para_pc
 * (keys a file lacks keep para_pc's values). Unit errors put their status
 * text into text (size bytes). Returns 0, or a negative result (block then
 * unspecified): the exchange result, -1 for a cancelled or unreadable file
 * or an unknown source. */
int compare_read_source(int source, para_block *block, char *text, int size);

/* Compares the sets first and second: the status line shows "Comparing ... "
 * and then "<n> parameters differ." (or "No differences.") or the error; a
 * popup lists the differences and asks whether to save them as CSV, then a
 * file dialog chooses the file. Returns the number of differences, or a
 * negative result when a set could not be read. Does nothing (returns -1)
 * while an exchange runs. */
int compare_flow(int first, int second);

/* The COMPARE button (compares the sets chosen in the two lists) and the
 * verified-sends check box of tab13. */
int CC_CMDB_COMPARE(int panel, int control, int event, int data1, int data2);
int CC_CHKB_VERIFY(int panel, int control, int event, int data1, int data2);

#endif
