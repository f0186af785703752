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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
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
    size_t hash;       // hash of key (key_hash)
    bool quoted;       // value is written in double quotes and unescaped by the string getter
    int line;          // line number the item was read from; 0 when put
    bool from_read;    // added by the read in progress; only such items are joined
};

// Where the items of one key are: kept in a section's hash table.
struct key_slot {
    size_t hash;  // hash of the key
    size_t first; // index of the first item with the key
    size_t count; // number of items with the key; 0 marks an unused place of the table
};

// A section of few items is searched item by item; a larger one through an
// open-addressing hash table of its keys, kept up to date as items are
// appended; only replacing or joining items makes it rebuild.
struct ini_section {
    std::string name;            // name as put or read
    std::string key;             // name folded like a tag key
    size_t hash;                 // hash of key
    std::vector<ini_item> items; // items in document order
    std::vector<key_slot> table; // empty while items are searched one by one, else a power of two
    size_t keys = 0;             // places of table in use
    bool index_valid = true;     // false: table must be rebuilt before use
};

} // namespace

struct ini_doc {
    bool sorted;                                        // sections kept in order of their keys
    std::vector<std::unique_ptr<ini_section>> sections; // sections in document order
    std::vector<ini_section *> table;                   // empty while sections are searched one by one,
                                                        // else a power-of-two hash table (null: unused)
};

namespace {

// Byte classes, looked up in tables so that scanning a line costs one load
// per byte instead of a chain of comparisons.
struct byte_table {
    unsigned char lower[256]; // ASCII letters in lower case, every other byte as it is
    bool blank[256];          // space, tab, vertical tab, form feed, CR and LF
};

constexpr byte_table make_byte_table() {
    byte_table t{};
    for (int c = 0; c < 256; c++) {
        t.lower[c] = (unsigned char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        t.blank[c] = c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
    }
    return t;
}

constexpr byte_table bytes = make_byte_table();

bool is_blank(unsigned char c) {
    return bytes.blank[c];
}

char to_lower(char c) {
    return char(bytes.lower[(unsigned char)c]);
}

// Narrows [*b, *e) to drop surrounding blanks.
void trim(const char **b, const char **e) {
    while (*b < *e && is_blank((unsigned char)**b))
        (*b)++;
    while (*e > *b && is_blank((unsigned char)(*e)[-1]))
        (*e)--;
}

// Keys are folded, hashed and compared eight bytes at a time: a text's bytes
// are loaded into 64-bit words (the last word of a text overlaps the one
// before it) and the ASCII capitals among them turned to lower case with a few
// word operations.
uint64_t load8(const char *p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The word at byte i of the n-byte text p: the eight bytes there, the last
// eight bytes when fewer are left, and for a text shorter than eight bytes a
// word made of bytes that between them cover the whole text.
uint64_t key_word(const char *p, size_t n, size_t i) {
    if (n >= 8) return load8(p + (i + 8 <= n ? i : n - 8));
    if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | uint64_t(hi) << 32;
    }
    const unsigned char *u = reinterpret_cast<const unsigned char *>(p);
    return n == 0 ? 0 : u[0] | unsigned(u[n / 2]) << 8 | unsigned(u[n - 1]) << 16;
}

uint64_t fold_word(uint64_t w) {
    const uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    uint64_t low7 = w & ~high;                        // each byte below 0x80, so no carries below
    uint64_t from_a = low7 + (0x80 - 'A') * ones;     // high bit: byte >= 'A'
    uint64_t past_z = low7 + (0x80 - 'Z' - 1) * ones; // high bit: byte > 'Z'
    uint64_t capital = (from_a ^ past_z) & ~w & high; // 'A' .. 'Z', not bytes of 0x80 and above
    return w | (capital >> 2);                        // 0x80 >> 2 is the case bit 0x20
}

// The lookup key of a section name or tag: surrounding blanks removed, ASCII
// letters in lower case (other bytes, such as Latin-1 letters, stay as they are).
std::string fold_key(const char *s, size_t n) {
    const char *b = s, *e = s + n;
    trim(&b, &e);
    std::string k(b, e);
    n = k.size();
    if (n < 8) {
        for (char &c : k)
            c = to_lower(c);
        return k;
    }
    for (size_t i = 0; i < n; i += 8) { // folding twice is harmless where the last word overlaps
        size_t at = i + 8 <= n ? i : n - 8;
        uint64_t w = fold_word(load8(&k[at]));
        std::memcpy(&k[at], &w, 8);
    }
    return k;
}

// Hash of the key of [b, e) (already without surrounding blanks), computed
// from the text as it stands: equal for texts that fold to the same key.
size_t key_hash(const char *b, const char *e) {
    size_t n = size_t(e - b);
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    size_t i = 0;
    do {
        h = (h ^ fold_word(key_word(b, n, i))) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
        i += 8;
    } while (i < n);
    return size_t(h);
}

size_t key_hash(const std::string &key) {
    return key_hash(key.data(), key.data() + key.size());
}

// True when the folded key equals the key of [b, e) (already without
// surrounding blanks).
bool key_equals(const std::string &key, const char *b, const char *e) {
    size_t n = size_t(e - b);
    if (key.size() != n) return false;
    size_t i = 0;
    do {
        if (key_word(key.data(), n, i) != fold_word(key_word(b, n, i))) return false;
        i += 8;
    } while (i < n);
    return true;
}

// A name or tag given to a lookup: its text without surrounding blanks and
// the hash of its key. Needs no memory of its own.
struct lookup_key {
    const char *b; // first byte after the leading blanks
    const char *e; // end before the trailing blanks
    size_t hash;   // key_hash(b, e)
};

lookup_key make_lookup_key(const char *s) {
    lookup_key k{s, s + std::strlen(s), 0};
    trim(&k.b, &k.e);
    k.hash = key_hash(k.b, k.e);
    return k;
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

// Containers of at most this many entries are searched one by one instead of
// through a hash table: fewer allocations, and no slower at that size.
const size_t scan_limit = 8;

// Table size for n entries: a power of two at least twice n.
size_t table_size_for(size_t n) {
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    return size;
}

// The place of the key [b, e) with the given hash in the section's table: its
// slot, or the unused place where it would go.
key_slot *probe_slot(ini_section *sec, const char *b, const char *e, size_t hash) {
    size_t mask = sec->table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        key_slot &slot = sec->table[i];
        if (slot.count == 0 || (slot.hash == hash && key_equals(sec->items[slot.first].key, b, e)))
            return &slot;
    }
}

// Fills a new table of at least n places with the section's items. Leaves
// the section unchanged when it throws.
void fill_table(ini_section *sec, size_t n) {
    std::vector<key_slot> table(table_size_for(n), key_slot{0, 0, 0});
    sec->table.swap(table);
    sec->keys = 0;
    for (size_t i = 0; i < sec->items.size(); i++) {
        const ini_item &item = sec->items[i];
        key_slot *slot = probe_slot(sec, item.key.data(), item.key.data() + item.key.size(), item.hash);
        if (slot->count++ == 0) {
            *slot = key_slot{item.hash, i, 1};
            sec->keys++;
        }
    }
}

// Counts the item at index i (the last item so far) in the table. Builds the
// table when the section outgrows searching one by one. May throw
// std::bad_alloc; the table is then marked for rebuilding.
void index_item(ini_section *sec, size_t i) {
    try {
        if (sec->table.empty()) {
            if (sec->items.size() > scan_limit) fill_table(sec, sec->items.size());
            return;
        }
        const ini_item &item = sec->items[i];
        key_slot *slot = probe_slot(sec, item.key.data(), item.key.data() + item.key.size(), item.hash);
        if (slot->count > 0) {
            slot->count++;
            return;
        }
        if (2 * (sec->keys + 1) > sec->table.size()) {
            fill_table(sec, sec->keys + 1); // counts the new item too
            return;
        }
        *slot = key_slot{item.hash, i, 1};
        sec->keys++;
    } catch (...) {
        sec->index_valid = false;
        throw;
    }
}

void rebuild_index(ini_section *sec) {
    sec->index_valid = false;
    sec->table.clear();
    sec->keys = 0;
    if (sec->items.size() > scan_limit) fill_table(sec, sec->items.size());
    sec->index_valid = true;
}

// Where the items of a key are: the index of the first and their number.
struct key_place {
    size_t first; // index of the first item with the key
    size_t count; // number of items with the key; 0 when there is none
};

// The items with the key. May rebuild the index (and throw std::bad_alloc
// doing so).
key_place find_key(ini_section *sec, const lookup_key &key) {
    if (!sec->index_valid) rebuild_index(sec);
    if (!sec->table.empty()) {
        const key_slot *slot = probe_slot(sec, key.b, key.e, key.hash);
        return key_place{slot->first, slot->count};
    }
    key_place place = {0, 0};
    for (size_t i = 0; i < sec->items.size(); i++) {
        const ini_item &item = sec->items[i];
        if (item.hash == key.hash && key_equals(item.key, key.b, key.e))
            if (place.count++ == 0) place.first = i;
    }
    return place;
}

ini_section *find_section(ini_doc *doc, const lookup_key &key) {
    if (doc->table.empty()) {
        for (const auto &sec : doc->sections)
            if (sec->hash == key.hash && key_equals(sec->key, key.b, key.e)) return sec.get();
        return nullptr;
    }
    size_t mask = doc->table.size() - 1;
    for (size_t i = key.hash & mask; doc->table[i]; i = (i + 1) & mask) {
        ini_section *sec = doc->table[i];
        if (sec->hash == key.hash && key_equals(sec->key, key.b, key.e)) return sec;
    }
    return nullptr;
}

void place_section(ini_doc *doc, ini_section *sec) {
    size_t mask = doc->table.size() - 1;
    for (size_t i = sec->hash & mask;; i = (i + 1) & mask)
        if (!doc->table[i]) {
            doc->table[i] = sec;
            return;
        }
}

// The section with the name's key; created at the end (or at its sorted
// place) when missing. Leaves the document unchanged when it throws.
ini_section *add_section(ini_doc *doc, const char *name, size_t n) {
    lookup_key k{name, name + n, 0};
    trim(&k.b, &k.e);
    k.hash = key_hash(k.b, k.e);
    if (ini_section *sec = find_section(doc, k)) return sec;
    auto sec = std::make_unique<ini_section>();
    sec->name.assign(name, n);
    sec->key = fold_key(name, n);
    sec->hash = k.hash;
    if (doc->sections.size() == doc->sections.capacity())
        doc->sections.reserve(std::max(scan_limit, 2 * doc->sections.size()));
    size_t count = doc->sections.size() + 1;
    bool indexed = !doc->table.empty();
    if (count > scan_limit && 2 * count > doc->table.size()) {
        std::vector<ini_section *> table(table_size_for(count), nullptr);
        doc->table.swap(table);
        for (const auto &s : doc->sections)
            place_section(doc, s.get());
        indexed = true;
    }
    size_t pos = doc->sections.size();
    if (doc->sorted) {
        auto it = std::lower_bound(
            doc->sections.begin(), doc->sections.end(), sec->key,
            [](const std::unique_ptr<ini_section> &s, const std::string &key) { return s->key < key; });
        pos = size_t(it - doc->sections.begin());
    }
    ini_section *raw = sec.get();
    if (indexed) place_section(doc, raw);
    doc->sections.insert(doc->sections.begin() + long(pos), std::move(sec)); // capacity reserved: no throw
    return raw;
}

void append_item(ini_section *sec, ini_item &&item) {
    if (sec->items.empty()) sec->items.reserve(scan_limit);
    sec->items.push_back(std::move(item));
    if (sec->index_valid) index_item(sec, sec->items.size() - 1);
}

// Replaces every item with the new item's key by the new item, in the place
// of the first; appends it when there is none.
void put_item(ini_section *sec, ini_item &&item) {
    lookup_key k{item.key.data(), item.key.data() + item.key.size(), item.hash};
    key_place place = find_key(sec, k);
    if (place.count == 0) {
        append_item(sec, std::move(item));
        return;
    }
    size_t first = place.first;
    bool others = place.count > 1;
    sec->items[first] = std::move(item);
    if (!others) return;
    const std::string &key = sec->items[first].key;
    auto rest = std::remove_if(sec->items.begin() + long(first) + 1, sec->items.end(),
                               [&key](const ini_item &it) { return it.key == key; });
    sec->items.erase(rest, sec->items.end());
    sec->index_valid = false;
    rebuild_index(sec);
}

// A run of piece items and the item that replaces it.
struct piece_run {
    size_t first;  // index of the " Line1" item
    size_t end;    // index after the last piece of the run
    ini_item item; // the joined item
};

// Joins each run of items read by the current read whose tags are the same
// text followed by " Line1", " Line2", ... into one item bearing that text,
// holding the concatenated value texts. Clears the read marks. The joined
// items are made first, so the section is unchanged when that runs out of
// memory; then they take the places of their runs.
void join_pieces(ini_section *sec) {
    size_t base_len, next_len;
    unsigned long number;
    size_t n = sec->items.size();
    std::vector<piece_run> runs;
    for (size_t i = 0; i < n; i++) {
        const ini_item &it = sec->items[i];
        if (!(it.from_read && parse_piece_tag(it.tag, &base_len, &number) && number == 1)) continue;
        piece_run run = {i, i + 1, ini_item()};
        ini_item &joined = run.item;
        const char *b = it.tag.data(), *e = b + base_len;
        while (e > b && is_blank((unsigned char)e[-1]))
            e--;
        joined.tag.assign(b, e);
        joined.key = fold_key(joined.tag.data(), joined.tag.size());
        joined.hash = key_hash(joined.key);
        joined.quoted = it.quoted;
        joined.line = it.line;
        joined.from_read = true;
        size_t length = it.value.size();
        for (unsigned long expect = 2;
             run.end < n && sec->items[run.end].from_read &&
             parse_piece_tag(sec->items[run.end].tag, &next_len, &number) && number == expect;
             expect++) {
            const char *pb = sec->items[run.end].tag.data(), *pe = pb + next_len;
            trim(&pb, &pe);
            if (!key_equals(joined.key, pb, pe)) break;
            length += sec->items[run.end].value.size();
            run.end++;
        }
        joined.value.reserve(length);
        for (size_t j = run.first; j < run.end; j++)
            joined.value += sec->items[j].value;
        i = run.end - 1;
        runs.push_back(std::move(run));
    }
    if (!runs.empty()) {
        size_t to = runs[0].first, from = to;
        auto keep_up_to = [&](size_t end) { // moves only from here on: nothing throws
            for (; from < end; from++, to++)
                if (to != from) sec->items[to] = std::move(sec->items[from]);
        };
        for (piece_run &run : runs) {
            keep_up_to(run.first);
            sec->items[to++] = std::move(run.item);
            from = run.end;
        }
        keep_up_to(n);
        sec->items.erase(sec->items.begin() + long(to), sec->items.end());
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
    char line[max_line];  // the first characters of a line that continues into the next block
    size_t len;           // characters kept in line
    int ended_by;         // terminator that ended the line just before; -1 when a byte followed it
    int line_no;          // number of the current line, from 1
};

// Interprets one line of n characters (at most max_line): comment, section
// header, item or nothing.
void handle_line(line_reader *r, const char *text, size_t n) {
    const char *p = text, *end = text + n;
    while (p < end && is_blank((unsigned char)*p))
        p++;
    if (p == end || *p == ';') return;
    if (*p == '[') {
        const char *name = p + 1;
        const char *close = static_cast<const char *>(std::memchr(name, ']', size_t(end - name)));
        r->section = add_section(r->doc, name, size_t((close ? close : end) - name));
        return;
    }
    if (!r->section) return;
    const char *eq = static_cast<const char *>(std::memchr(p, '=', size_t(end - p)));
    if (!eq) return;
    const char *tb = p, *te = eq;
    trim(&tb, &te);
    const char *vb = eq + 1, *ve = end;
    trim(&vb, &ve);
    ini_item item;
    item.tag.assign(tb, te);
    item.key = fold_key(tb, size_t(te - tb));
    item.hash = key_hash(tb, te);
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

// Where the next line terminator (CR, LF or NUL) lies in a block: the next
// position of each of the three is remembered and searched again only once
// passed, so every byte is searched at most once for each terminator.
struct terminator_scan {
    const char *data; // the block
    size_t size;      // its length
    size_t next[3];   // next CR, LF and NUL at or after the last position asked; size when none
};

const char terminators[3] = {'\r', '\n', '\0'};

size_t find_byte(const terminator_scan *s, size_t from, char c) {
    const void *hit = std::memchr(s->data + from, c, s->size - from);
    return hit ? size_t(static_cast<const char *>(hit) - s->data) : s->size;
}

void start_scan(terminator_scan *s, const char *data, size_t size) {
    s->data = data;
    s->size = size;
    for (int k = 0; k < 3; k++)
        s->next[k] = find_byte(s, 0, terminators[k]);
}

// The position of the first terminator at or after from; the block's size
// when there is none.
size_t next_terminator(terminator_scan *s, size_t from) {
    for (int k = 0; k < 3; k++)
        if (s->next[k] < from) s->next[k] = find_byte(s, from, terminators[k]);
    return std::min(s->next[0], std::min(s->next[1], s->next[2]));
}

// Feeds bytes to the reader. A line ends at CR, LF or NUL; a different
// terminator directly after the one that ended a line is swallowed, so CR LF
// and LF CR end one line. A line may continue into the next block. May throw
// std::bad_alloc.
void feed(line_reader *r, const char *data, size_t n) {
    terminator_scan scan;
    start_scan(&scan, data, n);
    size_t i = 0;
    if (n > 0 && r->ended_by >= 0) {
        char c = data[0];
        if ((c == '\r' || c == '\n' || c == '\0') && c != r->ended_by) i = 1;
        r->ended_by = -1;
    }
    while (i < n) {
        size_t end = next_terminator(&scan, i);
        if (end == n) { // the line goes on in the next block
            size_t keep = std::min(n - i, max_line - r->len);
            std::memcpy(r->line + r->len, data + i, keep);
            r->len += keep;
            r->ended_by = -1;
            return;
        }
        if (r->len == 0) {
            handle_line(r, data + i, std::min(end - i, max_line));
        } else {
            size_t keep = std::min(end - i, max_line - r->len);
            std::memcpy(r->line + r->len, data + i, keep);
            r->len += keep;
            handle_line(r, r->line, r->len);
            r->len = 0;
        }
        if (r->line_no < INT_MAX) r->line_no++; // files of more lines keep the last number
        char c = data[end];
        r->ended_by = (unsigned char)c;
        i = end + 1;
        if (i < n && data[i] != c && (data[i] == '\r' || data[i] == '\n' || data[i] == '\0')) {
            r->ended_by = -1;
            i++;
        }
    }
}

// Ends the text: a last line without terminator is read too.
void finish_lines(line_reader *r) {
    if (r->len > 0) handle_line(r, r->line, r->len);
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
// the very end is kept. Writes the first cap bytes of the result to out (which
// may be null when cap is 0) and returns the length of the whole result.
size_t unescape(const std::string &s, char *out, size_t cap) {
    const char *d = s.data();
    size_t n = s.size(), i = 0, len = 0;
    auto put = [&](char c) {
        if (len < cap) out[len] = c;
        len++;
    };
    while (i < n) {
        // Bytes up to the next backslash stand for themselves.
        const void *bs = std::memchr(d + i, '\\', n - i);
        size_t run = (bs ? size_t(static_cast<const char *>(bs) - d) : n) - i;
        if (len < cap) std::memcpy(out + len, d + i, std::min(run, cap - len));
        len += run;
        i += run;
        if (i == n) break;
        if (i + 1 == n) {
            put('\\');
            break;
        }
        char c = d[++i];
        int h1, h2;
        if (c == 'n')
            put('\n');
        else if (c == 'r')
            put('\r');
        else if (c == 't')
            put('\t');
        else if (c == 'x' && i + 2 < n && (h1 = hex_value(d[i + 1])) >= 0 &&
                 (h2 = hex_value(d[i + 2])) >= 0) {
            put(char(h1 * 16 + h2));
            i += 2;
        } else
            put(c);
        i++;
    }
    return len;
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
    std::string escaped;
    auto write_quoted = [&] { // from here on the value is its quoted, escaped form
        escaped = escape(text->data(), text->size());
        text = &escaped;
        quoted = true;
        quotes = 2;
    };
    // An unquoted value the reader would not take back as it stands is
    // written quoted and escaped: one that begins with a double quote (read
    // as a quoted value) or has blanks at its edges (trimmed). A value read
    // from a file is such only when it was joined from pieces quoted
    // differently; the program's own unquoted values (numbers, True, False)
    // never are.
    if (!quoted && !text->empty() &&
        (text->front() == '"' || is_blank((unsigned char)text->front()) || is_blank((unsigned char)text->back())))
        write_quoted();
    if (!piece_like && text->size() <= piece_len && it.tag.size() + 3 + text->size() + quotes <= max_line) {
        line.assign(it.tag);
        line += " = ";
        if (quoted) line += '"';
        line += *text;
        if (quoted) line += '"';
        line += "\r\n";
        return put_bytes(f, line, &err) ? 0 : err;
    }
    if (!quoted) write_quoted();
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
        item.key = fold_key(tag, std::strlen(tag));
        item.hash = key_hash(item.key);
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
        ini_section *sec = find_section(doc, make_lookup_key(section));
        if (!sec) return 0;
        key_place place = find_key(sec, make_lookup_key(tag));
        if (place.count == 0) return 0;
        *out = &sec->items[place.first];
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
        finish_lines(&r);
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
        else
            finish_lines(&r);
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
    size_t cap = size_t(size - 1), n;
    if (it->quoted) {
        if (it->value.empty()) return 0;
        n = std::min(unescape(it->value, buf, cap), cap);
    } else {
        const char *b = it->value.data(), *e = b + it->value.size();
        trim(&b, &e);
        if (b == e) return 0;
        n = std::min(it->value.size(), cap);
        std::memcpy(buf, it->value.data(), n);
    }
    buf[n] = '\0';
    return 1;
}

int ini_get_string_length(ini_doc *doc, const char *section, const char *tag) {
    const ini_item *it = nullptr;
    if (find_item(doc, section, tag, &it) != 1) return 0;
    size_t n = it->quoted ? unescape(it->value, nullptr, 0) : it->value.size();
    return int(std::min<size_t>(n, 0x7fffffff));
}

int ini_section_exists(ini_doc *doc, const char *section) {
    if (!doc || !section) return 0;
    return find_section(doc, make_lookup_key(section)) ? 1 : 0;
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
    ini_section *sec = find_section(doc, make_lookup_key(section));
    return sec ? int(sec->items.size()) : 0;
}

/* 1 with the tag copied, 0 with "" when there is no n-th item, -65 for a null
 * argument or size < 1. */
int ini_item_tag(ini_doc *doc, const char *section, int n, char *buf, int size) {
    if (!doc || !section || !buf || size < 1) return INI_ERR_MISSING_ARGUMENT;
    buf[0] = '\0';
    ini_section *sec = find_section(doc, make_lookup_key(section));
    if (!sec || n < 1 || size_t(n) > sec->items.size()) return 0;
    copy_name(sec->items[size_t(n) - 1].tag, buf, size);
    return 1;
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
