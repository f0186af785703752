/*
 * Values and attributes of controls, text boxes and tables.
 *
 * Values are written to the control models and reach the widgets with the
 * next display flush; attributes that change rarely (dimming, visibility,
 * labels, colours, geometry) are applied to the widgets at once.
 */
#include "ui_internal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace ui;

namespace {

// Kinds that keep their whole value as one string in c->text.
bool is_text(int kind) {
    return kind == UI_KIND_STRING || kind == UI_KIND_PASSWORD || kind == UI_KIND_COMBO ||
           kind == UI_KIND_MESSAGE;
}

int clamp_int(double v) {
    // Cuts toward zero, then clamps to the int range: 3.9 gives 3, -3.9 gives -3, 1e10 gives
    // INT32_MAX.
    double t = std::trunc(v);
    if (t < -2147483648.0) return INT32_MIN;
    if (t > 2147483647.0) return INT32_MAX;
    return (int)t;
}

std::string join_lines(const control *c) {
    // The reverse of the text box split: lines ["a", ""] give "a\n".
    std::string all;
    for (size_t i = 0; i < c->lines.size(); i++) {
        if (i) all += '\n';
        all += c->lines[i];
    }
    return all;
}

// Selects the first entry whose value equals v (integer or real lists).
int select_by_number(control *c, double v) {
    for (size_t i = 0; i < c->entries.size(); i++) {
        // Integer lists compare ival turned into a double; the test is exact equality, and the
        // first match wins when values repeat.
        double ev = c->type == UI_TYPE_INT ? c->entries[i].ival : c->entries[i].dval;
        if (ev == v) {
            c->selected = (int)i;
            mark_dirty(c, DIRTY_VALUE);
            return UI_OK;
        }
    }
    return UI_ERR_NOT_FOUND;
}

// Parses a whole decimal number; false when the text is not one.
bool parse_number(const char *text, double *v) {
    char *end = nullptr;
    // Leading blanks are taken by strtod, and trailing spaces or tabs are allowed: " 12.5 "
    // parses, "12x" and "" do not.
    double d = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t')
        end++;
    if (*end) return false;
    *v = d;
    return true;
}

// Stores a value; a display that already shows it is not redrawn.
void set_num(control *c, double v) {
    // An equal value leaves the control unmarked, so repeated writes of the same value cause no
    // redraw.
    if (c->num == v) return;
    c->num = v;
    mark_dirty(c, DIRTY_VALUE);
}

void set_number(control *c, double v) {
    // Only integer numeric controls truncate: 2.7 is stored as 2, -2.7 as -2. Sliders keep the
    // fraction.
    set_num(c, (c->kind == UI_KIND_NUMERIC && c->type == UI_TYPE_INT) ? std::trunc(v) : v);
}

} // namespace

extern "C" {

int ui_set_int(int panel, int number, int value) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    switch (c->kind) {
    case UI_KIND_NUMERIC:
    case UI_KIND_SLIDER:
        set_number(c, value);
        return UI_OK;
    case UI_KIND_SWITCH:
        // Only a value equal to the off value (as an int) switches off; any other value selects
        // the on value, so with on 1 and off 0, 5 gives 1.
        set_num(c, value == (int)c->off_value ? c->off_value : c->on_value);
        return UI_OK;
    case UI_KIND_CHECKBOX:
    case UI_KIND_LED:
    case UI_KIND_TOGGLE:
        // Any nonzero value is stored as 1: 7 gives 1.
        set_num(c, value != 0 ? 1 : 0);
        return UI_OK;
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
        // Rings and list boxes are set by entry value, not by position.
        return select_by_number(c, value);
    default:
        return UI_ERR_KIND;
    }
}

int ui_get_int(int panel, int number, int *value) {
    // The pointer is tested before the control lookup, so a null value gives UI_ERR_ARGUMENT even
    // for an unknown control.
    if (!value) return UI_ERR_ARGUMENT;
    double v = 0;
    int r = ui_get_double(panel, number, &v);
    // Reads through ui_get_double, so a real value is truncated and clamped: 2.9 gives 2.
    if (r == UI_OK) *value = clamp_int(v);
    return r;
}

int ui_set_double(int panel, int number, double value) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    switch (c->kind) {
    case UI_KIND_NUMERIC:
    case UI_KIND_SLIDER:
        set_number(c, value);
        return UI_OK;
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
        // An integer list is searched with the value cut toward zero, so 2.9 selects the entry
        // with value 2.
        return select_by_number(c, c->type == UI_TYPE_INT ? std::trunc(value) : value);
    default:
        // Every other kind goes through ui_set_int after truncation: 0.4 sets a check box to 0,
        // and kinds that ui_set_int rejects give UI_ERR_KIND.
        return ui_set_int(panel, number, clamp_int(value));
    }
}

int ui_get_double(int panel, int number, double *value) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!value) return UI_ERR_ARGUMENT;
    switch (c->kind) {
    case UI_KIND_NUMERIC:
    case UI_KIND_SLIDER:
    case UI_KIND_SWITCH:
    case UI_KIND_CHECKBOX:
    case UI_KIND_LED:
    case UI_KIND_TOGGLE:
        *value = c->num;
        return UI_OK;
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
        // No selection (-1) gives UI_ERR_INDEX.
        if (c->selected < 0 || c->selected >= (int)c->entries.size()) return UI_ERR_INDEX;
        *value = c->type == UI_TYPE_INT ? c->entries[(size_t)c->selected].ival
                                        : c->entries[(size_t)c->selected].dval;
        return UI_OK;
    default:
        return UI_ERR_KIND;
    }
}

int ui_set_text(int panel, int number, const char *text) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!text) return UI_ERR_ARGUMENT;
    if (is_text(c->kind)) {
        std::string t = text;
        // An entry holds no more than it would take from the keyboard.
        const bool entry =
            c->kind == UI_KIND_STRING || c->kind == UI_KIND_COMBO || c->kind == UI_KIND_PASSWORD;
        // With max_length 4, "abcdef" is stored as "abcd". Message text is never cut.
        if (entry && c->max_length > 0 && (int)t.size() > c->max_length) t.resize((size_t)c->max_length);
        // Text that did not change leaves the control unmarked.
        if (c->text == t) return UI_OK;
        c->text = t;
        // A message control shows its text as its label, so both stay equal.
        if (c->kind == UI_KIND_MESSAGE) c->label = t;
        mark_dirty(c, DIRTY_VALUE);
        return UI_OK;
    }
    switch (c->kind) {
    case UI_KIND_TEXTBOX: {
        c->lines.clear();
        const char *start = text;
        // Empty text leaves no lines at all; "a\n" gives two lines, "a" and an empty one.
        if (*text)
            for (;;) {
                const char *nl = std::strchr(start, '\n');
                c->lines.emplace_back(start, nl ? (size_t)(nl - start) : std::strlen(start));
                if (!nl) break;
                start = nl + 1;
            }
        mark_dirty(c, DIRTY_LINES);
        return UI_OK;
    }
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
        // The first entry whose text equals text exactly is selected.
        for (size_t i = 0; i < c->entries.size(); i++)
            if (c->entries[i].sval == text) {
                c->selected = (int)i;
                mark_dirty(c, DIRTY_VALUE);
                return UI_OK;
            }
        return UI_ERR_NOT_FOUND;
    case UI_KIND_NUMERIC: {
        double v;
        // The text must be one whole number; it is then stored like ui_set_double on a numeric.
        if (!parse_number(text, &v)) return UI_ERR_ARGUMENT;
        set_number(c, v);
        return UI_OK;
    }
    default:
        return UI_ERR_KIND;
    }
}

// Shared by ui_get_text and ui_get_text_length, so the reported length fits the text that is
// returned.
static int text_of(control *c, std::string *out) {
    if (is_text(c->kind)) {
        *out = c->text;
        return UI_OK;
    }
    switch (c->kind) {
    case UI_KIND_TEXTBOX:
        *out = join_lines(c);
        return UI_OK;
    case UI_KIND_RING:
    case UI_KIND_LISTBOX:
        if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
        if (c->selected < 0 || c->selected >= (int)c->entries.size()) return UI_ERR_INDEX;
        *out = c->entries[(size_t)c->selected].sval;
        return UI_OK;
    case UI_KIND_NUMERIC:
        *out = format_number(c, c->num).toStdString();
        return UI_OK;
    default:
        return UI_ERR_KIND;
    }
}

int ui_get_text(int panel, int number, char *buf, int size) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    std::string s;
    int r = text_of(c, &s);
    // A lookup error is returned as it is; otherwise the result of copy_out.
    return r ? r : copy_out(s, buf, size);
}

int ui_get_text_length(int panel, int number, int *length) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!length) return UI_ERR_ARGUMENT;
    std::string s;
    int r = text_of(c, &s);
    if (r) return r;
    *length = (int)s.size();
    return UI_OK;
}

// ---- attributes ----

int ui_get_kind(int panel, int number) {
    int err;
    control *c = lookup(panel, number, &err);
    // Returns the kind, which is 0 or more, or a negative error, so callers can tell them apart by
    // sign.
    return c ? c->kind : err;
}

int ui_get_data_type(int panel, int number) {
    int err;
    control *c = lookup(panel, number, &err);
    return c ? c->type : err;
}

int ui_set_dimmed(int panel, int number, int dimmed) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    c->dimmed = dimmed != 0;
    if (c->body) {
        c->body->setEnabled(!c->dimmed);
        // The LED body is repainted at once so that its dimmed look shows without waiting for a
        // flush.
        if (c->kind == UI_KIND_LED) c->body->update();
    }
    if (c->label_widget) c->label_widget->setEnabled(!c->dimmed);
    return UI_OK;
}

int ui_get_dimmed(int panel, int number, int *dimmed) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!dimmed) return UI_ERR_ARGUMENT;
    *dimmed = c->dimmed ? 1 : 0;
    return UI_OK;
}

int ui_set_visible(int panel, int number, int visible) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // The flag is kept even without a widget; set_geometry and ui_set_label read it later.
    c->visible = visible != 0;
    if (c->body) c->body->setVisible(c->visible);
    if (c->label_widget) c->label_widget->setVisible(c->visible);
    return UI_OK;
}

int ui_get_visible(int panel, int number, int *visible) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!visible) return UI_ERR_ARGUMENT;
    *visible = c->visible ? 1 : 0;
    return UI_OK;
}

int ui_set_label(int panel, int number, const char *label) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!label) return UI_ERR_ARGUMENT;
    c->label = label;
    // Buttons show the label on the widget itself; message controls show it as their text; other
    // kinds get their caption placed again beside the body.
    if (auto *b = qobject_cast<QAbstractButton *>(c->body.data())) {
        b->setText(QString::fromLatin1(label));
    } else if (c->kind == UI_KIND_MESSAGE) {
        c->text = label;
        mark_dirty(c, DIRTY_VALUE);
    } else if (c->body) {
        place_label(c, c->body->parentWidget());
        // The caption then gets the control's visibility and dimming, so it matches the body.
        if (c->label_widget) {
            c->label_widget->setVisible(c->visible);
            c->label_widget->setEnabled(!c->dimmed);
        }
    }
    // The body's accessible description always follows the label.
    if (c->body) c->body->setAccessibleDescription(QString::fromLatin1(label));
    return UI_OK;
}

int ui_get_label(int panel, int number, char *buf, int size) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    return copy_out(c->label, buf, size);
}

int ui_set_color(int panel, int number, int rgb) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // Colours are 0xRRGGBB values from 0 to 0xFFFFFF; negative values are rejected.
    if (rgb < 0 || rgb > 0xFFFFFF) return UI_ERR_ARGUMENT;
    c->color = rgb;
    apply_colors(c);
    return UI_OK;
}

int ui_get_color(int panel, int number, int *rgb) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!rgb) return UI_ERR_ARGUMENT;
    *rgb = c->color;
    return UI_OK;
}

int ui_set_text_color(int panel, int number, int rgb) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (rgb < 0 || rgb > 0xFFFFFF) return UI_ERR_ARGUMENT;
    c->text_color = rgb;
    apply_colors(c);
    return UI_OK;
}

int ui_set_label_color(int panel, int number, int rgb) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (rgb < 0 || rgb > 0xFFFFFF) return UI_ERR_ARGUMENT;
    c->label_color = rgb;
    apply_colors(c);
    return UI_OK;
}

static int set_geometry(int panel, int number, int top, int left, int width, int height) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // Width and height must be positive; top and left may take any value.
    if (width <= 0 || height <= 0) return UI_ERR_ARGUMENT;
    c->top = top;
    c->left = left;
    c->width = width;
    c->height = height;
    if (c->body) {
        c->body->setGeometry(left, top, width, height);
        // The caption is placed again, so it moves with the body.
        if (c->label_widget) place_label(c, c->body->parentWidget());
    }
    return UI_OK;
}

int ui_set_ctrl_top(int panel, int number, int top) {
    control *c = find_control(panel, number);
    // With no such control, ui_get_kind gives the lookup error code for panel and number.
    return c ? set_geometry(panel, number, top, c->left, c->width, c->height) : ui_get_kind(panel, number);
}
int ui_set_ctrl_left(int panel, int number, int left) {
    control *c = find_control(panel, number);
    return c ? set_geometry(panel, number, c->top, left, c->width, c->height) : ui_get_kind(panel, number);
}
int ui_set_ctrl_width(int panel, int number, int width) {
    control *c = find_control(panel, number);
    return c ? set_geometry(panel, number, c->top, c->left, width, c->height) : ui_get_kind(panel, number);
}
int ui_set_ctrl_height(int panel, int number, int height) {
    control *c = find_control(panel, number);
    return c ? set_geometry(panel, number, c->top, c->left, c->width, height) : ui_get_kind(panel, number);
}

int ui_get_ctrl_geometry(int panel, int number, int *top, int *left, int *width, int *height) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // Null pointers are skipped, so a caller can ask for single values.
    if (top) *top = c->top;
    if (left) *left = c->left;
    if (width) *width = c->width;
    if (height) *height = c->height;
    return UI_OK;
}

int ui_set_tooltip(int panel, int number, const char *text) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (!text) return UI_ERR_ARGUMENT;
    c->tooltip = text;
    if (c->body) c->body->setToolTip(QString::fromLatin1(text));
    return UI_OK;
}

int ui_get_tooltip(int panel, int number, char *buf, int size) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    return copy_out(c->tooltip, buf, size);
}

int ui_set_numeric_range(int panel, int number, double min, double max) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_NUMERIC && c->kind != UI_KIND_SLIDER) return UI_ERR_KIND;
    // Written as !(min <= max) so that a NaN bound is rejected too.
    if (!(min <= max)) return UI_ERR_ARGUMENT;
    c->min = min;
    c->max = max;
    if (auto *sb = qobject_cast<QSpinBox *>(c->body.data())) {
        // Signals are blocked while the range changes, so a spin box that clamps its value does
        // not call the control's handlers.
        QSignalBlocker b(sb);
        sb->setRange(clamp_int(min), clamp_int(max));
    } else if (auto *db = qobject_cast<QDoubleSpinBox *>(c->body.data())) {
        QSignalBlocker b(db);
        db->setRange(min, max);
    }
    mark_dirty(c, DIRTY_VALUE);
    return UI_OK;
}

int ui_set_precision(int panel, int number, int digits) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // 0 to 15 digits are allowed.
    if (digits < 0 || digits > 15) return UI_ERR_ARGUMENT;
    c->precision = digits;
    if (auto *db = qobject_cast<QDoubleSpinBox *>(c->body.data())) {
        QSignalBlocker b(db);
        db->setDecimals(digits);
    }
    // Table cells are marked as well as the value, so both are redrawn with the new digits.
    mark_dirty(c, DIRTY_VALUE | DIRTY_CELLS);
    return UI_OK;
}

int ui_set_max_length(int panel, int number, int max_length) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (max_length < 0) return UI_ERR_ARGUMENT;
    c->max_length = max_length;
    // 0 means no limit on the control; the widget then gets 32767, the default maximum length of a
    // QLineEdit.
    int qt_max = max_length > 0 ? max_length : 32767;
    if (auto *e = qobject_cast<QLineEdit *>(c->body.data()))
        e->setMaxLength(qt_max);
    else if (auto *cb = qobject_cast<QComboBox *>(c->body.data()))
        if (cb->lineEdit()) cb->lineEdit()->setMaxLength(qt_max);
    return UI_OK;
}

// Replaces a string control's widget by a new one of another kind, keeping
// geometry, caption, colours, visibility and dimming.
static void replace_body(control *c, QWidget *w) {
    QWidget *old = c->body;
    // The new widget takes the old one's geometry, accessible name and tooltip before it replaces
    // it in c->body.
    w->setGeometry(c->left, c->top, c->width, c->height);
    w->setAccessibleName(QString::fromLatin1(c->name.c_str()));
    if (!c->tooltip.empty()) w->setToolTip(QString::fromLatin1(c->tooltip.c_str()));
    c->body = w;
    // The caption's buddy points to the new widget, so its mnemonic moves the focus there.
    if (c->label_widget) c->label_widget->setBuddy(w);
    if (old) {
        w->setFont(old->font());
        old->hide();
        // The old widget is hidden at once and deleted later from the event loop, not at this
        // point.
        old->deleteLater();
    }
    apply_colors(c);
    register_control_widget(c, w);
    w->setVisible(c->visible);
    // Visibility and dimming come last, after the colours and the registration of the new widget.
    w->setEnabled(!c->dimmed);
}

namespace {

// A combo box that tells its callback when its list is about to open, so
// that the list can be refreshed first (a list of the ports present now).
class drop_down_combo : public QComboBox {
  public:
    drop_down_combo(ui::control *c, QWidget *parent) : QComboBox(parent), owner(c) {}
    // Before the list opens, the control's callback gets UI_EVENT_DROP_DOWN and can fill the list
    // anew; the flush then moves the new list into the box, so the list opens with current
    // entries.
    void showPopup() override {
        // Only a control that belongs to a panel gets the event.
        if (owner->owner) ui::dispatch(owner->owner, owner, UI_EVENT_DROP_DOWN, 0, 0);
        ui_flush_displays();
        QComboBox::showPopup();
    }

  private:
    // The control whose body this box is; kept to dispatch the drop-down event.
    ui::control *owner; // the control this box is the body of
};

} // namespace

int ui_make_combo(int panel, int number, int max_length) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // A control that is already a combo only gets its maximum length changed.
    if (c->kind == UI_KIND_COMBO) return ui_set_max_length(panel, number, max_length);
    if (c->kind != UI_KIND_STRING || !c->body) return UI_ERR_KIND;
    auto *cb = new drop_down_combo(c, c->body->parentWidget());
    // The string control becomes a combo with an empty list and no selection.
    c->kind = UI_KIND_COMBO;
    c->type = UI_TYPE_STRING;
    c->indicator = false;
    c->entries.clear();
    c->selected = -1;
    wire_combo(c, cb);
    replace_body(c, cb);
    // Applied after replace_body so the limit reaches the new box's line edit.
    ui_set_max_length(panel, number, max_length);
    mark_dirty(c, DIRTY_LIST | DIRTY_VALUE);
    return UI_OK;
}

int ui_make_password(int panel, int number, char mask, int max_length) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_STRING && c->kind != UI_KIND_PASSWORD) return UI_ERR_KIND;
    if (!c->body) return UI_ERR_KIND;
    auto *e = qobject_cast<QLineEdit *>(c->body.data());
    // An existing line edit is kept; any other body is replaced by a new one.
    if (!e) {
        e = new QLineEdit(c->body->parentWidget());
        wire_line_edit(c, e);
        replace_body(c, e);
    }
    c->kind = UI_KIND_PASSWORD;
    c->indicator = false;
    e->setEchoMode(QLineEdit::Password);
    // The mask character is passed to the style sheet as its character code: '*' gives 42. A zero
    // mask keeps the default character.
    if (mask) e->setStyleSheet(QString("lineedit-password-character: %1").arg((int)(unsigned char)mask));
    ui_set_max_length(panel, number, max_length);
    // Stored text longer than the new limit is cut, as ui_set_text would cut it.
    if (max_length > 0 && (int)c->text.size() > max_length) c->text.resize((size_t)max_length);
    mark_dirty(c, DIRTY_VALUE);
    return UI_OK;
}

int ui_set_active_ctrl(int panel, int number) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    // The panel records the active control number, the panel becomes the active one, and the
    // widget takes the focus.
    c->owner->active_control = number;
    set_active_panel_internal(panel);
    if (c->body) c->body->setFocus(Qt::OtherFocusReason);
    return UI_OK;
}

int ui_get_active_ctrl(int panel, int *number) {
    ui::panel *p = find_panel(panel);
    if (!p) return UI_ERR_PANEL;
    if (!number) return UI_ERR_ARGUMENT;
    *number = p->active_control;
    return UI_OK;
}

int ui_set_led_color(int panel, int number, int rgb_on) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_LED) return UI_ERR_KIND;
    // The colour is stored and the LED is redrawn with it at the next flush.
    c->led_on = rgb_on;
    mark_dirty(c, DIRTY_VALUE);
    return UI_OK;
}

// ---- text boxes ----

static control *textbox(int panel, int number, int *err) {
    // Like lookup, but a control of another kind gives UI_ERR_KIND.
    control *c = lookup(panel, number, err);
    if (c && c->kind != UI_KIND_TEXTBOX) {
        *err = UI_ERR_KIND;
        return nullptr;
    }
    return c;
}

int ui_textbox_insert_line(int panel, int number, int index, const char *line) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    if (!line) return UI_ERR_ARGUMENT;
    int n = (int)c->lines.size();
    // An index below 0 or past the end appends: with 3 lines, -1 or 7 inserts at 3.
    if (index < 0 || index > n) index = n;
    // A line with line breaks becomes several lines.
    std::vector<std::string> parts;
    const char *start = line;
    // Unlike ui_set_text, an empty line inserts one empty line; "a\nb" inserts two lines.
    for (;;) {
        const char *nl = std::strchr(start, '\n');
        parts.emplace_back(start, nl ? (size_t)(nl - start) : std::strlen(start));
        if (!nl) break;
        start = nl + 1;
    }
    c->lines.insert(c->lines.begin() + index, parts.begin(), parts.end());
    mark_dirty(c, DIRTY_LINES);
    return UI_OK;
}

int ui_textbox_line_count(int panel, int number, int *count) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    if (!count) return UI_ERR_ARGUMENT;
    *count = (int)c->lines.size();
    return UI_OK;
}

int ui_textbox_get_line(int panel, int number, int index, char *buf, int size) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    if (index < 0 || index >= (int)c->lines.size()) return UI_ERR_INDEX;
    return copy_out(c->lines[(size_t)index], buf, size);
}

int ui_textbox_visible_lines(int panel, int number, int *count) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    if (!count) return UI_ERR_ARGUMENT;
    int line = c->body ? c->body->fontMetrics().lineSpacing() : 14;
    *count = std::max(1, (c->height - 8) / std::max(1, line));
    return UI_OK;
}

int ui_textbox_set_first_visible(int panel, int number, int line) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    // Negative lines become 0; larger values are kept as given.
    c->first_visible = std::max(0, line);
    mark_dirty(c, DIRTY_LINES);
    return UI_OK;
}

int ui_textbox_get_first_visible(int panel, int number, int *line) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    if (!line) return UI_ERR_ARGUMENT;
    *line = c->first_visible;
    return UI_OK;
}

int ui_textbox_clear(int panel, int number) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    c->lines.clear();
    // Clearing also scrolls back to the first line.
    c->first_visible = 0;
    mark_dirty(c, DIRTY_LINES);
    return UI_OK;
}

int ui_textbox_set_wrap(int panel, int number, int wrap) {
    int err;
    control *c = textbox(panel, number, &err);
    if (!c) return err;
    // Applied only when the body is a plain text edit; the setting is not kept in the control.
    if (auto *t = qobject_cast<QPlainTextEdit *>(c->body.data()))
        t->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return UI_OK;
}

// ---- tables ----

static table_cell *cell_of(int panel, int number, int row, int column, int *err, control **out) {
    control *c = lookup(panel, number, err);
    if (!c) return nullptr;
    if (c->kind != UI_KIND_TABLE) {
        *err = UI_ERR_KIND;
        return nullptr;
    }
    // Rows and columns count from 1.
    if (row < 1 || row > c->rows || column < 1 || column > c->columns) {
        *err = UI_ERR_INDEX;
        return nullptr;
    }
    *out = c;
    // Cells are stored row by row: row 2, column 3 of a 4-column table is cell (1 * 4 + 2) = 6.
    return &c->cells[(size_t)((row - 1) * c->columns + (column - 1))];
}

int ui_table_set_double(int panel, int number, int row, int column, double value) {
    int err;
    control *c;
    table_cell *cell = cell_of(panel, number, row, column, &err, &c);
    if (!cell) return err;
    // Only number tables take and give doubles; string tables give UI_ERR_KIND.
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    cell->dval = value;
    mark_dirty(c, DIRTY_CELLS);
    return UI_OK;
}

int ui_table_get_double(int panel, int number, int row, int column, double *value) {
    int err;
    control *c;
    table_cell *cell = cell_of(panel, number, row, column, &err, &c);
    if (!cell) return err;
    if (c->type == UI_TYPE_STRING) return UI_ERR_KIND;
    if (!value) return UI_ERR_ARGUMENT;
    *value = cell->dval;
    return UI_OK;
}

int ui_table_set_text(int panel, int number, int row, int column, const char *text) {
    int err;
    control *c;
    table_cell *cell = cell_of(panel, number, row, column, &err, &c);
    if (!cell) return err;
    if (!text) return UI_ERR_ARGUMENT;
    // Only string tables take text.
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    cell->sval = text;
    mark_dirty(c, DIRTY_CELLS);
    return UI_OK;
}

int ui_table_get_text(int panel, int number, int row, int column, char *buf, int size) {
    int err;
    control *c;
    table_cell *cell = cell_of(panel, number, row, column, &err, &c);
    if (!cell) return err;
    if (c->type != UI_TYPE_STRING) return UI_ERR_KIND;
    return copy_out(cell->sval, buf, size);
}

int ui_table_size(int panel, int number, int *rows, int *columns) {
    int err;
    control *c = lookup(panel, number, &err);
    if (!c) return err;
    if (c->kind != UI_KIND_TABLE) return UI_ERR_KIND;
    // Null pointers are skipped.
    if (rows) *rows = c->rows;
    if (columns) *columns = c->columns;
    return UI_OK;
}

} // extern "C"
