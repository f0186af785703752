/*
 * The separate oscillograph window: the time axis mode and the time per
 * stored sample shared with the live data display, and the window's legend.
 * Drawing recordings, cursors and the window sliders join this module with
 * the oscillograph work.
 */
#ifndef KORVEX_OSCI_OSCI1_CTRL_H
#define KORVEX_OSCI_OSCI1_CTRL_H

extern int osci_mode;    // time axis of the oscillograph: 0 samples, non-zero milliseconds
extern double osci_gain; // time per stored oscillograph sample of channel A, ms (1.0 in sample mode)

/* Draws the legend of the analog graph: line samples of IN0, IN1, CHAN A,
 * CHAN B and the two pretrigger-cursor symbols. */
void print_osci1_legend(void);

/* Deletes channel 0 (A) or 1 (B)'s recording from the small graph of the
 * numerics panel and from the oscillograph window. */
void osci_delete_channel_drawing(int channel);
/* Applies the trace record's oscillograph window to the analog graph, as
 * the window sliders do. */
void osci_apply_window(void);

#endif
