/*
 * Linearisation files and tables (see linear_data.h): file reading, the
 * cubic fit and its inversion with Eigen, the standard curve, header lines,
 * the info block and the transfer plan. Pure: no panel, no link.
 */
#include "linearisation/linear_data.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/Polynomials>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

// Turns a sensor's linearisation file into a table and into the texts and blocks that are sent to
// the unit. lin_read_line and lin_scan_int read the file line by line, and lin_read_values
// collects its integers. lin_table_from_file normalises and reverses those integers, fits a cubic
// with lin_fit_poly, and inverts the cubic entry by entry using lin_cubic_roots, lin_select_root
// and lin_convert. lin_read_file_info and lin_linear_error supply the header lines and plot data
// for display. The info-block helpers and lin_transfer_plan lay out the nine storage blocks and
// their progress-bar values.
const char linfile_descr[LIN_HEADER_FIELDS][32] = {
    "Range [mm]:    ", "Ser.No.:       ", "Sensortype:    ", "Linearized by: ", "Linearized at: "};

const char *lin_result_text(int code) {
    switch (code) {
    case LIN_OK:
        return "table made";
    case LIN_ERR_OPEN:
        return "file cannot be opened";
    case LIN_ERR_SHORT:
        return "fewer data lines than needed";
    case LIN_ERR_NOT_NUMBER:
        return "a data line holds no number";
    case LIN_ERR_SCALE:
        return "largest reading is not above 0";
    case LIN_ERR_FIT:
        return "curve fit failed";
    case LIN_ERR_ROOTS:
        return "root finder failed";
    case LIN_ERR_ARGUMENT:
        return "invalid argument";
    case LIN_ERR_MISSING:
        return "file does not exist";
    default:
        return "unknown result";
    }
}

// The file position always moves to just after the line feed, even when characters are dropped.
// For example, with size 300 a 400-character line keeps 255 characters, and the next call starts
// on the following line.
int lin_read_line(std::FILE *f, char *line, int size) {
    if (!f || !line || size < 1) return -1;
    const int keep = size - 1 < LIN_LINE_MAX ? size - 1 : LIN_LINE_MAX;
    int kept = 0, total = 0, ch = 0, last = 0;
    while ((ch = std::getc(f)) != EOF && ch != '\n') {
        if (kept < keep) line[kept++] = (char)ch;
        last = ch;
        total++;
    }
    if (ch == EOF && total == 0) {
        line[0] = 0;
        return -1;
    }
    // A carriage return that ends the line belongs to its end, not to its text.
    if (total == kept && kept > 0 && last == '\r') kept--;
    line[kept] = 0;
    return kept;
}

int lin_scan_int(const char *text, int *value) {
    if (!text) return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    const char *digits = p;
    if (*digits == '+' || *digits == '-') digits++;
    // strtol would accept a bare sign or no digits and return 0, so a digit is required here
    // first; this is how a header line such as "xRange" is rejected.
    if (*digits < '0' || *digits > '9') return 0;
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // On platforms with a 64-bit long, strtol can return values that fit in a long but not in an
    // int, so the int limits are checked as well.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
    if (value) *value = (int)v;
    return 1;
}

int lin_fit_poly(const double *x, const double *y, int n, int order, double *c) {
    if (!x || !y || !c || order < 0 || n < 1) return LIN_ERR_ARGUMENT;
    // Builds the Vandermonde matrix, where row j holds 1, x, x², …, and solves it in the
    // least-squares sense.
    Eigen::MatrixXd a(n, order + 1);
    Eigen::VectorXd b(n);
    for (int j = 0; j < n; j++) {
        double power = 1.0;
        for (int k = 0; k <= order; k++) {
            a(j, k) = power;
            power *= x[j];
        }
        b(j) = y[j];
    }
    if (!a.allFinite() || !b.allFinite()) return LIN_ERR_FIT;
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    // When there are fewer than order + 1 distinct x values, the columns are dependent. For
    // example, four copies of x = 0 give rank 1, which is below 4.
    if (qr.rank() < order + 1) return LIN_ERR_FIT;
    const Eigen::VectorXd sol = qr.solve(b);
    if (!sol.allFinite()) return LIN_ERR_FIT;
    for (int k = 0; k <= order; k++)
        c[k] = sol(k);
    return LIN_OK;
}

namespace {

std::complex<double> eval_cubic(const double c[4], std::complex<double> x) {
    return ((c[3] * x + c[2]) * x + c[1]) * x + c[0];
}

} // namespace

int lin_cubic_roots(const double c[4], double start, std::complex<double> roots[3]) {
    if (!c || !roots) return LIN_ERR_ARGUMENT;
    for (int k = 0; k < 4; k++)
        if (!std::isfinite(c[k])) return LIN_ERR_ROOTS;
    // Leading zero coefficients lower the degree. A constant polynomial (degree 0) has no roots
    // and returns a count of 0.
    int degree = 3;
    while (degree > 0 && c[degree] == 0.0)
        degree--;
    int count = 0;
    if (degree == 1) {
        // The linear case is solved directly because the polynomial solver is not needed for a
        // single root.
        roots[count++] = std::complex<double>(-c[0] / c[1], 0.0);
    } else if (degree >= 2) {
        Eigen::VectorXd poly(degree + 1);
        for (int k = 0; k <= degree; k++)
            poly(k) = c[k];
        Eigen::PolynomialSolver<double, Eigen::Dynamic> solver;
        solver.compute(poly);
        for (int k = 0; k < degree; k++) {
            std::complex<double> r = solver.roots()[k];
            if (!std::isfinite(r.real()) || !std::isfinite(r.imag())) return LIN_ERR_ROOTS;
            // Only roots whose imaginary part is exactly zero are polished. A near-real root with
            // a tiny imaginary part passes through unchanged and is later skipped by
            // lin_table_from_file.
            if (r.imag() == 0.0) {
                // Two Newton steps on the polynomial itself polish a real root
                // that the eigenvalue route found with a large matrix norm.
                const double d[3] = {c[1], 2 * c[2], 3 * c[3]};
                double v = r.real();
                for (int step = 0; step < 2; step++) {
                    const double f = eval_cubic(c, v).real();
                    const double df = (d[2] * v + d[1]) * v + d[0];
                    if (df == 0.0 || !std::isfinite(df)) break;
                    const double next = v - f / df;
                    // A Newton step is accepted only if it lowers |p|, so polishing can never make
                    // a root worse.
                    if (!std::isfinite(next) || std::fabs(eval_cubic(c, next).real()) >= std::fabs(f)) break;
                    v = next;
                }
                r = std::complex<double>(v, 0.0);
            }
            roots[count++] = r;
        }
    }
    // The sort orders roots by distance from start. For example, with start 0.5, roots 0.4 and 0.6
    // tie at 0.1, so 0.4 comes first because its real part is smaller.
    std::stable_sort(roots, roots + count,
                     [start](const std::complex<double> &p, const std::complex<double> &q) {
                         const double dp = std::abs(p - start), dq = std::abs(q - start);
                         if (dp != dq) return dp < dq;
                         if (p.real() != q.real()) return p.real() < q.real();
                         return p.imag() < q.imag();
                     });
    return count;
}

double lin_select_root(const double *r, int k, double previous) {
    switch (k) {
    case 1:
        return r[0];
    case 2:
        // This compares the magnitude of one root with the signed value of the other. For example,
        // with r0 = 0.3 and r1 = -0.5, |r1| = 0.5 > 0.3, so the result is 0.3.
        return std::fabs(r[1]) > r[0] ? r[0] : r[1];
    case 3:
        return std::fabs(r[2]) > r[0] ? r[0] : r[2];
    default:
        return previous;
    }
}

int16_t lin_convert(double s, int full) {
    if (s < 0) return 0;
    if (s > 1) return (int16_t)full;
    // The result is truncated toward zero. For example, with full 32767 and s = 0.5, 16383.5
    // becomes 16383.
    return (int16_t)(int)(full * s);
}

int lin_read_values(const char *path, int lines, int *values) {
    if (!path || !values || lines < 1) return LIN_ERR_ARGUMENT;
    std::FILE *f = std::fopen(path, "r");
    if (!f) return LIN_ERR_OPEN;
    char line[LIN_LINE_MAX + 1];
    int count = 0, result = LIN_OK;
    while (count < lines) {
        // An empty line counts as the end of the data, so a blank line inside the file ends the
        // read early with LIN_ERR_SHORT.
        if (lin_read_line(f, line, sizeof line) <= 0) { // end of file or an empty line
            result = LIN_ERR_SHORT;
            break;
        }
        if (!lin_scan_int(line, &values[count])) {
            result = LIN_ERR_NOT_NUMBER;
            break;
        }
        count++;
    }
    std::fclose(f);
    return result;
}

int lin_table_from_file(const char *path, int n, int full, int16_t *table, int m, double *coefficients) {
    // n must be at least 4 so that the four coefficients of the cubic can be determined.
    if (!path || !table || n < 4 || m < 1) return LIN_ERR_ARGUMENT;
    std::vector<int> v((size_t)n);
    int r = lin_read_values(path, n, v.data());
    if (r != LIN_OK) return r;
    const int vmax = *std::max_element(v.begin(), v.end());
    if (vmax <= 0) return LIN_ERR_SCALE;

    // The file runs from the top of the range down; the samples run upwards.
    std::vector<double> x((size_t)n), y((size_t)n);
    for (int j = 0; j < n; j++) {
        // x runs from 0 up to (n-1)/n and never reaches 1. With n = 1024, sample j = 0 takes the
        // file's last value and j = 1023 takes its first.
        x[(size_t)j] = (double)j / n;
        y[(size_t)j] = (double)v[(size_t)(n - 1 - j)] / vmax;
    }
    double c[4];
    r = lin_fit_poly(x.data(), y.data(), n, 3, c);
    if (r != LIN_OK) return r;
    // The slope may fall to 0 or below (a curve that is not monotone); only
    // a slope that cannot be computed ends the generation.
    const Eigen::Vector3d slope(c[1], 2 * c[2], 3 * c[3]);
    for (int j = 0; j < n; j++)
        if (!std::isfinite(Eigen::poly_eval(slope, x[(size_t)j]))) return LIN_ERR_FIT;

    std::vector<int16_t> out((size_t)m);
    double previous = 0.0;
    for (int i = 0; i < m; i++) {
        // Each entry i asks which normalised input x gives the output t = i/m. Subtracting t from
        // c[0] turns that question into finding the roots of the cubic.
        const double t = (double)i / m;
        const double shifted[4] = {c[0] - t, c[1], c[2], c[3]};
        std::complex<double> roots[3];
        const int count = lin_cubic_roots(shifted, t, roots);
        if (count < 0) return LIN_ERR_ROOTS;
        double real[3];
        int k = 0;
        for (int q = 0; q < count; q++)
            if (roots[q].imag() == 0.0) real[k++] = roots[q].real();
        // If no root is real, previous is kept, so the entry repeats the one before it; entry 0
        // falls back to 0.0.
        previous = lin_select_root(real, k, previous);
        out[(size_t)i] = lin_convert(previous, full);
    }
    // The results are collected in out and copied only after every entry has succeeded, so a
    // failure leaves the caller's table untouched.
    std::copy(out.begin(), out.end(), table);
    if (coefficients) std::copy(c, c + 4, coefficients);
    return LIN_OK;
}

void lin_default_table(int full, int16_t *table, int m) {
    if (!table) return;
    for (int i = 0; i < m; i++)
        table[i] = (int16_t)(int)(full * ((double)i / m));
}

int lin_read_file_info(const char *path, lin_file_info *info, int16_t *x, int16_t *y) {
    if (!path || !info) return LIN_ERR_ARGUMENT;
    std::error_code ec;
    // If the existence check itself fails, it reports false with ec set, so the file is reported
    // as missing rather than as unopenable.
    if (!std::filesystem::exists(path, ec)) return LIN_ERR_MISSING;
    if (std::filesystem::is_directory(path, ec)) return LIN_ERR_OPEN;
    std::FILE *f = std::fopen(path, "r");
    if (!f) return LIN_ERR_OPEN;
    std::memset(info, 0, sizeof *info);
    const bool plot = x && y;
    char line[LIN_LINE_MAX + 1];
    while (info->line_count < LIN_HEADER_FIELDS && lin_read_line(f, line, sizeof line) >= 0) {
        if (plot && info->points < LIN_FILE_LINES) {
            const int i = info->points;
            // x[i] is written even when the line does not parse. The next line that parses
            // overwrites it because points does not advance.
            x[i] = (int16_t)(LIN_PLOT_SCALE - 4 * i);
            int v;
            if (lin_scan_int(line, &v)) {
                const long scaled = 4L * v;
                // A value of 4v can overflow 16 bits. For example, v = 9000 gives 36000, which is
                // clamped to 32767.
                y[i] = (int16_t)std::clamp(scaled, (long)INT16_MIN, (long)INT16_MAX);
                info->points++;
            }
        }
        // A header line is counted even when it also gave a plot point. Reading stops once five
        // header lines have been found, even if plot lines remain.
        if (line[0] == 'x') {
            std::snprintf(info->lines[info->line_count], sizeof info->lines[0], "%s%s",
                          linfile_descr[info->line_count], line + 1);
            info->line_count++;
        }
    }
    std::fclose(f);
    return LIN_OK;
}

void lin_default_file_info(lin_file_info *info, int16_t *x, int16_t *y) {
    if (!info) return;
    std::memset(info, 0, sizeof *info);
    for (int k = 0; k < LIN_HEADER_FIELDS; k++)
        std::snprintf(info->lines[k], sizeof info->lines[0], "%s*****", linfile_descr[k]);
    info->line_count = LIN_HEADER_FIELDS;
    if (x && y) {
        for (int i = 0; i < LIN_FILE_LINES; i++)
            x[i] = y[i] = (int16_t)(LIN_PLOT_SCALE - 4 * i);
        info->points = LIN_FILE_LINES;
    }
}

double lin_linear_error(const int16_t *x, const int16_t *y, int n) {
    double e = 0.0;
    for (int i = 0; x && y && i < n; i++) {
        // 40.96 is 4096 / 100, so d is in percent. For example, a gap of 41 units is about 1.00 %.
        const double d = std::fabs((double)y[i] - (double)x[i]) / 40.96;
        if (d > e) e = d;
    }
    return e;
}

int lin_build_info_block(const char *text_a, const char *text_b, uint8_t block[LIN_INFO_BYTES]) {
    if (!block) return LIN_ERR_ARGUMENT;
    const char *a = text_a ? text_a : "";
    const char *b = text_b ? text_b : "";
    const size_t la = std::strlen(a), lb = std::strlen(b);
    // The limit of 255 leaves at least one zero byte at the end of each half. That zero is what
    // lin_info_half_text later stops at.
    if (la > LIN_INFO_HALF - 1 || lb > LIN_INFO_HALF - 1) return LIN_ERR_ARGUMENT;
    std::memset(block, 0, LIN_INFO_BYTES);
    std::memcpy(block, a, la);
    std::memcpy(block + LIN_INFO_HALF, b, lb);
    return LIN_OK;
}

void lin_bytes_to_words(const uint8_t bytes[LIN_INFO_BYTES], uint16_t words[LIN_BLOCK_WORDS]) {
    for (int i = 0; i < LIN_BLOCK_WORDS; i++)
        words[i] = (uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void lin_words_to_bytes(const uint16_t words[LIN_BLOCK_WORDS], uint8_t bytes[LIN_INFO_BYTES]) {
    for (int i = 0; i < LIN_BLOCK_WORDS; i++) {
        bytes[2 * i] = (uint8_t)(words[i] & 0xFF);
        bytes[2 * i + 1] = (uint8_t)(words[i] >> 8);
    }
}

void lin_info_half_text(const uint8_t *half, char text[LIN_INFO_HALF + 1]) {
    int n = 0;
    // The length is capped at 256 because a half read back from the unit may have no terminating
    // zero.
    while (n < LIN_INFO_HALF && half[n] != 0) {
        text[n] = (char)half[n];
        n++;
    }
    text[n] = 0;
}

void lin_transfer_plan(const int16_t table_a[LIN_TABLE_SIZE], const int16_t table_b[LIN_TABLE_SIZE],
                       const uint16_t info_words[LIN_BLOCK_WORDS], lin_part parts[LIN_PARTS]) {
    for (int p = 0; p < LIN_PARTS; p++) {
        lin_part &part = parts[p];
        if (p < 4) {
            part.address = LIN_ADDR_TABLE_A + 0x100 * p;
            // Each 1024-entry table is split into four blocks of 256 words. The int16_t values are
            // passed as uint16_t, which has the same size.
            part.words = reinterpret_cast<const uint16_t *>(table_a + LIN_BLOCK_WORDS * p);
        } else if (p < 8) {
            part.address = LIN_ADDR_TABLE_B + 0x100 * (p - 4);
            part.words = reinterpret_cast<const uint16_t *>(table_b + LIN_BLOCK_WORDS * (p - 4));
        } else {
            part.address = LIN_ADDR_INFO;
            part.words = info_words;
        }
        // The bar is 94.5 after the first prepare and drops by 5.5 per exchange. Part 8's prepare
        // gives 94.5 - 88 = 6.5, and its write is set to 100.
        part.bar_prepared = 94.5 - 5.5 * (2 * p);
        part.bar_written = p == LIN_PARTS - 1 ? 100.0 : 94.5 - 5.5 * (2 * p + 1);
    }
}
