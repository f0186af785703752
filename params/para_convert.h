/*
 * Conversions between parameter block fields and the values of their
 * controls, and the IIR filter words with their presets. Pure: no panels,
 * no Qt; the binding (para_binding) reads and writes the controls.
 */
#ifndef KORVEX_PARAMS_PARA_CONVERT_H
#define KORVEX_PARAMS_PARA_CONVERT_H

#include <cstdint>

#include "params/para_block.h"

/* Filter words of a channel, counted from its initial gain. */
enum { IIR_GAIN = 0, IIR_COEFF = 1, IIR_COEFFS = 15, IIR_SHIFT = 16, IIR_USE_FILTERED = 17, IIR_WORDS = 18 };

/* Filter word `word` (IIR_*) of channel 0 (A) or 1 (B). */
int16_t iir_get(const para_block *b, int channel, int word);
void iir_set(para_block *b, int channel, int word, int16_t v);

/* A teach table cell or panel value in digits as a 16.16 fixed-point field:
 * value times 65536 truncated toward zero, limited to the 32-bit range
 * (not-a-number gives 0). */
int32_t fixed_from_digits(double value);
/* The delay timer from the switch (-1 on, 0 off) and the interval. */
int16_t timer_from_controls(int timer_switch, int interval);
/* The scan interval (1/60 us) from the mode (-1 defined interval, 0 as fast
 * as possible) and the interval in us, kept to 16 bits. */
int16_t scan_interval_from_controls(int mode, int interval_us);
/* qdx_word from the application panel's reference (digits) and selection
 * (0..7): reference in bits 4..15, selection in bits 0..2. */
uint16_t qdx_word_from_controls(int reference, int selection);

/* IIR filter selections of the filter lists. */
enum { IIR_KEEP = -1, IIR_OFF = 0, IIR_PRESET_1 = 1, IIR_PRESET_3 = 3 };
/* Applies a filter selection to channel 0's (A) or 1's (B) 18 filter words:
 * IIR_KEEP keeps them; IIR_OFF clears the gain and the use-filtered flag;
 * presets 1..3 write their gain, 15 coefficients and final shift and set
 * the flag to use_filtered (0 or 1); other selections change nothing. */
void iir_apply_selection(para_block *block, int channel, int selection, int use_filtered);

#endif
