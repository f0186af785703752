/*
 * The linearisation files chosen for the two channels: their paths, kept
 * between runs by the scope settings file, and the refresh of the info box
 * that shows a file's header.
 *
 * Holds the paths only; reading the files and computing the tables is the
 * linearisation panel's.
 */
#ifndef KORVEX_LINEARISATION_LINEAR_FILES_H
#define KORVEX_LINEARISATION_LINEAR_FILES_H

/* Size of a linearisation file path, terminator included. */
#define LINEAR_FILE_SIZE 260

/* Path of the file selected for channel A / B; empty = no file selected. */
extern char linear_fileA[LINEAR_FILE_SIZE];
extern char linear_fileB[LINEAR_FILE_SIZE];

/* Shows the header of channel 0's (A) or 1's (B) selected file in its info
 * box, or the standard-curve state when the channel has no file.
 * Does nothing yet: reading a file's header comes with the linearisation
 * files; callers already call it wherever a path changes. */
void show_linear_file_info(int channel);

#endif
