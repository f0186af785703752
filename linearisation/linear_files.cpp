/*
 * The paths of the linearisation files of the two channels and the two
 * linearisation tables. Holds the data only; reading files and filling the
 * tables is the linearisation panel's (tab9_ctrl).
 */
#include "linearisation/linear_files.h"

char linear_fileA[LINEAR_FILE_SIZE] = "";
char linear_fileB[LINEAR_FILE_SIZE] = "";
int16_t linear_dataA[LINEAR_TABLE_SIZE];
int16_t linear_dataB[LINEAR_TABLE_SIZE];
