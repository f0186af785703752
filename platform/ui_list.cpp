/*
 * Entries of rings, list boxes and combo boxes: insert, delete, select, read
 * and change labels and values, find by label or value.
 *
 * The entries live in the control's model; the widget is rebuilt from it at
 * the next display flush. Selecting never dispatches an event.
 */
#include "ui_internal.h"

#include <cmath>

using namespace ui;

namespace {

// Returns the control only when it is a ring, list box or combo box. Any other kind gives null
// with UI_ERR_KIND. A failed lookup's null is passed through with whatever lookup wrote to err.
control *list_control(int panel, int number, int *err) {
    control *c = lookup(panel, number, err);
    if (c && c->kind != UI_KIND_RING && c->kind != UI_KIND_LISTBOX && c->kind != UI_KIND_COMBO) {
        *err = UI_ERR_KIND;
        return nullptr;
    }
    return c;
}

// Places e before position index and keeps the selection on the same entry. For example, with
// selected 2 and an insert at 1, the selection becomes 3. An insert at 3 leaves it at 2. A combo's
// selection of -1 stays -1.
int insert(control *c, int index, list_entry e) {
    int n = (int)c->entries.size();
    // An index outside 0..n appends. With 3 entries, index -1 or 7 becomes 3.
    if (index < 0 || index > n) index = n;
    c->entries.insert(c->entries.begin() + index, std::move(e));
    // Rings and list boxes always show a selection once they have entries;
    // a selection behind the insert point moves with its entry.
    if (c->selected >= index)
        c->selected++;
    else if (c->selected < 0 && c->kind != UI_KIND_COMBO)
        c->selected = 0;
    // Entries changed, so the widget's list is rebuilt at the next flush.
    mark_dirty(c, DIRTY_LIST);
    return UI_OK;
}

// Bounds-checked access, so callers need no range test of their own. The pointer refers into the
// vector, so any later insert or erase invalidates it.
list_entry *entry_at(control *c, int index, int *err) {
    if (index < 0 || index >= (int)c->entries.size()) {
        *err = UI_ERR_INDEX;
        return nullptr;
    }
    return &c->entries[(size_t)index];
}

} // namespace

extern "C" {

// Stores the value in both ival and dval, so the integer and real readers agree. For example, 7
// gives ival 7 and dval 7.0. A double-typed control accepts this too.
int ui_list_insert_int(int panel, int number, int index, const char *label, int value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!label) return UI_ERR_ARGUMENT;
    // Errors are checked in this order: lookup, then a null label, then the type.
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    list_entry e;
    e.label = label;
    e.ival = value;
    e.dval = value;
    return insert(c, index, e);
}

int ui_list_insert_double(int panel, int number, int index, const char *label, double value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!label) return UI_ERR_ARGUMENT;
    if (c->type != UI_TYPE_DOUBLE) return UI_ERR_KIND;
    list_entry e;
    e.label = label;
    e.dval = value;
    e.ival = (int)std::trunc(value);
    return insert(c, index, e);
}

int ui_list_insert_text(int panel, int number, int index, const char *label, const char *value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!label) return UI_ERR_ARGUMENT;
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    list_entry e;
    e.label = label;
    // A null value makes the label serve as the value too.
    e.sval = value ? value : label;
    return insert(c, index, e);
}

// index may equal the count; the count then clamps to 0 and nothing changes. A negative count, or
// one that runs past the end, deletes to the end. For example, with 5 entries, index 3 and count
// 10 give count 2.
int ui_list_delete(int panel, int number, int index, int count) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    int n = (int)c->entries.size();
    if (index < 0 || index > n) return UI_ERR_INDEX;
    if (count < 0 || index + count > n) count = n - index;
    if (count == 0) return UI_OK;
    c->entries.erase(c->entries.begin() + index, c->entries.begin() + index + count);
    int left = (int)c->entries.size();
    // A selection after the range shifts down by count. A selection inside the range moves to
    // index, or to the new last entry, or to -1 when the list is empty. For example, with 5
    // entries, selected 4 and entries 3..4 deleted, 3 are left and the selection becomes min(3, 2)
    // = 2.
    if (c->selected >= index + count)
        c->selected -= count;
    else if (c->selected >= index)
        c->selected = left == 0 ? -1 : std::min(index, left - 1);
    // Rings and list boxes that still have entries are never left without a selection.
    if (c->kind != UI_KIND_COMBO && c->selected < 0 && left > 0) c->selected = 0;
    mark_dirty(c, DIRTY_LIST);
    return UI_OK;
}

// On an empty list, index 0 with count 0 returns UI_OK without changes.
int ui_list_clear(int panel, int number) {
    return ui_list_delete(panel, number, 0, -1);
}

int ui_list_count(int panel, int number, int *count) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!count) return UI_ERR_ARGUMENT;
    *count = (int)c->entries.size();
    return UI_OK;
}

// Reports the stored selection. It can be -1 for a combo box or an empty list.
int ui_list_get_index(int panel, int number, int *index) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!index) return UI_ERR_ARGUMENT;
    *index = c->selected;
    return UI_OK;
}

// Only an existing index is accepted, so -1 cannot be set here. A combo box also takes the entry's
// label as its text. Only the value is marked dirty, because the entries are unchanged.
int ui_list_set_index(int panel, int number, int index) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (index < 0 || index >= (int)c->entries.size()) return UI_ERR_INDEX;
    c->selected = index;
    if (c->kind == UI_KIND_COMBO) c->text = c->entries[(size_t)index].label;
    mark_dirty(c, DIRTY_VALUE);
    return UI_OK;
}

int ui_list_get_label(int panel, int number, int index, char *buf, int size) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    return e ? copy_out(e->label, buf, size) : err;
}

// The label's byte count, as held in the std::string, with no terminator counted.
int ui_list_get_label_length(int panel, int number, int index, int *length) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!length) return UI_ERR_ARGUMENT;
    *length = (int)e->label.size();
    return UI_OK;
}

// Marks the list dirty so the new label reaches the widget.
int ui_list_set_label(int panel, int number, int index, const char *label) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!label) return UI_ERR_ARGUMENT;
    e->label = label;
    mark_dirty(c, DIRTY_LIST);
    return UI_OK;
}

// Integer controls return ival. Double controls truncate dval, so 3.9 gives 3.
int ui_list_get_value_int(int panel, int number, int index, int *value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!value) return UI_ERR_ARGUMENT;
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    *value = c->type == UI_TYPE_INT ? e->ival : (int)std::trunc(e->dval);
    return UI_OK;
}

// Integer controls return ival converted to double, so 4 gives 4.0.
int ui_list_get_value_double(int panel, int number, int index, double *value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!value) return UI_ERR_ARGUMENT;
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    *value = c->type == UI_TYPE_INT ? e->ival : e->dval;
    return UI_OK;
}

int ui_list_get_value_text(int panel, int number, int index, char *buf, int size) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    // Text values exist only on string-typed controls.
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    return copy_out(e->sval, buf, size);
}

int ui_list_get_value_length(int panel, int number, int index, int *length) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!length) return UI_ERR_ARGUMENT;
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    *length = (int)e->sval.size();
    return UI_OK;
}

// Writes both fields, as an integer insert does. Unlike inserts and label changes, this marks
// nothing dirty.
int ui_list_set_value_int(int panel, int number, int index, int value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    e->ival = value;
    e->dval = value;
    return UI_OK;
}

// Only double-typed controls take this. ival follows by truncation toward zero.
int ui_list_set_value_double(int panel, int number, int index, double value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (c->type != UI_TYPE_DOUBLE) return UI_ERR_KIND;
    e->dval = value;
    e->ival = (int)std::trunc(value);
    return UI_OK;
}

// Checks a null value before the type, so a null on a numeric control gives UI_ERR_ARGUMENT.
int ui_list_set_value_text(int panel, int number, int index, const char *value) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    list_entry *e = entry_at(c, index, &err);
    if (!e) return err;
    if (!value) return UI_ERR_ARGUMENT;
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    e->sval = value;
    return UI_OK;
}

// A negative start searches from 0, and a start past the end finds nothing. Labels are compared
// exactly, byte for byte. index is written as -1 before the search, so it holds -1 on
// UI_ERR_NOT_FOUND.
int ui_list_find_label(int panel, int number, int start, const char *label, int *index) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!label || !index) return UI_ERR_ARGUMENT;
    *index = -1;
    for (int i = std::max(0, start); i < (int)c->entries.size(); i++)
        if (c->entries[(size_t)i].label == label) {
            *index = i;
            return UI_OK;
        }
    return UI_ERR_NOT_FOUND;
}

// Double controls compare dval exactly with the converted int. So 2 matches an entry of 2.0, while
// 2.5 can never match.
int ui_list_find_value_int(int panel, int number, int start, int value, int *index) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!index) return UI_ERR_ARGUMENT;
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    *index = -1;
    for (int i = std::max(0, start); i < (int)c->entries.size(); i++) {
        const list_entry &e = c->entries[(size_t)i];
        if (c->type == UI_TYPE_INT ? e.ival == value : e.dval == value) {
            *index = i;
            return UI_OK;
        }
    }
    return UI_ERR_NOT_FOUND;
}

// Compares each entry's text value with value exactly; the labels are not searched.
int ui_list_find_value_text(int panel, int number, int start, const char *value, int *index) {
    int err;
    control *c = list_control(panel, number, &err);
    if (!c) return err;
    if (!value || !index) return UI_ERR_ARGUMENT;
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    *index = -1;
    for (int i = std::max(0, start); i < (int)c->entries.size(); i++)
        if (c->entries[(size_t)i].sval == value) {
            *index = i;
            return UI_OK;
        }
    return UI_ERR_NOT_FOUND;
}

} // extern "C"
