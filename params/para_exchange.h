/*
 * Moving the parameter block between the panels, the unit and files: the
 * storage target chosen on the main panel, the exchange of a block with the
 * unit (write, read, store to and load from non-volatile memory), the send
 * and read flows of the SEND and GET buttons, and the two converters between
 * the block and the parameter panels.
 *
 * Talks to the unit only through exchange_frame and to files only through
 * the parameter file and settings file routines. Changes para_pc only by
 * reading the panels into it before a send or save, and by the copy of a
 * successfully read block; para_rd is the receive buffer.
 */
#ifndef KORVEX_PARAMS_PARA_EXCHANGE_H
#define KORVEX_PARAMS_PARA_EXCHANGE_H

#include "params/para_block.h"

/* Storage targets as get_para_target returns them. */
enum {
    TARGET_NONE = 0,
    TARGET_RAM = 1,     /* sensor panels, the unit's volatile memory */
    TARGET_ROM = 2,     /* sensor panels, the unit's non-volatile memory */
    TARGET_FILE = 3,    /* sensor panels, a parameter file */
    TARGET_QDX_RAM = 4, /* application panels, volatile memory */
    TARGET_QDX_ROM = 5, /* application panels, non-volatile memory */
    TARGET_QDX_FILE = 6 /* application panels, a parameter file */
};

/* Exchange types of parameter_exchange. */
enum {
    EXCH_WRITE_RAM = 1,   /* order 1: write the block into RAM */
    EXCH_READ_RAM = 2,    /* order 2: read the block from RAM */
    EXCH_WRITE_STORE = 3, /* orders 1 and 3: write into RAM, then store RAM in ROM */
    EXCH_LOAD_READ = 4    /* orders 4 and 2: load ROM into RAM, then read RAM */
};

/* The target chosen with the three target buttons of the main panel, read in
 * the order RAM, ROM, FILE: TARGET_RAM, TARGET_ROM or TARGET_FILE while the
 * sensor panels are in use (expert_status 0), TARGET_QDX_* while the
 * application panels are (expert_status non-zero); TARGET_NONE when no
 * button is pressed or the main panel is not loaded. */
int get_para_target(void);

/* Exchanges the block with the unit. type: EXCH_*; value: the orders'
 * argument (0 for parameters); text: the status text (text_size bytes,
 * always terminated), to which each step appends or which it replaces as
 * switch_status does; tx / tx_words: the block to send (a null block or 0
 * words send nothing); rx / rx_words: where the block read goes (likewise).
 * While it runs the SEND and GET buttons are dimmed and red; afterwards they
 * are light grey and enabled whatever the outcome.
 *
 * The received block is copied into rx only when the read succeeded
 * completely, so a failed read leaves rx as it was. A write (type 3) is
 * stored in ROM only when the unit accepted it without plausibility errors,
 * and a failed load from ROM (type 4) is not followed by a read.
 *
 * Returns 0 on success; 1 when an exchange already runs; -14 when the unit
 * reported plausibility errors (text: "<n> plausibility check errors!");
 * -1 for a bad type or word count (text "Function call error."); otherwise
 * the result of switch_status for the failing step (-2 .. -7, -13, -17,
 * -1000). */
int parameter_exchange(int type, int value, char *text, int text_size, const para_block *tx, int tx_words,
                       para_block *rx, int rx_words);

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

/* The send flow of the SEND button: "Sending data ... " and the outcome in
 * str_data and the status line. Does nothing while an exchange runs. */
void parameter_send_flow(void);
/* The read flow of the GET button: "Reading data ... " and the outcome. On
 * success para_rd is copied into para_pc and shown; on failure para_pc and
 * the panels stay as they were. Does nothing while an exchange runs. */
void parameter_read_flow(void);

/* ---- conversions between block fields and controls (pure) ---- */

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
