/*
 * Oscillograph window state shared with the live data display: the time
 * axis mode and the time per stored sample. Holds state only.
 */
#ifndef KORVEX_OSCI_OSCI1_CTRL_H
#define KORVEX_OSCI_OSCI1_CTRL_H

extern int osci_mode;    // time axis of the oscillograph: 0 samples, non-zero milliseconds
extern double osci_gain; // time per stored oscillograph sample of channel A, ms (1.0 in sample mode)

#endif
