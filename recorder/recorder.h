/*
 * Record files and the recorder's arithmetic: the file's first line, the
 * header block and the data lines, the reader the record graph uses, the
 * time records with their text and percentage, and the timing decisions the
 * RUN loop takes after every frame.
 *
 * Pure: no Qt, no platform layer, no panels, no globals. Each call opens
 * the file, appends each line in one write call that stays within one page
 * of the file (a line near a page's end is padded with blanks before its
 * line end) and closes it again, so a line is either wholly in the file or
 * not at all, even when the process is killed, and the file is complete
 * after every call. Time enters as arguments (the seconds of a monotonic
 * clock and the clock texts), so the timing is tested without waiting.
 */
#ifndef KORVEX_RECORDER_RECORDER_H
#define KORVEX_RECORDER_RECORDER_H

#include "display/live_data.h"

#include <stdint.h>

/* Recorder modes (element 0 of the recorder record, the panel's mode ring). */
enum { REC_AUTO_LIMITED = 0, REC_AUTO_UNLIMITED = 1, REC_MANUAL = 2, REC_AUTOTRIGGERED = 3 };

/* Recorder states (record_to_file): idle, or mode + 2 while recording. */
enum { REC_IDLE = 0, REC_STATE_LIMITED = 2, REC_STATE_UNLIMITED = 3, REC_STATE_AUTOTRIGGERED = 5 };

/* Result codes of the file functions. */
enum {
    REC_OK = 0,
    REC_ERR_NO_FILE = -1, /* null path, or no file at the path: nothing written */
    REC_ERR_WRITE = -2,   /* writing or closing failed: nothing of this call stays in the file */
    REC_ERR_OPEN = -3,    /* the file exists but cannot be opened */
    REC_ERR_ARGS = -4     /* bad arguments (null record, buffer too small) */
};

/* Most data sets a recording writes (and the record graph reads). */
#define REC_MAX_DATASETS 32767
/* Number of value columns of a data line (result and nine values, twice). */
#define REC_COLUMNS 20
/* Longest column label the reader keeps, terminator included. */
#define REC_LABEL_SIZE 64
/* Largest header block and data line, bytes. */
#define REC_HEADER_MAX 2048
#define REC_LINE_MAX   512

/* First line of every record file. */
#define REC_FILE_FIRST_LINE "KORVEX-MX4 record file:"

/* A duration: seconds 0..59, minutes 0..59, hours 0..23, days >= 0. */
struct time_record {
    int seconds; // 0..59
    int minutes; // 0..59
    int hours;   // 0..23
    int days;    // 0 or more
};

/* What the header block says about the link, the program and the unit. */
struct rec_header_info {
    int port;             // serial port number (COMn)
    int baudrate;         // line rate, bit/s
    const char *software; // program name and version
    const char *unit_id;  // identification text the unit reported
    const char *panel_id; // description the user entered; empty or null: "No ID entered"
    const char *date;     // date text, month-day-year
    const char *clock;    // time text, hours:minutes:seconds (24-hour)
    const char
        *port_name; // the port as the connection panel lists it ("COM1", "/dev/ttyUSB0"); null: COM<port>
};

// ---- record files ----

/* Creates the file at path, or empties an existing one, and writes the first
 * line. Returns REC_OK, REC_ERR_NO_FILE for a null or empty path,
 * REC_ERR_OPEN when it cannot be created, REC_ERR_WRITE when writing or
 * closing failed. */
int rec_create_file(const char *path);

/* The header block as text (line ends CR LF) into buf (size bytes). Mode
 * codes outside 0..3, and codes 0 and 1 with an interval below 1, give no
 * mode line. Returns the length, or REC_ERR_ARGS when info or buf is null
 * or the block does not fit. */
int format_file_header(char *buf, int size, const rec_header_info *info, int mode_code, int max_count,
                       int interval);

/* Appends the header block to the existing file at path, a write per line.
 * Returns REC_OK, REC_ERR_NO_FILE (null path or no such file: nothing
 * written), REC_ERR_OPEN, REC_ERR_WRITE (the file keeps what it held before
 * the call), REC_ERR_ARGS. */
int print_file_header(const char *path, const rec_header_info *info, int mode_code, int max_count,
                      int interval);

/* One data line as text (ending CR LF): marker, index, clock, both channels'
 * results with six decimals and their nine values. clock null: the current
 * local time. Returns the length, or REC_ERR_ARGS. */
int format_file_dataset(char *buf, int size, int index, const live_data *data, const char *clock);

/* Appends one data line to the existing file at path in one write. Returns
 * REC_OK, REC_ERR_NO_FILE, REC_ERR_OPEN, REC_ERR_WRITE (no part of the line
 * stays in the file), REC_ERR_ARGS. */
int print_file_dataset(const char *path, int index, const live_data *data, const char *clock);

// ---- reading record files (record graph) ----

/* The column labels of a record file: the tokens of its first "#" line
 * after "#", "index" and "timestamp", empty fields skipped. */
struct rec_columns {
    int count;                               // number of labels, 0..REC_COLUMNS
    char label[REC_COLUMNS][REC_LABEL_SIZE]; // "result A (float)" ...
    long data_offset;                        // file offset just after the "#" line
};

/* Reads the labels of the first "#" line. Returns REC_OK (count 0 when the
 * file has no "#" line), REC_ERR_NO_FILE (null path or no such file) or
 * REC_ERR_OPEN. */
int rec_read_columns(const char *path, rec_columns *cols);

/* Reads column (0 = first label) of every "*" line after offset, at most
 * max lines: the data-set index into x and the value into y (both may hold
 * max values). Lines without the marker, and marked lines whose index or
 * value is not a number, are skipped; *skipped (may be null) counts the
 * latter. Returns the number of points, or REC_ERR_NO_FILE, REC_ERR_OPEN,
 * REC_ERR_ARGS. */
int rec_read_column(const char *path, long offset, int column, double *x, double *y, int max, int *skipped);

// ---- time records ----

/* "%i Days, %i Hours, %i Min., %i Sec., ": each part only while more than 9
 * characters of room are left in text (size bytes); size 9 or less writes
 * nothing (an empty text when size > 0). */
void rem_time_to_str(const time_record *t, char *text, int size);
/* 100 - 100 * remaining / total, both in seconds; 100 when total is 0. */
double rem_time_to_perc(const time_record *remaining, const time_record *total);
/* The duration of count data sets interval seconds apart (both taken as
 * unsigned 16-bit). */
void recset_to_struct(time_record *t, int interval, int count);
/* One second or n seconds more, with carries into days. */
void inc_sec_on_struct(time_record *t);
void add_sec_from_struct(time_record *t, long n);
/* One second or n seconds less with borrows; days never go below 0 (a
 * borrow out of 0 days wraps the lower fields: 0:00:00 - 1 s = 23:59:59). */
void dec_sec_on_struct(time_record *t);
void sub_sec_from_struct(time_record *t, long n);
/* A duration of s seconds (negative counts as 0). */
void seconds_to_struct(time_record *t, long s);
/* The duration in seconds. */
long time_record_seconds(const time_record *t);

// ---- timing of a recording ----

/* One recording as the RUN loop keeps it. */
struct rec_session {
    int state;          // REC_IDLE, REC_STATE_LIMITED, REC_STATE_UNLIMITED, REC_STATE_AUTOTRIGGERED
    int mode;           // recorder mode the recording was started in
    unsigned interval;  // seconds between two data sets (16-bit); 0 = every poll
    unsigned count;     // data sets still due (AUTO LIMITED) or written (other modes)
    unsigned maximum;   // data sets of the whole recording
    uint16_t index;     // index of the next data set; also used by manual stores
    double last_sample; // monotonic time of the last data set (or the start), s
    double last_tick;   // monotonic time of the last one-second tick, s
    time_record shown;  // remaining time (AUTO LIMITED) or elapsed time
    time_record total;  // duration of the whole recording
    int manual_header;  // 1 once a manual store wrote its header in this RUN
};

/* What a step did. */
enum {
    REC_STEP_NONE = 0,         /* nothing changed on screen */
    REC_STEP_INFO = 1,         /* time or count changed: show them again */
    REC_STEP_ALL_RECORDED = 2, /* AUTO LIMITED wrote all data sets: recording over */
    REC_STEP_MAX_REACHED = 3,  /* the maximum was reached: recording over */
    REC_STEP_WRITE_FAILED = 4  /* a data set could not be written: recording over */
};

/* Writes data set index; returns 0 when it reached the file. */
typedef int (*rec_write_fn)(void *ctx, int index);

/* Forgets any recording (idle, index 0, no manual header); called when RUN
 * mode starts. */
void rec_session_reset(rec_session *s);
/* Starts a recording of mode (AUTO LIMITED, AUTO UNLIMITED, AUTOTRIGGERED)
 * at time now: state, count, maximum (count for AUTO LIMITED, else
 * REC_MAX_DATASETS), index 0, timers, shown and total time. Returns 0, or
 * -1 for another mode (the session is left unchanged). */
int rec_session_start(rec_session *s, int mode, int interval, int count, double now);
/* The step after a good poll in the timed states at time now: finishes AUTO
 * LIMITED once nothing is due and AUTO UNLIMITED at its maximum; writes a
 * data set when more than interval seconds passed since the last one; moves
 * the shown time on by one second when more than a second passed since the
 * last tick (AUTO LIMITED only with an interval, never below zero). The
 * count moves only for a data set that was written; a failed write ends the
 * recording. Returns a REC_STEP_ code; other states give REC_STEP_NONE. */
int rec_poll_step(rec_session *s, double now, rec_write_fn write, void *ctx);
/* The step after an autosend frame in the autotriggered state: writes a data
 * set while the count is below the maximum, else finishes. Returns a
 * REC_STEP_ code. */
int rec_autosend_step(rec_session *s, rec_write_fn write, void *ctx);

#endif
