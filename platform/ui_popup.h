/*
 * Modal popups: message, yes/no question, file selection, list selection,
 * x-y graph, and printing a panel.
 *
 * Every popup can be answered by a script instead of the user: tests queue
 * answers with ui_script_*(), which are taken strictly in order; while
 * scripting is on, a popup whose kind differs from the next queued answer
 * (or that finds the queue empty) calls the failure hook (which by default
 * prints the popup and aborts) instead of blocking. Every popup shown is logged
 * (kind, title, text) so tests can check what the user would have seen.
 *
 * No Qt type crosses this header.
 */
#ifndef KORVEX_PLATFORM_UI_POPUP_H
#define KORVEX_PLATFORM_UI_POPUP_H

#include "ui_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    UI_POPUP_MESSAGE = 1,
    UI_POPUP_CONFIRM = 2,
    UI_POPUP_FILE = 3,
    UI_POPUP_LIST = 4,
    UI_POPUP_XY_GRAPH = 5,
    UI_POPUP_PRINT = 6,
    UI_POPUP_CHART = 7
};

/* File selection results. */
enum { UI_FILE_CANCELLED = 0, UI_FILE_EXISTING = 1, UI_FILE_NEW = 2 };
/* File selection buttons. */
enum { UI_FILE_LOAD = 0, UI_FILE_SAVE = 1, UI_FILE_SELECT = 2 };

/* Shows text under a title with an OK button. Returns 0. */
int ui_message_popup(const char *title, const char *text);
/* Yes/No question. Returns 1 for yes, 0 for no. */
int ui_confirm_popup(const char *title, const char *text);
/* File selection. start_dir may be empty (current directory); default_spec
 * is a pattern such as "*.ini"; type_list a ";"-separated list of patterns;
 * restrict_ext 1 keeps the name to the listed extensions (one is added when
 * missing); allow_mkdir 1 lets the user make folders. The chosen absolute
 * path goes to path (size bytes). Returns UI_FILE_CANCELLED, UI_FILE_EXISTING
 * or UI_FILE_NEW. */
int ui_file_select_popup(const char *start_dir, const char *default_spec, const char *type_list,
                         const char *title, int button, int restrict_ext, int allow_mkdir, char *path,
                         int size);
/* Lets the user pick one of count labels. Returns 1 and the index, or 0 when
 * cancelled. */
int ui_list_select_popup(const char *title, const char *message, const char *const *labels, int count,
                         int *index);
/* Shows n x-y pairs in a graph window until the user closes it. Returns 0. */
int ui_xy_graph_popup(const char *title, const void *x, const void *y, int n, int x_type, int y_type);
/* Prints a panel on one page, drawn from its widgets (graphs and canvases as
 * vectors, so it is sharp at the printer's resolution), without its buttons
 * and switches: into the PDF file pdf_path when given, else to the printer
 * the user picks in the print dialog, else (no printer at all) into a PDF
 * file the user chooses. Returns 0 when printed, 1 when the user cancelled,
 * or a negative error (UI_ERR_FILE). */
int ui_print_panel(int panel, const char *pdf_path);
/* Writes the page ui_print_panel would print into the PDF file pdf_path (A4,
 * the panel's title as the document title), without any dialog. Returns 0,
 * UI_ERR_FILE when the file cannot be written, UI_ERR_ARGUMENT, UI_ERR_PANEL. */
int ui_save_panel_pdf(int panel, const char *pdf_path);

/* One line of a chart window: n points (x[i], y[i]) and the label of its
 * vertical axis. */
typedef struct {
    const char *label; /* axis label, e.g. "result A (float)" */
    const double *x;   /* n horizontal values */
    const double *y;   /* n vertical values */
    int n;             /* number of points, 0 or more */
} ui_chart_series;

/* Opens a chart window (not modal) titled title, with count (1 or 2) series
 * over one horizontal axis labelled x_label: the first on the left axis in
 * blue, the second on the right axis in green, each axis labelled with its
 * series' label. The wheel zooms and dragging pans; a double click fits all
 * points again. The data are copied. Returns the window's id (> 0), which
 * stays open until the user or ui_chart_close() closes it; UI_ERR_ARGUMENT
 * for bad arguments. Logged like a popup (kind UI_POPUP_CHART, the series
 * labels joined by "\n" as its text); it needs no scripted answer. */
int ui_chart_window(const char *title, const char *x_label, const ui_chart_series *series, int count);
/* Closes a chart window. Returns 0, or UI_ERR_ARGUMENT when it is not open. */
int ui_chart_close(int id);
/* Closes every open chart window. Returns how many were open. */
int ui_chart_close_all(void);
/* The visible ranges of an open chart window: horizontal, left and right
 * axis (any pointer may be null). Returns 0 or UI_ERR_ARGUMENT. */
int ui_chart_ranges(int id, double *x_lo, double *x_hi, double *y1_lo, double *y1_hi, double *y2_lo,
                    double *y2_hi);

/* ---- scripting (tests and demonstrations) ---- */

/* Turns scripting on (1) or off (0); turning it on empties the queue and
 * the log. */
void ui_script_enable(int on);
/* Queues the answer to the next popup of a kind: OK for a message; 1/0 for
 * a question; a path (null = cancel) for a file selection; an index (-1 =
 * cancel) for a list; OK for a graph popup; a PDF path for printing. */
void ui_script_message(void);
void ui_script_confirm(int yes);
void ui_script_file(const char *path);
void ui_script_list(int index);
void ui_script_xy_graph(void);
void ui_script_print(const char *pdf_path);
/* Number of queued answers not used yet. */
int ui_script_pending(void);
/* Called for a popup that has no queued answer of its kind while scripting
 * is on; the default prints the popup and aborts. The popup then returns
 * its cancel answer. */
void ui_script_set_failure_hook(void (*hook)(int kind, const char *title, const char *text));

/* Log of popups shown since scripting was enabled: count, and the kind,
 * title and text of entry n (from 0). */
int ui_popup_log_count(void);
int ui_popup_log_entry(int n, int *kind, char *title, int title_size, char *text, int text_size);

#ifdef __cplusplus
}
#endif

#endif
