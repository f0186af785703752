/*
 * Settings documents and the settings file syntax: the in-memory document of
 * sections and tagged items, its typed put and get operations, the line
 * reader (CR LF, LF, LF CR and NUL line ends, 255-character lines, comments,
 * joining of " Line0001"... pieces) and the writer (80-character pieces, CR LF
 * lines, durable replacement of the target through a temporary file).
 *
 * Uses the C and C++ standard libraries, plus the few POSIX or Win32 calls a
 * durable file replacement needs. Knows nothing of the user interface or of
 * the program's globals; every buffer it fills is the caller's.
 */
#include "support/inifile.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const size_t max_line = 255;         // characters kept of one line; the rest of the line is dropped
const size_t piece_len = 80;         // longest value text written on one line
const size_t max_section_name = 253; // longest section name a put accepts ("[" name "]" fits a line)
const size_t max_tag = 160;          // longest tag a put accepts (tag, " Line0001", " = ", 80 + 2 fit)

struct ini_item {
    std::string tag;   // tag as put or read
    std::string key;   // tag without surrounding blanks, in lower case: what lookups compare
    std::string value; // value text in file form (escaped for quoted strings), without the quotes
    bool quoted;       // value is written in double quotes and unescaped by the string getter
    int line;          // line number the item was read from; 0 when put
    bool from_read;    // added by the read in progress; only such items are joined
};

struct item_slot {
    size_t first; // index of the first item with the key
    size_t count; // number of items with the key
};

struct ini_section {
    std::string name;                                 // name as put or read
    std::string key;                                  // name folded like a tag key
    std::vector<ini_item> items;                      // items in document order
    std::unordered_map<std::string, item_slot> index; // key -> first item and count
    bool index_valid = true;                          // false: index must be rebuilt before use
};

} // namespace

struct ini_doc {
    bool sorted;                                           // sections kept in order of their keys
    std::vector<std::unique_ptr<ini_section>> sections;    // sections in document order
    std::unordered_map<std::string, ini_section *> by_key; // section key -> section
};

namespace {

bool is_blank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

char to_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Narrows [*b, *e) to drop surrounding blanks.
void trim(const char **b, const char **e) {
    while (*b < *e && is_blank((unsigned char)**b))
        (*b)++;
    while (*e > *b && is_blank((unsigned char)(*e)[-1]))
        (*e)--;
}

// The lookup key of a section name or tag: surrounding blanks removed, ASCII
// letters in lower case (other bytes, such as Latin-1 letters, stay as they are).
std::string fold_key(const char *s, size_t n) {
    const char *b = s, *e = s + n;
    trim(&b, &e);
    std::string k(b, e);
    for (char &c : k)
        c = to_lower(c);
    return k;
}

std::string fold_key(const char *s) {
    return fold_key(s, std::strlen(s));
}

// True when [b, e) equals the lower-case word w without regard to case.
bool equal_ci(const char *b, const char *e, const char *w) {
    size_t n = std::strlen(w);
    if (size_t(e - b) != n) return false;
    for (size_t i = 0; i < n; i++)
        if (to_lower(b[i]) != w[i]) return false;
    return true;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Recognises a piece tag: text, one blank, "Line" in any case, then one to
// nine digits. Returns true with the length of the text before the blank and
// the number.
bool parse_piece_tag(const std::string &tag, size_t *base_len, unsigned long *number) {
    size_t n = tag.size(), d = n;
    while (d > 0 && is_digit(tag[d - 1]))
        d--;
    size_t digits = n - d;
    if (digits == 0 || digits > 9 || d < 5 || tag[d - 5] != ' ' ||
        !equal_ci(tag.data() + d - 4, tag.data() + d, "line"))
        return false;
    unsigned long v = 0;
    for (size_t i = d; i < n; i++)
        v = v * 10 + unsigned(tag[i] - '0');
    *base_len = d - 5;
    *number = v;
    return true;
}

// ---------------------------------------------------------------------------
// Document structure

void rebuild_index(ini_section *sec) {
    sec->index_valid = false;
    sec->index.clear();
    for (size_t i = 0; i < sec->items.size(); i++) {
        auto r = sec->index.try_emplace(sec->items[i].key, item_slot{i, 0});
        r.first->second.count++;
    }
    sec->index_valid = true;
}

// The slot of the items with the key, or null. May rebuild the index (and
// throw std::bad_alloc doing so).
item_slot *find_slot(ini_section *sec, const std::string &key) {
    if (!sec->index_valid) rebuild_index(sec);
    auto it = sec->index.find(key);
    return it == sec->index.end() ? nullptr : &it->second;
}

ini_section *find_section(ini_doc *doc, const std::string &key) {
    auto it = doc->by_key.find(key);
    return it == doc->by_key.end() ? nullptr : it->second;
}

// The section with the name's key; created at the end (or at its sorted
// place) when missing. Leaves the document unchanged when it throws.
ini_section *add_section(ini_doc *doc, const char *name, size_t n) {
    std::string key = fold_key(name, n);
    if (ini_section *sec = find_section(doc, key)) return sec;
    auto sec = std::make_unique<ini_section>();
    sec->name.assign(name, n);
    sec->key = key;
    doc->sections.reserve(doc->sections.size() + 1);
    size_t pos = doc->sections.size();
    if (doc->sorted) {
        auto it = std::lower_bound(
            doc->sections.begin(), doc->sections.end(), key,
            [](const std::unique_ptr<ini_section> &s, const std::string &k) { return s->key < k; });
        pos = size_t(it - doc->sections.begin());
    }
    doc->by_key.emplace(std::move(key), sec.get());
    ini_section *raw = sec.get();
    doc->sections.insert(doc->sections.begin() + long(pos), std::move(sec)); // capacity reserved: no throw
    return raw;
}

void append_item(ini_section *sec, ini_item &&item) {
    if (!sec->index_valid) {
        sec->items.push_back(std::move(item));
        return;
    }
    sec->items.push_back(std::move(item));
    const ini_item &added = sec->items.back();
    try {
        auto r = sec->index.try_emplace(added.key, item_slot{sec->items.size() - 1, 0});
        r.first->second.count++;
    } catch (...) {
        sec->index_valid = false;
        throw;
    }
}

// Replaces every item with the new item's key by the new item, in the place
// of the first; appends it when there is none.
void put_item(ini_section *sec, ini_item &&item) {
    item_slot *slot = find_slot(sec, item.key);
    if (!slot) {
        append_item(sec, std::move(item));
        return;
    }
    size_t first = slot->first;
    bool others = slot->count > 1;
    sec->items[first] = std::move(item);
    if (!others) return;
    const std::string &key = sec->items[first].key;
    auto rest = std::remove_if(sec->items.begin() + long(first) + 1, sec->items.end(),
                               [&key](const ini_item &it) { return it.key == key; });
    sec->items.erase(rest, sec->items.end());
    sec->index_valid = false;
    rebuild_index(sec);
}

// Joins each run of items read by the current read whose tags are the same
// text followed by " Line1", " Line2", ... into one item bearing that text,
// holding the concatenated value texts. Clears the read marks.
void join_pieces(ini_section *sec) {
    bool any = false;
    size_t base_len;
    unsigned long number;
    for (const ini_item &it : sec->items)
        if (it.from_read && parse_piece_tag(it.tag, &base_len, &number) && number == 1) {
            any = true;
            break;
        }
    if (any) {
        std::vector<ini_item> out;
        out.reserve(sec->items.size());
        size_t n = sec->items.size();
        for (size_t i = 0; i < n;) {
            const ini_item &it = sec->items[i];
            if (!(it.from_read && parse_piece_tag(it.tag, &base_len, &number) && number == 1)) {
                out.push_back(it);
                i++;
                continue;
            }
            ini_item joined = it;
            const char *b = it.tag.data(), *e = b + base_len;
            while (e > b && is_blank((unsigned char)e[-1]))
                e--;
            joined.tag.assign(b, e);
            joined.key = fold_key(joined.tag.data(), joined.tag.size());
            size_t j = i + 1;
            unsigned long expect = 2;
            size_t next_len;
            while (j < n && sec->items[j].from_read &&
                   parse_piece_tag(sec->items[j].tag, &next_len, &number) && number == expect &&
                   fold_key(sec->items[j].tag.data(), next_len) == joined.key) {
                joined.value += sec->items[j].value;
                j++;
                expect++;
            }
            out.push_back(std::move(joined));
            i = j;
        }
        sec->items.swap(out);
        sec->index_valid = false;
    }
    for (ini_item &it : sec->items)
        it.from_read = false;
    if (!sec->index_valid) rebuild_index(sec);
}

// Ends a read: joins the pieces of every section that took items. Clears the
// read marks even when joining runs out of memory.
int finish_read(ini_doc *doc, int rc) {
    for (auto &sec : doc->sections) {
        try {
            join_pieces(sec.get());
        } catch (const std::exception &) {
            for (ini_item &it : sec->items)
                it.from_read = false;
            sec->index_valid = false;
            if (rc == 0) rc = INI_ERR_OUT_OF_MEMORY;
        }
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Reading

struct line_reader {
    ini_doc *doc;         // document that takes the sections and items
    ini_section *section; // section that takes items; null before the first header
    char line[max_line];  // the first characters of the current line
    size_t len;           // characters kept in line
    int ended_by;         // terminator that ended the line just before; -1 when a byte followed it
    int line_no;          // number of the current line, from 1
};

// Interprets one line: comment, section header, item or nothing.
void handle_line(line_reader *r) {
    const char *p = r->line, *end = r->line + r->len;
    while (p < end && is_blank((unsigned char)*p))
        p++;
    if (p == end || *p == ';') return;
    if (*p == '[') {
        const char *name = p + 1;
        const char *close = static_cast<const char *>(std::memchr(name, ']', size_t(end - name)));
        r->section = add_section(r->doc, name, size_t((close ? close : end) - name));
        return;
    }
    const char *eq = static_cast<const char *>(std::memchr(p, '=', size_t(end - p)));
    if (!eq || !r->section) return;
    const char *tb = p, *te = eq;
    trim(&tb, &te);
    const char *vb = eq + 1, *ve = end;
    trim(&vb, &ve);
    ini_item item;
    item.tag.assign(tb, te);
    item.key = fold_key(tb, size_t(te - tb));
    item.quoted = vb < ve && *vb == '"';
    if (item.quoted) {
        vb++;
        if (ve > vb && ve[-1] == '"') ve--;
    }
    item.value.assign(vb, ve);
    item.line = r->line_no;
    item.from_read = true;
    append_item(r->section, std::move(item));
}

// Feeds bytes to the reader. A line ends at CR, LF or NUL; a different
// terminator directly after the one that ended a line is swallowed, so CR LF
// and LF CR end one line. May throw std::bad_alloc.
void feed(line_reader *r, const char *data, size_t n) {
    for (size_t i = 0; i < n; i++) {
        char c = data[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            if (r->ended_by >= 0 && c != r->ended_by) {
                r->ended_by = -1;
                continue;
            }
            handle_line(r);
            r->len = 0;
            if (r->line_no < INT_MAX) r->line_no++; // files of more lines keep the last number
            r->ended_by = (unsigned char)c;
        } else {
            r->ended_by = -1;
            if (r->len < max_line) r->line[r->len++] = c;
        }
    }
}

void start_reader(line_reader *r, ini_doc *doc) {
    r->doc = doc;
    r->section = nullptr;
    r->len = 0;
    r->ended_by = -1;
    r->line_no = 1;
}

// ---------------------------------------------------------------------------
// Writing

// The file form of a string: quote, backslash, tab, line feed and carriage
// return as backslash escapes, other control bytes as \xhh; all else as is.
std::string escape(const char *s, size_t n) {
    std::string out;
    out.reserve(n + 8);
    static const char hex[] = "0123456789abcdef";
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)s[i];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes escape(): \n \r \t, \x with two hexadecimal digits, and a backslash
// before any other character stands for that character. A lone backslash at
// the very end is kept.
std::string unescape(const std::string &s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        char c = s[i];
        if (c != '\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        char n = s[++i];
        int h1, h2;
        if (n == 'n')
            out += '\n';
        else if (n == 'r')
            out += '\r';
        else if (n == 't')
            out += '\t';
        else if (n == 'x' && i + 2 < s.size() && (h1 = hex_value(s[i + 1])) >= 0 &&
                 (h2 = hex_value(s[i + 2])) >= 0) {
            out += char(h1 * 16 + h2);
            i += 2;
        } else
            out += n;
    }
    return out;
}

// Writes bytes; false with *err set to errno on failure.
// Where the serializer puts its text: a file, or a string in memory. Both
// writers share every line the serializer makes.
struct text_sink {
    FILE *file;        // the file written, or null
    std::string *text; // the text built in memory when file is null
};

bool put_bytes(text_sink &out, const std::string &s, int *err) {
    if (s.empty()) return true;
    if (!out.file) {
        out.text->append(s);
        return true;
    }
    if (std::fwrite(s.data(), 1, s.size(), out.file) == s.size()) return true;
    *err = errno ? errno : EIO;
    return false;
}

size_t decimal_digits(unsigned long v) {
    size_t d = 1;
    while (v >= 10) {
        v /= 10;
        d++;
    }
    return d;
}

// Writes one item. A value text of at most 80 characters goes on one line
// unless that line would be longer than a reader keeps, or the tag itself
// looks like a piece tag (it would be joined with its neighbours on reading);
// otherwise the value is written as pieces "tag LineNNNN" of at most 80
// characters. Unquoted values written as pieces are quoted and escaped, as
// the reader trims blanks at the edges of every piece. Returns 0, a positive
// errno from the file, or INI_ERR_INVALID_NAME when no line can hold it.
int write_item(text_sink &f, const ini_item &it, std::string &line) {
    const std::string *text = &it.value;
    bool quoted = it.quoted;
    size_t base, dummy_len;
    unsigned long dummy_no;
    size_t quotes = quoted ? 2 : 0;
    int err = 0;
    bool piece_like = parse_piece_tag(it.tag, &dummy_len, &dummy_no);
    if (!piece_like && text->size() <= piece_len && it.tag.size() + 3 + text->size() + quotes <= max_line) {
        line.assign(it.tag);
        line += " = ";
        if (quoted) line += '"';
        line += *text;
        if (quoted) line += '"';
        line += "\r\n";
        return put_bytes(f, line, &err) ? 0 : err;
    }
    std::string escaped;
    if (!quoted) {
        escaped = escape(text->data(), text->size());
        text = &escaped;
        quoted = true;
        quotes = 2;
    }
    // A blank tag would lose its pieces: the reader drops the blank before "Line".
    if (fold_key(it.tag.data(), it.tag.size()).empty()) return INI_ERR_INVALID_NAME;
    base = it.tag.size();
    size_t pos = 0;
    unsigned long k = 1;
    char number[32];
    do {
        size_t suffix = 5 + std::max<size_t>(4, decimal_digits(k));
        size_t overhead = base + suffix + 3 + quotes;
        if (overhead >= max_line) return INI_ERR_INVALID_NAME;
        size_t room = std::min(piece_len, max_line - overhead);
        size_t n = std::min(room, text->size() - pos);
        std::snprintf(number, sizeof number, " Line%04lu", k);
        line.assign(it.tag);
        line += number;
        line += " = \"";
        line.append(*text, pos, n);
        line += "\"\r\n";
        if (!put_bytes(f, line, &err)) return err;
        pos += n;
        k++;
    } while (pos < text->size());
    return 0;
}

// Writes every section and item. 0, a positive errno, or a negative code.
int write_document(text_sink &f, const ini_doc *doc) {
    std::string line;
    int err = 0;
    for (const auto &sec : doc->sections) {
        line = "[";
        line += sec->name;
        line += "]\r\n";
        if (!put_bytes(f, line, &err)) return err;
        for (const ini_item &it : sec->items)
            if (int rc = write_item(f, it, line)) return rc;
        line = "\r\n";
        if (!put_bytes(f, line, &err)) return err;
    }
    return 0;
}

int code_for_errno(int e, int fallback) {
    if (e == ENOSPC) return INI_ERR_DISK_FULL;
#ifdef EDQUOT
    if (e == EDQUOT) return INI_ERR_DISK_FULL;
#endif
    if (e == ENOMEM) return INI_ERR_OUT_OF_MEMORY;
    return fallback;
}

// Splits a path into the folder prefix (with its trailing separator, or empty
// for the current folder) and the folder to sync ("." for the current one).
void split_folder(const std::string &path, std::string *prefix, std::string *folder) {
#ifdef _WIN32
    size_t cut = path.find_last_of("/\\:");
#else
    size_t cut = path.find_last_of('/');
#endif
    if (cut == std::string::npos) {
        prefix->clear();
        *folder = ".";
        return;
    }
    *prefix = path.substr(0, cut + 1);
    *folder = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

unsigned temp_seed() {
    static unsigned counter;
#ifdef _WIN32
    unsigned pid = unsigned(_getpid());
#else
    unsigned pid = unsigned(getpid());
#endif
    return pid * 2654435761u + unsigned(std::time(nullptr)) * 40503u + ++counter * 7919u;
}

#ifdef _WIN32

FILE *open_exclusive(const std::string &name, int *err) {
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    FILE *f = _fdopen(fd, "wb");
    if (!f) {
        *err = errno;
        _close(fd);
        _unlink(name.c_str());
    }
    return f;
}

void copy_owner_and_mode(FILE *, const std::string &) {}

int sync_file(FILE *f) {
    return _commit(_fileno(f)) == 0 ? 0 : errno;
}

int replace_target(const std::string &tmp, const std::string &target) {
    if (MoveFileExA(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    DWORD e = GetLastError();
    if (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION) return INI_ERR_ACCESS_DENIED;
    if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL) return INI_ERR_DISK_FULL;
    return INI_ERR_WRITING;
}

void sync_folder(const std::string &) {}

void remove_file(const std::string &name) {
    _unlink(name.c_str());
}

std::string resolve_target(const char *path) {
    return path;
}

#else

FILE *open_exclusive(const std::string &name, int *err) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *err = errno;
        return nullptr;
    }
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        *err = errno;
        ::close(fd);
        ::unlink(name.c_str());
    }
    return f;
}

// The new file replaces the target, so it takes over the target's owner and
// permissions where the process may set them.
void copy_owner_and_mode(FILE *f, const std::string &target) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return;
    int fd = fileno(f);
    if (st.st_uid != geteuid() || st.st_gid != getegid())
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // not permitted: the file keeps the writer's owner
        }
    fchmod(fd, st.st_mode & 07777);
}

int sync_file(FILE *f) {
    if (::fsync(fileno(f)) == 0 || errno == EINVAL) // EINVAL: the file system cannot sync
        return 0;
    return errno;
}

int replace_target(const std::string &tmp, const std::string &target) {
    if (::rename(tmp.c_str(), target.c_str()) == 0) return 0;
    int e = errno;
    if (e == EACCES || e == EPERM || e == EROFS || e == EISDIR) return INI_ERR_ACCESS_DENIED;
    return code_for_errno(e, INI_ERR_WRITING);
}

// Makes the rename itself durable. Failure is not reported: the new content
// is in place either way.
void sync_folder(const std::string &folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void remove_file(const std::string &name) {
    ::unlink(name.c_str());
}

// A symbolic link stays a link: the file it points to is replaced.
std::string resolve_target(const char *path) {
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(path, nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
    }
    return path;
}

#endif

int write_file(ini_doc *doc, const char *path) {
    std::string target = resolve_target(path);

    // An existing target must be writable; opened for update, it is not truncated.
    bool exists = false;
    if (FILE *probe = std::fopen(target.c_str(), "r+b")) {
        std::fclose(probe);
        exists = true;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return INI_ERR_ACCESS_DENIED;
    }

    std::string prefix, folder;
    split_folder(target, &prefix, &folder);
    std::string tmp;
    FILE *f = nullptr;
    unsigned seed = temp_seed();
    for (unsigned attempt = 0; attempt < 0x10000u && !f; attempt++) {
        char name[32];
        std::snprintf(name, sizeof name, "ini$$%04X.TMP", (seed + attempt) & 0xffffu);
        tmp = prefix + name;
        int err = 0;
        f = open_exclusive(tmp, &err);
        if (!f && err != EEXIST) return code_for_errno(err, INI_ERR_CREATE_TEMP);
    }
    if (!f) return INI_ERR_NO_TEMP_NAME;
    if (exists) copy_owner_and_mode(f, target);
    std::setvbuf(f, nullptr, _IOFBF, 16384);

    int rc = 0;
    try {
        text_sink sink = {f, nullptr};
        rc = write_document(sink, doc);
    } catch (const std::exception &) {
        rc = INI_ERR_OUT_OF_MEMORY;
    }
    if (rc > 0) rc = code_for_errno(rc, INI_ERR_WRITING);
    if (rc == 0 && std::fflush(f) != 0) rc = code_for_errno(errno, INI_ERR_WRITING);
    if (rc == 0) {
        if (int e = sync_file(f)) rc = code_for_errno(e, INI_ERR_WRITING);
    }
    if (std::fclose(f) != 0 && rc == 0) rc = code_for_errno(errno, INI_ERR_WRITING);
    if (rc == 0) rc = replace_target(tmp, target);
    if (rc != 0) {
        remove_file(tmp);
        return rc;
    }
    sync_folder(folder);
    return 0;
}

// ---------------------------------------------------------------------------
// Values

// Checks a put's section name and tag. 0, -65 or -5011.
int check_names(const char *section, const char *tag) {
    if (!section || !tag) return INI_ERR_MISSING_ARGUMENT;
    size_t n = std::strlen(section);
    if (n > max_section_name || std::strpbrk(section, "]\r\n")) return INI_ERR_INVALID_NAME;
    n = std::strlen(tag);
    const char *p = tag;
    while (is_blank((unsigned char)*p))
        p++;
    if (n > max_tag || *p == '\0' || *p == '[' || *p == ';' || std::strpbrk(tag, "=\r\n"))
        return INI_ERR_INVALID_NAME;
    return 0;
}

int put_text(ini_doc *doc, const char *section, const char *tag, const char *text, size_t n, bool quoted) {
    if (!doc) return INI_ERR_MISSING_ARGUMENT;
    if (int rc = check_names(section, tag)) return rc;
    try {
        ini_item item;
        item.tag = tag;
        item.key = fold_key(tag);
        item.value.assign(text, n);
        item.quoted = quoted;
        item.line = 0;
        item.from_read = false;
        ini_section *sec = add_section(doc, section, std::strlen(section));
        put_item(sec, std::move(item));
        return 0;
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

// Finds an item. 1 with *out set, 0 when the section or item is missing,
// -65 for a null argument, -12 when rebuilding an index ran out of memory.
int find_item(ini_doc *doc, const char *section, const char *tag, const ini_item **out) {
    if (!doc || !section || !tag) return INI_ERR_MISSING_ARGUMENT;
    try {
        ini_section *sec = find_section(doc, fold_key(section));
        if (!sec) return 0;
        item_slot *slot = find_slot(sec, fold_key(tag));
        if (!slot) return 0;
        *out = &sec->items[slot->first];
        return 1;
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

// Finds an item for a non-string getter and narrows its value to the text
// without surrounding blanks. 1, 0 (missing or blank) or negative.
int find_value(ini_doc *doc, const char *section, const char *tag, const char **b, const char **e) {
    const ini_item *it = nullptr;
    int rc = find_item(doc, section, tag, &it);
    if (rc != 1) return rc;
    *b = it->value.data();
    *e = *b + it->value.size();
    trim(b, e);
    return *b == *e ? 0 : 1;
}

// Parses [b, e) (already without surrounding blanks) as an optional sign and
// decimal digits. False when anything else is there or |value| > limit.
bool parse_decimal(const char *b, const char *e, bool allow_minus, unsigned long long limit_pos,
                   unsigned long long limit_neg, bool *negative, unsigned long long *magnitude) {
    *negative = false;
    if (b < e && (*b == '+' || (*b == '-' && allow_minus))) {
        *negative = *b == '-';
        b++;
    }
    if (b == e) return false;
    unsigned long long limit = *negative ? limit_neg : limit_pos;
    unsigned long long v = 0;
    for (; b < e; b++) {
        if (!is_digit(*b)) return false;
        v = v * 10 + unsigned(*b - '0');
        if (v > limit) return false;
    }
    *magnitude = v;
    return true;
}

// For a decimal number that does not fit a double: true when it lies below
// the smallest one (and so reads as zero), false when above the largest.
bool below_double_range(const char *p, const char *e) {
    if (p < e && (*p == '+' || *p == '-')) p++;
    long long int_digits = 0, leading_zeros = 0;
    bool nonzero = false;
    for (; p < e && is_digit(*p); p++)
        if (*p != '0' || nonzero) {
            nonzero = true;
            int_digits++;
        }
    if (p < e && *p == '.')
        for (p++; p < e && is_digit(*p); p++)
            if (!nonzero) {
                if (*p == '0')
                    leading_zeros++;
                else
                    nonzero = true;
            }
    long long exponent = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        p++;
        bool negative = p < e && *p == '-';
        if (p < e && (*p == '+' || *p == '-')) p++;
        for (; p < e && is_digit(*p); p++)
            if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    long long magnitude = int_digits > 0 ? int_digits - 1 : -(leading_zeros + 1);
    return magnitude + exponent < 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Interface

/* New document, or null when out of memory. */
ini_doc *ini_new(int sorted) {
    try {
        ini_doc *doc = new ini_doc;
        doc->sorted = sorted != 0;
        return doc;
    } catch (const std::exception &) {
        return nullptr;
    }
}

void ini_dispose(ini_doc *doc) {
    delete doc;
}

/* Reads size bytes as a settings text. 0, -65, or -12 (the lines read before
 * stay). */
int ini_read_from_memory(ini_doc *doc, const char *data, size_t size) {
    if (!doc || (!data && size)) return INI_ERR_MISSING_ARGUMENT;
    line_reader r;
    start_reader(&r, doc);
    int rc = 0;
    try {
        feed(&r, data, size);
        if (r.len > 0) handle_line(&r);
    } catch (const std::exception &) {
        rc = INI_ERR_OUT_OF_MEMORY;
    }
    return finish_read(doc, rc);
}

/* Reads a file in 64 KiB blocks. 0, -65, -5001 when it cannot be opened,
 * -5002 on a read error, -12 out of memory; lines read before a failure stay
 * (a line cut by the failure does not). */
int ini_read_from_file(ini_doc *doc, const char *path) {
    if (!doc || !path) return INI_ERR_MISSING_ARGUMENT;
    FILE *f = std::fopen(path, "rb");
    if (!f) return INI_ERR_OPEN_FOR_READING;
    std::unique_ptr<char[]> block(new (std::nothrow) char[65536]);
    if (!block) {
        std::fclose(f);
        return INI_ERR_OUT_OF_MEMORY;
    }
    line_reader r;
    start_reader(&r, doc);
    int rc = 0;
    try {
        size_t n;
        while ((n = std::fread(block.get(), 1, 65536, f)) > 0)
            feed(&r, block.get(), n);
        if (std::ferror(f))
            rc = INI_ERR_READING;
        else if (r.len > 0)
            handle_line(&r);
    } catch (const std::exception &) {
        rc = INI_ERR_OUT_OF_MEMORY;
    }
    std::fclose(f);
    return finish_read(doc, rc);
}

int ini_write_to_file(ini_doc *doc, const char *path) {
    if (!doc || !path || !*path) return INI_ERR_MISSING_ARGUMENT;
    try {
        return write_file(doc, path);
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

int ini_remove_stray_temp_files(const char *folder, double min_age) {
    if (!folder) return INI_ERR_MISSING_ARGUMENT;
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(*folder ? folder : ".", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Exactly the names write_file makes: "ini$$" + 4 hex digits + ".TMP".
        if (name.size() != 13 || name.compare(0, 5, "ini$$") != 0 || name.compare(9, 4, ".TMP") != 0)
            continue;
        if (!std::all_of(name.begin() + 5, name.begin() + 9,
                         [](char c) { return std::isxdigit((unsigned char)c); }))
            continue;
        std::error_code e;
        if (!it->is_regular_file(e) || e) continue;
        const auto modified = fs::last_write_time(it->path(), e);
        if (e || std::chrono::duration<double>(now - modified).count() < min_age) continue;
        if (fs::remove(it->path(), e) && !e) removed++;
    }
    return removed;
}

int ini_write_to_memory(ini_doc *doc, char **text, size_t *size) {
    if (text) *text = nullptr;
    if (size) *size = 0;
    if (!doc || !text || !size) return INI_ERR_MISSING_ARGUMENT;
    try {
        std::string out;
        text_sink sink = {nullptr, &out};
        if (int rc = write_document(sink, doc)) return rc > 0 ? INI_ERR_WRITING : rc;
        char *copy = static_cast<char *>(std::malloc(out.size() + 1));
        if (!copy) return INI_ERR_OUT_OF_MEMORY;
        std::memcpy(copy, out.data(), out.size());
        copy[out.size()] = '\0';
        *text = copy;
        *size = out.size();
        return 0;
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

void ini_free_text(char *text) {
    std::free(text);
}

int ini_put_int(ini_doc *doc, const char *section, const char *tag, long value) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%ld", value);
    return put_text(doc, section, tag, buf, size_t(n), false);
}

int ini_put_uint(ini_doc *doc, const char *section, const char *tag, unsigned long value) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%lu", value);
    return put_text(doc, section, tag, buf, size_t(n), false);
}

/* Writes "%.16g" in the C locale whatever the process locale is ("%.17g"
 * next to the largest double, where 16 digits would overflow on reading),
 * and "+Inf" or "-Inf" for the infinities. */
int ini_put_double(ini_doc *doc, const char *section, const char *tag, double value) {
    char buf[64];
    size_t n;
    if (std::isinf(value)) {
        std::strcpy(buf, value > 0 ? "+Inf" : "-Inf");
        n = 4;
    } else {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 16);
        n = size_t(r.ptr - buf);
        // Next to the largest double, 16 digits round beyond the range and
        // would not read back; 17 digits always do.
        double back;
        if (std::from_chars(buf, buf + n, back, std::chars_format::general).ec != std::errc()) {
            r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
            n = size_t(r.ptr - buf);
        }
    }
    return put_text(doc, section, tag, buf, n, false);
}

int ini_put_bool(ini_doc *doc, const char *section, const char *tag, int value) {
    const char *text = value ? "True" : "False";
    return put_text(doc, section, tag, text, std::strlen(text), false);
}

int ini_put_string(ini_doc *doc, const char *section, const char *tag, const char *value) {
    if (!value) return INI_ERR_MISSING_ARGUMENT;
    try {
        std::string escaped = escape(value, std::strlen(value));
        return put_text(doc, section, tag, escaped.data(), escaped.size(), true);
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

/* Optional blanks, one optional sign, decimal digits, optional blanks, within
 * -2147483648 .. 2147483647; else -5021 with *value unchanged. */
int ini_get_int(ini_doc *doc, const char *section, const char *tag, int *value) {
    if (!value) return INI_ERR_MISSING_ARGUMENT;
    const char *b, *e;
    int rc = find_value(doc, section, tag, &b, &e);
    if (rc != 1) return rc;
    bool negative;
    unsigned long long m;
    if (!parse_decimal(b, e, true, 2147483647ull, 2147483648ull, &negative, &m))
        return INI_ERR_INVALID_INTEGER;
    *value = negative ? int(-(long long)m) : int(m);
    return 1;
}

/* Like ini_get_int without a minus sign, within 0 .. 4294967295; else -5021. */
int ini_get_uint(ini_doc *doc, const char *section, const char *tag, unsigned int *value) {
    if (!value) return INI_ERR_MISSING_ARGUMENT;
    const char *b, *e;
    int rc = find_value(doc, section, tag, &b, &e);
    if (rc != 1) return rc;
    bool negative;
    unsigned long long m;
    if (!parse_decimal(b, e, false, 4294967295ull, 0, &negative, &m)) return INI_ERR_INVALID_INTEGER;
    *value = unsigned(m);
    return 1;
}

/* "+Inf" and "-Inf" in any case, otherwise the whole text must be a decimal
 * floating-point number (C locale; "inf" and "nan" as "%.16g" writes them).
 * A number below the double range reads as zero; one above it, or anything
 * else, gives -5023 with *value unchanged. */
int ini_get_double(ini_doc *doc, const char *section, const char *tag, double *value) {
    if (!value) return INI_ERR_MISSING_ARGUMENT;
    const char *b, *e;
    int rc = find_value(doc, section, tag, &b, &e);
    if (rc != 1) return rc;
    if (equal_ci(b, e, "+inf")) {
        *value = HUGE_VAL;
        return 1;
    }
    if (equal_ci(b, e, "-inf")) {
        *value = -HUGE_VAL;
        return 1;
    }
    const char *p = b;
    if (p < e && *p == '+' && p + 1 < e && p[1] != '-' && p[1] != '+') p++;
    double v;
    auto r = std::from_chars(p, e, v, std::chars_format::general);
    if (r.ptr != e || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        return INI_ERR_INVALID_DOUBLE;
    if (r.ec == std::errc::result_out_of_range) {
        if (!below_double_range(p, e)) return INI_ERR_INVALID_DOUBLE;
        v = *p == '-' ? -0.0 : 0.0;
    }
    *value = v;
    return 1;
}

/* "True" gives 1 and "False" 0, in any case; else -5024, *value unchanged. */
int ini_get_bool(ini_doc *doc, const char *section, const char *tag, int *value) {
    if (!value) return INI_ERR_MISSING_ARGUMENT;
    const char *b, *e;
    int rc = find_value(doc, section, tag, &b, &e);
    if (rc != 1) return rc;
    if (equal_ci(b, e, "true"))
        *value = 1;
    else if (equal_ci(b, e, "false"))
        *value = 0;
    else
        return INI_ERR_INVALID_BOOLEAN;
    return 1;
}

/* Copies the value into buf (at most size - 1 bytes and a zero), quoted values
 * with their escapes undone, unquoted ones as they stand. 1 when found; 0 with
 * "" stored when missing, empty, or unquoted and blank (blanks inside quotes
 * are kept as content); -65 for a null argument or size < 1. */
int ini_get_string(ini_doc *doc, const char *section, const char *tag, char *buf, int size) {
    if (!buf || size < 1) return INI_ERR_MISSING_ARGUMENT;
    const ini_item *it = nullptr;
    int rc = find_item(doc, section, tag, &it);
    buf[0] = '\0';
    if (rc != 1) return rc;
    try {
        std::string text;
        if (it->quoted) {
            if (it->value.empty()) return 0;
            text = unescape(it->value);
        } else {
            const char *b = it->value.data(), *e = b + it->value.size();
            trim(&b, &e);
            if (b == e) return 0;
            text = it->value;
        }
        size_t n = std::min(text.size(), size_t(size - 1));
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
        return 1;
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

int ini_get_string_length(ini_doc *doc, const char *section, const char *tag) {
    const ini_item *it = nullptr;
    if (find_item(doc, section, tag, &it) != 1) return 0;
    try {
        size_t n = it->quoted ? unescape(it->value).size() : it->value.size();
        return int(std::min<size_t>(n, 0x7fffffff));
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

int ini_section_exists(ini_doc *doc, const char *section) {
    if (!doc || !section) return 0;
    try {
        return find_section(doc, fold_key(section)) ? 1 : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

int ini_section_count(ini_doc *doc) {
    return doc ? int(doc->sections.size()) : 0;
}

namespace {
// Copies text into buf as the name getters do: at most size - 1 bytes and a zero.
void copy_name(const std::string &text, char *buf, int size) {
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}
} // namespace

/* 1 with the name copied, 0 with "" when there is no n-th section, -65 for a
 * null argument or size < 1. */
int ini_section_name(ini_doc *doc, int n, char *buf, int size) {
    if (!doc || !buf || size < 1) return INI_ERR_MISSING_ARGUMENT;
    buf[0] = '\0';
    if (n < 1 || size_t(n) > doc->sections.size()) return 0;
    copy_name(doc->sections[size_t(n) - 1]->name, buf, size);
    return 1;
}

int ini_item_count(ini_doc *doc, const char *section) {
    if (!doc || !section) return 0;
    try {
        ini_section *sec = find_section(doc, fold_key(section));
        return sec ? int(sec->items.size()) : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

/* 1 with the tag copied, 0 with "" when there is no n-th item, -65 for a null
 * argument or size < 1. */
int ini_item_tag(ini_doc *doc, const char *section, int n, char *buf, int size) {
    if (!doc || !section || !buf || size < 1) return INI_ERR_MISSING_ARGUMENT;
    buf[0] = '\0';
    try {
        ini_section *sec = find_section(doc, fold_key(section));
        if (!sec || n < 1 || size_t(n) > sec->items.size()) return 0;
        copy_name(sec->items[size_t(n) - 1].tag, buf, size);
        return 1;
    } catch (const std::exception &) {
        return INI_ERR_OUT_OF_MEMORY;
    }
}

int ini_item_line(ini_doc *doc, const char *section, const char *tag) {
    const ini_item *it = nullptr;
    return find_item(doc, section, tag, &it) == 1 ? it->line : 0;
}

const char *ini_error_text(int code) {
    switch (code) {
    case 0:
        return "No Error";
    case INI_ERR_OUT_OF_MEMORY:
        return "Out Of Memory";
    case INI_ERR_MISSING_ARGUMENT:
        return "Missing Argument";
    case INI_ERR_ACCESS_DENIED:
        return "Access Denied";
    case INI_ERR_DISK_FULL:
        return "Disk Full";
    case INI_ERR_OPEN_FOR_READING:
        return "Could Not Open File For Reading";
    case INI_ERR_READING:
        return "Error Reading From File";
    case INI_ERR_NO_TEMP_NAME:
        return "Could Not Find Unused Temporary File Name";
    case INI_ERR_CREATE_TEMP:
        return "Could Not Create Temporary File";
    case INI_ERR_WRITING:
        return "Error Writing To File";
    case INI_ERR_INVALID_NAME:
        return "Section Name Or Tag Cannot Be Written";
    case INI_ERR_INVALID_INTEGER:
        return "Invalid Integer Number";
    case INI_ERR_INVALID_DOUBLE:
        return "Invalid Floating Point Number";
    case INI_ERR_INVALID_BOOLEAN:
        return "Invalid Boolean Value";
    default:
        return "Unknown Error";
    }
}
