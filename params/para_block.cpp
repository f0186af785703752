/*
 * The parameter block's global instances, its field table and the
 * conversion to and from wire words. No panel, no file, no link.
 */
#include "params/para_block.h"

#include <cstring>

// These global blocks have static storage, so they start all zero before any code runs, which the
// header's "all zero at start" relies on; nothing in this file writes to them.
para_block para_pc;
para_block para_rd;
para_block para_min;
para_block para_max;
para_block para_qdx;
// Both pointers stay null here; nothing in this file points them at para_min and para_max.
para_block *pt_para_min = nullptr;
para_block *pt_para_max = nullptr;

// Rows follow block order, and each offset equals the one the header's offsetof checks prove. The
// last row ends at 454 + 2 = 456, the block size. Both conversions write only the words and bytes
// named here, so a field left out of this table would keep its old value in both directions.
const para_field para_fields[] = {
    {"power_a", 0, 2, PF_S16},
    {"power_b", 2, 2, PF_S16},
    {"timer_a", 4, 2, PF_S16},
    {"timer_b", 6, 2, PF_S16},
    {"normalisation_a", 8, 2, PF_S16},
    {"trigger1_a", 10, 2, PF_S16},
    {"trigger1_hyst_a", 12, 2, PF_S16},
    {"trigger2_a", 14, 2, PF_S16},
    {"trigger2_hyst_a", 16, 2, PF_S16},
    {"eval_begin_cond_a", 18, 6, PF_EVENT_COND},
    {"counter_cond_a", 24, 6, PF_EVENT_COND},
    {"timer_cond_a", 30, 6, PF_EVENT_COND},
    {"osci_record_cond_a", 36, 6, PF_EVENT_COND},
    {"eval_cond_a", 42, 14, PF_COMB_COND},
    {"eval_mode_a", 56, 2, PF_S16},
    {"averaging_a", 58, 2, PF_S16},
    {"osci_skip_a", 60, 2, PF_S16},
    {"osci_pretrigger_a", 62, 2, PF_S16},
    {"qdx_word", 64, 2, PF_U16},
    {"linearisation_a", 66, 2, PF_S16},
    {"eval_setting_select_a", 68, 2, PF_S16},
    {"eval_setting_switch_a", 70, 2, PF_S16},
    {"reference0_a", 72, 4, PF_S32},
    {"low_tol0_a", 76, 4, PF_S32},
    {"high_tol0_a", 80, 4, PF_S32},
    {"reference1_a", 84, 4, PF_S32},
    {"low_tol1_a", 88, 4, PF_S32},
    {"high_tol1_a", 92, 4, PF_S32},
    {"reference2_a", 96, 4, PF_S32},
    {"low_tol2_a", 100, 4, PF_S32},
    {"high_tol2_a", 104, 4, PF_S32},
    {"reference3_a", 108, 4, PF_S32},
    {"low_tol3_a", 112, 4, PF_S32},
    {"high_tol3_a", 116, 4, PF_S32},
    {"iir_gain_a", 120, 2, PF_S16},
    {"iir_s0_a2_a", 122, 2, PF_S16},
    {"iir_s0_a1_a", 124, 2, PF_S16},
    {"iir_s0_b0_a", 126, 2, PF_S16},
    {"iir_s0_b1_a", 128, 2, PF_S16},
    {"iir_s0_b2_a", 130, 2, PF_S16},
    {"iir_s1_a2_a", 132, 2, PF_S16},
    {"iir_s1_a1_a", 134, 2, PF_S16},
    {"iir_s1_b0_a", 136, 2, PF_S16},
    {"iir_s1_b1_a", 138, 2, PF_S16},
    {"iir_s1_b2_a", 140, 2, PF_S16},
    {"iir_s2_a2_a", 142, 2, PF_S16},
    {"iir_s2_a1_a", 144, 2, PF_S16},
    {"iir_s2_b0_a", 146, 2, PF_S16},
    {"iir_s2_b1_a", 148, 2, PF_S16},
    {"iir_s2_b2_a", 150, 2, PF_S16},
    {"iir_shift_a", 152, 2, PF_S16},
    {"iir_use_filtered_a", 154, 2, PF_S16},
    {"normalisation_b", 156, 2, PF_S16},
    {"trigger1_b", 158, 2, PF_S16},
    {"trigger1_hyst_b", 160, 2, PF_S16},
    {"trigger2_b", 162, 2, PF_S16},
    {"trigger2_hyst_b", 164, 2, PF_S16},
    {"eval_begin_cond_b", 166, 6, PF_EVENT_COND},
    {"counter_cond_b", 172, 6, PF_EVENT_COND},
    {"timer_cond_b", 178, 6, PF_EVENT_COND},
    {"osci_record_cond_b", 184, 6, PF_EVENT_COND},
    {"eval_cond_b", 190, 14, PF_COMB_COND},
    {"eval_mode_b", 204, 2, PF_S16},
    {"averaging_b", 206, 2, PF_S16},
    {"osci_skip_b", 208, 2, PF_S16},
    {"osci_pretrigger_b", 210, 2, PF_S16},
    {"reserved_212", 212, 2, PF_U16},
    {"linearisation_b", 214, 2, PF_S16},
    {"eval_setting_select_b", 216, 2, PF_S16},
    {"eval_setting_switch_b", 218, 2, PF_S16},
    {"reference0_b", 220, 4, PF_S32},
    {"low_tol0_b", 224, 4, PF_S32},
    {"high_tol0_b", 228, 4, PF_S32},
    {"reference1_b", 232, 4, PF_S32},
    {"low_tol1_b", 236, 4, PF_S32},
    {"high_tol1_b", 240, 4, PF_S32},
    {"reference2_b", 244, 4, PF_S32},
    {"low_tol2_b", 248, 4, PF_S32},
    {"high_tol2_b", 252, 4, PF_S32},
    {"reference3_b", 256, 4, PF_S32},
    {"low_tol3_b", 260, 4, PF_S32},
    {"high_tol3_b", 264, 4, PF_S32},
    {"iir_gain_b", 268, 2, PF_S16},
    {"iir_s0_a2_b", 270, 2, PF_S16},
    {"iir_s0_a1_b", 272, 2, PF_S16},
    {"iir_s0_b0_b", 274, 2, PF_S16},
    {"iir_s0_b1_b", 276, 2, PF_S16},
    {"iir_s0_b2_b", 278, 2, PF_S16},
    {"iir_s1_a2_b", 280, 2, PF_S16},
    {"iir_s1_a1_b", 282, 2, PF_S16},
    {"iir_s1_b0_b", 284, 2, PF_S16},
    {"iir_s1_b1_b", 286, 2, PF_S16},
    {"iir_s1_b2_b", 288, 2, PF_S16},
    {"iir_s2_a2_b", 290, 2, PF_S16},
    {"iir_s2_a1_b", 292, 2, PF_S16},
    {"iir_s2_b0_b", 294, 2, PF_S16},
    {"iir_s2_b1_b", 296, 2, PF_S16},
    {"iir_s2_b2_b", 298, 2, PF_S16},
    {"iir_shift_b", 300, 2, PF_S16},
    {"iir_use_filtered_b", 302, 2, PF_S16},
    {"scan_interval", 304, 2, PF_S16},
    {"input_source_b", 306, 2, PF_S16},
    {"norm_timebase", 308, 2, PF_S16},
    {"dirt_output", 310, 2, PF_S16},
    {"dirt_level_a", 312, 2, PF_S16},
    {"dirt_timeout_a", 314, 2, PF_S16},
    {"dirt_level_b", 316, 2, PF_S16},
    {"dirt_timeout_b", 318, 2, PF_S16},
    {"ext_teach_a", 320, 2, PF_S16},
    {"ext_teach_b", 322, 2, PF_S16},
    {"output0_cond", 324, 14, PF_COMB_COND},
    {"output1_cond", 338, 14, PF_COMB_COND},
    {"output2_cond", 352, 14, PF_COMB_COND},
    {"norm_cond", 366, 14, PF_COMB_COND},
    {"out0_min_off", 380, 2, PF_S16},
    {"out0_min_on", 382, 2, PF_S16},
    {"out1_min_off", 384, 2, PF_S16},
    {"out1_min_on", 386, 2, PF_S16},
    {"out2_min_off", 388, 2, PF_S16},
    {"out2_min_on", 390, 2, PF_S16},
    {"anaout_source", 392, 2, PF_S16},
    {"anaout_switch", 394, 2, PF_S16},
    {"anaout0_gain", 396, 2, PF_S16},
    {"anaout0_shift", 398, 2, PF_S16},
    {"anaout0_offset", 400, 4, PF_S32},
    {"anaout1_gain", 404, 2, PF_S16},
    {"anaout1_shift", 406, 2, PF_S16},
    {"anaout1_offset", 408, 4, PF_S32},
    {"anaout2_gain", 412, 2, PF_S16},
    {"anaout2_shift", 414, 2, PF_S16},
    {"anaout2_offset", 416, 4, PF_S32},
    {"anaout3_gain", 420, 2, PF_S16},
    {"anaout3_shift", 422, 2, PF_S16},
    {"anaout3_offset", 424, 4, PF_S32},
    {"prev_samples_a", 428, 2, PF_S16},
    {"prev_samples_b", 430, 2, PF_S16},
    {"autosend_cond", 432, 6, PF_EVENT_COND},
    {"counter_effect_a", 438, 2, PF_S16},
    {"counter_effect_b", 440, 2, PF_S16},
    {"derivation_a", 442, 2, PF_S16},
    {"derivation_b", 444, 2, PF_S16},
    {"potentiometer_usage", 446, 2, PF_S16},
    {"reserved_448", 448, 2, PF_U16},
    {"timer_mode_a", 450, 2, PF_S16},
    {"timer_mode_b", 452, 2, PF_S16},
    {"reserved_454", 454, 2, PF_U16},
};
// The count comes from the array itself, so adding or removing a row needs no other change in this
// file.
const int para_field_count = sizeof(para_fields) / sizeof(para_fields[0]);

// Walks the field table, not the struct, so the word order is the table order. For example,
// reference0_a at byte 72 holding 16.16 value 1.5 (0x00018000) gives words[36] = 0x8000 and
// words[37] = 0x0001.
void para_to_words(const para_block *block, uint16_t words[PARA_WORDS]) {
    // Fields are reached by byte offset and memcpy, so no field pointer is cast to another type
    // and no alignment is assumed.
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(block);
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        // Every offset in the table is even, so halving gives the exact word index, e.g. byte 324
        // of output0_cond is word 162.
        int word = field.offset / 2;
        // Only the 32-bit fields are split with arithmetic, which is what puts the low word first
        // whatever the host byte order.
        if (field.kind == PF_S32) {
            int32_t value;
            std::memcpy(&value, bytes + field.offset, 4);
            // Converting to unsigned keeps the two's-complement bit pattern, e.g. -2 becomes
            // 0xFFFFFFFE. Shifting an unsigned value never runs into signed-shift rules.
            uint32_t u = static_cast<uint32_t>(value);
            words[word] = static_cast<uint16_t>(u & 0xFFFFu);
            // The high half goes to the next word: -2 gives words[w] = 0xFFFE and words[w + 1] =
            // 0xFFFF.
            words[word + 1] = static_cast<uint16_t>(u >> 16);
        } else {
            /* 16-bit fields and condition words: each word is a host-order uint16_t. */
            for (int i = 0; i < field.size / 2; i++)
                std::memcpy(&words[word + i], bytes + field.offset + 2 * i, 2);
        }
    }
}

// Uses the same table walk as para_to_words, so a block converted out and back comes back byte for
// byte. Every field in the table is overwritten, and nothing in the block is checked against the
// limit blocks.
void para_from_words(para_block *block, const uint16_t words[PARA_WORDS]) {
    unsigned char *bytes = reinterpret_cast<unsigned char *>(block);
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        // This is the same word index as in para_to_words. A 32-bit field reads its two words at
        // word and word + 1.
        int word = field.offset / 2;
        if (field.kind == PF_S32) {
            // Rebuilds the value from low word first, e.g. 0x8000 | (0x0001 << 16) = 0x00018000.
            // The high word is widened to 32 bits before the shift, so its top bit is not lost.
            uint32_t u = static_cast<uint32_t>(words[word]) | (static_cast<uint32_t>(words[word + 1]) << 16);
            // A pattern with bit 31 set becomes negative again, e.g. 0xFFFFFFFE gives -2, matching
            // the cast in para_to_words.
            int32_t value = static_cast<int32_t>(u);
            std::memcpy(bytes + field.offset, &value, 4);
        } else {
            // Copies size / 2 words one at a time, so a plain word takes 1, an event condition 3
            // and a combined condition 7, each in host order.
            for (int i = 0; i < field.size / 2; i++)
                std::memcpy(bytes + field.offset + 2 * i, &words[word + i], 2);
        }
    }
}
