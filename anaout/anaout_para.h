/*
 * What the analog output shows of a parameter block: its transfer list and
 * the transfer window, refreshed whenever the parameter panels show a block.
 *
 * A header of its own, so that the parameter panels can call it without
 * the rest of the analog output panel.
 */
#ifndef KORVEX_ANAOUT_ANAOUT_PARA_H
#define KORVEX_ANAOUT_ANAOUT_PARA_H

#include "params/para_block.h"

/* Refreshes the analog output after block has been shown on the parameter
 * panels: closes the transfer window (its records may have changed) and
 * refills the transfer list for the block's source (all modes for RESULT A
 * and RESULT B, else only "NO SCALE"). Reads the block only. */
void anaout_show_para(const para_block *block);

#endif
