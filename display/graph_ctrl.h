/*
 * Stripchart and trace selection: the shared trace record that the check
 * boxes and zoom controls of the numerics and oscillograph panels edit, the
 * fixed appearance of the 24 traces, the switch between stripchart and
 * oscillograph view, the scale controls whose values the report uses, and
 * the report canvas's frame.
 */
#ifndef KORVEX_DISPLAY_GRAPH_CTRL_H
#define KORVEX_DISPLAY_GRAPH_CTRL_H

/* Trace selection and zoom, 22 32-bit words. */
struct trace_data {
    int a_raw;           // channel A raw trace visible
    int a_max_raw;       // channel A maximum-raw trace visible (always equal to a_raw)
    int a_value;         // channel A evaluated-value trace visible; also channel A's oscillograph curve
    int a_min;           // channel A minimum trace visible
    int a_max;           // channel A maximum trace visible (always equal to a_min)
    int a_counter;       // channel A counter trace visible
    int a_result;        // channel A result and reference traces visible
    int b_raw;           // channel B raw trace visible
    int b_max_raw;       // channel B maximum-raw trace visible (always equal to b_raw)
    int b_value;         // channel B evaluated-value trace visible; also channel B's oscillograph curve
    int b_min;           // channel B minimum trace visible
    int b_max;           // channel B maximum trace visible (always equal to b_min)
    int b_counter;       // channel B counter trace visible
    int b_result;        // channel B result and reference traces visible
    int stc_vzoom;       // stripchart vertical zoom: margin of the automatic range, span of the initial range
                         // (digits)
    int stc_hzoom;       // stripchart horizontal zoom: points per screen = (value >> 3) + 1
    int osci_vzoom;      // oscillograph window height in counts; equal to stc_vzoom
    int osci_hzoom;      // oscillograph window width in samples and block count; equal to stc_hzoom
    double range_bottom; // bottom of the initial stripchart range (digits)
    int unused[2];       // not used
};
static_assert(sizeof(trace_data) == 22 * 4, "trace_data must be 22 words");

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
/* 1 when trace n (1..24) is shown under the selection t, else 0. */
int stc_trace_visible(const trace_data *t, int trace);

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
