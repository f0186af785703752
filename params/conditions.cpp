/*
 * Condition words: register names, the text form of conditions and the
 * settings-file form. Pure: touches only the settings document it is given;
 * the condition and number lists are conditions_list.cpp's.
 */
#include "params/conditions.h"

#include <cstdio>
#include <cstring>

// Bit b of register 0 in the state view is named by entry b. Even bits are the low or idle state
// and odd bits the high or running state of the same input or timer, so each bit pair covers both
// states of one source. These names are also the boolean keys that cond2inifile and inifile2cond
// use.
const char reg0_bitstr_stat[8][32] = {"IN0 low state", "IN0 high state", "IN1 low state", "IN1 high state",
                                      "TMR0 idle",     "TMR0 running",   "TMR1 idle",     "TMR1 running"};
// Event view of register 0, in the same bit order: even bits are a falling edge or stopping, odd
// bits a rising edge or starting. For example, 0002 in the first event field of a mask sets bit 1,
// "IN0 rising edge".
const char reg0_bitstr_evnt[8][32] = {"IN0 falling edge", "IN0 rising edge", "IN1 falling edge",
                                      "IN1 rising edge",  "TMR0 stopping",   "TMR0 starting",
                                      "TMR1 stopping",    "TMR1 starting"};
// Register 1 states in pairs per channel, with the even bit under and the odd bit over the
// threshold. The pair test in cond_always_true relies on this pairing.
const char reg1_bitstr_stat[8][32] = {"CH A1 under thres.", "CH A1 over thres.",  "CH A2 under thres.",
                                      "CH A2 over thres.",  "CH B1 under thres.", "CH B1 over thres.",
                                      "CH B2 under thres.", "CH B2 over thres."};
const char reg1_bitstr_evnt[8][32] = {"CH A1 falling edge", "CH A1 rising edge",  "CH A2 falling edge",
                                      "CH A2 rising edge",  "CH B1 falling edge", "CH B1 rising edge",
                                      "CH B2 falling edge", "CH B2 rising edge"};
// Register 2 has ten named bits. Bits 0 to 3 are channel A under, in low, in high and over
// tolerance, bits 4 to 7 are the same for channel B, and bits 8 and 9 are the evaluation of A and
// B. cond_always_true tests bits 0 and 3 together with bit 1 or 2 for A (masks 0x09 and 0x06).
const char reg2_bitstr_stat[10][32] = {
    "RES A under tol", "RES A in tol -", "RES A in tol +", "RES A over tol",     "RES B under tol",
    "RES B in tol -",  "RES B in tol +", "RES B over tol", "while evaluating A", "while evaluating B"};
// Register 2 events, in the same bit order as reg2_bitstr_stat. Only kind 7 writes these ten keys
// to a file.
const char reg2_bitstr_evnt[10][32] = {
    "RES A -> under tol", "RES A -> in tol -", "RES A -> in tol +", "RES A -> over tol", "RES B -> under tol",
    "RES B -> in tol -",  "RES B -> in tol +", "RES B -> over tol", "on evaluating A",   "on evaluating B"};
// Indexed by the combination word: 0 OR, 1 AND, 2 NOR, 3 NAND. inifile2cond searches only codes 1
// to 3, so any other text reads back as 0.
const char bitcomb[4][6] = {"OR", "AND", "NOR", "NAND"};
// Index i is the evaluation mode number; enlist_evalmode_to_inifile writes entry i under the key
// "Option i:".
const char eval_modes_options[EVAL_MODE_COUNT][32] = {"NULL",
                                                      "A",
                                                      "B",
                                                      "min{ A }",
                                                      "min{ B }",
                                                      "max{ A }",
                                                      "max{ B }",
                                                      "(A + B) / 2",
                                                      "(4095 * A) / (A + B)",
                                                      "(B - A + 4095) / 2",
                                                      "(4095 - avg. integral A)",
                                                      "avg. integral A",
                                                      "(4095 - avg. integral B)",
                                                      "avg. integral B",
                                                      "max{ A } - min{ A }",
                                                      "max{ B } - min{ B }",
                                                      "counter{ A }",
                                                      "counter{ B }",
                                                      "derivation of { A }",
                                                      "derivation of { B }",
                                                      "norm div. (wire mode 1)",
                                                      "raw diff. (wire mode 2)"};

namespace {

// Returns the value of one hexadecimal digit in either case, or -1 for any other character, which
// cond_parse_mask turns into a syntax error.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/* Two states of one pair (bits 0/1, 2/3, 4/5, 6/7) selected together. */
int both_states_of_a_pair(uint16_t word) {
    // Shifting right by one lines each odd bit up with the even bit of its pair, and 0x55 keeps
    // only the even positions. Example: 0x03 gives 0x03 & 0x01 & 0x55 = 1, while 0x06 gives 0x06 &
    // 0x03 & 0x55 = 0, because bits 1 and 2 belong to different pairs.
    return (word & (word >> 1) & 0x55u) != 0;
}

// Writes bit b of word under key names[b] for the first bits names. It stops at the first key the
// document refuses, so earlier keys may already be written.
int put_bits(ini_doc *doc, const char *section, const char (*names)[32], int bits, uint16_t word) {
    for (int b = 0; b < bits; b++)
        if (ini_put_bool(doc, section, names[b], (word >> b) & 1u) < 0) return COND_ERR_FILE;
    return COND_OK;
}

// A bit is set only when the lookup reports a result above zero and the value is true, so a
// missing, unreadable or false key leaves it 0. Bits at or above bits stay 0.
uint16_t get_bits(ini_doc *doc, const char *section, const char (*names)[32], int bits) {
    uint16_t word = 0;
    for (int b = 0; b < bits; b++) {
        int on = 0;
        if (ini_get_bool(doc, section, names[b], &on) > 0 && on)
            word = static_cast<uint16_t>(word | (1u << b));
    }
    return word;
}

const char combine_key[] = "Combine conditions by:";

// True only when each of the first bits names reads back with a result above zero. The boolean
// value itself does not matter here.
bool has_bits(ini_doc *doc, const char *section, const char (*names)[32], int bits) {
    for (int b = 0; b < bits; b++) {
        int on = 0;
        if (ini_get_bool(doc, section, names[b], &on) <= 0) return false;
    }
    return true;
}

} // namespace

// Checks the same keys that cond2inifile writes for the kind, so a caller can tell whether
// inifile2cond would fall back to 0 for absent keys. Kind 0 checks only the register 0 and 1 event
// keys.
int cond_section_complete(ini_doc *doc, int kind, const char *section) {
    if (kind == COND_EVENT)
        return has_bits(doc, section, reg0_bitstr_evnt, 8) && has_bits(doc, section, reg1_bitstr_evnt, 8);
    if (kind != COND_COMBINED && kind != COND_COMBINED_R2) return 0;
    // Eight bytes hold the longest combination text, "NAND". Only the presence of the key is
    // checked, not its text.
    char text[8];
    bool all = has_bits(doc, section, reg0_bitstr_stat, 8) && has_bits(doc, section, reg1_bitstr_stat, 8) &&
               has_bits(doc, section, reg0_bitstr_evnt, 8) && has_bits(doc, section, reg1_bitstr_evnt, 8) &&
               ini_get_string(doc, section, combine_key, text, sizeof text) > 0;
    if (kind == COND_COMBINED_R2)
        all = all && has_bits(doc, section, reg2_bitstr_stat, 10) &&
              has_bits(doc, section, reg2_bitstr_evnt, 10);
    return all ? 1 : 0;
}

/* ---- pure text form ---- */

void cond_mask_text(const uint16_t words[COND_WORDS], char *out) {
    // Each snprintf with size 6 writes four hex digits, "*" and a zero. The next field overwrites
    // that zero, so only the last zero remains, at index 35.
    for (int i = 0; i < COND_WORDS; i++)
        std::snprintf(out + 5 * i, 6, "%04X*", static_cast<unsigned>(words[i]));
}

int cond_text(const uint16_t *cond, int kind, char *out) {
    if (kind == COND_EVENT) {
        // An event condition fills the three event fields (indices 3 to 5) of a 7-word mask, with
        // states and combination 0. Example: cond {0x0002, 0, 0} gives
        // "0000*0000*0000*0002*0000*0000*0000*".
        const uint16_t mask[COND_WORDS] = {0, 0, 0, cond[0], cond[1], cond[2], 0};
        cond_mask_text(mask, out);
        return COND_OK;
    }
    if (kind == COND_COMBINED || kind == COND_COMBINED_R2) {
        cond_mask_text(cond, out);
        return COND_OK;
    }
    // Any other kind, the span kinds 3 and 5 included, leaves an empty string, so a caller that
    // copies out still gets a terminated text.
    out[0] = '\0';
    return COND_ERR_KIND;
}

void cond_span_text(const uint16_t start[3], const uint16_t eval[COND_WORDS], char *out) {
    // The start mask ends with its zero at index COND_MASK_LEN. Replacing that zero with ">" joins
    // the evaluation mask, which is written from index 36 and ends with its own zero at index 71,
    // the last of COND_TEXT_SIZE bytes.
    cond_text(start, COND_EVENT, out);
    out[COND_MASK_LEN] = '>';
    cond_mask_text(eval, out + COND_MASK_LEN + 1);
}

int cond_parse_mask(const char *text, int length, uint16_t words[COND_WORDS]) {
    // Fields are collected in a local array and copied out only after the whole text has parsed,
    // so a syntax error leaves words untouched. Trailing fields that are never written stay 0.
    uint16_t parsed[COND_WORDS] = {0, 0, 0, 0, 0, 0, 0};
    int field = 0, pos = 0;
    if (length <= 0) return COND_ERR_SYNTAX;
    while (pos < length) {
        // An eighth field is rejected here. A text that stops after seven fields, with or without
        // a trailing "*", leaves the loop before this check.
        if (field == COND_WORDS) return COND_ERR_SYNTAX;
        unsigned value = 0;
        int digits = 0;
        for (; pos < length && text[pos] != '*'; pos++) {
            int d = hex_digit(text[pos]);
            // A fifth digit is an error, so a value never exceeds 0xFFFF and the cast below keeps
            // every bit.
            if (d < 0 || digits == 4) return COND_ERR_SYNTAX;
            value = value * 16u + static_cast<unsigned>(d);
            digits++;
        }
        // An empty field, as in "1**2" or a text starting with "*", is an error. Example: "1*2"
        // gives words {1, 2, 0, 0, 0, 0, 0}.
        if (digits == 0) return COND_ERR_SYNTAX;
        parsed[field++] = static_cast<uint16_t>(value);
        if (pos < length) pos++; /* the "*" after the field */
    }
    std::memcpy(words, parsed, sizeof parsed);
    return COND_OK;
}

int cond_always_true(const uint16_t words[COND_WORDS]) {
    // A condition whose combination is not OR (code 0) is never reported as always met.
    if (words[COND_COMB] != 0) return 0;
    if (both_states_of_a_pair(words[COND_STAT0]) || both_states_of_a_pair(words[COND_STAT1])) return 1;
    uint16_t r2 = words[COND_STAT2];
    // 0x09 selects under (bit 0) and over (bit 3) tolerance of A, and 0x06 either in-tolerance
    // bit, so together they cover every tolerance state of the channel. Example: 0x0B passes,
    // while 0x09 alone does not.
    if ((r2 & 0x09u) == 0x09u && (r2 & 0x06u)) return 1; /* A: under and over tolerance and in tolerance */
    // Same test for channel B, shifted by four bits: 0x90 is under and over, 0x60 in tolerance.
    if ((r2 & 0x90u) == 0x90u && (r2 & 0x60u)) return 1; /* B likewise */
    return 0;
}

int cond_from_text(uint16_t *cond, const char *text, int kind) {
    if (kind != COND_EVENT && kind != COND_SPAN_START && kind != COND_SPAN_EVAL && kind != COND_COMBINED &&
        kind != COND_COMBINED_R2)
        return COND_ERR_KIND;
    int length = 0;
    // Counting stops at COND_LABEL_MAX + 1 characters, so an overlong text is detected without
    // reading it to its end.
    while (length <= COND_LABEL_MAX && text[length])
        length++;
    if (length > COND_LABEL_MAX) return COND_ERR_SYNTAX;

    // Only the first ">" splits the text. A later one falls into the second part, where it is not
    // a hex digit.
    const char *gt = static_cast<const char *>(std::memchr(text, '>', static_cast<size_t>(length)));
    int before_len = gt ? static_cast<int>(gt - text) : length;
    // Kind 3 ignores the text after ">" and kind 5 the text before it. Kind 5 without ">" uses
    // neither part and returns COND_OK with cond unchanged.
    bool use_after = gt && kind != COND_SPAN_START;
    bool use_before = kind != COND_SPAN_EVAL;

    /* Parse every part that will be used before changing anything. */
    uint16_t after[COND_WORDS], before[COND_WORDS];
    // Both parts are parsed into locals first, so a syntax error in either leaves cond untouched.
    // The part after ">" runs from one past the ">" to the end of the text.
    if (use_after && cond_parse_mask(gt + 1, length - before_len - 1, after) < 0) return COND_ERR_SYNTAX;
    if (use_before && cond_parse_mask(text, before_len, before) < 0) return COND_ERR_SYNTAX;

    if (use_after) {
        if (kind == COND_EVENT)
            std::memcpy(cond, after + COND_EVNT0, 3 * sizeof(uint16_t));
        else
            std::memcpy(cond, after, sizeof after);
    }
    // This is applied after the second part, so when kind 0, 6 or 7 uses both parts, the first
    // part overwrites the same words and wins.
    if (use_before) {
        if (kind == COND_EVENT || kind == COND_SPAN_START)
            std::memcpy(cond, before + COND_EVNT0, 3 * sizeof(uint16_t));
        else
            std::memcpy(cond, before, sizeof before);
    }
    return COND_OK;
}

/* ---- settings-file form ---- */

int cond2inifile(const uint16_t *cond, int kind, ini_doc *doc, const char *section) {
    if (kind == COND_EVENT) {
        // Kind 0 writes only registers 0 and 1; its third word, the register 2 events, is not
        // stored in the file.
        if (put_bits(doc, section, reg0_bitstr_evnt, 8, cond[0]) < 0) return COND_ERR_FILE;
        return put_bits(doc, section, reg1_bitstr_evnt, 8, cond[1]);
    }
    if (kind != COND_COMBINED && kind != COND_COMBINED_R2) return COND_ERR_KIND;
    if (put_bits(doc, section, reg0_bitstr_stat, 8, cond[COND_STAT0]) < 0 ||
        put_bits(doc, section, reg1_bitstr_stat, 8, cond[COND_STAT1]) < 0 ||
        put_bits(doc, section, reg0_bitstr_evnt, 8, cond[COND_EVNT0]) < 0 ||
        put_bits(doc, section, reg1_bitstr_evnt, 8, cond[COND_EVNT1]) < 0)
        return COND_ERR_FILE;
    // Register 2 keys are written only for kind 7. Kind 6 files lack them, and inifile2cond then
    // sets those words to 0.
    if (kind == COND_COMBINED_R2 && (put_bits(doc, section, reg2_bitstr_stat, 10, cond[COND_STAT2]) < 0 ||
                                     put_bits(doc, section, reg2_bitstr_evnt, 10, cond[COND_EVNT2]) < 0))
        return COND_ERR_FILE;
    uint16_t comb = cond[COND_COMB];
    // Codes outside 1 to 3 are written as "OR", the text of code 0, so they read back as 0.
    const char *text = (comb >= 1 && comb <= 3) ? bitcomb[comb] : bitcomb[0];
    if (ini_put_string(doc, section, combine_key, text) < 0) return COND_ERR_FILE;
    return COND_OK;
}

int inifile2cond(uint16_t *cond, int kind, ini_doc *doc, const char *section) {
    if (kind == COND_EVENT) {
        cond[0] = get_bits(doc, section, reg0_bitstr_evnt, 8);
        cond[1] = get_bits(doc, section, reg1_bitstr_evnt, 8);
        // The register 2 event word has no keys for kind 0, so it is cleared rather than left from
        // an earlier value.
        cond[2] = 0;
        return COND_OK;
    }
    if (kind != COND_COMBINED && kind != COND_COMBINED_R2) return COND_ERR_KIND;
    cond[COND_STAT0] = get_bits(doc, section, reg0_bitstr_stat, 8);
    cond[COND_STAT1] = get_bits(doc, section, reg1_bitstr_stat, 8);
    cond[COND_EVNT0] = get_bits(doc, section, reg0_bitstr_evnt, 8);
    cond[COND_EVNT1] = get_bits(doc, section, reg1_bitstr_evnt, 8);
    if (kind == COND_COMBINED_R2) {
        cond[COND_STAT2] = get_bits(doc, section, reg2_bitstr_stat, 10);
        cond[COND_EVNT2] = get_bits(doc, section, reg2_bitstr_evnt, 10);
    } else {
        cond[COND_STAT2] = 0;
        cond[COND_EVNT2] = 0;
    }
    // The combination starts at 0 (OR). Only an exact match with "AND", "NOR" or "NAND" changes
    // it, so a missing key or any other text keeps OR. Example: "NOR" matches code 2.
    char text[8] = "";
    cond[COND_COMB] = 0;
    if (ini_get_string(doc, section, combine_key, text, sizeof text) > 0) {
        for (uint16_t code = 1; code <= 3; code++)
            if (std::strcmp(text, bitcomb[code]) == 0) cond[COND_COMB] = code;
    }
    return COND_OK;
}

int enlist_evalmode_to_inifile(ini_doc *doc, const char *section) {
    // Sixteen bytes fit the longest key, "Option 21:", and its terminating zero.
    char key[16];
    for (int i = 0; i < EVAL_MODE_COUNT; i++) {
        std::snprintf(key, sizeof key, "Option %i:", i);
        if (ini_put_string(doc, section, key, eval_modes_options[i]) < 0) return COND_ERR_FILE;
    }
    return COND_OK;
}
