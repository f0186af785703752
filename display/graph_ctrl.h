/*
 * Stripchart and trace selection: the shared trace record that the check
 * boxes and zoom controls of the numerics and oscillograph panels edit, the
 * fixed appearance of the 24 traces, the switch between stripchart and
 * oscillograph view, the scale controls whose values the report uses, and
 * the report canvas's frame.
 */
#ifndef KORVEX_DISPLAY_GRAPH_CTRL_H
#define KORVEX_DISPLAY_GRAPH_CTRL_H

#include "display/live_data.h"

/* The one trace record: A and B evaluated values visible, zooms 4096 / 1024. */
extern trace_data traces;
/* Scale factors of the two channels' outputs (1.0: digits). */
extern double chanA_scale, chanB_scale;

/* Appearance of one stripchart trace. */
struct trace_style {
    int rgb;        // colour 0xRRGGBB
    int line_style; // UI_LINE_*
    int plot_style; // UI_PLOT_THIN_LINE or UI_PLOT_FAT_LINE
};
/* Style of trace n (1..24). */
const trace_style *stc_trace_style(int trace);

/* Sets the stripchart's 24 traces, points per screen and initial range from
 * the trace record. */
void configure_STC(const trace_data *t);
/* Shows the stripchart instead of the two small oscillograph graphs. */
void prep_for_stripchart(void);
/* Clears the report canvas and draws its field frame and labels. */
void print_popup3_statistics(void);

int CC_TRACE_SELECT(int panel, int control, int event, int data1, int data2);
int CC_STRIPCHART(int panel, int control, int event, int data1, int data2);
int CC_BINS_RUNSCALED(int panel, int control, int event, int data1, int data2);
int CC_RING_SELECTSCALE(int panel, int control, int event, int data1, int data2);
int CC_NUMR_MANUSCALE(int panel, int control, int event, int data1, int data2);

/* Registers the callbacks of this module. */
void register_graph_callbacks(void);

#endif
