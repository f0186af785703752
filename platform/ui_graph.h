/*
 * Graphs, stripcharts and canvases.
 *
 * Graph plots are identified by handles (> 0) unique within the program.
 * Every change only marks the control; the screen is redrawn at most about
 * once per screen refresh, however many changes arrive in between.
 *
 * No Qt type crosses this header.
 */
#ifndef KORVEX_PLATFORM_UI_GRAPH_H
#define KORVEX_PLATFORM_UI_GRAPH_H

#include "ui_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Element types of plotted arrays. */
enum { UI_DATA_I16 = 0, UI_DATA_U16 = 1, UI_DATA_I32 = 2, UI_DATA_DOUBLE = 3 };
/* Plot styles. */
enum { UI_PLOT_THIN_LINE = 0, UI_PLOT_FAT_LINE = 1, UI_PLOT_POINTS = 2, UI_PLOT_VBARS = 3, UI_PLOT_STEP = 4 };
/* Line styles. */
enum { UI_LINE_SOLID = 0, UI_LINE_DASH = 1, UI_LINE_DOT = 2, UI_LINE_DASH_DOT = 3 };
/* Point styles. */
enum { UI_POINT_NONE = 0, UI_POINT_DOT = 1, UI_POINT_CROSS = 2, UI_POINT_SQUARE = 3 };
/* Axes. */
enum { UI_AXIS_X = 0, UI_AXIS_Y = 1, UI_AXIS_Y_RIGHT = 2 };
/* Colour meaning "no fill" / "transparent background". */
#define UI_COLOR_NONE (-1)

/* ---- graphs ---- */

/* Plots n values against their index (x = 0 .. n-1). Returns a plot handle. */
int ui_graph_plot_y(int panel, int control, const void *y, int n, int y_type, int plot_style, int point_style,
                    int line_style, int rgb);
/* Plots n x-y pairs. Returns a plot handle. */
int ui_graph_plot_xy(int panel, int control, const void *x, const void *y, int n, int x_type, int y_type,
                     int plot_style, int point_style, int line_style, int rgb);
int ui_graph_plot_line(int panel, int control, double x1, double y1, double x2, double y2, int line_style,
                       int rgb);
/* Rectangle between two corners; fill_rgb UI_COLOR_NONE leaves it open. */
int ui_graph_plot_rect(int panel, int control, double x1, double y1, double x2, double y2, int frame_rgb,
                       int fill_rgb);
/* Text whose top-left corner sits at graph coordinates (x, y). bg_rgb
 * UI_COLOR_NONE draws it transparent; point_size 0 = the default font. */
int ui_graph_plot_text(int panel, int control, double x, double y, const char *text, int rgb, int bg_rgb,
                       int point_size);
/* The same with the text's bottom-left corner at (x, y): it stands above
 * the point. */
int ui_graph_plot_text_above(int panel, int control, double x, double y, const char *text, int rgb,
                             int bg_rgb, int point_size);
/* Deletes one plot, or every plot of the graph with handle -1. */
int ui_graph_delete_plot(int panel, int control, int handle);
int ui_graph_plot_count(int panel, int control, int *count);
/* The handles of the graph's plots in the order they were made (at most
 * max); their number goes to n. */
int ui_graph_plot_handles(int panel, int control, int *handles, int max, int *n);
/* The points of a curve plot (made by ui_graph_plot_y / _xy), in order (at
 * most max; x or y may be null); their number goes to n. UI_ERR_INDEX for
 * a handle that is no curve of this graph. */
int ui_graph_plot_points(int panel, int control, int handle, double *x, double *y, int max, int *n);
/* The text of a text plot, or UI_ERR_INDEX. */
int ui_graph_plot_text_of(int panel, int control, int handle, char *buf, int size);
/* Renders the graph alone into a PNG file at twice its size on screen.
 * Returns UI_OK, UI_ERR_ARGUMENT for a null or empty path, UI_ERR_FILE when
 * the file cannot be written, or a lookup error. */
int ui_graph_save_image(int panel, int control, const char *png_path);

/* Manual axis range, and the range currently shown. */
int ui_graph_set_axis_range(int panel, int control, int axis, double min, double max);
int ui_graph_get_axis_range(int panel, int control, int axis, double *min, double *max);
/* Axis labels show offset + gain * value. */
int ui_graph_set_axis_gain(int panel, int control, int axis, double gain, double offset);
int ui_graph_set_axis_name(int panel, int control, int axis, const char *name);
/* Digits after the decimal point of the axis labels (-1 = automatic). */
int ui_graph_set_axis_precision(int panel, int control, int axis, int digits);
int ui_graph_set_axis_visible(int panel, int control, int axis, int visible);

/* Cursors, numbered from 1 up to the count given in the resource file (at
 * most 4). A cursor the user drags (when enabled) sends UI_EVENT_COMMIT to
 * the graph's callback with data1 = the cursor number. */
int ui_graph_set_cursor(int panel, int control, int cursor, double x, double y);
int ui_graph_get_cursor(int panel, int control, int cursor, double *x, double *y);
int ui_graph_set_cursor_color(int panel, int control, int cursor, int rgb);
int ui_graph_set_cursor_enabled(int panel, int control, int cursor, int enabled);
int ui_graph_set_cursor_transparent(int panel, int control, int cursor, int transparent);
/* Interactive zoom (control key with the left button in, with the right
 * button out; the wheel) and pan (dragging). */
int ui_graph_set_zoom_enabled(int panel, int control, int enabled);

/* ---- stripcharts ---- */

int ui_strip_set_trace_count(int panel, int control, int traces);
/* trace counted from 1. */
int ui_strip_set_trace(int panel, int control, int trace, int rgb, int line_style, int plot_style,
                       int visible);
int ui_strip_set_trace_visible(int panel, int control, int trace, int visible);
int ui_strip_set_points_per_screen(int panel, int control, int points);
/* Appends count values, interleaved by trace (one point of every trace, then
 * the next); count must be a multiple of the trace count. */
int ui_strip_append(int panel, int control, const double *values, int count);
int ui_strip_set_y_range(int panel, int control, double lo, double hi);
int ui_strip_get_y_range(int panel, int control, double *lo, double *hi);
/* The number of points each trace holds (up to the chart's capacity). */
int ui_strip_get_count(int panel, int control, int *count);
int ui_strip_clear(int panel, int control);
/* A paused stripchart keeps taking points but its screen stands still until
 * it is resumed. */
int ui_strip_set_paused(int panel, int control, int paused);
int ui_strip_get_paused(int panel, int control, int *paused);
/* The points of one trace currently on screen, oldest first (at most max);
 * their number goes to n. */
int ui_strip_get_points(int panel, int control, int trace, double *out, int max, int *n);

/* ---- canvases (pixel coordinates from the top-left corner) ---- */

int ui_canvas_clear(int panel, int control, int rgb);
int ui_canvas_line(int panel, int control, int x1, int y1, int x2, int y2, int rgb, int width);
int ui_canvas_rect(int panel, int control, int top, int left, int width, int height, int frame_rgb,
                   int fill_rgb);
/* point_size 0 = the default font. */
int ui_canvas_text(int panel, int control, int top, int left, const char *text, int rgb, int point_size);

/* Counts of repaints actually done (tests and benchmarks check coalescing). */
long ui_repaint_count(void);

#ifdef __cplusplus
}
#endif

#endif
