/*
 * Oscillograph recordings as plain data: the layout of a video word, the
 * orders and block arguments of a recording's transfer, the merge and
 * rotation of the fetched blocks into chronological order, the evaluation
 * marks and input levels drawn from a recording, the plot-handle lists of
 * the analog graph, the window and cursor arithmetic of the oscillograph
 * window and the CSV form of the shown recordings.
 *
 * Pure code: no user interface, no link, no globals. Panels and the VIDEO
 * loop call it and draw or send what it computes.
 */
#ifndef KORVEX_OSCI_VIDEO_DATA_H
#define KORVEX_OSCI_VIDEO_DATA_H

#include <stdint.h>
#include <stdio.h>

/* ---- a recording ---- */

#define VIDEO_SAMPLES     1024 /* samples of one recording */
#define VIDEO_BLOCK_WORDS 256  /* words of one transferred block */
#define VIDEO_MAX_BLOCKS  4    /* blocks of a full-resolution transfer */

/* Bits of a video word. */
#define VIDEO_VALUE_MASK 0x0FFFu /* analog value 0..4095 */
#define VIDEO_BIT_IN0    0x1000u /* digital input IN0 at this sample */
#define VIDEO_BIT_IN1    0x2000u /* digital input IN1 at this sample */
#define VIDEO_BIT_BEGIN  0x4000u /* evaluation of the channel began here */
#define VIDEO_BIT_END    0x8000u /* evaluation of the channel ended here */

/* Samples of the oscillograph window a horizontal zoom shows, and the
 * number of blocks a transfer reads for it: 128 or 256 give 4 (full
 * resolution), 512 gives 2, any other value 1. */
int video_block_count(int hzoom);

/* Argument of order 9 for the n-th block (from 0) sent for channel 0 (A) or
 * 1 (B) in a transfer of blocks (1, 2 or 4) blocks; -1 for anything else. */
int video_block_argument(int channel, int blocks, int n);

/* 1 when a write index names a sample of the ring (0..1023), else 0. The
 * unit reports the ring position of the oldest sample; anything else cannot
 * be rotated and marks the recording as invalid. */
int video_write_index_valid(int write_index);

/* Merges the fetched blocks (block k at buffer[256k .. 256k+255]) into
 * samples, taking for i = 0..255 four samples in the order
 *   4 blocks: block 3, block 0, block 2, block 1 (each block is every fourth sample),
 *   2 blocks: block 1, block 1, block 0, block 0 (each sample taken twice),
 *   1 block:  block 0 four times,
 * and stopping after count samples. With all 1024 samples built they are
 * rotated into dest so that the oldest comes first: merged samples
 * write_index .. 1023, then 0 .. write_index - 1.
 * Returns the number of samples built; dest is written only when that is
 * 1024. Returns -1 and leaves dest unchanged for a block count other than
 * 1, 2 or 4, a null buffer or dest, or a write index outside 0..1023. */
int interleave_data(int blocks, const uint16_t *buffer, uint16_t *dest, int count, int write_index);

/* ---- drawing a recording ---- */

/* Heights of the digital graph's levels. */
#define VIDEO_IN0_HIGH 2866
#define VIDEO_IN0_LOW  409
#define VIDEO_IN1_HIGH 3686
#define VIDEO_IN1_LOW  1229
/* Top of the analog scale; the end-mark labels start here and step down. */
#define VIDEO_TOP        4095
#define VIDEO_LABEL_STEP 512
/* Fewer end marks than this are drawn one by one; from this many on there
 * are too many to draw. */
#define VIDEO_MAX_MARKED_ENDS 64
/* From this many end marks on, the recording is labelled "Continuous
 * evaluation". */
#define VIDEO_CONTINUOUS_ENDS 256

/* One evaluation mark of a recording. */
struct video_mark {
    int index;    // sample index, x of the vertical line
    int end;      // 1 end mark ("Eval. end"), 0 begin mark ("Eval. begin")
    int labelled; // 1 when the mark gets its text
    int label_y;  // height of the text's top, counts (when labelled)
};

/* What the marks of a recording look like on the analog graph. */
struct video_mark_plan {
    int end_marks;                      // words carrying an end mark
    int continuous;                     // 1: write "Continuous evaluation" at (0, 4095), no marks
    int count;                          // marks in mark[]
    video_mark mark[2 * VIDEO_SAMPLES]; // marks in sample order; an end before a begin of one word
};

/* Plans the marks of count words (at most 1024): with fewer than 64 end
 * marks every end (bit 15) and begin (bit 14) mark gets a line; end labels
 * start at 4095 and go down by 512 while the height is above 0, begin
 * labels start at 0 and go up by 512 while the height is below 4095. With
 * 256 or more end marks the plan is the single text "Continuous
 * evaluation"; between 64 and 255 it is empty. */
void video_plan_marks(const uint16_t *data, int count, video_mark_plan *plan);

/* The three series of count words: analog value, IN0 level and IN1 level
 * (VIDEO_IN*_HIGH / _LOW). Any output may be null. */
void video_split_series(const uint16_t *data, int count, double *value, double *in0, double *in1);

/* ---- plot lists ---- */

/* A channel's plot handles on the analog graph: element 0 the number of
 * handles stored, elements 1..63 the handles. A list that ran full holds
 * the single handle -1 ("every plot of the graph") and records nothing more
 * until it is emptied. */
#define PLOT_LIST_SIZE 64
#define PLOT_LIST_ALL  (-1)

/* Empties a list. */
void plot_list_clear(int *list);
/* Records a handle; a 64th entry turns the list into the single entry -1.
 * Returns 1 when the handle was recorded, 0 when it was not. */
int plot_list_add(int *list, int handle);
/* 1 when the list stands for every plot of the graph. */
int plot_list_is_all(const int *list);

/* ---- window and cursors ---- */

/* A window along one axis of the oscillograph: its start and end in percent
 * and its range in graph units. */
struct osci_window {
    double start; // window start, % of full scale
    double end;   // window end, % of full scale
    double lo;    // low end of the axis range, counts or samples
    double hi;    // high end of the axis range, counts or samples
};

/* Vertical window from the slider's start (%) and the vertical zoom (span
 * in counts, 1..4096): span = 100 * zoom / 4096, end = min(start + span,
 * 100), start = end - span, range 4095 * start / 100 .. 4095 * end / 100. */
osci_window osci_vertical_window(double start, int vzoom);
/* Horizontal window from the slider's start and the horizontal zoom (span
 * in samples, 1..1024): span = 100 * zoom / 1024, the same limiting, range
 * 1023 * start / 100 .. 1023 * end / 100. */
osci_window osci_horizontal_window(double start, int hzoom);

/* Sample at which a channel's pretrigger cursor stands: 1023 - pretrigger. */
double osci_pretrigger_x(int pretrigger);
/* The pretrigger a cursor dragged to x stands for: 1023 - trunc(x), kept
 * within 0..1023 (a cursor dragged off the record gives the nearest end). */
int osci_pretrigger_from_x(double x);
/* 1 when x lies within lo..hi (ends included). */
int osci_in_window(double x, double lo, double hi);

/* Readouts of the two measuring cursors. */
struct osci_readout {
    double x1, y1; // measuring cursor 1: time (samples or ms) and value
    double x2, y2; // measuring cursor 2
    double dx, dy; // x2 - x1, y2 - y1
};
/* The readouts for cursors at (x1, y1) and (x2, y2) in samples; with ms_axis
 * non-zero the x values are multiplied by gain (ms per sample). */
osci_readout osci_cursor_readout(double x1, double y1, double x2, double y2, int ms_axis, double gain);

/* The sample nearest to x (rounded, halves up) within 0..count-1; -1 when
 * count < 1 or x is not a number. */
int video_nearest_sample(double x, int count);

/* ---- CSV ---- */

/* Results of the CSV export. */
enum {
    VIDEO_CSV_OK = 0,
    VIDEO_CSV_ERR_ARGS = -1, /* nothing to write: no file, no channel, or a count outside 1..1024 */
    VIDEO_CSV_ERR_WRITE = -2 /* the file could not be written */
};

/* Writes the recordings as semicolon-separated text: a heading line, then
 * one line per sample with its index, its time in ms (only when ms_axis is
 * non-zero: index * gain), and for each channel given (a or b may be null)
 * the value and the four status bits IN0, IN1, begin, end as 0 or 1.
 * Returns VIDEO_CSV_OK, VIDEO_CSV_ERR_ARGS or VIDEO_CSV_ERR_WRITE. */
int video_csv_write(FILE *f, const uint16_t *a, const uint16_t *b, int count, int ms_axis, double gain);

#endif
