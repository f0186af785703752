/*
 * Comparing two parameter blocks: which parameters differ, named as the
 * parameter file names them, with both values written as the panels show
 * them (conditions as their text, teach values as numbers, the scan
 * interval in microseconds), and the list as CSV. Pure: touches only the
 * blocks, the list and the file it is given.
 */
#ifndef KORVEX_PARAMS_PARA_COMPARE_H
#define KORVEX_PARAMS_PARA_COMPARE_H

#include "params/para_block.h"

/* Longest name and value text of a difference, terminator included. */
#define PARA_DIFF_NAME_SIZE  96
#define PARA_DIFF_VALUE_SIZE 80

/* One parameter that differs. */
struct para_diff {
    char name[PARA_DIFF_NAME_SIZE];     // parameter file section, with the key for filters and scalings
    char value_a[PARA_DIFF_VALUE_SIZE]; // its value in the first block, as shown
    char value_b[PARA_DIFF_VALUE_SIZE]; // its value in the second block, as shown
    int word;                           // index of its first word in the block
};

/* Compares a and b word by word and lists the parameters that differ in
 * block order of the parameter file's sections, then words that no section
 * holds ("Word 32"). Writes at most max entries into out (out may be null
 * when max is 0). Returns the number of differing parameters, which may be
 * larger than max; 0 means the blocks are equal word for word. */
int para_compare(const para_block *a, const para_block *b, para_diff *out, int max);

/* Writes the names of the first differing parameters, joined by ", ", into
 * text (size bytes, always terminated): at most `names` of them, then
 * " and N more" when there are further ones. Returns the number of
 * differing parameters (0: text empty). */
int para_compare_summary(const para_block *a, const para_block *b, int names, char *text, int size);

/* Writes the list as CSV to path: a header line "Parameter,<label_a>,
 * <label_b>" and one line per entry, lines ended by CR LF; fields holding
 * ',', '"' or a line break are quoted with '"' doubled. Returns 0, or -1 when the file could not be written
 * (a partly written file is removed). */
int para_diff_write_csv(const char *path, const para_diff *diffs, int count, const char *label_a,
                        const char *label_b);

#endif
