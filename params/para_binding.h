/*
 * The binding between the parameter block and the parameter panels:
 * reading the panels into a block for a storage target (TARGET_* of
 * para_exchange.h) and showing a block on every panel. Panel code.
 */
#ifndef KORVEX_PARAMS_PARA_BINDING_H
#define KORVEX_PARAMS_PARA_BINDING_H

#include "params/para_block.h"

/* Reads the parameter panels into block for a storage target:
 *  1..3: every control of the sensor panels bound to a field (the IIR filter
 *        presets included); fields no panel shows keep their values;
 *  4..6: the basic-parameter file overlaid with the application parameter
 *        panel (see read_qdx_para).
 * Other targets change nothing. */
void acquire_PARA(para_block *block, int target);

/* As acquire_PARA, with a result: 0, or for targets 4..6 the negative result
 * of read_basic_para when the basic-parameter file is missing or unreadable
 * (its popup has been shown and block is unchanged); -1 for a null block or
 * an unknown target. */
int acquire_para_checked(para_block *block, int target);

/* Targets 4..6: reads the basic-parameter file into block, then takes from
 * the application parameter panel the reference (both channels' teach set 0
 * reference, shifted left by 16), the four tolerances (shifted left by 16),
 * the laser power of channel A, the minimal ON hold time of outputs 0 and 1,
 * and the application selection, which with the reference (shifted left by
 * 4) makes qdx_word; the oscillograph of channel A is switched off (skip
 * count 0). Returns 0, or the negative result of read_basic_para with block
 * unchanged. */
int read_qdx_para(para_block *block);

/* Shows block on every parameter panel and refreshes the displays that
 * depend on it: the timer controls, the channel B controls, the
 * oscillograph modes and time axis, the value displays of the numerics
 * panel and the analog output. May normalise the block: a filter without
 * gain loses its use-filtered flag; a channel whose timer is 0 loses its
 * timer condition; with channel B off its timer is cleared. */
void update_PARA(para_block *block);

#endif
