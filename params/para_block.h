/*
 * The unit's parameter block: the 456-byte record that the parameter orders
 * carry, that parameter files hold and that every parameter panel shows.
 * Layout, field names, the wire conversion and the global instances.
 *
 * Owns no panel and no file; moving blocks between panels, unit and files is
 * done elsewhere. Blocks are always copied whole (struct assignment).
 */
#ifndef KORVEX_PARAMS_PARA_BLOCK_H
#define KORVEX_PARAMS_PARA_BLOCK_H

#include <cstddef>
#include <cstdint>

/* Number of 16-bit words in a block on the wire. */
#define PARA_WORDS 228

/* The block as 228 words. Fields are 16-bit words except the teach values and
 * the analog output offsets (32-bit, low word first on the wire). An event
 * condition is 3 words (register 0, 1, 2 event masks); a combined condition
 * is 7 words (register 0, 1, 2 state masks, register 0, 1, 2 event masks,
 * combination code 0 OR, 1 AND, 2 NOR, 3 NAND). Each IIR filter stage stores
 * a2 before a1.
 *
 * Every 32-bit field sits on a 4-byte boundary, so the natural layout has no
 * padding; the size and offset checks below prove it, and the fields can be
 * addressed without packing. The comment gives each field's word index. */
struct para_block {
    int16_t power_a;                //   0: laser intensity of the channel A sensor
    int16_t power_b;                //   1: laser intensity of the channel B sensor
    int16_t timer_a;                //   2: delay timer interval, channel A; 0 = timer off
    int16_t timer_b;                //   3: delay timer interval, channel B; 0 = timer off
    int16_t normalisation_a;        //   4: normalisation of channel A: non-zero on, 0 off
    int16_t trigger1_a;             //   5: trigger level 1, channel A (register 1 trigger-1 bits)
    int16_t trigger1_hyst_a;        //   6: hysteresis of trigger level 1, channel A
    int16_t trigger2_a;             //   7: trigger level 2, channel A; on no panel
    int16_t trigger2_hyst_a;        //   8: hysteresis of trigger level 2, channel A; on no panel
    uint16_t eval_begin_cond_a[3];  //   9: event condition: starts and resets evaluation A
    uint16_t counter_cond_a[3];     //  12: event condition: counted by counter A
    uint16_t timer_cond_a[3];       //  15: event condition: starts delay timer A
    uint16_t osci_record_cond_a[3]; //  18: event condition: triggers the oscillograph of A
    uint16_t eval_cond_a[7];        //  21: combined condition: evaluation A runs / stops
    int16_t eval_mode_a;            //  28: evaluation mode of channel A, 0..21
    int16_t averaging_a;            //  29: averaging depth of result A
    int16_t osci_skip_a;            //  30: samples skipped between oscillograph samples, A
    int16_t osci_pretrigger_a;      //  31: trigger position in the oscillograph record, A
    uint16_t qdx_word;              //  32: application panel: bits 0..2 selection, 4..15 reference
    int16_t linearisation_a;        //  33: linearisation of channel A on the unit: non-zero on
    int16_t eval_setting_select_a;  //  34: evaluation setting select, A; on no panel
    int16_t eval_setting_switch_a;  //  35: evaluation setting switch, A; on no panel
    int32_t reference0_a;           //  36: teach set 0 reference, A; 16.16 fixed point
    int32_t low_tol0_a;             //  38: teach set 0 lower tolerance, A; 16.16 fixed point
    int32_t high_tol0_a;            //  40: teach set 0 upper tolerance, A; 16.16 fixed point
    int32_t reference1_a;           //  42: teach set 1 reference, A; 16.16 fixed point
    int32_t low_tol1_a;             //  44: teach set 1 lower tolerance, A; 16.16 fixed point
    int32_t high_tol1_a;            //  46: teach set 1 upper tolerance, A; 16.16 fixed point
    int32_t reference2_a;           //  48: teach set 2 reference, A; 16.16 fixed point
    int32_t low_tol2_a;             //  50: teach set 2 lower tolerance, A; 16.16 fixed point
    int32_t high_tol2_a;            //  52: teach set 2 upper tolerance, A; 16.16 fixed point
    int32_t reference3_a;           //  54: teach set 3 reference, A; 16.16 fixed point
    int32_t low_tol3_a;             //  56: teach set 3 lower tolerance, A; 16.16 fixed point
    int32_t high_tol3_a;            //  58: teach set 3 upper tolerance, A; 16.16 fixed point
    int16_t iir_gain_a;             //  60: IIR initial gain, channel A; 0 = filter off
    int16_t iir_s0_a2_a;            //  61: IIR stage 0 coefficient a2, channel A
    int16_t iir_s0_a1_a;            //  62: IIR stage 0 coefficient a1, channel A
    int16_t iir_s0_b0_a;            //  63: IIR stage 0 coefficient b0, channel A
    int16_t iir_s0_b1_a;            //  64: IIR stage 0 coefficient b1, channel A
    int16_t iir_s0_b2_a;            //  65: IIR stage 0 coefficient b2, channel A
    int16_t iir_s1_a2_a;            //  66: IIR stage 1 coefficient a2, channel A
    int16_t iir_s1_a1_a;            //  67: IIR stage 1 coefficient a1, channel A
    int16_t iir_s1_b0_a;            //  68: IIR stage 1 coefficient b0, channel A
    int16_t iir_s1_b1_a;            //  69: IIR stage 1 coefficient b1, channel A
    int16_t iir_s1_b2_a;            //  70: IIR stage 1 coefficient b2, channel A
    int16_t iir_s2_a2_a;            //  71: IIR stage 2 coefficient a2, channel A
    int16_t iir_s2_a1_a;            //  72: IIR stage 2 coefficient a1, channel A
    int16_t iir_s2_b0_a;            //  73: IIR stage 2 coefficient b0, channel A
    int16_t iir_s2_b1_a;            //  74: IIR stage 2 coefficient b1, channel A
    int16_t iir_s2_b2_a;            //  75: IIR stage 2 coefficient b2, channel A
    int16_t iir_shift_a;            //  76: IIR final shift, channel A
    int16_t iir_use_filtered_a;     //  77: flag: channel A evaluates the filtered value
    int16_t normalisation_b;        //  78: normalisation of channel B: non-zero on, 0 off
    int16_t trigger1_b;             //  79: trigger level 1, channel B (register 1 trigger-1 bits)
    int16_t trigger1_hyst_b;        //  80: hysteresis of trigger level 1, channel B
    int16_t trigger2_b;             //  81: trigger level 2, channel B; on no panel
    int16_t trigger2_hyst_b;        //  82: hysteresis of trigger level 2, channel B; on no panel
    uint16_t eval_begin_cond_b[3];  //  83: event condition: starts and resets evaluation B
    uint16_t counter_cond_b[3];     //  86: event condition: counted by counter B
    uint16_t timer_cond_b[3];       //  89: event condition: starts delay timer B
    uint16_t osci_record_cond_b[3]; //  92: event condition: triggers the oscillograph of B
    uint16_t eval_cond_b[7];        //  95: combined condition: evaluation B runs / stops
    int16_t eval_mode_b;            // 102: evaluation mode of channel B, 0..21
    int16_t averaging_b;            // 103: averaging depth of result B
    int16_t osci_skip_b;            // 104: samples skipped between oscillograph samples, B
    int16_t osci_pretrigger_b;      // 105: trigger position in the oscillograph record, B
    uint16_t reserved_212;          // 106: reserved; carried through unchanged
    int16_t linearisation_b;        // 107: linearisation of channel B on the unit: non-zero on
    int16_t eval_setting_select_b;  // 108: evaluation setting select, B; on no panel
    int16_t eval_setting_switch_b;  // 109: evaluation setting switch, B; on no panel
    int32_t reference0_b;           // 110: teach set 0 reference, B; 16.16 fixed point
    int32_t low_tol0_b;             // 112: teach set 0 lower tolerance, B; 16.16 fixed point
    int32_t high_tol0_b;            // 114: teach set 0 upper tolerance, B; 16.16 fixed point
    int32_t reference1_b;           // 116: teach set 1 reference, B; 16.16 fixed point
    int32_t low_tol1_b;             // 118: teach set 1 lower tolerance, B; 16.16 fixed point
    int32_t high_tol1_b;            // 120: teach set 1 upper tolerance, B; 16.16 fixed point
    int32_t reference2_b;           // 122: teach set 2 reference, B; 16.16 fixed point
    int32_t low_tol2_b;             // 124: teach set 2 lower tolerance, B; 16.16 fixed point
    int32_t high_tol2_b;            // 126: teach set 2 upper tolerance, B; 16.16 fixed point
    int32_t reference3_b;           // 128: teach set 3 reference, B; 16.16 fixed point
    int32_t low_tol3_b;             // 130: teach set 3 lower tolerance, B; 16.16 fixed point
    int32_t high_tol3_b;            // 132: teach set 3 upper tolerance, B; 16.16 fixed point
    int16_t iir_gain_b;             // 134: IIR initial gain, channel B; 0 = filter off
    int16_t iir_s0_a2_b;            // 135: IIR stage 0 coefficient a2, channel B
    int16_t iir_s0_a1_b;            // 136: IIR stage 0 coefficient a1, channel B
    int16_t iir_s0_b0_b;            // 137: IIR stage 0 coefficient b0, channel B
    int16_t iir_s0_b1_b;            // 138: IIR stage 0 coefficient b1, channel B
    int16_t iir_s0_b2_b;            // 139: IIR stage 0 coefficient b2, channel B
    int16_t iir_s1_a2_b;            // 140: IIR stage 1 coefficient a2, channel B
    int16_t iir_s1_a1_b;            // 141: IIR stage 1 coefficient a1, channel B
    int16_t iir_s1_b0_b;            // 142: IIR stage 1 coefficient b0, channel B
    int16_t iir_s1_b1_b;            // 143: IIR stage 1 coefficient b1, channel B
    int16_t iir_s1_b2_b;            // 144: IIR stage 1 coefficient b2, channel B
    int16_t iir_s2_a2_b;            // 145: IIR stage 2 coefficient a2, channel B
    int16_t iir_s2_a1_b;            // 146: IIR stage 2 coefficient a1, channel B
    int16_t iir_s2_b0_b;            // 147: IIR stage 2 coefficient b0, channel B
    int16_t iir_s2_b1_b;            // 148: IIR stage 2 coefficient b1, channel B
    int16_t iir_s2_b2_b;            // 149: IIR stage 2 coefficient b2, channel B
    int16_t iir_shift_b;            // 150: IIR final shift, channel B
    int16_t iir_use_filtered_b;     // 151: flag: channel B evaluates the filtered value
    int16_t scan_interval;          // 152: sampling interval in 1/60 us; 0 = as fast as possible
    int16_t input_source_b;         // 153: channel B input: 0 own sensor, 1 sensor A, -1 off
    int16_t norm_timebase;          // 154: interval between normalisation steps, s
    int16_t dirt_output;            // 155: flag: "dirt accumulation" output enabled
    int16_t dirt_level_a;           // 156: dirt accumulation threshold, channel A
    int16_t dirt_timeout_a;         // 157: dirt accumulation mean time, channel A
    int16_t dirt_level_b;           // 158: dirt accumulation threshold, channel B
    int16_t dirt_timeout_b;         // 159: dirt accumulation mean time, channel B
    int16_t ext_teach_a;            // 160: external teach mode, channel A; 0 off
    int16_t ext_teach_b;            // 161: external teach mode, channel B; 0 off
    uint16_t output0_cond[7];       // 162: combined condition: switches output 0 (channel A)
    uint16_t output1_cond[7];       // 169: combined condition: switches output 1 (channel B)
    uint16_t output2_cond[7];       // 176: combined condition: switches output 2; on no panel
    uint16_t norm_cond[7];          // 183: combined condition: triggers a normalisation step
    int16_t out0_min_off;           // 190: output 0 minimal OFF hold time
    int16_t out0_min_on;            // 191: output 0 minimal ON hold time
    int16_t out1_min_off;           // 192: output 1 minimal OFF hold time
    int16_t out1_min_on;            // 193: output 1 minimal ON hold time
    int16_t out2_min_off;           // 194: output 2 minimal OFF hold time
    int16_t out2_min_on;            // 195: output 2 minimal ON hold time
    int16_t anaout_source;          // 196: data source of the analog output (unit code)
    int16_t anaout_switch;          // 197: input that switches the analog output source
    int16_t anaout0_gain;           // 198: analog output characteristic 0 gain
    int16_t anaout0_shift;          // 199: analog output characteristic 0 shift
    int32_t anaout0_offset;         // 200: analog output characteristic 0 offset
    int16_t anaout1_gain;           // 202: analog output characteristic 1 gain
    int16_t anaout1_shift;          // 203: analog output characteristic 1 shift
    int32_t anaout1_offset;         // 204: analog output characteristic 1 offset
    int16_t anaout2_gain;           // 206: analog output characteristic 2 gain
    int16_t anaout2_shift;          // 207: analog output characteristic 2 shift
    int32_t anaout2_offset;         // 208: analog output characteristic 2 offset
    int16_t anaout3_gain;           // 210: analog output characteristic 3 gain
    int16_t anaout3_shift;          // 211: analog output characteristic 3 shift
    int32_t anaout3_offset;         // 212: analog output characteristic 3 offset
    int16_t prev_samples_a;         // 214: previous samples kept at an evaluation reset, A
    int16_t prev_samples_b;         // 215: previous samples kept at an evaluation reset, B
    uint16_t autosend_cond[3];      // 216: event condition: the unit sends a data frame itself
    int16_t counter_effect_a;       // 219: effect of counter A on counter B (unit code)
    int16_t counter_effect_b;       // 220: effect of counter B on counter A (unit code)
    int16_t derivation_a;           // 221: flag (0/1): channel A evaluates the derivation
    int16_t derivation_b;           // 222: flag (0/1): channel B evaluates the derivation
    int16_t potentiometer_usage;    // 223: usage of the unit potentiometer (unit code)
    uint16_t reserved_448;          // 224: reserved; carried through unchanged
    int16_t timer_mode_a;           // 225: flag: timer A runs without retriggering
    int16_t timer_mode_b;           // 226: flag: timer B runs without retriggering
    uint16_t reserved_454;          // 227: reserved; carried through unchanged
};

static_assert(sizeof(para_block) == 2 * PARA_WORDS, "para_block must be 456 bytes");
static_assert(offsetof(para_block, power_a) == 0, "power_a");
static_assert(offsetof(para_block, power_b) == 2, "power_b");
static_assert(offsetof(para_block, timer_a) == 4, "timer_a");
static_assert(offsetof(para_block, timer_b) == 6, "timer_b");
static_assert(offsetof(para_block, normalisation_a) == 8, "normalisation_a");
static_assert(offsetof(para_block, trigger1_a) == 10, "trigger1_a");
static_assert(offsetof(para_block, trigger1_hyst_a) == 12, "trigger1_hyst_a");
static_assert(offsetof(para_block, trigger2_a) == 14, "trigger2_a");
static_assert(offsetof(para_block, trigger2_hyst_a) == 16, "trigger2_hyst_a");
static_assert(offsetof(para_block, eval_begin_cond_a) == 18, "eval_begin_cond_a");
static_assert(offsetof(para_block, counter_cond_a) == 24, "counter_cond_a");
static_assert(offsetof(para_block, timer_cond_a) == 30, "timer_cond_a");
static_assert(offsetof(para_block, osci_record_cond_a) == 36, "osci_record_cond_a");
static_assert(offsetof(para_block, eval_cond_a) == 42, "eval_cond_a");
static_assert(offsetof(para_block, eval_mode_a) == 56, "eval_mode_a");
static_assert(offsetof(para_block, averaging_a) == 58, "averaging_a");
static_assert(offsetof(para_block, osci_skip_a) == 60, "osci_skip_a");
static_assert(offsetof(para_block, osci_pretrigger_a) == 62, "osci_pretrigger_a");
static_assert(offsetof(para_block, qdx_word) == 64, "qdx_word");
static_assert(offsetof(para_block, linearisation_a) == 66, "linearisation_a");
static_assert(offsetof(para_block, eval_setting_select_a) == 68, "eval_setting_select_a");
static_assert(offsetof(para_block, eval_setting_switch_a) == 70, "eval_setting_switch_a");
static_assert(offsetof(para_block, reference0_a) == 72, "reference0_a");
static_assert(offsetof(para_block, low_tol0_a) == 76, "low_tol0_a");
static_assert(offsetof(para_block, high_tol0_a) == 80, "high_tol0_a");
static_assert(offsetof(para_block, reference1_a) == 84, "reference1_a");
static_assert(offsetof(para_block, low_tol1_a) == 88, "low_tol1_a");
static_assert(offsetof(para_block, high_tol1_a) == 92, "high_tol1_a");
static_assert(offsetof(para_block, reference2_a) == 96, "reference2_a");
static_assert(offsetof(para_block, low_tol2_a) == 100, "low_tol2_a");
static_assert(offsetof(para_block, high_tol2_a) == 104, "high_tol2_a");
static_assert(offsetof(para_block, reference3_a) == 108, "reference3_a");
static_assert(offsetof(para_block, low_tol3_a) == 112, "low_tol3_a");
static_assert(offsetof(para_block, high_tol3_a) == 116, "high_tol3_a");
static_assert(offsetof(para_block, iir_gain_a) == 120, "iir_gain_a");
static_assert(offsetof(para_block, iir_s0_a2_a) == 122, "iir_s0_a2_a");
static_assert(offsetof(para_block, iir_s0_a1_a) == 124, "iir_s0_a1_a");
static_assert(offsetof(para_block, iir_s0_b0_a) == 126, "iir_s0_b0_a");
static_assert(offsetof(para_block, iir_s0_b1_a) == 128, "iir_s0_b1_a");
static_assert(offsetof(para_block, iir_s0_b2_a) == 130, "iir_s0_b2_a");
static_assert(offsetof(para_block, iir_s1_a2_a) == 132, "iir_s1_a2_a");
static_assert(offsetof(para_block, iir_s1_a1_a) == 134, "iir_s1_a1_a");
static_assert(offsetof(para_block, iir_s1_b0_a) == 136, "iir_s1_b0_a");
static_assert(offsetof(para_block, iir_s1_b1_a) == 138, "iir_s1_b1_a");
static_assert(offsetof(para_block, iir_s1_b2_a) == 140, "iir_s1_b2_a");
static_assert(offsetof(para_block, iir_s2_a2_a) == 142, "iir_s2_a2_a");
static_assert(offsetof(para_block, iir_s2_a1_a) == 144, "iir_s2_a1_a");
static_assert(offsetof(para_block, iir_s2_b0_a) == 146, "iir_s2_b0_a");
static_assert(offsetof(para_block, iir_s2_b1_a) == 148, "iir_s2_b1_a");
static_assert(offsetof(para_block, iir_s2_b2_a) == 150, "iir_s2_b2_a");
static_assert(offsetof(para_block, iir_shift_a) == 152, "iir_shift_a");
static_assert(offsetof(para_block, iir_use_filtered_a) == 154, "iir_use_filtered_a");
static_assert(offsetof(para_block, normalisation_b) == 156, "normalisation_b");
static_assert(offsetof(para_block, trigger1_b) == 158, "trigger1_b");
static_assert(offsetof(para_block, trigger1_hyst_b) == 160, "trigger1_hyst_b");
static_assert(offsetof(para_block, trigger2_b) == 162, "trigger2_b");
static_assert(offsetof(para_block, trigger2_hyst_b) == 164, "trigger2_hyst_b");
static_assert(offsetof(para_block, eval_begin_cond_b) == 166, "eval_begin_cond_b");
static_assert(offsetof(para_block, counter_cond_b) == 172, "counter_cond_b");
static_assert(offsetof(para_block, timer_cond_b) == 178, "timer_cond_b");
static_assert(offsetof(para_block, osci_record_cond_b) == 184, "osci_record_cond_b");
static_assert(offsetof(para_block, eval_cond_b) == 190, "eval_cond_b");
static_assert(offsetof(para_block, eval_mode_b) == 204, "eval_mode_b");
static_assert(offsetof(para_block, averaging_b) == 206, "averaging_b");
static_assert(offsetof(para_block, osci_skip_b) == 208, "osci_skip_b");
static_assert(offsetof(para_block, osci_pretrigger_b) == 210, "osci_pretrigger_b");
static_assert(offsetof(para_block, reserved_212) == 212, "reserved_212");
static_assert(offsetof(para_block, linearisation_b) == 214, "linearisation_b");
static_assert(offsetof(para_block, eval_setting_select_b) == 216, "eval_setting_select_b");
static_assert(offsetof(para_block, eval_setting_switch_b) == 218, "eval_setting_switch_b");
static_assert(offsetof(para_block, reference0_b) == 220, "reference0_b");
static_assert(offsetof(para_block, low_tol0_b) == 224, "low_tol0_b");
static_assert(offsetof(para_block, high_tol0_b) == 228, "high_tol0_b");
static_assert(offsetof(para_block, reference1_b) == 232, "reference1_b");
static_assert(offsetof(para_block, low_tol1_b) == 236, "low_tol1_b");
static_assert(offsetof(para_block, high_tol1_b) == 240, "high_tol1_b");
static_assert(offsetof(para_block, reference2_b) == 244, "reference2_b");
static_assert(offsetof(para_block, low_tol2_b) == 248, "low_tol2_b");
static_assert(offsetof(para_block, high_tol2_b) == 252, "high_tol2_b");
static_assert(offsetof(para_block, reference3_b) == 256, "reference3_b");
static_assert(offsetof(para_block, low_tol3_b) == 260, "low_tol3_b");
static_assert(offsetof(para_block, high_tol3_b) == 264, "high_tol3_b");
static_assert(offsetof(para_block, iir_gain_b) == 268, "iir_gain_b");
static_assert(offsetof(para_block, iir_s0_a2_b) == 270, "iir_s0_a2_b");
static_assert(offsetof(para_block, iir_s0_a1_b) == 272, "iir_s0_a1_b");
static_assert(offsetof(para_block, iir_s0_b0_b) == 274, "iir_s0_b0_b");
static_assert(offsetof(para_block, iir_s0_b1_b) == 276, "iir_s0_b1_b");
static_assert(offsetof(para_block, iir_s0_b2_b) == 278, "iir_s0_b2_b");
static_assert(offsetof(para_block, iir_s1_a2_b) == 280, "iir_s1_a2_b");
static_assert(offsetof(para_block, iir_s1_a1_b) == 282, "iir_s1_a1_b");
static_assert(offsetof(para_block, iir_s1_b0_b) == 284, "iir_s1_b0_b");
static_assert(offsetof(para_block, iir_s1_b1_b) == 286, "iir_s1_b1_b");
static_assert(offsetof(para_block, iir_s1_b2_b) == 288, "iir_s1_b2_b");
static_assert(offsetof(para_block, iir_s2_a2_b) == 290, "iir_s2_a2_b");
static_assert(offsetof(para_block, iir_s2_a1_b) == 292, "iir_s2_a1_b");
static_assert(offsetof(para_block, iir_s2_b0_b) == 294, "iir_s2_b0_b");
static_assert(offsetof(para_block, iir_s2_b1_b) == 296, "iir_s2_b1_b");
static_assert(offsetof(para_block, iir_s2_b2_b) == 298, "iir_s2_b2_b");
static_assert(offsetof(para_block, iir_shift_b) == 300, "iir_shift_b");
static_assert(offsetof(para_block, iir_use_filtered_b) == 302, "iir_use_filtered_b");
static_assert(offsetof(para_block, scan_interval) == 304, "scan_interval");
static_assert(offsetof(para_block, input_source_b) == 306, "input_source_b");
static_assert(offsetof(para_block, norm_timebase) == 308, "norm_timebase");
static_assert(offsetof(para_block, dirt_output) == 310, "dirt_output");
static_assert(offsetof(para_block, dirt_level_a) == 312, "dirt_level_a");
static_assert(offsetof(para_block, dirt_timeout_a) == 314, "dirt_timeout_a");
static_assert(offsetof(para_block, dirt_level_b) == 316, "dirt_level_b");
static_assert(offsetof(para_block, dirt_timeout_b) == 318, "dirt_timeout_b");
static_assert(offsetof(para_block, ext_teach_a) == 320, "ext_teach_a");
static_assert(offsetof(para_block, ext_teach_b) == 322, "ext_teach_b");
static_assert(offsetof(para_block, output0_cond) == 324, "output0_cond");
static_assert(offsetof(para_block, output1_cond) == 338, "output1_cond");
static_assert(offsetof(para_block, output2_cond) == 352, "output2_cond");
static_assert(offsetof(para_block, norm_cond) == 366, "norm_cond");
static_assert(offsetof(para_block, out0_min_off) == 380, "out0_min_off");
static_assert(offsetof(para_block, out0_min_on) == 382, "out0_min_on");
static_assert(offsetof(para_block, out1_min_off) == 384, "out1_min_off");
static_assert(offsetof(para_block, out1_min_on) == 386, "out1_min_on");
static_assert(offsetof(para_block, out2_min_off) == 388, "out2_min_off");
static_assert(offsetof(para_block, out2_min_on) == 390, "out2_min_on");
static_assert(offsetof(para_block, anaout_source) == 392, "anaout_source");
static_assert(offsetof(para_block, anaout_switch) == 394, "anaout_switch");
static_assert(offsetof(para_block, anaout0_gain) == 396, "anaout0_gain");
static_assert(offsetof(para_block, anaout0_shift) == 398, "anaout0_shift");
static_assert(offsetof(para_block, anaout0_offset) == 400, "anaout0_offset");
static_assert(offsetof(para_block, anaout1_gain) == 404, "anaout1_gain");
static_assert(offsetof(para_block, anaout1_shift) == 406, "anaout1_shift");
static_assert(offsetof(para_block, anaout1_offset) == 408, "anaout1_offset");
static_assert(offsetof(para_block, anaout2_gain) == 412, "anaout2_gain");
static_assert(offsetof(para_block, anaout2_shift) == 414, "anaout2_shift");
static_assert(offsetof(para_block, anaout2_offset) == 416, "anaout2_offset");
static_assert(offsetof(para_block, anaout3_gain) == 420, "anaout3_gain");
static_assert(offsetof(para_block, anaout3_shift) == 422, "anaout3_shift");
static_assert(offsetof(para_block, anaout3_offset) == 424, "anaout3_offset");
static_assert(offsetof(para_block, prev_samples_a) == 428, "prev_samples_a");
static_assert(offsetof(para_block, prev_samples_b) == 430, "prev_samples_b");
static_assert(offsetof(para_block, autosend_cond) == 432, "autosend_cond");
static_assert(offsetof(para_block, counter_effect_a) == 438, "counter_effect_a");
static_assert(offsetof(para_block, counter_effect_b) == 440, "counter_effect_b");
static_assert(offsetof(para_block, derivation_a) == 442, "derivation_a");
static_assert(offsetof(para_block, derivation_b) == 444, "derivation_b");
static_assert(offsetof(para_block, potentiometer_usage) == 446, "potentiometer_usage");
static_assert(offsetof(para_block, reserved_448) == 448, "reserved_448");
static_assert(offsetof(para_block, timer_mode_a) == 450, "timer_mode_a");
static_assert(offsetof(para_block, timer_mode_b) == 452, "timer_mode_b");
static_assert(offsetof(para_block, reserved_454) == 454, "reserved_454");

/* Kinds of fields, for the field table. */
enum {
    PF_S16 = 0,        /* signed 16-bit word */
    PF_U16 = 1,        /* 16-bit word of bits */
    PF_S32 = 2,        /* signed 32-bit, two words, low word first */
    PF_EVENT_COND = 3, /* event condition, 3 words */
    PF_COMB_COND = 4   /* combined condition, 7 words */
};

/* One field of the block: its identifier, byte offset, size in bytes and kind. */
struct para_field {
    const char *name; // identifier as in the struct
    int offset;       // byte offset from the start of the block
    int size;         // bytes: 2, 4, 6 or 14
    int kind;         // PF_*
};

/* Every field of the block in block order; together they cover all 456 bytes. */
extern const para_field para_fields[];
extern const int para_field_count;

/* Writes the block as 228 wire words in block order, word 0 first, each word
 * as its numeric value (the frame layer puts it on the line little-endian);
 * a 32-bit field gives its low word first. Correct on any host byte order. */
void para_to_words(const para_block *block, uint16_t words[PARA_WORDS]);
/* Fills the whole block from 228 wire words (the inverse of para_to_words). */
void para_from_words(para_block *block, const uint16_t words[PARA_WORDS]);

/* Global instances, all zero at start. */
extern para_block para_pc;  // the block as edited on the PC
extern para_block para_rd;  // receive buffer of unit and file reads; scratch for the limit blocks
extern para_block para_min; // lower limit of every field, as reported by the unit
extern para_block para_max; // upper limit of every field, as reported by the unit
extern para_block para_qdx; // working block of the switch between application and sensor panels
/* The limit blocks in use: null until the unit's limits have been fetched,
 * then &para_min / &para_max. Null means no limits are known. */
extern para_block *pt_para_min;
extern para_block *pt_para_max;

#endif
