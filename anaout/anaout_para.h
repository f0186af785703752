/*
 * What the analog output shows of a parameter block: its source list and
 * the transfer characteristic drawn from the block's four scalings.
 *
 * A header only, so that the parameter panels can call it before the analog
 * output module owns a source file of its own.
 */
#ifndef KORVEX_ANAOUT_ANAOUT_PARA_H
#define KORVEX_ANAOUT_ANAOUT_PARA_H

#include "params/para_block.h"

/* Refreshes the analog output's source list and transfer graph after block
 * has been shown on the parameter panels. Reads the block only.
 * Does nothing yet: the transfer characteristic comes with the analog output
 * work; update_PARA already calls it. */
inline void anaout_show_para(const para_block *block) {
    (void)block;
}

#endif
