/*
 * Arithmetic of the analog output's transfer characteristic: the scaling
 * record of each transfer mode, the output the unit computes from a record,
 * and the conversion between a record and the two points where its line
 * crosses the 0..4095 square.
 *
 * Pure: plain records and numbers; no panel, no globals. The general
 * settings panel (tab8_ctrl) draws what these compute.
 */
#ifndef KORVEX_ANAOUT_ANAOUT_CALC_H
#define KORVEX_ANAOUT_ANAOUT_CALC_H

#include <cstdint>

#include "params/para_block.h"

#define ANAOUT_FULL_SCALE     4095       /* largest output and source value, counts */
#define ANAOUT_VOLTS          10.0       /* output at full scale, V */
#define ANAOUT_COUNTS_PER_V   409.5      /* counts per volt */
#define ANAOUT_MANTISSA_SCALE 32768      /* gain 32768 with shift 0 is slope 1 */
#define ANAOUT_MID            2048       /* counts of about 5 V: where the REF modes put the reference */
#define ANAOUT_TOL_MAX_FIXED  0x0FFF0000 /* 4095 in 16.16 fixed point */
#define ANAOUT_RECORDS        4          /* scaling records in a parameter block */

/* Transfer modes: the values of the transfer list's entries. */
enum anaout_mode {
    ANAOUT_OFF = -1,     /* output always 0 (source OFF) */
    ANAOUT_NO_SCALE = 0, /* output = source */
    ANAOUT_KEEP = 1,     /* keep the record as it is */
    ANAOUT_ZOOM_TOL = 2, /* the channel's tolerance band fills the output range */
    ANAOUT_REF_X1 = 3,   /* slope 1, reference at 2048 */
    ANAOUT_REF_X2 = 4,   /* slope 2 */
    ANAOUT_REF_X4 = 5,   /* slope 4 */
    ANAOUT_INV_X1 = 6,   /* slope -1, reference at 2048 */
    ANAOUT_INV_X2 = 7,   /* slope -2 */
    ANAOUT_INV_X4 = 8    /* slope -4 */
};

/* Analog output sources: the values of anaout_source. */
enum anaout_source_value {
    ANAOUT_SRC_OFF = 0,
    ANAOUT_SRC_RESULT_A = 1,
    ANAOUT_SRC_RESULT_B = 2,
    ANAOUT_SRC_LAST = 11 /* DERIV B, the highest source */
};

/* One scaling record: output = clamp(((x * gain) shifted by shift - 15) + offset). */
struct anaout_scale {
    int16_t gain;   // mantissa of the slope; slope = gain * 2^shift / 32768
    int16_t shift;  // power-of-two exponent of the slope
    int32_t offset; // offset, output counts
};

/* A point of the characteristic. */
struct anaout_point {
    int x; // source value, counts
    int y; // output value, counts
};

/* The teach values of one channel that the modes use (16.16 fixed point). */
struct anaout_band {
    int32_t reference; // reference value
    int32_t low_tol;   // lower tolerance, below the reference
    int32_t high_tol;  // upper tolerance, above the reference
};

/* Record n (0..3) of a block, and writing it back. */
anaout_scale anaout_get_record(const para_block *block, int n);
void anaout_set_record(para_block *block, int n, const anaout_scale &record);

/* Channel 0 (A) or 1 (B)'s reference and tolerances from a block. */
anaout_band anaout_channel_band(const para_block *block, int channel);

/* Output for source value x (0..4095) as the unit computes it: p = x * gain,
 * shifted right by 15 - shift bits (arithmetic) or left by shift - 15, plus
 * offset, clamped to 0..4095. Shifts too wide for 64 bits saturate. */
int anaout_output(const anaout_scale &record, int x);

/* Zoom-tolerance limits of a band in whole counts: lo = ref - low_tol (at
 * least 0), hi = ref + high_tol (at most 4095), and R = ref >> 16. */
struct anaout_zoom_limits {
    int lo;        // lower band limit, counts
    int hi;        // upper band limit, counts
    int reference; // reference, counts
    int usable;    // 1 when the band is at least one count wide (hi > lo)
};
anaout_zoom_limits anaout_zoom_band(const anaout_band &band);

/* Computes the record of a mode (table of modes above) into *record. Modes
 * keep (1) and an unusable zoom band (limits equal, or hi not above lo after
 * cutting to whole counts) leave it unchanged. Returns 1 when the record
 * was written, 0 when it was left as it was. */
int anaout_compute(int mode, const anaout_band &band, anaout_scale *record);

/* The points where the record's line enters and leaves the 0..4095 square,
 * rounded half away from zero; both (0, 0) when the line is flat or misses
 * the square. */
void factor_to_xy(const anaout_scale &record, anaout_point *start, anaout_point *end);

/* The record through two points: the zero record when the inputs or the
 * outputs are equal; else gain = 32768 c (|c| normalised into 0.5..1 by the
 * exponent shift), offset = the intercept truncated (within 32 bits). */
void xy_to_factor(anaout_scale *record, const anaout_point &start, const anaout_point &end);

#endif
