/*
 * The channel panels (tab2 channel A, tab3 channel B; one resource loaded
 * twice, one set of callbacks): the delay timer rules, the channel B modes
 * that dim what a switched-off or borrowed channel cannot use, and the
 * direct orders to the unit (reset a channel, acquire the norm factor).
 *
 * Changes para_pc only where a rule clears a field at once (a timer switched
 * off, channel B switched off, the channel B source); everything else stays
 * in the controls until acquire_PARA collects it.
 */
#ifndef KORVEX_PARAMS_TAB2_CTRL_H
#define KORVEX_PARAMS_TAB2_CTRL_H

#include "params/para_block.h"

/* Channel B input sources (values of tab3's source list). */
enum { SOURCE_B_OFF = -1, SOURCE_B_OWN = 0, SOURCE_B_SENSOR_A = 1 };

/* Timer configuration of a channel panel (tab2 or tab3): sets the dimmed
 * state of the interval, condition and timer-mode controls to dim. With dim
 * it also clears the channel's timer and timer condition in block (timer_a /
 * timer_cond_a for tab2, the _b fields for tab3), sets the interval to 0,
 * selects "Never" in the condition list and turns the switch off. A panel
 * other than tab2 or tab3, or a null block, changes nothing. */
void config_timer(int panel, int dim, para_block *block);

/* Channel B mode, after "ChanB Input source":
 *  SOURCE_B_OFF: dims channel B's power, trigger, hysteresis, timer switch,
 *    every other channel B control (channel panel, teach panel, value
 *    displays of the numerics panel), clears its timer (config_timer with
 *    dimming) and switches its oscillograph off;
 *  SOURCE_B_OWN / SOURCE_B_SENSOR_A: enables them (power stays dimmed when
 *    channel B borrows sensor A), dims the timer controls exactly when
 *    block's timer_b is 0, and sets channel B's oscillograph mode to
 *    osci_mode, or when osci_mode is OSZI_KEEP_RING to the value of its
 *    mode ring;
 *  any other mode changes nothing. */
enum { OSZI_KEEP_RING = -100 };
void panel_B_mode(para_block *block, int mode, int osci_mode);

/* Sends one order without payload to the unit when no exchange runs: shows
 * text in the status line, exchanges the order, appends (or replaces with)
 * the summary of the result and shows it again. Returns the result of
 * switch_status, or 1 without doing anything while an exchange runs. */
int direct_order(const char *text, int order, int argument);

#endif
