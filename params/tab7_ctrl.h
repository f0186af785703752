/*
 * The general settings panel (tab7): the scan mode and interval and the
 * norm-factor order. The analog output controls on it belong to the analog
 * output.
 */
#ifndef KORVEX_PARAMS_TAB7_CTRL_H
#define KORVEX_PARAMS_TAB7_CTRL_H

/* Scan modes (values of the scan mode list). */
enum { SCAN_FASTEST = 0, SCAN_DEFINED = -1 };

/* Scan interval suggested for each mode, us. */
enum { SCAN_FASTEST_US = 20, SCAN_DEFINED_US = 50 };

/* Applies a newly chosen scan mode: the interval becomes 50 us for sampling
 * at defined intervals (any non-zero mode), or 20 us dimmed for sampling as
 * fast as possible (0). */
void set_scan_mode(int mode);

#endif
