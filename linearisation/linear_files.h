/*
 * The linearisation files chosen for the two channels: their paths, kept
 * between runs by the scope settings file, the refresh of the info box
 * that shows a file's header, and the two linearisation tables.
 *
 * Holds the paths and tables only; reading the files and computing the
 * tables is the linearisation panel's (tab9_ctrl).
 */
#ifndef KORVEX_LINEARISATION_LINEAR_FILES_H
#define KORVEX_LINEARISATION_LINEAR_FILES_H

#include <cstdint>

/* Size of a linearisation file path, terminator included. */
#define LINEAR_FILE_SIZE 260
/* Entries of a linearisation table. */
#define LINEAR_TABLE_SIZE 1024

/* Path of the file selected for channel A / B; empty = no file selected. */
extern char linear_fileA[LINEAR_FILE_SIZE];
extern char linear_fileB[LINEAR_FILE_SIZE];

/* Linearisation tables of channel A / B: entry i (0..32767) is the
 * corrected output for the raw input level i / 1024. Filled only by the
 * check of the linearisation panel, read only by its transfer. */
extern int16_t linear_dataA[LINEAR_TABLE_SIZE];
extern int16_t linear_dataB[LINEAR_TABLE_SIZE];

/* Shows the header of channel 0's (A) or 1's (B) selected file in its info
 * box, or the standard-curve state when the channel has no file (a missing
 * file leaves the box as it is). Implemented by the linearisation panel. */
void show_linear_file_info(int channel);

#endif
