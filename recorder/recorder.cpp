/*
 * Record files, their reader, the time records and the recorder's timing
 * (see recorder.h). Plain C++ and POSIX file calls; no Qt, no panels.
 *
 * Every line reaches the file in one append-mode write() that stays within
 * one page of the file, so a process killed while recording leaves whole
 * lines only. A failed or short write (a full disk) is cut back to the size
 * the file had before, so the file never keeps half a line, and the caller
 * is told the line was not written.
 */
#include "recorder/recorder.h"

#include "support/sys.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Record files are read on Windows desktops as well; they keep CR LF.
const char eol[] = "\r\n";

bool file_exists(const char *path) {
    struct stat st;
    return path && path[0] && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The kernel copies a write into the file page by page, and a SIGKILL that
// arrives between two pages ends the write after the first: a line that
// crosses a page boundary can be torn. So no line is allowed to cross one:
// when less room than the longest line is left in the page after a line,
// that line is padded with blanks before its line end up to the page's end
// (an empty-looking last cell), and the next line starts a new page.
const int page_size = 4096;

// Writes all count bytes at the end of the file; false on failure.
bool write_all(int fd, const char *bytes, int count) {
    ssize_t n;
    do {
        n = write(fd, bytes, (size_t)count);
    } while (n < 0 && errno == EINTR);
    return n == count;
}

// Writes one line (ending in CR LF) at *end, the current end of the file,
// with the padding above. false on failure.
bool write_line(int fd, off_t *end, const char *line, int len) {
    char padded[2 * REC_LINE_MAX];
    const char *out = line;
    int n = len;
    long in_page = (long)(*end % page_size);
    int rest = page_size - (int)((*end + len) % page_size);
    bool fits = in_page + len <= page_size; // false only in files another program wrote to
    if (fits && rest != page_size && rest < REC_LINE_MAX && len <= REC_LINE_MAX && len >= 2) {
        std::memcpy(padded, line, (size_t)(len - 2));
        std::memset(padded + len - 2, ' ', (size_t)rest);
        std::memcpy(padded + len - 2 + rest, "\r\n", 2);
        out = padded;
        n = len + rest;
    }
    if (!write_all(fd, out, n)) return false;
    *end += n;
    return true;
}

// Appends text (whole lines, each at most REC_LINE_MAX bytes) to the
// existing file at path, one write per line. On a failure the file is cut
// back to the size it had before, so it keeps no part of the text.
int append_lines(const char *path, const char *text, int count) {
    if (!path || !path[0]) return REC_ERR_NO_FILE;
    int fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? REC_ERR_NO_FILE : REC_ERR_OPEN;
    off_t start = lseek(fd, 0, SEEK_END);
    off_t end = start;
    bool ok = start >= 0;
    for (int pos = 0; ok && pos < count;) {
        const char *nl = static_cast<const char *>(std::memchr(text + pos, '\n', (size_t)(count - pos)));
        int len = nl ? (int)(nl - (text + pos)) + 1 : count - pos;
        ok = write_line(fd, &end, text + pos, len);
        pos += len;
    }
    if (!ok) {
        if (start >= 0 && ftruncate(fd, start) != 0) {
            // Nothing more can be done: the caller reports the failure.
        }
        close(fd);
        return REC_ERR_WRITE;
    }
    if (close(fd) != 0) return REC_ERR_WRITE;
    return REC_OK;
}

// snprintf into buf at *used; false when it does not fit.
template <typename... A> bool put(char *buf, int size, int *used, const char *format, A... args) {
    int room = size - *used;
    if (room <= 0) return false;
    int n = std::snprintf(buf + *used, (size_t)room, format, args...);
    if (n < 0 || n >= room) return false;
    *used += n;
    return true;
}

const char *const column_labels[] = {"result A (float)",
                                     "counter A (short)",
                                     "raw A (short)",
                                     "max{raw A} (short)",
                                     "val A (short)",
                                     "min{val A} (short)",
                                     "max{val A} (short)",
                                     "filtered{val A} (short)",
                                     "derivated{val A} (short)",
                                     "smoothed{val A} (short)",
                                     "",
                                     "result B (float)",
                                     "counter B (short)",
                                     "raw B (short)",
                                     "max{raw B} (short)",
                                     "val B (short)",
                                     "min{val B} (short)",
                                     "max{val B} (short)",
                                     "filtered{val B} (short)",
                                     "derivated{val B} (short)",
                                     "smoothed{val B} (short)"};

// Splits a line at ';' into its non-empty tokens (at most max).
int split_tokens(const std::string &line, std::string *tokens, int max) {
    int n = 0;
    size_t start = 0;
    while (start <= line.size() && n < max) {
        size_t end = line.find(';', start);
        if (end == std::string::npos) end = line.size();
        if (end > start) tokens[n++] = line.substr(start, end - start);
        start = end + 1;
    }
    return n;
}

// Reads one line without its line end; false at the end of the file.
bool read_line(std::FILE *f, std::string *line) {
    line->clear();
    char chunk[512];
    bool any = false;
    while (std::fgets(chunk, sizeof chunk, f)) {
        any = true;
        line->append(chunk);
        if (!line->empty() && line->back() == '\n') break;
    }
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r'))
        line->pop_back();
    return any;
}

// A decimal number as the writer makes it ("-12", "1.500000"), read the
// same whatever the process's locale says about the decimal separator.
bool parse_number(const std::string &token, double *value) {
    const char *s = token.c_str();
    while (*s == ' ' || *s == '\t')
        s++;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') s++;
    double v = 0.0, scale = 1.0;
    int digits = 0;
    for (; *s >= '0' && *s <= '9'; s++, digits++)
        v = v * 10.0 + (*s - '0');
    if (*s == '.') {
        for (s++; *s >= '0' && *s <= '9'; s++, digits++) {
            scale /= 10.0;
            v += (*s - '0') * scale;
        }
    }
    while (*s == ' ' || *s == '\t')
        s++;
    if (digits == 0 || *s || digits > 30) return false;
    *value = negative ? -v : v;
    return true;
}

// A 16.16 fixed-point value with six decimals, rounded as printf("%f")
// rounds (to nearest, ties to even), without the locale's separator.
void fixed_text(int32_t raw, char *text, int size) {
    int64_t num = raw < 0 ? -(int64_t)raw : (int64_t)raw;
    num *= 1000000;
    int64_t q = num / 65536, r = num % 65536;
    if (r * 2 > 65536 || (r * 2 == 65536 && (q & 1))) q++;
    std::snprintf(text, (size_t)size, "%s%lld.%06lld", raw < 0 ? "-" : "", (long long)(q / 1000000),
                  (long long)(q % 1000000));
}

} // namespace

// ---- record files ----

int rec_create_file(const char *path) {
    if (!path || !path[0]) return REC_ERR_NO_FILE;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return REC_ERR_OPEN;
    std::string first = std::string(REC_FILE_FIRST_LINE) + eol;
    ssize_t n = write(fd, first.data(), first.size());
    int closed = close(fd);
    return n == (ssize_t)first.size() && closed == 0 ? REC_OK : REC_ERR_WRITE;
}

int format_file_header(char *buf, int size, const rec_header_info *info, int mode_code, int max_count,
                       int interval) {
    if (!buf || size <= 0 || !info) return REC_ERR_ARGS;
    int u = 0;
    const char *panel = info->panel_id && info->panel_id[0] ? info->panel_id : "No ID entered";
    bool ok = put(buf, size, &u, "%s", eol) &&
              put(buf, size, &u, "File created:; %s; %s;%s", info->date ? info->date : "",
                  info->clock ? info->clock : "", eol) &&
              (info->port_name && info->port_name[0]
                   ? put(buf, size, &u, "RS232 connection:; %s;%s", info->port_name, eol)
                   : put(buf, size, &u, "RS232 connection:; COM%i;%s", info->port, eol)) &&
              put(buf, size, &u, "RS232 format:; b:%i d:8 s:1 p:None;%s", info->baudrate, eol) &&
              put(buf, size, &u, "Recording software:; %s;%s", info->software ? info->software : "", eol) &&
              put(buf, size, &u, "Control unit version:; %s;%s", info->unit_id ? info->unit_id : "", eol) &&
              put(buf, size, &u, "Panel ID:; %s;%s", panel, eol);
    if (!ok) return REC_ERR_ARGS;
    switch (mode_code) {
    case REC_AUTO_LIMITED:
        if (interval > 1)
            ok = put(buf, size, &u, "Recording mode:; AUTO LIMITED: one value each %i sec., %i values max;%s",
                     interval, max_count, eol);
        else if (interval == 1)
            ok = put(buf, size, &u, "Recording mode:; AUTO LIMITED: one value each sec., %i values max;%s",
                     max_count, eol);
        break;
    case REC_AUTO_UNLIMITED:
        if (interval > 1)
            ok = put(buf, size, &u, "Recording mode:; AUTO UNLIMITED: one value each %i sec.;%s", interval,
                     eol);
        else if (interval == 1)
            ok = put(buf, size, &u, "Recording mode:; AUTO UNLIMITED: one value each sec.;%s", eol);
        break;
    case REC_MANUAL:
        ok = put(buf, size, &u, "Recording mode:; MANUAL;%s", eol);
        break;
    case REC_AUTOTRIGGERED:
        ok = put(buf, size, &u, "Recording mode:; AUTOTRIGGERED;%s", eol);
        break;
    default:
        break;
    }
    ok = ok && put(buf, size, &u, "%s#;index;timestamp;;", eol);
    for (const char *label : column_labels)
        ok = ok && put(buf, size, &u, "%s;", label);
    ok = ok && put(buf, size, &u, "%s", eol);
    return ok ? u : REC_ERR_ARGS;
}

int print_file_header(const char *path, const rec_header_info *info, int mode_code, int max_count,
                      int interval) {
    if (!file_exists(path)) return REC_ERR_NO_FILE;
    char buf[REC_HEADER_MAX];
    int n = format_file_header(buf, sizeof buf, info, mode_code, max_count, interval);
    if (n < 0) return n;
    return append_lines(path, buf, n);
}

int format_file_dataset(char *buf, int size, int index, const live_data *data, const char *clock) {
    if (!buf || size <= 0 || !data) return REC_ERR_ARGS;
    char now[16];
    if (!clock) {
        sys_time_string(now, sizeof now);
        clock = now;
    }
    int u = 0;
    bool ok = put(buf, size, &u, "*;%i;%s;", index, clock);
    for (int ch = 0; ch < 2 && ok; ch++) {
        const chan_data &c = data->chan[ch];
        char result[32];
        fixed_text(c.result, result, sizeof result);
        ok = put(buf, size, &u, ";%s;%i;%i;%i;%i;%i;%i;%i;%i;%i;", result, (int)c.counter, (int)c.raw,
                 (int)c.max_raw, (int)c.val, (int)c.min_val, (int)c.max_val, (int)c.filtered_val,
                 (int)c.derivated_val, (int)c.smoothed_val);
    }
    ok = ok && put(buf, size, &u, "%s", eol);
    return ok ? u : REC_ERR_ARGS;
}

int print_file_dataset(const char *path, int index, const live_data *data, const char *clock) {
    if (!path) return REC_ERR_NO_FILE;
    char buf[REC_LINE_MAX];
    int n = format_file_dataset(buf, sizeof buf, index, data, clock);
    if (n < 0) return n;
    return append_lines(path, buf, n);
}

// ---- reading ----

int rec_read_columns(const char *path, rec_columns *cols) {
    if (!cols) return REC_ERR_ARGS;
    cols->count = 0;
    cols->data_offset = 0;
    if (!file_exists(path)) return REC_ERR_NO_FILE;
    std::FILE *f = std::fopen(path, "rb");
    if (!f) return REC_ERR_OPEN;
    std::string line;
    std::string tokens[REC_COLUMNS + 8];
    while (read_line(f, &line)) {
        int n = split_tokens(line, tokens, REC_COLUMNS + 8);
        if (n == 0 || tokens[0][0] != '#') continue;
        // "#", "index", "timestamp", then the value columns.
        for (int i = 3; i < n && cols->count < REC_COLUMNS; i++) {
            std::snprintf(cols->label[cols->count], REC_LABEL_SIZE, "%s", tokens[i].c_str());
            cols->count++;
        }
        cols->data_offset = std::ftell(f);
        break;
    }
    std::fclose(f);
    return REC_OK;
}

int rec_read_column(const char *path, long offset, int column, double *x, double *y, int max, int *skipped) {
    if (skipped) *skipped = 0;
    if (column < 0 || column >= REC_COLUMNS || !x || !y || max < 0) return REC_ERR_ARGS;
    if (!file_exists(path)) return REC_ERR_NO_FILE;
    std::FILE *f = std::fopen(path, "rb");
    if (!f) return REC_ERR_OPEN;
    if (offset > 0 && std::fseek(f, offset, SEEK_SET) != 0) {
        std::fclose(f);
        return REC_ERR_OPEN;
    }
    std::string line;
    std::string tokens[REC_COLUMNS + 4];
    int n = 0;
    while (n < max && read_line(f, &line)) {
        if (line.empty() || line[0] != '*') continue;
        int count = split_tokens(line, tokens, REC_COLUMNS + 4);
        // "*", index, timestamp, then the value columns.
        double ix, v;
        if (count < 4 + column || !parse_number(tokens[1], &ix) || !parse_number(tokens[3 + column], &v)) {
            if (skipped) ++*skipped;
            continue;
        }
        x[n] = ix;
        y[n] = v;
        n++;
    }
    std::fclose(f);
    return n;
}

// ---- time records ----

void rem_time_to_str(const time_record *t, char *text, int size) {
    if (!text || size <= 0) return;
    text[0] = '\0';
    if (!t) return;
    const struct {
        const char *format;
        int value;
    } parts[] = {{"%i Days, ", t->days},
                 {"%i Hours, ", t->hours},
                 {"%i Min., ", t->minutes},
                 {"%i Sec., ", t->seconds}};
    int used = 0;
    for (const auto &p : parts) {
        if (size - used <= 9) break;
        if (!put(text, size, &used, p.format, p.value)) break;
    }
}

long time_record_seconds(const time_record *t) {
    return t->days * 86400L + t->hours * 3600L + t->minutes * 60L + t->seconds;
}

double rem_time_to_perc(const time_record *remaining, const time_record *total) {
    long all = time_record_seconds(total);
    if (all == 0) return 100.0;
    return 100.0 - 100.0 * (double)time_record_seconds(remaining) / (double)all;
}

void recset_to_struct(time_record *t, int interval, int count) {
    unsigned long s = (unsigned long)(uint16_t)interval * (unsigned long)(uint16_t)count;
    t->seconds = (int)(s % 60);
    t->minutes = (int)(s / 60 % 60);
    t->hours = (int)(s / 3600 % 24);
    t->days = (int)(s / 86400);
}

void seconds_to_struct(time_record *t, long s) {
    if (s < 0) s = 0;
    t->seconds = (int)(s % 60);
    t->minutes = (int)(s / 60 % 60);
    t->hours = (int)(s / 3600 % 24);
    t->days = (int)(s / 86400);
}

void inc_sec_on_struct(time_record *t) {
    if (++t->seconds < 60) return;
    t->seconds = 0;
    if (++t->minutes < 60) return;
    t->minutes = 0;
    if (++t->hours < 24) return;
    t->hours = 0;
    t->days++;
}

void dec_sec_on_struct(time_record *t) {
    if (--t->seconds >= 0) return;
    t->seconds = 59;
    if (--t->minutes >= 0) return;
    t->minutes = 59;
    if (--t->hours >= 0) return;
    t->hours = 23;
    if (t->days > 0) t->days--;
}

void add_sec_from_struct(time_record *t, long n) {
    for (long i = 0; i < n; i++)
        inc_sec_on_struct(t);
}

void sub_sec_from_struct(time_record *t, long n) {
    for (long i = 0; i < n; i++)
        dec_sec_on_struct(t);
}

// ---- timing ----

void rec_session_reset(rec_session *s) {
    *s = rec_session{};
}

int rec_session_start(rec_session *s, int mode, int interval, int count, double now) {
    unsigned iv = (uint16_t)interval, n = (uint16_t)count;
    switch (mode) {
    case REC_AUTO_LIMITED:
        s->state = REC_STATE_LIMITED;
        s->maximum = n;
        s->count = n;
        break;
    case REC_AUTO_UNLIMITED:
        s->state = REC_STATE_UNLIMITED;
        s->maximum = REC_MAX_DATASETS;
        s->count = 0;
        break;
    case REC_AUTOTRIGGERED:
        s->state = REC_STATE_AUTOTRIGGERED;
        s->maximum = REC_MAX_DATASETS;
        s->count = 0;
        break;
    default:
        return -1;
    }
    s->mode = mode;
    s->interval = iv;
    s->index = 0;
    s->last_sample = now;
    s->last_tick = now;
    recset_to_struct(&s->total, (int)iv, (int)s->maximum);
    recset_to_struct(&s->shown, (int)iv, (int)s->count);
    return 0;
}

namespace {

// Writes one data set; false (recording over) when it failed.
bool write_sample(rec_session *s, rec_write_fn write, void *ctx) {
    if (!write || write(ctx, s->index) != 0) {
        s->state = REC_IDLE;
        return false;
    }
    s->index++;
    return true;
}

} // namespace

int rec_poll_step(rec_session *s, double now, rec_write_fn write, void *ctx) {
    const bool limited = s->state == REC_STATE_LIMITED;
    if (!limited && s->state != REC_STATE_UNLIMITED) return REC_STEP_NONE;
    if (limited && s->count == 0) {
        s->state = REC_IDLE;
        return REC_STEP_ALL_RECORDED;
    }
    if (!limited && s->count >= s->maximum) {
        s->state = REC_IDLE;
        return REC_STEP_MAX_REACHED;
    }
    int result = REC_STEP_NONE;
    if (now - s->last_sample > (double)s->interval) {
        if (!write_sample(s, write, ctx)) return REC_STEP_WRITE_FAILED;
        if (limited)
            s->count--;
        else
            s->count++;
        s->last_sample = now;
        result = REC_STEP_INFO;
    }
    if (now - s->last_tick > 1.0) {
        if (!limited)
            inc_sec_on_struct(&s->shown);
        else if (s->interval != 0 && time_record_seconds(&s->shown) > 0)
            dec_sec_on_struct(&s->shown);
        s->last_tick = now;
        result = REC_STEP_INFO;
    }
    return result;
}

int rec_autosend_step(rec_session *s, rec_write_fn write, void *ctx) {
    if (s->state != REC_STATE_AUTOTRIGGERED) return REC_STEP_NONE;
    if (s->count >= s->maximum) {
        s->state = REC_IDLE;
        return REC_STEP_MAX_REACHED;
    }
    if (!write_sample(s, write, ctx)) return REC_STEP_WRITE_FAILED;
    s->count++;
    return REC_STEP_INFO;
}
