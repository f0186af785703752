/*
 * The paths of the linearisation files of the two channels and the refresh
 * of their info boxes. Holds the paths only.
 */
#include "linearisation/linear_files.h"

char linear_fileA[LINEAR_FILE_SIZE] = "";
char linear_fileB[LINEAR_FILE_SIZE] = "";

void show_linear_file_info(int) {}
