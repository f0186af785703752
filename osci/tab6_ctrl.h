/*
 * The oscillograph settings panel (tab6): each channel's PC-side mode ring
 * (Off, Auto, Once) kept consistent with its skip count, pretrigger and
 * record condition, the master buttons that copy one channel's settings to
 * the other, and the test whether both channels are set up alike.
 *
 * Touches only the tab6 controls of the channel it is given. Reading the
 * controls into a parameter block and showing a block on them is the
 * parameter exchange's; the VIDEO loop reads the mode rings when it starts.
 */
#ifndef KORVEX_OSCI_TAB6_CTRL_H
#define KORVEX_OSCI_TAB6_CTRL_H

#include "params/para_block.h"

/* Oscillograph modes of a channel (values of the mode rings). */
enum { OSZI_OFF = -1, OSZI_AUTO = 0, OSZI_ONCE = 1 };

/* Sets the mode of channel 0 (A) or 1 (B):
 *  OSZI_OFF: dims the channel's pretrigger, skip count and record condition,
 *            captions the ring "Trigger = Off", selects -1, skip count := 0;
 *  OSZI_ONCE / OSZI_AUTO: undims them, captions "Trigger = Once" / "Trigger =
 *            Auto", selects 1 / 0, and a skip count of 0 becomes 1.
 * Any other mode or channel changes nothing. Does nothing while tab6 is not
 * loaded. */
void set_oszi_mode(int channel, int mode);

/* The mode ring value of channel 0 (A) or 1 (B); OSZI_OFF when the panel is
 * not loaded or the ring cannot be read. */
int get_oszi_mode(int channel);

/* 1 when both channels of the block record alike: equal skip counts, equal
 * pretriggers and equal record conditions (all three words); else 0. The
 * millisecond time axis of the oscillograph needs this. */
int test_osci_setting(const para_block *para);

/* Puts the two pretrigger cursors of the oscillograph window where the
 * pretriggers on this panel say, for the window's current x range. */
void place_pretrigger_cursors(void);

/* Copies skip count, pretrigger and record condition from one channel's
 * controls to the other's: direction 0 A to B ('A = master'), 1 B to A.
 * The mode rings are not touched. */
void set_osci_master(int direction);

int CC_TAB6(int panel, int control, int event, int data1, int data2);
int CC_RING_ONCE(int panel, int control, int event, int data1, int data2);
int CC_NUMS_TAKESAMPLES(int panel, int control, int event, int data1, int data2);
int CC_CBTN_MASTER(int panel, int control, int event, int data1, int data2);
int CC_PRETRIGGER(int panel, int control, int event, int data1, int data2);

#endif
