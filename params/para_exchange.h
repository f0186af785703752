/*
 * Moving the parameter block between the panels, the unit and files: the
 * storage target chosen on the main panel, the exchange of a block with the
 * unit (write, read, store to and load from non-volatile memory), the send
 * and read flows of the SEND and GET buttons, and the two converters between
 * the block and the parameter panels.
 */
#ifndef KORVEX_PARAMS_PARA_EXCHANGE_H
#define KORVEX_PARAMS_PARA_EXCHANGE_H

#include "params/para_block.h"

/* Reads every parameter panel into block, for the given storage target
 * (1..3 sensor panels, 4..6 application panels). */
void acquire_PARA(para_block *block, int target);

/* Shows block on every parameter panel and refreshes the displays that
 * depend on it. May normalise the block (a filter without gain loses its
 * use-filtered flag). */
void update_PARA(para_block *block);

/* The send and read flows of the SEND and GET buttons: build the status text
 * in str_data, talk to the unit or a file, show the outcome in the status
 * line. */
void parameter_send_flow(void);
void parameter_read_flow(void);

#endif
