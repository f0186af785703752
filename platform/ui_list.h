/*
 * Entries of rings, list boxes and combo boxes.
 *
 * An entry has a label and a value whose type is the control's data type
 * (integer, real or text; combo boxes hold text). Indices count from 0; an
 * insert index of -1 (or the count) appends. Selecting an entry does not
 * dispatch any event.
 *
 * No Qt type crosses this header.
 */
#ifndef KORVEX_PLATFORM_UI_LIST_H
#define KORVEX_PLATFORM_UI_LIST_H

#include "ui_types.h"

#ifdef __cplusplus
extern "C" {
#endif

int ui_list_insert_int(int panel, int control, int index, const char *label, int value);
int ui_list_insert_double(int panel, int control, int index, const char *label, double value);
/* value null: the label is also the value. */
int ui_list_insert_text(int panel, int control, int index, const char *label, const char *value);
/* Deletes count entries from index (count -1 = to the end). */
int ui_list_delete(int panel, int control, int index, int count);
int ui_list_clear(int panel, int control);
int ui_list_count(int panel, int control, int *count);

/* Selected index; -1 when the list is empty or nothing is selected. */
int ui_list_get_index(int panel, int control, int *index);
int ui_list_set_index(int panel, int control, int index);

int ui_list_get_label(int panel, int control, int index, char *buf, int size);
int ui_list_get_label_length(int panel, int control, int index, int *length);
int ui_list_set_label(int panel, int control, int index, const char *label);
int ui_list_get_value_int(int panel, int control, int index, int *value);
int ui_list_get_value_double(int panel, int control, int index, double *value);
int ui_list_get_value_text(int panel, int control, int index, char *buf, int size);
int ui_list_get_value_length(int panel, int control, int index, int *length);
int ui_list_set_value_int(int panel, int control, int index, int value);
int ui_list_set_value_double(int panel, int control, int index, double value);
int ui_list_set_value_text(int panel, int control, int index, const char *value);

/* Index of the first entry from start whose label (or value) equals the
 * argument, written to index; UI_ERR_NOT_FOUND (index -1) when none does. */
int ui_list_find_label(int panel, int control, int start, const char *label, int *index);
int ui_list_find_value_int(int panel, int control, int start, int value, int *index);
int ui_list_find_value_text(int panel, int control, int start, const char *value, int *index);

#ifdef __cplusplus
}
#endif

#endif
