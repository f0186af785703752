/*
 * Panels and controls: loading panels from the resource file, their
 * position, title and visibility, and the values and attributes of their
 * controls (including text boxes and tables).
 *
 * A panel is addressed by the handle ui_load_panel() returns, a control by
 * its number in the resource file. Colours are 0xRRGGBB.
 *
 * Values are kept in the platform's own model: a write is stored at once and
 * read back from there, while the widget and the screen follow at most about
 * once per screen refresh, so writing displays thousands of times a second
 * costs little. ui_flush_displays() pushes pending writes to the widgets now.
 *
 * No Qt type crosses this header.
 */
#ifndef KORVEX_PLATFORM_UI_PANEL_H
#define KORVEX_PLATFORM_UI_PANEL_H

#include "ui_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- panels ---- */

/* Loads panel resource_id from the resource file at path as a child of
 * parent (0 = a top-level window). The panel starts hidden. Returns the new
 * panel handle (> 0), or UI_ERR_RESOURCE (file missing or damaged),
 * UI_ERR_NO_RESOURCE_PANEL, UI_ERR_PANEL (bad parent), UI_ERR_NO_APPLICATION. */
int ui_load_panel(int parent, const char *path, int resource_id);
/* Destroys a panel and its child panels. */
int ui_discard_panel(int panel);
int ui_display_panel(int panel);
int ui_hide_panel(int panel);
/* 1 when the panel is shown, 0 when hidden, negative for a bad handle. */
int ui_panel_visible(int panel);
/* The resource number the panel was loaded from, or UI_ERR_PANEL. */
int ui_panel_resource(int panel);

int ui_set_panel_title(int panel, const char *title);
int ui_get_panel_title(int panel, char *buf, int size);
int ui_set_panel_title_color(int panel, int rgb);
/* Accessible name of a panel (the resource's panel name until set): a panel
 * loaded twice gets a name of its own per copy. The getter copies it into buf
 * (size bytes). Return UI_OK, UI_ERR_PANEL, UI_ERR_ARGUMENT (null name). */
int ui_set_panel_accessible_name(int panel, const char *name);
int ui_get_panel_accessible_name(int panel, char *buf, int size);
int ui_set_panel_color(int panel, int rgb);
/* Position in pixels: relative to the parent panel for child panels, to the
 * screen for top-level windows. */
int ui_set_panel_pos(int panel, int top, int left);
int ui_set_panel_size(int panel, int height, int width);
int ui_get_panel_geometry(int panel, int *top, int *left, int *width, int *height);
/* The part of the desktop windows can use: the smallest rectangle around
 * every screen's available area, pixels. UI_ERR_NO_APPLICATION before
 * ui_init, UI_ERR_NOT_FOUND without any screen. */
int ui_get_screen_area(int *top, int *left, int *width, int *height);
/* Maximised state of a top-level window. */
int ui_set_panel_maximised(int panel, int on);
int ui_get_panel_maximised(int panel, int *on);
/* Shows a top-level panel as a modal popup / removes it again. Neither call
 * waits; events keep flowing to the popup's callbacks. */
int ui_install_popup(int panel);
int ui_remove_popup(int panel);

/* ---- control values ---- */

/* Integer value: numerics, switches, check boxes, LEDs, toggles, sliders;
 * for rings and list boxes with integer entries the selected entry's value
 * (setting selects the first entry carrying the value). */
int ui_set_int(int panel, int control, int value);
int ui_get_int(int panel, int control, int *value);
/* Real value: real numerics and sliders; integer controls convert. Rings
 * with real entries select / report by entry value. */
int ui_set_double(int panel, int control, double value);
int ui_get_double(int panel, int control, double *value);
/* Text value: strings, combos, passwords, messages, text boxes (whole text),
 * string rings; numerics are formatted / parsed. get copies at most size-1
 * bytes and a terminating zero. */
int ui_set_text(int panel, int control, const char *text);
int ui_get_text(int panel, int control, char *buf, int size);
/* Length of the control's text value in bytes. */
int ui_get_text_length(int panel, int control, int *length);
/* Pushes every pending display write to its widget now. */
void ui_flush_displays(void);

/* ---- control attributes ---- */

int ui_get_kind(int panel, int control);      /* UI_KIND_* or a negative error */
int ui_get_data_type(int panel, int control); /* UI_TYPE_* or a negative error */
int ui_set_dimmed(int panel, int control, int dimmed);
int ui_get_dimmed(int panel, int control, int *dimmed);
int ui_set_visible(int panel, int control, int visible);
int ui_get_visible(int panel, int control, int *visible);
int ui_set_label(int panel, int control, const char *label);
int ui_get_label(int panel, int control, char *buf, int size);
/* Background colour (command buttons, panels of text); text colour. */
int ui_set_color(int panel, int control, int rgb);
int ui_get_color(int panel, int control, int *rgb);
int ui_set_text_color(int panel, int control, int rgb);
int ui_set_label_color(int panel, int control, int rgb);
/* Geometry in pixels relative to the panel. */
int ui_set_ctrl_top(int panel, int control, int top);
int ui_set_ctrl_left(int panel, int control, int left);
int ui_set_ctrl_width(int panel, int control, int width);
int ui_set_ctrl_height(int panel, int control, int height);
int ui_get_ctrl_geometry(int panel, int control, int *top, int *left, int *width, int *height);
int ui_set_tooltip(int panel, int control, const char *text);
int ui_get_tooltip(int panel, int control, char *buf, int size);
/* Numeric range, and digits after the decimal point of real numerics. */
int ui_set_numeric_range(int panel, int control, double min, double max);
int ui_set_precision(int panel, int control, int digits);
/* Longest text an entry accepts (strings, combos, passwords). */
int ui_set_max_length(int panel, int control, int max_length);
/* Turns a string control into an editable combo box / a password field
 * (mask character, at most max_length characters). */
int ui_make_combo(int panel, int control, int max_length);
int ui_make_password(int panel, int control, char mask, int max_length);
/* Input focus: the active control of a panel and the active panel. */
int ui_set_active_ctrl(int panel, int control);
int ui_get_active_ctrl(int panel, int *control);
int ui_set_active_panel(int panel);
int ui_get_active_panel(void);
/* LED on colour. */
int ui_set_led_color(int panel, int control, int rgb_on);

/* ---- text boxes ---- */

/* Inserts a line at index (-1 = after the last line). */
int ui_textbox_insert_line(int panel, int control, int index, const char *line);
int ui_textbox_line_count(int panel, int control, int *count);
int ui_textbox_get_line(int panel, int control, int index, char *buf, int size);
int ui_textbox_visible_lines(int panel, int control, int *count);
int ui_textbox_set_first_visible(int panel, int control, int line);
int ui_textbox_get_first_visible(int panel, int control, int *line);
int ui_textbox_clear(int panel, int control);
/* Long lines wrap at the box's width (prose) or stay one line each with a
 * horizontal scroll bar (logs; the default). */
int ui_textbox_set_wrap(int panel, int control, int wrap);

/* ---- tables (rows and columns counted from 1) ---- */

int ui_table_set_double(int panel, int control, int row, int column, double value);
int ui_table_get_double(int panel, int control, int row, int column, double *value);
int ui_table_set_text(int panel, int control, int row, int column, const char *text);
int ui_table_get_text(int panel, int control, int row, int column, char *buf, int size);
int ui_table_size(int panel, int control, int *rows, int *columns);

/* ---- inspection (tests, screenshots, accessibility) ---- */

/* Number of controls on a panel and the number of the n-th (from 0). */
int ui_control_count(int panel);
int ui_control_at(int panel, int n);
/* Accessible name of a control (label or resource name). */
int ui_get_accessible_name(int panel, int control, char *buf, int size);
/* Renders a panel (with its child panels) into a PNG file. */
int ui_save_panel_image(int panel, const char *png_path);

#ifdef __cplusplus
}
#endif

#endif
