/*
 * The condition and number lists: the entries of each condition group, the
 * generation of the lists, and the conversion in both directions between
 * conditions and list entries. Panel code: touches only the list control it
 * is given; the texts come from conditions.h.
 */
#include "params/conditions_list.h"

#include <cstring>

#include "platform/ui.h"

/* ---- list entry groups ---- */

namespace {

// One list entry. string2cond hands its value to cond_from_text.
struct cond_entry {
    const char *label; // text shown in the list
    const char *value; // condition text carried by the entry
};

// Single event conditions, each one bit in an event field of the mask. For example, 0002 in field
// 3 (register 0 events) is bit 1, named "IN0 rising edge" in reg0_bitstr_evnt, and 0001 there is
// bit 0, its falling edge.
static const cond_entry g_0001[] = {
    {"IN0 rising edge", "0000*0000*0000*0002*0000*0000*0000*"},
    {"IN0 falling edge", "0000*0000*0000*0001*0000*0000*0000*"},
    {"IN1 rising edge", "0000*0000*0000*0008*0000*0000*0000*"},
    {"IN1 falling edge", "0000*0000*0000*0004*0000*0000*0000*"},
    {"TMR A starting", "0000*0000*0000*0020*0000*0000*0000*"},
    {"TMR A stopping", "0000*0000*0000*0010*0000*0000*0000*"},
    {"TMR B starting", "0000*0000*0000*0080*0000*0000*0000*"},
    {"TMR B stopping", "0000*0000*0000*0040*0000*0000*0000*"},
    {"CH A rising edge", "0000*0000*0000*0000*0002*0000*0000*"},
    {"CH A falling edge", "0000*0000*0000*0000*0001*0000*0000*"},
    {"CH B rising edge", "0000*0000*0000*0000*0020*0000*0000*"},
    {"CH B falling edge", "0000*0000*0000*0000*0010*0000*0000*"},
};
// Sets both bits of every pair in the three state fields, with combination 0 (OR), so
// cond_always_true reports it. select_condition maps any always-met condition to the entry
// labelled "Continuous".
static const cond_entry g_0002[] = {
    {"Continuous", "00FF*00FF*00FF*0000*0000*0000*0000*"},
};
// Span form of "Continuous": an empty start mask, then the always-met evaluation mask of g_0002
// after ">".
static const cond_entry g_0100[] = {
    {"Continuous", "0000*0000*0000*0000*0000*0000*0000*>00FF*00FF*00FF*0000*0000*0000*0000*"},
};
// All words are zero, and cond_always_true reports 0 for this value.
static const cond_entry g_0004[] = {
    {"Never", "0000*0000*0000*0000*0000*0000*0000*"},
};
// State conditions: one bit in field 0 (register 0) or field 1 (register 1). The bit indices
// follow reg0_bitstr_stat and reg1_bitstr_stat.
static const cond_entry g_0008[] = {
    {"while IN0 high", "0002*0000*0000*0000*0000*0000*0000*"},
    {"while IN0 low", "0001*0000*0000*0000*0000*0000*0000*"},
    {"while IN1 high", "0008*0000*0000*0000*0000*0000*0000*"},
    {"while IN1 low", "0004*0000*0000*0000*0000*0000*0000*"},
    {"while TMR A running", "0020*0000*0000*0000*0000*0000*0000*"},
    {"while TMR A stopped", "0010*0000*0000*0000*0000*0000*0000*"},
    {"while TMR B running", "0080*0000*0000*0000*0000*0000*0000*"},
    {"while TMR B stopped", "0040*0000*0000*0000*0000*0000*0000*"},
    {"while CH A over thres.", "0000*0002*0000*0000*0000*0000*0000*"},
    {"while CH A under thres.", "0000*0001*0000*0000*0000*0000*0000*"},
    {"while CH B over thres.", "0000*0020*0000*0000*0000*0000*0000*"},
    {"while CH B under thres.", "0000*0010*0000*0000*0000*0000*0000*"},
};
// Channel A tolerance states in field 2: 0006 is both in-tolerance bits and 0009 is under plus
// over. Neither combines under and over with an in-tolerance bit, so cond_always_true does not
// treat them as always met.
static const cond_entry g_0010[] = {
    {"while CH A in tol.", "0000*0000*0006*0000*0000*0000*0000*"},
    {"while CH A out of tol", "0000*0000*0009*0000*0000*0000*0000*"},
    {"while CH A under tol.", "0000*0000*0001*0000*0000*0000*0000*"},
    {"while CH A over tol.", "0000*0000*0008*0000*0000*0000*0000*"},
};
static const cond_entry g_0020[] = {
    {"while CH B in tol.", "0000*0000*0060*0000*0000*0000*0000*"},
    {"while CH B out of tol", "0000*0000*0090*0000*0000*0000*0000*"},
    {"while CH B under tol.", "0000*0000*0010*0000*0000*0000*0000*"},
    {"while CH B over tol.", "0000*0000*0080*0000*0000*0000*0000*"},
};
// Each entry holds a tolerance state in field 2, register 2 event bit 8 (0100) in field 5, and
// combination 1 (AND) in field 6.
static const cond_entry g_0400[] = {
    {"dyn. on CH A in tol.", "0000*0000*0006*0000*0000*0100*0001*"},
    {"dyn. on CH A under tol.", "0000*0000*0001*0000*0000*0100*0001*"},
    {"dyn. on CH A over tol.", "0000*0000*0008*0000*0000*0100*0001*"},
};
static const cond_entry g_1000[] = {
    {"dyn. on CH B in tol.", "0000*0000*0060*0000*0000*0100*0001*"},
    {"dyn. on CH B under tol.", "0000*0000*0010*0000*0000*0100*0001*"},
    {"dyn. on CH B over tol.", "0000*0000*0080*0000*0000*0100*0001*"},
};
// Register 2 event bits in field 5 only, using the bit patterns of g_0010.
static const cond_entry g_0200[] = {
    {"single p. on CH A in tol.", "0000*0000*0000*0000*0000*0006*0000*"},
    {"single p. on CH A out of tol.", "0000*0000*0000*0000*0000*0009*0000*"},
    {"single p. on CH A under tol.", "0000*0000*0000*0000*0000*0001*0000*"},
    {"single p. on CH A over tol.", "0000*0000*0000*0000*0000*0008*0000*"},
};
static const cond_entry g_0800[] = {
    {"single p. on CH B in tol.", "0000*0000*0000*0000*0000*0060*0000*"},
    {"single p. on CH B out of tol.", "0000*0000*0000*0000*0000*0090*0000*"},
    {"single p. on CH B under tol.", "0000*0000*0000*0000*0000*0010*0000*"},
    {"single p. on CH B over tol.", "0000*0000*0000*0000*0000*0080*0000*"},
};
// Spans with an empty start mask, where the evaluation mask after ">" holds one event bit.
static const cond_entry g_2000[] = {
    {"on IN0 falling edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0001*0000*0000*0000*"},
    {"on IN0 rising edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0002*0000*0000*0000*"},
    {"on IN1 falling edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0004*0000*0000*0000*"},
    {"on IN1 rising edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0008*0000*0000*0000*"},
    {"on TMR A stopping", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0010*0000*0000*0000*"},
    {"on TMR A starting", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0020*0000*0000*0000*"},
    {"on TMR B stopping", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0040*0000*0000*0000*"},
    {"on TMR B starting", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0080*0000*0000*0000*"},
    {"on CH A falling edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0000*0001*0000*0000*"},
    {"on CH A rising edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0000*0002*0000*0000*"},
    {"on CH B falling edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0000*0010*0000*0000*"},
    {"on CH B rising edge", "0000*0000*0000*0000*0000*0000*0000*>0000*0000*0000*0000*0020*0000*0000*"},
};
// Edge-to-edge spans: the start mask holds one event bit and the evaluation mask holds the other
// bit of the same pair, for example 0002 then 0001.
static const cond_entry g_0040[] = {
    {"IN0 rising edge --> IN0 falling edge",
     "0000*0000*0000*0002*0000*0000*0000*>0000*0000*0000*0001*0000*0000*0000*"},
    {"IN0 falling edge --> IN0 rising edge",
     "0000*0000*0000*0001*0000*0000*0000*>0000*0000*0000*0002*0000*0000*0000*"},
    {"IN1 rising edge --> IN1 falling edge",
     "0000*0000*0000*0008*0000*0000*0000*>0000*0000*0000*0004*0000*0000*0000*"},
    {"IN1 falling edge --> IN1 rising edge",
     "0000*0000*0000*0004*0000*0000*0000*>0000*0000*0000*0008*0000*0000*0000*"},
    {"TMR A starting --> TMR A stopping",
     "0000*0000*0000*0020*0000*0000*0000*>0000*0000*0000*0010*0000*0000*0000*"},
    {"TMR A stopping --> TMR A starting",
     "0000*0000*0000*0010*0000*0000*0000*>0000*0000*0000*0020*0000*0000*0000*"},
    {"TMR B starting --> TMR B stopping",
     "0000*0000*0000*0080*0000*0000*0000*>0000*0000*0000*0040*0000*0000*0000*"},
    {"TMR B stopping --> TMR B starting",
     "0000*0000*0000*0040*0000*0000*0000*>0000*0000*0000*0080*0000*0000*0000*"},
    {"CH A rising edge --> CH A falling edge",
     "0000*0000*0000*0000*0002*0000*0000*>0000*0000*0000*0000*0001*0000*0000*"},
    {"CH A falling edge --> CH A rising edge",
     "0000*0000*0000*0000*0001*0000*0000*>0000*0000*0000*0000*0002*0000*0000*"},
    {"CH B rising edge --> CH B falling edge",
     "0000*0000*0000*0000*0020*0000*0000*>0000*0000*0000*0000*0010*0000*0000*"},
    {"CH B falling edge --> CH B rising edge",
     "0000*0000*0000*0000*0010*0000*0000*>0000*0000*0000*0000*0020*0000*0000*"},
};
// Edge-to-state spans: the evaluation mask sets, in the state field of the same register, the bit
// that the start edge set in the event field. For example, event 0002 in field 3 is followed by
// state 0002 in field 0.
static const cond_entry g_0080[] = {
    {"while IN0 high", "0000*0000*0000*0002*0000*0000*0000*>0002*0000*0000*0000*0000*0000*0000*"},
    {"while IN0 low", "0000*0000*0000*0001*0000*0000*0000*>0001*0000*0000*0000*0000*0000*0000*"},
    {"while IN1 high", "0000*0000*0000*0008*0000*0000*0000*>0008*0000*0000*0000*0000*0000*0000*"},
    {"while IN1 low", "0000*0000*0000*0004*0000*0000*0000*>0004*0000*0000*0000*0000*0000*0000*"},
    {"while TMR A running", "0000*0000*0000*0020*0000*0000*0000*>0020*0000*0000*0000*0000*0000*0000*"},
    {"while TMR A stopped", "0000*0000*0000*0010*0000*0000*0000*>0010*0000*0000*0000*0000*0000*0000*"},
    {"while TMR B running", "0000*0000*0000*0080*0000*0000*0000*>0080*0000*0000*0000*0000*0000*0000*"},
    {"while TMR B stopped", "0000*0000*0000*0040*0000*0000*0000*>0040*0000*0000*0000*0000*0000*0000*"},
    {"while CH A over thres.", "0000*0000*0000*0000*0002*0000*0000*>0000*0002*0000*0000*0000*0000*0000*"},
    {"while CH A under thres.", "0000*0000*0000*0000*0001*0000*0000*>0000*0001*0000*0000*0000*0000*0000*"},
    {"while CH B over thres.", "0000*0000*0000*0000*0020*0000*0000*>0000*0020*0000*0000*0000*0000*0000*"},
    {"while CH B under thres", "0000*0000*0000*0000*0010*0000*0000*>0000*0010*0000*0000*0000*0000*0000*"},
};
// One table row for fill_conditions: which flag adds the group, where its entries go, and which
// flag suppresses it.
struct cond_group {
    int flag;                // CL_* flag that selects the group
    int at_top;              // 1: entries inserted before the first entry; 0: appended
    int excluded_by;         // flag whose presence suppresses the group (0 = none)
    const cond_entry *items; // entries of the group
    int count;               // number of entries
};

// The count is taken from the array size, so adding an entry to a group array needs no other
// change.
#define GROUP(flag, top, excl, arr)                                                                          \
    { flag, top, excl, arr, (int)(sizeof(arr) / sizeof(arr[0])) }

/* Groups in the order they are added. */
const cond_group cond_groups[] = {
    GROUP(CL_EVENTS, 0, 0, g_0001),
    GROUP(CL_CONTINUOUS, 1, 0, g_0002),
    GROUP(CL_SPAN_CONTINUOUS, 1, CL_CONTINUOUS, g_0100),
    GROUP(CL_NEVER, 1, 0, g_0004),
    GROUP(CL_STATES, 0, 0, g_0008),
    GROUP(CL_TOL_A, 0, 0, g_0010),
    GROUP(CL_TOL_B, 0, 0, g_0020),
    GROUP(CL_DYN_TOL_A, 0, 0, g_0400),
    GROUP(CL_DYN_TOL_B, 0, 0, g_1000),
    GROUP(CL_SINGLE_TOL_A, 0, 0, g_0200),
    GROUP(CL_SINGLE_TOL_B, 0, 0, g_0800),
    GROUP(CL_SPAN_ON_EDGE, 0, 0, g_2000),
    GROUP(CL_SPAN_EDGES, 0, 0, g_0040),
    GROUP(CL_SPAN_STATES, 0, 0, g_0080),
};

/* Values of the "Continuous" entry that cond2string / span2string append. */
const char continuous_single[] = "00FF*00FF*00FF*0000*0000*0000*0000*";
// Same text as the value of the g_0100 entry, so a list filled with CL_SPAN_CONTINUOUS and one
// extended by span2string carry the same value.
const char continuous_span[] = "0000*0000*0000*0000*0000*0000*0000*>00FF*00FF*00FF*0000*0000*0000*0000*";

/* Selects the list entry for a condition text (see cond2string). */
int select_condition(const char *text, int always_true, const char *continuous_value, int panel,
                     int control) {
    // A panel handle of zero or below counts as no list.
    if (panel <= 0) return COND_ERR_NO_LIST;
    int count = 0;
    if (ui_list_count(panel, control, &count) < 0) return COND_ERR_UI;

    int special = -1, continuous = -1, match = -1;
    // Default label for a newly made special entry. An existing entry whose label contains
    // "Special" lends its full label instead, so that label is kept when the entry is replaced.
    char special_label[COND_LABEL_MAX + 1] = "Special";
    char buf[COND_LABEL_MAX + 1];
    // One pass records the last entry whose label contains "Special", the last one labelled
    // exactly "Continuous", and the last one whose value equals text.
    for (int i = 0; i < count; i++) {
        int length = 0;
        if (ui_list_get_label_length(panel, control, i, &length) < 0) return COND_ERR_UI;
        // A label longer than the buffer aborts the whole selection instead of being truncated.
        if (length > COND_LABEL_MAX) return COND_ERR_NO_LIST;
        if (ui_list_get_label(panel, control, i, buf, sizeof buf) < 0) return COND_ERR_UI;
        if (std::strstr(buf, "Special")) {
            special = i;
            std::memcpy(special_label, buf, sizeof buf);
        }
        if (std::strcmp(buf, "Continuous") == 0) continuous = i;
        if (ui_list_get_value_length(panel, control, i, &length) < 0) return COND_ERR_UI;
        // A value longer than COND_LABEL_MAX is longer than any text built in COND_TEXT_SIZE bytes
        // (at most 71 characters), so it is skipped unread.
        if (length > COND_LABEL_MAX) continue; /* cannot equal a condition text */
        if (ui_list_get_value_text(panel, control, i, buf, sizeof buf) < 0) return COND_ERR_UI;
        if (std::strcmp(buf, text) == 0) match = i;
    }

    // An always-met condition selects "Continuous" even when another entry carries the exact text.
    if (always_true) {
        if (continuous < 0) {
            if (ui_list_insert_text(panel, control, -1, "Continuous", continuous_value) < 0)
                return COND_ERR_UI;
            // The new entry is appended, so its index is the old count, and count is raised to
            // stay equal to the list length.
            continuous = count++;
        }
        // The special entry is dropped unless it is the one carrying the text. Entries after it
        // move up by one, hence the decrement. Example: with special at 1 and continuous at 4,
        // continuous becomes 3.
        if (special >= 0 && special != match) {
            if (ui_list_delete(panel, control, special, 1) < 0) return COND_ERR_UI;
            if (special < continuous) continuous--;
        }
        if (ui_list_set_index(panel, control, continuous) < 0) return COND_ERR_UI;
        return continuous;
    }
    if (match >= 0) {
        if (ui_list_set_index(panel, control, match) < 0) return COND_ERR_UI;
        return match;
    }
    /* No entry carries the text: it goes into the one "Special" entry. */
    if (special >= 0) {
        // At most one special entry is kept. The old one is deleted and count is lowered so it
        // again equals the list length.
        if (ui_list_delete(panel, control, special, 1) < 0) return COND_ERR_UI;
        count--;
    }
    // The new special entry is appended, so its index is count. Example: with five entries and
    // Special at 2, the delete leaves four, and the append lands at index 4, which is selected and
    // returned.
    if (ui_list_insert_text(panel, control, -1, special_label, text) < 0) return COND_ERR_UI;
    if (ui_list_set_index(panel, control, count) < 0) return COND_ERR_UI;
    return count;
}

} // namespace

/* ---- list operations ---- */

int fill_conditions(int panel, int control, int flags) {
    // The list is cleared first, so its contents depend only on flags.
    if (ui_list_clear(panel, control) < 0) return COND_ERR_UI;
    for (const cond_group &group : cond_groups) {
        // A group is added only when its flag is set and its excluding flag is not. In the table
        // only CL_SPAN_CONTINUOUS has one, CL_CONTINUOUS.
        if (!(flags & group.flag) || (flags & group.excluded_by)) continue;
        for (int i = 0; i < group.count; i++) {
            // Top groups insert each entry at index 0, so a later top group ends above an earlier
            // one. With CL_CONTINUOUS and CL_NEVER both set, "Never" comes first, then
            // "Continuous". All other groups append in table order.
            int at = group.at_top ? 0 : -1;
            if (ui_list_insert_text(panel, control, at, group.items[i].label, group.items[i].value) < 0)
                return COND_ERR_UI;
        }
    }
    return COND_OK;
}

int cond2string(const uint16_t *cond, char *text, int kind, int panel, int control) {
    char buf[COND_TEXT_SIZE];
    int rc = cond_text(cond, kind, buf);
    // The text is copied even on failure, when it is empty. A non-null text must hold
    // COND_TEXT_SIZE bytes.
    if (text) std::memcpy(text, buf, sizeof buf);
    if (rc < 0) return rc;
    // Kind 0 skips the always-met test: cond_always_true reads seven words, while an event
    // condition holds three and its mask has no state words.
    int always = kind != COND_EVENT && cond_always_true(cond);
    return select_condition(buf, always, continuous_single, panel, control);
}

int span2string(const uint16_t start[3], const uint16_t eval[COND_WORDS], char *text, int panel,
                int control) {
    char buf[COND_TEXT_SIZE];
    cond_span_text(start, eval, buf);
    if (text) std::memcpy(text, buf, sizeof buf);
    // Only the evaluation part decides the always-met case; the start events play no part.
    return select_condition(buf, cond_always_true(eval), continuous_span, panel, control);
}

int string2cond(uint16_t *cond, const char *text, int kind, int panel, int control, int index) {
    // A given text takes precedence, and panel, control and index are then ignored.
    if (text) return cond_from_text(cond, text, kind);
    if (index < 0 || panel <= 0) return COND_ERR_NO_LIST;
    int length = 0;
    // Any failure reading the entry is reported as COND_ERR_NO_LIST, not COND_ERR_UI.
    if (ui_list_get_value_length(panel, control, index, &length) < 0) return COND_ERR_NO_LIST;
    if (length > COND_LABEL_MAX) return COND_ERR_NO_LIST;
    char buf[COND_LABEL_MAX + 1];
    if (ui_list_get_value_text(panel, control, index, buf, sizeof buf) < 0) return COND_ERR_NO_LIST;
    // Returns the result of cond_from_text, which leaves cond unchanged on a syntax error.
    return cond_from_text(cond, buf, kind);
}

// Selects the entry whose integer value equals value, or else a single "User" entry made to carry
// it. Returns the selected index or a negative code.
int enlist_short_with_test(int panel, int control, int value) {
    int count = 0;
    if (ui_list_count(panel, control, &count) < 0) return COND_ERR_UI;
    int user = -1;
    for (int i = 0; i < count; i++) {
        int length = 0;
        char label[8];
        // A label is read only when its length is exactly 4, so it fits the 8-byte buffer. A
        // failure here only means the entry is not taken as "User".
        if (ui_list_get_label_length(panel, control, i, &length) == UI_OK && length == 4 &&
            ui_list_get_label(panel, control, i, label, sizeof label) == UI_OK &&
            std::strcmp(label, "User") == 0)
            user = i;
        int entry = 0;
        // A failure to read the value aborts, unlike a failure to read the label.
        if (ui_list_get_value_int(panel, control, i, &entry) < 0) return COND_ERR_UI;
        // The first entry with the value wins, and the search stops there, before any later "User"
        // entry is noted.
        if (entry == value) {
            if (ui_list_set_index(panel, control, i) < 0) return COND_ERR_UI;
            return i;
        }
    }
    // The old "User" entry is replaced, so at most one remains, and count is lowered to the list
    // length again.
    if (user >= 0) {
        if (ui_list_delete(panel, control, user, 1) < 0) return COND_ERR_UI;
        count--;
    }
    // The entry is appended, so its index is count. Example: with four entries, User at 3 and no
    // match, the delete leaves three, and the new User lands at index 3.
    if (ui_list_insert_int(panel, control, -1, "User", value) < 0) return COND_ERR_UI;
    if (ui_list_set_index(panel, control, count) < 0) return COND_ERR_UI;
    return count;
}
