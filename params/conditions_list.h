/*
 * The condition and number lists of the panels: filling a list with the
 * condition groups, selecting the entry of a condition, reading a
 * condition back from an entry, and the number lists with their "User"
 * entry. Panel code above the pure condition codec (conditions.h).
 */
#ifndef KORVEX_PARAMS_CONDITIONS_LIST_H
#define KORVEX_PARAMS_CONDITIONS_LIST_H

#include "params/conditions.h"

/* ---- list operations ---- */

/* Empties the list control and fills it with the groups selected by flags
 * (CL_*): end groups appended in table order, top entries inserted before the
 * first entry, so that CL_NEVER | CL_CONTINUOUS starts "Never", "Continuous".
 * Returns COND_OK or COND_ERR_UI. */
int fill_conditions(int panel, int control, int flags);
/* Shows a condition of kind 0, 6 or 7 in a condition list: copies its text
 * into text (COND_TEXT_SIZE bytes, may be null), then selects the entry that
 * carries it: "Continuous" (appended if missing) for an always-true
 * condition, else an entry whose value equals the text, else a new
 * "Special" entry that replaces the previous one. Returns the selected
 * index, COND_ERR_NO_LIST (panel 0 or a label longer than COND_LABEL_MAX),
 * COND_ERR_KIND, or COND_ERR_UI. */
int cond2string(const uint16_t *cond, char *text, int kind, int panel, int control);
/* The same for a span list: start event condition and evaluation combined
 * condition together. */
int span2string(const uint16_t start[3], const uint16_t eval[COND_WORDS], char *text, int panel, int control);
/* Fills a condition of the given kind from text, or when text is null from
 * the value of entry index of the list. Returns COND_OK; COND_ERR_NO_LIST
 * (negative index, panel 0, no such entry, or a value of 128 characters or
 * more) or the errors of cond_from_text, each leaving the condition as it
 * was. */
int string2cond(uint16_t *cond, const char *text, int kind, int panel, int control, int index);
/* Selects the first entry of an integer number list that carries value.
 * When none does, replaces any "User" entry by a new "User" entry carrying
 * value, appended at the end, and selects it so that the list shows (and
 * reads back) the value. Returns the selected index or COND_ERR_UI. */
int enlist_short_with_test(int panel, int control, int value);

#endif
