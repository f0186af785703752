/*
 * Parameter files: the 100 sections of a parameter block in a settings
 * document, in both directions. Pure: changes only the block and document
 * it is given; the file dialog, the popups and the progress display are
 * para_file_dialog.cpp's.
 */
#include "params/para_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "params/conditions.h"

namespace {

/* Section kinds: which keys a section holds. */
enum {
    // Each kind selects one branch in put_section, get_section, section_complete and
    // para_file_section, so a new kind needs a case in all four; the last three are condition
    // kinds and reach the conditions code through their switches' default branches.
    SK_V,    /* "Value" */
    SK_VL,   /* "Value", then "Max. value" and "Min. value" for known limit blocks */
    SK_VLT,  /* as SK_VL, then the "Option" text of the timers */
    SK_B,    /* boolean "Value" */
    SK_BKEY, /* one boolean key, named in the table */
    SK_M,    /* "Value" and the 22 evaluation-mode names */
    SK_F,    /* the 18 words of an IIR filter */
    SK_G,    /* gain, shift and offset of an analog output characteristic */
    SK_E,    /* event condition, registers 0 and 1 */
    SK_S,    /* combined condition without register 2 */
    SK_O     /* combined condition with register 2 */
};

// One row of the section table: file name, kind, and where the field sits in para_block, so
// saving, loading, completeness checks and para_file_section all walk the same 100 rows in the
// same order.
struct para_section {
    const char *name; // section name in the file
    int kind;         // SK_*
    int offset;       // byte offset of the (first) field in the block
    int size;         // bytes of that field: 2, 4, 6 or 14
    const char *key;  // the key of SK_BKEY sections, else null
};

// Expands to two initializers, the field's byte offset and its byte size, filling the offset and
// size members of a row in one go.
#define OFS(field) static_cast<int>(offsetof(para_block, field)), static_cast<int>(sizeof(para_block::field))

/* The sections in file order. The micro sign of "Scanrate" is the single
 * byte 0xB5, whatever this source file's encoding. */
const para_section sections[PARA_FILE_SECTIONS] = {
    {"ChanA Power", SK_VL, OFS(power_a), nullptr},
    {"ChanA Trigger 1", SK_VL, OFS(trigger1_a), nullptr},
    {"ChanA Trigger 1 hysteresis", SK_VL, OFS(trigger1_hyst_a), nullptr},
    {"ChanA Trigger 2", SK_VL, OFS(trigger2_a), nullptr},
    {"ChanA Trigger 2 hysteresis", SK_VL, OFS(trigger2_hyst_a), nullptr},
    {"ChanA Timer", SK_VLT, OFS(timer_a), nullptr},
    {"ChanA Timer condition", SK_E, OFS(timer_cond_a), nullptr},
    {"ChanA Timer Mode", SK_BKEY, OFS(timer_mode_a), "Run Timer without retriggering"},
    {"ChanA Counter condition", SK_E, OFS(counter_cond_a), nullptr},
    {"ChanA Normalisation", SK_B, OFS(normalisation_a), nullptr},
    {"Output 0 condition", SK_O, OFS(output0_cond), nullptr},
    {"Output 0 min. ON holdtime", SK_VL, OFS(out0_min_on), nullptr},
    {"Output 0 min. OFF holdtime", SK_VL, OFS(out0_min_off), nullptr},
    {"ChanA Eval begin./Reset condition", SK_E, OFS(eval_begin_cond_a), nullptr},
    {"ChanA Evaluation condition", SK_S, OFS(eval_cond_a), nullptr},
    {"ChanA Evaluation mode", SK_M, OFS(eval_mode_a), nullptr},
    {"ChanA Evaluation setting select", SK_VL, OFS(eval_setting_select_a), nullptr},
    {"ChanA Evaluation setting switch", SK_V, OFS(eval_setting_switch_a), nullptr},
    {"ChanA Reference 0", SK_VL, OFS(reference0_a), nullptr},
    {"ChanA Low tolerance 0", SK_VL, OFS(low_tol0_a), nullptr},
    {"ChanA High tolerance 0", SK_VL, OFS(high_tol0_a), nullptr},
    {"ChanA Reference 1", SK_VL, OFS(reference1_a), nullptr},
    {"ChanA Low tolerance 1", SK_VL, OFS(low_tol1_a), nullptr},
    {"ChanA High tolerance 1", SK_VL, OFS(high_tol1_a), nullptr},
    {"ChanA Reference 2", SK_VL, OFS(reference2_a), nullptr},
    {"ChanA Low tolerance 2", SK_VL, OFS(low_tol2_a), nullptr},
    {"ChanA High tolerance 2", SK_VL, OFS(high_tol2_a), nullptr},
    {"ChanA Reference 3", SK_VL, OFS(reference3_a), nullptr},
    {"ChanA Low tolerance 3", SK_VL, OFS(low_tol3_a), nullptr},
    {"ChanA High tolerance 3", SK_VL, OFS(high_tol3_a), nullptr},
    {"ChanA averaging", SK_V, OFS(averaging_a), nullptr},
    {"ChanA linearisation", SK_B, OFS(linearisation_a), nullptr},
    {"ChanA Oscillograph record cond.", SK_E, OFS(osci_record_cond_a), nullptr},
    {"ChanA Oscillograph skip count", SK_VL, OFS(osci_skip_a), nullptr},
    {"ChanA Oscillograph pretrigger", SK_VL, OFS(osci_pretrigger_a), nullptr},
    {"ChanA IIR Filter", SK_F, OFS(iir_gain_a), nullptr},
    {"ChanA External teach mode", SK_VL, OFS(ext_teach_a), nullptr},
    {"ChanA Dirt accumulation upper level", SK_VL, OFS(dirt_level_a), nullptr},
    {"ChanA Dirt accumulation timeout", SK_VL, OFS(dirt_timeout_a), nullptr},
    {"ChanA Include prev. samples at reset", SK_VL, OFS(prev_samples_a), nullptr},
    {"ChanA Derivation", SK_BKEY, OFS(derivation_a), "Use derivation value instead of value"},
    {"ChanA Counter effect on ChanB Counter", SK_VL, OFS(counter_effect_a), nullptr},
    {"ChanB Input source", SK_VL, OFS(input_source_b), nullptr},
    {"ChanB Power", SK_VL, OFS(power_b), nullptr},
    {"ChanB Trigger 1", SK_VL, OFS(trigger1_b), nullptr},
    {"ChanB Trigger 1 hysteresis", SK_VL, OFS(trigger1_hyst_b), nullptr},
    {"ChanB Trigger 2", SK_VL, OFS(trigger2_b), nullptr},
    {"ChanB Trigger 2 hysteresis", SK_VL, OFS(trigger2_hyst_b), nullptr},
    {"ChanB Timer", SK_VLT, OFS(timer_b), nullptr},
    {"ChanB Timer condition", SK_E, OFS(timer_cond_b), nullptr},
    {"ChanB Timer Mode", SK_BKEY, OFS(timer_mode_b), "Run Timer without retriggering"},
    {"ChanB Counter condition", SK_E, OFS(counter_cond_b), nullptr},
    {"ChanB Normalisation", SK_B, OFS(normalisation_b), nullptr},
    {"Output 1 condition", SK_O, OFS(output1_cond), nullptr},
    {"Output 1 min. ON holdtime", SK_VL, OFS(out1_min_on), nullptr},
    {"Output 1 min. OFF holdtime", SK_VL, OFS(out1_min_off), nullptr},
    {"ChanB Eval begin./Reset condition", SK_E, OFS(eval_begin_cond_b), nullptr},
    {"ChanB Evaluation condition", SK_S, OFS(eval_cond_b), nullptr},
    {"ChanB Evaluation mode", SK_M, OFS(eval_mode_b), nullptr},
    {"ChanB Evaluation setting select", SK_VL, OFS(eval_setting_select_b), nullptr},
    {"ChanB Evaluation setting switch", SK_V, OFS(eval_setting_switch_b), nullptr},
    {"ChanB Reference 0", SK_VL, OFS(reference0_b), nullptr},
    {"ChanB Low tolerance 0", SK_VL, OFS(low_tol0_b), nullptr},
    {"ChanB High tolerance 0", SK_VL, OFS(high_tol0_b), nullptr},
    {"ChanB Reference 1", SK_VL, OFS(reference1_b), nullptr},
    {"ChanB Low tolerance 1", SK_VL, OFS(low_tol1_b), nullptr},
    {"ChanB High tolerance 1", SK_VL, OFS(high_tol1_b), nullptr},
    {"ChanB Reference 2", SK_VL, OFS(reference2_b), nullptr},
    {"ChanB Low tolerance 2", SK_VL, OFS(low_tol2_b), nullptr},
    {"ChanB High tolerance 2", SK_VL, OFS(high_tol2_b), nullptr},
    {"ChanB Reference 3", SK_VL, OFS(reference3_b), nullptr},
    {"ChanB Low tolerance 3", SK_VL, OFS(low_tol3_b), nullptr},
    {"ChanB High tolerance 3", SK_VL, OFS(high_tol3_b), nullptr},
    {"ChanB averaging", SK_V, OFS(averaging_b), nullptr},
    {"ChanB linearisation", SK_B, OFS(linearisation_b), nullptr},
    {"ChanB Oscillograph record cond.", SK_E, OFS(osci_record_cond_b), nullptr},
    {"ChanB Oscillograph skip count", SK_VL, OFS(osci_skip_b), nullptr},
    {"ChanB Oscillograph pretrigger", SK_VL, OFS(osci_pretrigger_b), nullptr},
    {"ChanB IIR Filter", SK_F, OFS(iir_gain_b), nullptr},
    {"ChanB External teach mode", SK_VL, OFS(ext_teach_b), nullptr},
    {"ChanB Dirt accumulation upper level", SK_VL, OFS(dirt_level_b), nullptr},
    {"ChanB Dirt accumulation timeout", SK_VL, OFS(dirt_timeout_b), nullptr},
    {"ChanB Include prev. samples at reset", SK_VL, OFS(prev_samples_b), nullptr},
    {"ChanB Derivation", SK_BKEY, OFS(derivation_b), "Use derivation value instead of value"},
    {"ChanB Counter effect on ChanA Counter", SK_VL, OFS(counter_effect_b), nullptr},
    {"Scanrate (\xB5s)", SK_VL, OFS(scan_interval), nullptr},
    {"Normalisation timebase (s)", SK_VL, OFS(norm_timebase), nullptr},
    {"Normalisation condition", SK_S, OFS(norm_cond), nullptr},
    {"Analog output source", SK_VL, OFS(anaout_source), nullptr},
    {"Analog output switch", SK_V, OFS(anaout_switch), nullptr},
    {"Analog output scaling 0", SK_G, OFS(anaout0_gain), nullptr},
    {"Analog output scaling 1", SK_G, OFS(anaout1_gain), nullptr},
    {"Analog output scaling 2", SK_G, OFS(anaout2_gain), nullptr},
    {"Analog output scaling 3", SK_G, OFS(anaout3_gain), nullptr},
    {"Autosend condition", SK_E, OFS(autosend_cond), nullptr},
    {"Dirt accumulation output", SK_B, OFS(dirt_output), nullptr},
    {"Output 2 condition", SK_O, OFS(output2_cond), nullptr},
    {"Output 2 min. ON holdtime", SK_VL, OFS(out2_min_on), nullptr},
    {"Output 2 min. OFF holdtime", SK_VL, OFS(out2_min_off), nullptr},
    {"Usage of Potentiometer", SK_VL, OFS(potentiometer_usage), nullptr},
};

// Identifies the scan interval section by its offset. That one value is divided by 60 on save and
// multiplied by 60 on load, e.g. 6000 in the block is written as 100, and 100 read back becomes
// 6000.
const int scan_offset = static_cast<int>(offsetof(para_block, scan_interval));
// Written as the "Option" key of the timer sections only; get_section and section_complete never
// read it.
const char timer_option[] = "0: timer deactivated, x: timer activated";

/* Keys of an IIR filter section with the word (from the initial gain) that
 * each holds: a1 is written before a2 although a2 comes first in the block. */
struct filter_key {
    const char *key; // key in the section
    int word;        // word index from the initial gain
};
// Listed in file order, with each key mapped to its word, so a1 and a2 swap places: for stage 1,
// a2 is word 6 and a1 word 7. The gain is word 0 and the shift word 16.
const filter_key filter_keys[] = {
    {"Initial gain", 0},        {"Stage 0: coeff. a1", 2},  {"Stage 0: coeff. a2", 1},
    {"Stage 0: coeff. b0", 3},  {"Stage 0: coeff. b1", 4},  {"Stage 0: coeff. b2", 5},
    {"Stage 1: coeff. a1", 7},  {"Stage 1: coeff. a2", 6},  {"Stage 1: coeff. b0", 8},
    {"Stage 1: coeff. b1", 9},  {"Stage 1: coeff. b2", 10}, {"Stage 2: coeff. a1", 12},
    {"Stage 2: coeff. a2", 11}, {"Stage 2: coeff. b0", 13}, {"Stage 2: coeff. b1", 14},
    {"Stage 2: coeff. b2", 15}, {"Final shift value", 16},
};
// The flag is written and read as a boolean after the 17 integer keys.
const char filter_flag_key[] = "Use filtered value instead of value";
// Word 17 is the last of the filter, so a filter section covers words 0 to 17 from the gain.
const int filter_flag_word = 17;
// Used by para_file_section, because a filter row's size only covers the gain field, not the whole
// filter.
const int IIR_FILTER_WORDS = 18; // words of a filter section: gain, 15 coefficients, shift, flag

/* Keys of an analog output section: byte offset from the gain and size. */
struct scaling_key {
    const char *key; // key in the section
    int offset;      // bytes from the gain
    int size;        // bytes of the field
};
// Gain at bytes 0-1, shift at 2-3 and a 32-bit offset at 4-7: 8 bytes, which is the 4 words
// para_file_section reports for scaling sections.
const scaling_key scaling_keys[] = {{"Gain", 0, 2}, {"Shift", 2, 2}, {"Offset", 4, 4}};

// Copies through memcpy so the field needs no alignment. Size 4 reads a 32-bit value; any other
// size reads only the first two bytes, sign-extended.
int32_t get_field(const para_block *block, int offset, int size) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(block) + offset;
    if (size == 4) {
        int32_t value;
        std::memcpy(&value, p, 4);
        return value;
    }
    int16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

/* Stores value into a 16-bit field (its low 16 bits) or a 32-bit field. */
void set_field(para_block *block, int offset, int size, long long value) {
    unsigned char *p = reinterpret_cast<unsigned char *>(block) + offset;
    if (size == 4) {
        // Keeps only the low 32 or 16 bits, so out-of-range values wrap rather than fail. For
        // example, a scan value of 1200 times 60 is 72000, and 72000 & 0xFFFF stores 6464.
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFll));
        std::memcpy(p, &v, 4);
    } else {
        int16_t v = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFll));
        std::memcpy(p, &v, 2);
    }
}

// Points at the condition's words inside the block. The const and non-const overloads serve saving
// and loading respectively.
const uint16_t *cond_words(const para_block *block, int offset) {
    return reinterpret_cast<const uint16_t *>(reinterpret_cast<const unsigned char *>(block) + offset);
}
uint16_t *cond_words(para_block *block, int offset) {
    return reinterpret_cast<uint16_t *>(reinterpret_cast<unsigned char *>(block) + offset);
}

// SK_E gives COND_EVENT, SK_S gives COND_COMBINED, and anything else gives COND_COMBINED_R2. It is
// only called for the three condition kinds.
int cond_kind(int section_kind) {
    return section_kind == SK_E ? COND_EVENT : section_kind == SK_S ? COND_COMBINED : COND_COMBINED_R2;
}

int put_section(ini_doc *doc, const para_section &s, const para_block *block, const para_block *max,
                const para_block *min) {
    // Integer division truncates, so a scan interval of 6059 is written as 100 and loads back as
    // 6000.
    int scale = s.offset == scan_offset ? 60 : 1;
    // Results are ORed, so one negative return from any put makes rc negative. Positive returns
    // are not treated as failures.
    int rc = 0;
    switch (s.kind) {
    case SK_V:
    case SK_VL:
    case SK_VLT:
        rc |= ini_put_int(doc, s.name, "Value", get_field(block, s.offset, s.size) / scale);
        // Limits are written only for SK_VL and SK_VLT rows and only from a non-null limit block.
        // They are scaled like the value.
        if (s.kind != SK_V && max)
            rc |= ini_put_int(doc, s.name, "Max. value", get_field(max, s.offset, s.size) / scale);
        if (s.kind != SK_V && min)
            rc |= ini_put_int(doc, s.name, "Min. value", get_field(min, s.offset, s.size) / scale);
        if (s.kind == SK_VLT) rc |= ini_put_string(doc, s.name, "Option", timer_option);
        break;
    case SK_B:
    case SK_BKEY:
        // Booleans are read as 16-bit words; any non-zero word is written as True.
        rc |= ini_put_bool(doc, s.name, s.kind == SK_B ? "Value" : s.key, get_field(block, s.offset, 2) != 0);
        break;
    case SK_M:
        rc |= ini_put_int(doc, s.name, "Value", get_field(block, s.offset, 2));
        // An evaluation-mode section also gets the list of mode names. get_section later reads
        // back only "Value".
        rc |= enlist_evalmode_to_inifile(doc, s.name);
        break;
    case SK_F:
        for (const filter_key &k : filter_keys)
            rc |= ini_put_int(doc, s.name, k.key, get_field(block, s.offset + 2 * k.word, 2));
        rc |= ini_put_bool(doc, s.name, filter_flag_key,
                           get_field(block, s.offset + 2 * filter_flag_word, 2) != 0);
        break;
    case SK_G:
        for (const scaling_key &k : scaling_keys)
            rc |= ini_put_int(doc, s.name, k.key, get_field(block, s.offset + k.offset, k.size));
        break;
    default:
        // SK_E, SK_S and SK_O end here; every other kind has its own case.
        rc |= cond2inifile(cond_words(block, s.offset), cond_kind(s.kind), doc, s.name);
        break;
    }
    // All failures of the puts collapse into one code; the caller cannot tell which key failed.
    return rc < 0 ? PARA_FILE_NO_MEMORY : PARA_FILE_OK;
}

// The field is left untouched unless the key exists and converts (result > 0). Multiplying in long
// long keeps value × 60 from overflowing int before set_field masks it.
void read_int(ini_doc *doc, const char *section, const char *key, para_block *block, int offset, int size,
              int scale) {
    int value = 0;
    if (ini_get_int(doc, section, key, &value) > 0)
        set_field(block, offset, size, static_cast<long long>(value) * scale);
}

void read_bool(ini_doc *doc, const char *section, const char *key, para_block *block, int offset) {
    int value = 0;
    if (ini_get_bool(doc, section, key, &value) > 0) set_field(block, offset, 2, value ? 1 : 0);
}

// Reads back only what decides the block. "Max. value", "Min. value", "Option" and the mode names
// are ignored, so editing them in a file has no effect.
void get_section(ini_doc *doc, const para_section &s, para_block *block) {
    switch (s.kind) {
    case SK_V:
    case SK_VL:
    case SK_VLT:
    case SK_M:
        read_int(doc, s.name, "Value", block, s.offset, s.size, s.offset == scan_offset ? 60 : 1);
        break;
    case SK_B:
    case SK_BKEY:
        read_bool(doc, s.name, s.kind == SK_B ? "Value" : s.key, block, s.offset);
        break;
    case SK_F:
        for (const filter_key &k : filter_keys)
            read_int(doc, s.name, k.key, block, s.offset + 2 * k.word, 2, 1);
        read_bool(doc, s.name, filter_flag_key, block, s.offset + 2 * filter_flag_word);
        break;
    case SK_G:
        for (const scaling_key &k : scaling_keys)
            read_int(doc, s.name, k.key, block, s.offset + k.offset, k.size, 1);
        break;
    default:
        // Called without checking that the section exists, unlike the value keys, which change
        // nothing when absent.
        inifile2cond(cond_words(block, s.offset), cond_kind(s.kind), doc, s.name);
        break;
    }
}

// The value is discarded; only presence and successful conversion count.
bool has_int(ini_doc *doc, const char *section, const char *key) {
    int value;
    return ini_get_int(doc, section, key, &value) > 0;
}

bool has_bool(ini_doc *doc, const char *section, const char *key) {
    int value;
    return ini_get_bool(doc, section, key, &value) > 0;
}

// True when every key get_section reads from the section is there and converts.
bool section_complete(ini_doc *doc, const para_section &s) {
    // Checks the same keys get_section reads, so a complete section is one that get_section can
    // fully apply.
    switch (s.kind) {
    case SK_V:
    case SK_VL:
    case SK_VLT:
    case SK_M:
        return has_int(doc, s.name, "Value");
    case SK_B:
    case SK_BKEY:
        return has_bool(doc, s.name, s.kind == SK_B ? "Value" : s.key);
    case SK_F:
        for (const filter_key &k : filter_keys)
            if (!has_int(doc, s.name, k.key)) return false;
        return has_bool(doc, s.name, filter_flag_key);
    case SK_G:
        for (const scaling_key &k : scaling_keys)
            if (!has_int(doc, s.name, k.key)) return false;
        return true;
    default:
        // Only a result of exactly 1 counts as complete.
        return cond_section_complete(doc, cond_kind(s.kind), s.name) == 1;
    }
}

} // namespace

// first_missing is cleared first so it stays empty when every section is complete.
int para_doc_complete_sections(ini_doc *doc, char *first_missing, int size) {
    if (first_missing && size > 0) first_missing[0] = '\0';
    int complete = 0;
    for (int i = 0; i < PARA_FILE_SECTIONS; i++) {
        if (section_complete(doc, sections[i])) {
            complete++;
        } else if (first_missing && size > 0 && complete == i) {
            // snprintf truncates long names to size - 1 characters and always terminates.
            std::snprintf(first_missing, (size_t)size, "%s", sections[i].name);
        }
    }
    return complete;
}

// Codes outside the PARA_FILE_* set fall to "Unknown error.".
const char *para_file_strerror(int code) {
    switch (code) {
    case PARA_FILE_OK:
        return "Done.";
    case PARA_FILE_CANCELLED:
        return "File selection cancelled.";
    case PARA_FILE_UNREADABLE:
        return "Error while reading ini-file";
    case PARA_FILE_NOT_PARAMETERS:
        return "No parameter data in ini-file";
    case PARA_FILE_WRITE_FAILED:
        return "Error while writing ini-file";
    case PARA_FILE_NO_MEMORY:
        return "Out of memory.";
    case PARA_FILE_INCOMPLETE:
        return "Incomplete parameter file: the block was kept.";
    default:
        return "Unknown error.";
    }
}

int para_doc_save(ini_doc *doc, const para_block *block, const para_block *max, const para_block *min,
                  para_progress_fn progress) {
    int rc = PARA_FILE_OK;
    // Stops at the first failing section, so the sections after it are not written and the
    // document may hold only part of the block.
    for (int i = 0; i < PARA_FILE_SECTIONS && rc == PARA_FILE_OK; i++) {
        rc = put_section(doc, sections[i], block, max, min);
        // Progress is reported for every section attempted, including a failing one, so a failure
        // at section 3 reports 0 to 3 and then stops.
        if (progress) progress(i);
    }
    return rc;
}

// Returns at the first section found with a result of exactly 1. Only section names are checked,
// not their keys.
int para_doc_has_parameters(ini_doc *doc) {
    for (int i = 0; i < PARA_FILE_SECTIONS; i++)
        if (ini_section_exists(doc, sections[i].name) == 1) return 1;
    return 0;
}

int para_doc_load(ini_doc *doc, para_block *block, para_progress_fn progress) {
    /* A document without a single parameter section would only clear the
     * conditions: refuse it and keep the block. */
    if (!para_doc_has_parameters(doc)) return PARA_FILE_NOT_PARAMETERS;
    // Every section is applied even when some are incomplete. Completeness is left to
    // para_doc_complete_sections, and this loop always ends in PARA_FILE_OK.
    for (int i = 0; i < PARA_FILE_SECTIONS; i++) {
        get_section(doc, sections[i], block);
        if (progress) progress(i);
    }
    return PARA_FILE_OK;
}

// Describes a row in words rather than bytes, for callers that compare or walk the block word by
// word.
int para_file_section(int index, para_section_info *info) {
    // Returns before any write, so on error info is left as it was.
    if (index < 0 || index >= PARA_FILE_SECTIONS || !info) return -1;
    const para_section &s = sections[index];
    info->name = s.name;
    // Offsets are even, e.g. byte offset 10 becomes word 5. A condition row of 6 bytes covers 3
    // words, one of 14 bytes covers 7.
    info->word = s.offset / 2;
    info->words = s.size / 2;
    info->cond_kind = -1;
    switch (s.kind) {
    case SK_B:
    case SK_BKEY:
        info->field = PARA_FIELD_BOOL;
        break;
    case SK_M:
        info->field = PARA_FIELD_EVAL_MODE;
        break;
    case SK_F:
        info->field = PARA_FIELD_FILTER;
        // The row's size is the gain field alone, so the real span of 18 words is set here.
        info->words = IIR_FILTER_WORDS;
        break;
    case SK_G:
        info->field = PARA_FIELD_SCALING;
        // Likewise, the row's size covers only the gain, so the 8 bytes of gain, shift and offset
        // are set here.
        info->words = 4;
        break;
    case SK_E:
    case SK_S:
    case SK_O:
        info->field = PARA_FIELD_CONDITION;
        info->cond_kind = cond_kind(s.kind);
        break;
    // SK_V, SK_VL and SK_VLT rows, whose words come from the row's own size (1 or 2).
    default:
        info->field = PARA_FIELD_VALUE;
        break;
    }
    return 0;
}
