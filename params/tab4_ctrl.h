/*
 * The teach tables (tab4) and the teach button of the application parameter
 * panel (tab12): the last result the unit sent becomes the new reference.
 *
 * Touches only the teach cells and the application panel's reference; the
 * reference reaches the parameter block with the next acquire_PARA.
 */
#ifndef KORVEX_PARAMS_TAB4_CTRL_H
#define KORVEX_PARAMS_TAB4_CTRL_H

#include <cstdint>

/* A 16.16 fixed-point result in digits, and rounded to the nearest integer
 * with halves away from zero. */
double teach_digits(int32_t result);
int teach_digits_rounded(int32_t result);

/* Teach of channel 0 (A) or 1 (B): its table's reference cell := the
 * channel's last result (rawdata) in digits. */
void teach_channel(int channel);

/* Teach of the application panel: both tables' reference cells := channel
 * A's last result in digits, the panel's reference := that value rounded. */
void teach_application(void);

#endif
