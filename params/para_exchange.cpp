/*
 * Moving the parameter block between the panels, the unit and files.
 *
 * The panel converters and the flows join this file with the parameter
 * panels; until then showing and reading the panels does nothing.
 */
#include "params/para_exchange.h"

void acquire_PARA(para_block *, int) {}
void update_PARA(para_block *) {}
void parameter_send_flow(void) {}
void parameter_read_flow(void) {}
