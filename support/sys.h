/*
 * Files and time: the monotonic seconds timer, date and time strings, the
 * program's own directory, path joining and splitting, file tests.
 *
 * Plain C++ and the operating system's calls; no Qt.
 */
#ifndef KORVEX_SUPPORT_SYS_H
#define KORVEX_SUPPORT_SYS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Longest path the program handles, terminator included. */
#define SYS_MAX_PATH 512

/* Seconds since an arbitrary start; grows monotonically, about microsecond
 * resolution. */
double sys_timer(void);
/* Sleeps the given seconds (nothing for zero or less). */
void sys_sleep(double seconds);
/* Current local date "MM-DD-YYYY" (buf of at least 11 bytes) and time
 * "HH:MM:SS" in 24-hour form (at least 9 bytes). */
void sys_date_string(char *buf, int size);
void sys_time_string(char *buf, int size);

/* Directory of the running program (no trailing separator). Tests may
 * replace it with sys_set_project_dir(); null restores the real one. */
int sys_project_dir(char *buf, int size);
void sys_set_project_dir(const char *dir);

/* Joins a directory and a file name with one separator. Returns 0, or -1
 * when the result does not fit. */
int sys_make_path(const char *dir, const char *file, char *out, int size);
/* Splits a path into drive ("" on systems without drives), directory (with
 * a trailing separator) and file name; any output may be null. */
int sys_split_path(const char *path, char *drive, int drive_size, char *dir, int dir_size, char *file,
                   int file_size);
/* 1 when a regular file exists at path (its size in bytes goes to size when
 * given), else 0. */
int sys_file_exists(const char *path, long long *size);
/* 1 when path names an existing directory, else 0. */
int sys_dir_exists(const char *path);

#ifdef __cplusplus
}
#endif

#endif
