/*
 * Moving the parameter block between the panels, the unit and files: the
 * storage target chosen on the main panel, the exchange of a block with the
 * unit (write, read, store to and load from non-volatile memory), the send
 * and read flows of the SEND and GET buttons. The binding between the block
 * and the panels is para_binding.h's, the field conversions para_convert.h's
 * (both included here for the code that reaches them through this header).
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

/* 1 (the default): after a successful send to the unit the send flow reads
 * the block back (from RAM; for ROM after loading ROM into RAM) and compares
 * it word by word with what it sent; 0: the send flow sends only. Kept in
 * the scope settings file. */
extern int verify_sends;

/* The send flow of the SEND button: "Sending data ... " and the outcome in
 * str_data and the status line. With verify_sends, a send to the unit that
 * succeeded ends "Verified." when the block read back equals the block
 * sent, "Read back differs: <names>." naming the first differing
 * parameters, or "Verify: " and the read's error text. Does nothing while
 * an exchange runs. */
void parameter_send_flow(void);
/* The read flow of the GET button: "Reading data ... " and the outcome. On
 * success para_rd is copied into para_pc and shown; on failure para_pc and
 * the panels stay as they were. Does nothing while an exchange runs. */
void parameter_read_flow(void);

#include "params/para_binding.h"
#include "params/para_convert.h"

#endif
