/*
 * The data recorder's panel state as the RUN loop needs it: the recorder
 * record (mode and the visibility and dimming of the panel's controls), the
 * idle and running button states, the elapsed-time record and its text, and
 * the points where the RUN loop hands frames and button codes to the
 * recorder. Writing record files joins this module with the recorder work.
 */
#ifndef KORVEX_RECORDER_TAB5_CTRL_H
#define KORVEX_RECORDER_TAB5_CTRL_H

/* Recorder modes (element 0 of the recorder record). */
enum { REC_AUTO_LIMITED = 0, REC_AUTO_UNLIMITED = 1, REC_MANUAL = 2, REC_AUTOTRIGGERED = 3 };

/* Element 0: the mode; elements 1..18: nine (visible, dimmed) pairs for the
 * mode ring, interval, count, autosend condition, start, stop, manual store,
 * file and graph buttons; element 19 unused. */
extern int recorder[20];

/* A duration: seconds 0..59, minutes 0..59, hours 0..23, days >= 0. */
struct time_record {
    int seconds;
    int minutes;
    int hours;
    int days;
};
/* Elapsed time shown while waiting for autosend frames. */
extern time_record trem;

/* Applies the recorder record to the panel; running 1 also dims everything
 * but the stop button and colours the start button red. */
void set_rec_buttons(int running, const int *rec);
/* The panel at start and after RUN mode: texts cleared, bars at 0, buttons
 * idle. */
void recorder_idle(void);

/* Adds one second with carries into minutes, hours and days. */
void inc_sec_on_struct(time_record *t);
/* "%i Days, %i Hours, %i Min., %i Sec., ", each part only while more than 9
 * characters of room are left in text (size bytes). */
void rem_time_to_str(const time_record *t, char *text, int size);

/* Hand-over points of the RUN loop. rec_start_recording returns the loop
 * state to go on with: 2 waiting for autosend frames once order 30 went
 * out, 0 when that order failed (RUN mode ends), else 1 polling. A
 * recording whose file cannot be started (also in the autotriggered mode)
 * reports its file error and leaves RUN mode polling: waiting for frames
 * the unit was never told to send would only hang until STOP.
 * rec_after_poll and rec_after_autosend run after every good frame. */
int rec_start_recording(void);
void rec_after_poll(void);
void rec_after_autosend(void);
void rec_manual_store(void);
void rec_stop_by_user(void);
/* Forgets the recording state; called when RUN mode starts. */
void rec_reset(void);

#endif
