/*
 * Linearisation files and tables, without any panel: reading a sensor's
 * linearisation file, the least-squares cubic fit of its curve and the
 * inversion of that fit into a 1024-entry table, the standard transfer
 * curve, the header lines and plot arrays of a file, and the linearisation
 * info block and the nine blocks in which tables and texts travel to the
 * unit.
 *
 * Pure: files are read with the C library, numbers come from Eigen; no
 * panel, no link, no globals. The linearisation panel (tab9_ctrl) calls
 * these and shows the results.
 */
#ifndef KORVEX_LINEARISATION_LINEAR_DATA_H
#define KORVEX_LINEARISATION_LINEAR_DATA_H

#include <complex>
#include <cstdint>
#include <cstdio>

#define LIN_FILE_LINES    1024  /* data lines of a linearisation file */
#define LIN_TABLE_SIZE    1024  /* entries of a linearisation table */
#define LIN_FULL_SCALE    32767 /* largest table entry */
#define LIN_LINE_MAX      255   /* characters of a file line that are looked at */
#define LIN_HEADER_FIELDS 5     /* header lines shown in an info box */
#define LIN_LABEL_WIDTH   15    /* header labels are padded to this width */
#define LIN_INFO_BYTES    512   /* info block: 256 bytes per channel */
#define LIN_INFO_HALF     256   /* one channel's info text, its terminating zero included */
#define LIN_BLOCK_WORDS   256   /* 16-bit words of one storage block */
#define LIN_PARTS         9     /* storage blocks of one transfer */
#define LIN_PLOT_SCALE    4096  /* plots run over 0..4096 on both axes */

/* Addresses of the storage blocks (the argument of the storage orders). */
enum {
    LIN_ADDR_INFO = 0x1300,    /* linearisation info block */
    LIN_ADDR_TABLE_A = 0x1400, /* channel A's table, four blocks 0x1400..0x1700 */
    LIN_ADDR_TABLE_B = 0x1800  /* channel B's table, four blocks 0x1800..0x1B00 */
};

/* Why a table could not be made. */
enum lin_result {
    LIN_OK = 0,
    LIN_ERR_OPEN = -1,       /* the file cannot be opened */
    LIN_ERR_SHORT = -2,      /* fewer data lines than wanted (end of file or an empty line first) */
    LIN_ERR_NOT_NUMBER = -3, /* a data line does not begin with a decimal integer */
    LIN_ERR_SCALE = -4,      /* the largest reading is 0 or negative: nothing to normalise by */
    LIN_ERR_FIT = -5,        /* the least-squares fit failed or gave no finite curve */
    LIN_ERR_ROOTS = -6,      /* the root finder failed */
    LIN_ERR_ARGUMENT = -7    /* a missing buffer or a size below 1 */
};

/* Short description of a lin_result, for messages and test output. */
const char *lin_result_text(int code);

/* Header labels in file order, each padded with blanks to 15 characters. */
extern const char linfile_descr[LIN_HEADER_FIELDS][32];

/* Reads one line of f into line (size bytes): the line feed and a carriage
 * return before it are dropped, and only the first LIN_LINE_MAX characters
 * are kept; the rest of a longer line is skipped, so a long line never
 * becomes two. Returns the number of characters kept (0 for an empty line;
 * a zero byte in the line counts as a character), or -1 at end of file
 * with nothing read. */
int lin_read_line(std::FILE *f, char *line, int size);

/* Reads the decimal integer at the start of text (blanks before it
 * allowed); what follows it is ignored. Returns 1 and the value, or 0 when
 * the text does not begin with an integer that fits in an int. */
int lin_scan_int(const char *text, int *value);

/* Least-squares polynomial fit of the given order to n pairs; coefficients
 * in ascending order (c[0] + c[1] x + ...). Returns LIN_OK, LIN_ERR_FIT when
 * the pairs do not determine the polynomial (fewer than order + 1 distinct
 * x) or the result is not finite, or LIN_ERR_ARGUMENT. */
int lin_fit_poly(const double *x, const double *y, int n, int order, double *c);

/* The complex roots of c[0] + c[1] x + c[2] x^2 + c[3] x^3 (leading zero
 * coefficients lower the degree). Eigen's companion-matrix solver finds
 * them; they are returned in the order of a deflation search that starts at
 * `start`: nearest to start first (ties: smaller real part, then smaller
 * imaginary part first). Real roots carry an imaginary part of exactly 0.
 * Returns the number of roots (0..3), or LIN_ERR_ROOTS when the solver
 * failed. */
int lin_cubic_roots(const double c[4], double start, std::complex<double> roots[3]);

/* Chooses the solution among the real roots r[0..k-1] (k 0..3) in the order
 * found: none keeps previous; one gives r0; two give r0 when |r1| > r0, else
 * r1; three give r0 when |r2| > r0, else r2 (r1 is not looked at). */
double lin_select_root(const double *r, int k, double previous);

/* Entry for a solution s: 0 below 0, full above 1, else full * s
 * truncated. */
int16_t lin_convert(double s, int full);

/* Reads the first `lines` values of a linearisation file into values
 * (room for lines). Stops with LIN_ERR_SHORT at end of file or at an empty
 * line, LIN_ERR_NOT_NUMBER at a line without a leading integer, LIN_ERR_OPEN
 * when the file cannot be opened. Returns LIN_OK when all were read. */
int lin_read_values(const char *path, int lines, int *values);

/* Makes a table of m entries (0..full) from a file of n data lines:
 * normalises the readings by the largest one, reverses them to run upwards,
 * fits a cubic by least squares and solves p(x) = i / m for every entry,
 * choosing the root with lin_select_root (roots ordered from the target
 * i / m outwards). Returns LIN_OK or a lin_result; the table is only written
 * when the result is LIN_OK. coefficients (4, may be null) receives the
 * fit. */
int lin_table_from_file(const char *path, int n, int full, int16_t *table, int m, double *coefficients);

/* The standard transfer curve: table[i] = full * i / m truncated. */
void lin_default_table(int full, int16_t *table, int m);

/* What the header reader found in a file. */
struct lin_file_info {
    char lines[LIN_HEADER_FIELDS][LIN_LABEL_WIDTH + LIN_LINE_MAX + 1]; // label + value of each header line
    int line_count;                                                    // header lines found, 0..5
    int points;                                                        // plot points filled, 0..1024
};

/* Result of lin_read_file_info besides LIN_OK and LIN_ERR_OPEN. */
#define LIN_ERR_MISSING (-8) /* the file does not exist */

/* Reads a file's header lines (first character "x": the next label and the
 * rest of the line) until end of file or the fifth one, and, when x and y
 * are given, the first 1024 integers v as plot points x_i = 4096 - 4i,
 * y_i = 4v (kept within 16 bits). Empty lines do not stop the read.
 * Returns LIN_OK, LIN_ERR_MISSING or LIN_ERR_OPEN. */
int lin_read_file_info(const char *path, lin_file_info *info, int16_t *x, int16_t *y);

/* The standard-curve state: five lines "label*****" and, when given, the
 * ideal line x_i = y_i = 4096 - 4i for 1024 points. */
void lin_default_file_info(lin_file_info *info, int16_t *x, int16_t *y);

/* Largest deviation of (x_i, y_i) from the line y = x, in percent of 4096;
 * 0 for no points. */
double lin_linear_error(const int16_t *x, const int16_t *y, int n);

/* Builds the 512-byte info block: text_a from byte 0, text_b from byte 256,
 * each zero-terminated, the rest zero. Returns LIN_OK, or LIN_ERR_ARGUMENT
 * when a text (null counts as empty) is longer than 255 characters; the
 * block is then left as it was. */
int lin_build_info_block(const char *text_a, const char *text_b, uint8_t block[LIN_INFO_BYTES]);

/* The bytes of a block as the 256 little-endian words that travel, and
 * back. */
void lin_bytes_to_words(const uint8_t bytes[LIN_INFO_BYTES], uint16_t words[LIN_BLOCK_WORDS]);
void lin_words_to_bytes(const uint16_t words[LIN_BLOCK_WORDS], uint8_t bytes[LIN_INFO_BYTES]);

/* One channel's text from its 256-byte half of a block read back: up to
 * the first zero byte, or all 256 bytes when there is none. text must hold
 * 257 bytes. */
void lin_info_half_text(const uint8_t *half, char text[LIN_INFO_HALF + 1]);

/* One part of a transfer: where it goes and what it carries. */
struct lin_part {
    int address;           // storage address, the orders' argument
    const uint16_t *words; // LIN_BLOCK_WORDS words
    double bar_prepared;   // activity bar after the prepare exchange
    double bar_written;    // activity bar after the write exchange
};

/* The nine parts in transfer order: table A in four blocks (0x1400..0x1700),
 * table B in four (0x1800..0x1B00), the info block (0x1300, given as its
 * 256 words) last. The activity bar falls by 5.5 per exchange from 94.5 and
 * is 100 after the last write. The parts point into the arguments. */
void lin_transfer_plan(const int16_t table_a[LIN_TABLE_SIZE], const int16_t table_b[LIN_TABLE_SIZE],
                       const uint16_t info_words[LIN_BLOCK_WORDS], lin_part parts[LIN_PARTS]);

#endif
