/*
 * The statistics report: reading the unit's histogram (four blocks of the
 * histogram order, with progress dots in a status control), filling the
 * report panel (texts, chart with both tolerance windows and the reference,
 * counts, mean and deviation), and the report's buttons: print, save as PDF,
 * save the chart as PNG, refresh with the colour switch, close. Also the
 * progress display used while parameter files are processed.
 *
 * The arithmetic and the texts are histogram.h's; this file exchanges with
 * the unit and draws.
 */
#ifndef KORVEX_DISPLAY_REPORT_H
#define KORVEX_DISPLAY_REPORT_H

#include "display/histogram.h"

#include <cstdint>

/* The last histogram read completely, its setup word and its statistics
 * (zeros and setup word 0 until the first complete read). */
extern double histogram_bins[HIST_BINS];
extern uint16_t histogram_setup;
extern histogram_statistics histogram_stats;

/* Reads the histogram: the histogram order with the arguments
 * first_argument .. first_argument + 3, 256 words each. After each of the
 * first three blocks "." is appended to status (status_size bytes) and shown
 * in panel / control (when both are non-zero), after the fourth ". ". Stops
 * at the first failed block. bins (count values, at most HIST_BINS) and
 * setup_word (the first reply's value field) are replaced only when all four
 * blocks arrived, so a failed read leaves the previous histogram whole
 * rather than a mix of old and new blocks. Returns switch_status's code for
 * the last exchange, whose text it also puts into status. */
int histogram_data_exchange(int panel, int control, int first_argument, char *status, int status_size,
                            double *bins, int count, uint16_t *setup_word);

/* Builds the report on its panel: takes the application panel's values into
 * para_qdx, reads the histogram (status in the numerics panel's status line),
 * fills every text, computes the statistics and draws the chart; colour 0
 * gives grey bands and black bars. A failed read leaves its text in the
 * status line and beside the report's title, and the report is filled from
 * the previous histogram. */
void fill_print_report(int colour);

/* Increments *counter and sets the numerics panel's progress display to 99
 * minus the counter's previous value, not below 0. */
void prog_bar(int *counter);

/* Report button of the configuration panel: builds the report in colour and
 * shows it as a modal popup. Does nothing while an exchange runs. */
int CC_CMDB_PRINT_REPORT(int panel, int control, int event, int data1, int data2);
/* Buttons of the report: print, save as PDF, save the chart as PNG, refresh
 * with the colour switch, close. */
int CC_CMDB_REPORT(int panel, int control, int event, int data1, int data2);
/* The report panel's own callback: closing its window closes the report. */
int CC_POPUP3(int panel, int control, int event, int data1, int data2);

/* Registers the callbacks of this module. */
void register_report_callbacks(void);

#endif
