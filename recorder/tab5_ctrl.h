/*
 * The data recorder's panel and its part in RUN mode: the recorder record
 * (mode and the visibility and dimming of the panel's controls), the button
 * states, the time and count displays, the panel's callbacks (mode, file,
 * manual store, record graph) and the points where the RUN loop hands
 * frames and button codes to the recorder. File formats and timing are in
 * recorder.h; this file turns them into panel texts and popups.
 */
#ifndef KORVEX_RECORDER_TAB5_CTRL_H
#define KORVEX_RECORDER_TAB5_CTRL_H

#include "recorder/recorder.h"

/* Element 0: the mode; elements 1..18: nine (visible, dimmed) pairs for the
 * mode ring, interval, count, autosend condition, start, stop, manual store,
 * file and graph buttons; element 19 unused. */
extern int recorder[20];

/* Elapsed time shown while waiting for autosend frames. */
extern time_record trem;

/* Path of the record file exactly as chosen (case kept); empty until a file
 * was selected. */
extern char file_pathname[];

/* Applies the recorder record to the panel; running 1 also dims everything
 * but the stop button and colours the start button red. */
void set_rec_buttons(int running, const int *rec);
/* Time text, time bar, count text and count bar for a recording of mode
 * 0..3 (other modes change nothing). */
void set_rec_info(int mode, const time_record *shown, const time_record *total, int count, int maximum);
/* The panel at start and after RUN mode: texts cleared, bars at 0, buttons
 * idle. */
void recorder_idle(void);
/* Fills rec's flags for mode 0..3 and stores the mode. Returns 0, or -1 for
 * another mode (rec unchanged). */
int rec_mode_flags(int mode, int *rec);

/* Panel callbacks. */
int CC_TAB5(int panel, int control, int event, int data1, int data2);
int CC_EDIT_SELECTRECMODE(int panel, int control, int event, int data1, int data2);
int CC_CMDB_SELECTFILE(int panel, int control, int event, int data1, int data2);
int CC_CMDB_MANUALREC(int panel, int control, int event, int data1, int data2);
int CC_CMDB_SHOWGRAPH(int panel, int control, int event, int data1, int data2);
void register_recorder_callbacks(void);

/* Hand-over points of the RUN loop.
 * rec_start_recording (start button, or code -11 in the loop): reads mode,
 * interval and count from the panel, writes the header and starts the
 * recording. Returns the loop state to go on with: 2 waiting for autosend
 * frames once order 30 went out; 0 when that order failed ("Starting
 * autosend failed.", RUN mode ends); else 1 polling. A recording whose file
 * cannot be started (also in the autotriggered mode) reports its file error
 * and leaves RUN mode polling: order 30 is then not sent, and waiting for
 * frames the unit was never told to send would only hang until STOP.
 * rec_after_poll and rec_after_autosend run after every good frame;
 * rec_manual_store serves code -10; rec_stop_by_user code -12. */
int rec_start_recording(void);
void rec_after_poll(void);
void rec_after_autosend(void);
void rec_manual_store(void);
void rec_stop_by_user(void);
/* Forgets the recording state; called when RUN mode starts. */
void rec_reset(void);
/* Called when the RUN loop has ended: recorder buttons idle, an
 * autotriggered recording ended ("Stopped by user."), and when the unit was
 * told to send frames on its own, it is told to stop (order 30, argument 0)
 * and the frames still on their way are discarded, so the next exchange
 * gets its own reply. */
void rec_run_ended(void);

/* The recorder's stop button while RUN mode waits for autosend frames: the
 * wait reports it as a stop (-6) like STOP. rec_stop_button_pressed notes
 * the press (from the stop buttons' callback); rec_stop_autosend_recording,
 * called for a -6 of the loop, returns 1 when that press ended an
 * autotriggered recording: the unit was told to stop sending (order 30,
 * argument 0), the frames on their way were dropped, the recording shows
 * "Stopped by user." and RUN mode goes on polling. Else 0: RUN mode ends. */
void rec_stop_button_pressed(void);
int rec_stop_autosend_recording(void);

#endif
