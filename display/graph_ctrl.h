/*
 * Stripchart trace selection: the shared trace record that the check boxes
 * and zoom controls of the numerics and oscillograph panels edit, and that
 * drives the stripchart range and the oscillograph window.
 *
 * Holds state only; it draws nothing and reads no control.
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

#endif
