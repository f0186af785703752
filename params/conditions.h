/*
 * Condition words: the names of the unit's three status registers, the text
 * form of event and combined conditions carried by the entries of the
 * condition lists, the generation of those lists, the conversion in both
 * directions between conditions and list entries, the number lists, and the
 * settings-file form of conditions.
 *
 * Everything here is pure: the settings-file operations touch only the
 * document and section they are given; the list operations on panels are
 * in conditions_list.h. Nothing here reads or writes a parameter block by
 * itself.
 */
#ifndef KORVEX_PARAMS_CONDITIONS_H
#define KORVEX_PARAMS_CONDITIONS_H

#include <cstdint>

#include "support/inifile.h"

/* Condition kinds: which words of a condition a conversion uses.
 *  0 event condition (3 words); text: the event words of the first mask;
 *    file: registers 0 and 1 only.
 *  3 start part of a span entry: the event words of the first mask (text only).
 *  5 evaluation part of a span entry: all 7 words of the second mask (text only).
 *  6 combined condition (7 words) without register 2 in files.
 *  7 combined condition (7 words) with register 2 in files. */
enum { COND_EVENT = 0, COND_SPAN_START = 3, COND_SPAN_EVAL = 5, COND_COMBINED = 6, COND_COMBINED_R2 = 7 };

/* Word indices of a combined condition. */
enum { COND_STAT0 = 0, COND_STAT1, COND_STAT2, COND_EVNT0, COND_EVNT1, COND_EVNT2, COND_COMB, COND_WORDS };

/* Results of the condition operations: 0 success, negative failure. */
enum {
    COND_OK = 0,
    COND_ERR_NO_LIST = -1, /* no panel given, a label too long, or a bad entry index */
    COND_ERR_KIND = -2,    /* the operation does not take this condition kind */
    COND_ERR_SYNTAX = -3,  /* the text is not a mask or span of masks */
    COND_ERR_UI = -4,      /* the list control refused an operation */
    COND_ERR_FILE = -5     /* the settings document refused an item */
};

/* One mask is 7 fields of 4 hex digits and "*": 35 characters. A span is two
 * masks joined by ">": 71 characters. Text buffers hold COND_TEXT_SIZE bytes. */
#define COND_MASK_LEN  35
#define COND_TEXT_SIZE 72
/* Longest list label or entry value the list operations take. */
#define COND_LABEL_MAX 127

/* Register bit names (state and event views), 32-character slots. */
extern const char reg0_bitstr_stat[8][32];
extern const char reg0_bitstr_evnt[8][32];
extern const char reg1_bitstr_stat[8][32];
extern const char reg1_bitstr_evnt[8][32];
extern const char reg2_bitstr_stat[10][32];
extern const char reg2_bitstr_evnt[10][32];
/* Combination texts by code: "OR", "AND", "NOR", "NAND". */
extern const char bitcomb[4][6];
/* Evaluation-mode names by index 0..21. */
#define EVAL_MODE_COUNT 22
extern const char eval_modes_options[EVAL_MODE_COUNT][32];

/* List flags of fill_conditions (groups of entries). */
enum {
    CL_EVENTS = 0x0001,          /* input, timer and trigger edges (at the end) */
    CL_CONTINUOUS = 0x0002,      /* "Continuous" single condition (at the top) */
    CL_NEVER = 0x0004,           /* "Never" (at the top) */
    CL_STATES = 0x0008,          /* while input, timer, trigger state (at the end) */
    CL_TOL_A = 0x0010,           /* while channel A tolerance state */
    CL_TOL_B = 0x0020,           /* while channel B tolerance state */
    CL_SPAN_EDGES = 0x0040,      /* edge --> edge spans */
    CL_SPAN_STATES = 0x0080,     /* edge --> while state spans */
    CL_SPAN_CONTINUOUS = 0x0100, /* "Continuous" span (at the top; only without CL_CONTINUOUS) */
    CL_SINGLE_TOL_A = 0x0200,    /* single pulse on channel A tolerance events */
    CL_DYN_TOL_A = 0x0400,       /* dynamic, on evaluating A */
    CL_SINGLE_TOL_B = 0x0800,    /* single pulse on channel B tolerance events */
    CL_DYN_TOL_B = 0x1000,       /* dynamic, on evaluating B */
    CL_SPAN_ON_EDGE = 0x2000     /* "on" edge spans without start event */
};

/* ---- pure text form ---- */

/* Writes the 7 words as a 35-character mask ("%04X*" seven times) and a
 * terminating zero into out (at least COND_MASK_LEN + 1 bytes). */
void cond_mask_text(const uint16_t words[COND_WORDS], char *out);
/* Writes the text of a condition of kind 0 (event condition as a mask with
 * zero state words and combination), 6 or 7 (all 7 words) into out
 * (COND_TEXT_SIZE bytes). Returns COND_OK, or COND_ERR_KIND (out empty). */
int cond_text(const uint16_t *cond, int kind, char *out);
/* Writes the span text: the start events as an event mask, ">", the
 * evaluation condition as a 7-word mask (COND_TEXT_SIZE bytes). */
void cond_span_text(const uint16_t start[3], const uint16_t eval[COND_WORDS], char *out);
/* Parses one mask: up to seven "*"-separated fields of one to four hex
 * digits (either case); missing trailing fields are 0; the text may end with
 * or without "*". Returns COND_OK with the words set, or COND_ERR_SYNTAX
 * (empty field, non-hex character, more than 4 digits or more than 7
 * fields), leaving words unchanged. */
int cond_parse_mask(const char *text, int length, uint16_t words[COND_WORDS]);
/* 1 when a combined condition is always met: combination OR and either
 * register 0 or 1 selects both states of one pair, or register 2 selects
 * for one channel both "under tol" and "over tol" and an "in tol" state.
 * Otherwise (any other combination included) 0. */
int cond_always_true(const uint16_t words[COND_WORDS]);
/* Sets the words of a condition of the given kind from a text (a mask, or
 * two masks joined by ">"): after ">" kinds 5, 6, 7 take all 7 words and
 * kind 0 its event words; before it kinds 0 and 3 take the event words and
 * kinds 6 and 7 all 7 words (this part wins). A text without ">" leaves a
 * kind-5 condition unchanged. Returns COND_OK, COND_ERR_KIND, or
 * COND_ERR_SYNTAX (text longer than COND_LABEL_MAX or not parsable; the
 * condition is then unchanged). */
int cond_from_text(uint16_t *cond, const char *text, int kind);

/* ---- settings-file form ---- */

/* Puts the condition into the section as one boolean key per register bit
 * (kind 0: register 0 and 1 events; kinds 6, 7: register 0 and 1 states,
 * register 0 and 1 events, kind 7 also register 2 states and events) and,
 * for kinds 6 and 7, "Combine conditions by:" (codes 1..3 give their text,
 * any other "OR"). Returns COND_OK, COND_ERR_KIND or COND_ERR_FILE. */
int cond2inifile(const uint16_t *cond, int kind, ini_doc *doc, const char *section);
/* Reads the condition from the section: each word starts at 0 and a bit is
 * set when its key is present and True; the words the kind does not carry
 * become 0 (word 2 for kind 0, words 2 and 5 for kind 6); the combination
 * is 1 "AND", 2 "NOR", 3 "NAND", else 0. A missing section clears the
 * condition. Returns COND_OK or COND_ERR_KIND (condition unchanged). */
int inifile2cond(uint16_t *cond, int kind, ini_doc *doc, const char *section);
/* 1 when the section holds every key cond2inifile writes for the kind (each
 * bit key as a boolean, and the combination key for the combined kinds),
 * else 0 (also for an unknown kind). */
int cond_section_complete(ini_doc *doc, int kind, const char *section);
/* Puts the 22 evaluation-mode names as "Option 0:" .. "Option 21:".
 * Returns COND_OK or COND_ERR_FILE. */
int enlist_evalmode_to_inifile(ini_doc *doc, const char *section);

#endif
