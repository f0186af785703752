/*
 * The oscillograph display: drawing recordings with their evaluation marks
 * and input levels on the numerics panel's two small graphs and on the
 * separate oscillograph window, that window's sliders, cursors, time axis,
 * legend and panel events, and saving the shown recordings as CSV and the
 * analog graph as PNG.
 *
 * Reads video_dataA/B, traces, para_pc and the oscillograph settings panel;
 * writes only the graphs and readouts of graph1 and osci1, the pretrigger
 * fields of tab6 (when a pretrigger cursor is dragged) and the
 * oscillograph's own state below. The arithmetic is in video_data.
 */
#ifndef KORVEX_OSCI_OSCI1_CTRL_H
#define KORVEX_OSCI_OSCI1_CTRL_H

#include <stdint.h>

extern int osci_mode;      // time axis of the oscillograph: 0 samples, non-zero milliseconds
extern double osci_gain;   // time per stored oscillograph sample of channel A, ms (1.0 in sample mode)
extern int osci_vis;       // 1 while the separate oscillograph window is shown
extern int osci1_gphA[64]; // plot list of channel A on the analog graph (element 0: count, PLOT_LIST_SIZE)
extern int osci1_gphB[64]; // plot list of channel B on the analog graph

/* Channel colours. */
#define OSCI_RGB_A   0x0000FF
#define OSCI_RGB_B   0x00FF00
#define OSCI_RGB_IN0 0x00FFFF
#define OSCI_RGB_IN1 0xFF00FF

/* Draws count video words on a graph: deletes the plots of plot_list (or,
 * with a null plot_list, every plot of the graph) and every plot of the
 * oscillograph window's digital graph; with data given it then draws the
 * evaluation marks (or "Continuous evaluation"), the analog curve as a fat
 * line in rgb, recording every handle in plot_list, and the IN0 / IN1
 * levels on the digital graph. */
void update_GRPH(const uint16_t *data, int count, int rgb, int panel, int graph, int *plot_list);

/* Draws channel 0 (A) or 1 (B)'s recording on the numerics panel's graph
 * and, while the window is open, on its analog graph (channel A setting
 * the time axis gain to osci_gain first). */
void osci_draw_channel(int channel);

/* The numerics panel before VIDEO mode: the two small graphs instead of the
 * stripchart, scaled 0..1024 x 0..4096; the linearisation send button
 * dimmed. */
void prep_for_video_curve(void);

/* Draws the legend of the analog graph: line samples of IN0, IN1, CHAN A,
 * CHAN B and the two pretrigger-cursor symbols. */
void print_osci1_legend(void);

/* Deletes channel 0 (A) or 1 (B)'s recording from the small graph of the
 * numerics panel and from the oscillograph window. */
void osci_delete_channel_drawing(int channel);
/* Applies the trace record's oscillograph window to the analog graph, as
 * the window sliders do, pretrigger cursors included. */
void osci_apply_window(void);
/* Puts the pretrigger cursors where the settings panel's pretriggers say,
 * for the analog graph's current x range. */
void osci_place_pretrigger_cursors(void);

/* Saves the shown recordings (channels whose value trace is on and that
 * have been fetched) as CSV into path: VIDEO_CSV_OK, VIDEO_CSV_ERR_ARGS
 * (nothing to save) or VIDEO_CSV_ERR_WRITE (the file cannot be written). */
int osci_save_csv(const char *path);

int CC_OSCI1(int panel, int control, int event, int data1, int data2);
int CC_VSLIDE(int panel, int control, int event, int data1, int data2);
int CC_HSLIDE(int panel, int control, int event, int data1, int data2);
int CC_CURSOR(int panel, int control, int event, int data1, int data2);
int CC_CURSOR_EN(int panel, int control, int event, int data1, int data2);
int CC_BINS_SCALEX(int panel, int control, int event, int data1, int data2);
int CC_OSCILLOGPH(int panel, int control, int event, int data1, int data2);
int CC_CMDB_OSCI_SAVE(int panel, int control, int event, int data1, int data2);

#endif
