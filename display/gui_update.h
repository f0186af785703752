/*
 * Live data: the 72-byte data record the unit reports, its decoding from
 * the frame's payload words, and update_DATA, which turns one record into
 * the numeric displays, the status LEDs, the oscillograph time base and one
 * new row of the stripchart history with its automatic vertical range.
 *
 * Writes only the displays of the numerics and general settings panels, the
 * stripchart, stc_data and osci_gain; reads para_pc and traces. The record
 * and the arithmetic are pure and live in live_data.h.
 */
#ifndef KORVEX_DISPLAY_GUI_UPDATE_H
#define KORVEX_DISPLAY_GUI_UPDATE_H

#include "display/graph_ctrl.h"
#include "display/live_data.h"

/* The last data record received; zero at start. */
extern live_data rawdata;
/* Stripchart history; zero at start, kept for the whole run. */
extern double stc_data[STC_ROWS][STC_COLS];

/* Shows one data record: numeric displays of both channels, A/D duration
 * and sampling frequency, osci_gain, analog output level, the five LEDs, a
 * new history row, the automatic range, the points per screen, and the
 * whole history appended to the stripchart. Uses static storage only. */
void update_DATA(const live_data *data, const trace_data *traces);

/* Writes text into the status line of the numerics panel (when loaded). */
void show_status_line(const char *text);

#endif
