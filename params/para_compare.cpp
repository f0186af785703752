/*
 * Comparing two parameter blocks parameter by parameter, with the names of
 * the parameter file's sections and the values as the panels show them;
 * writing the differences as CSV. Pure: no panels, no Qt.
 */
#include "params/para_compare.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "params/conditions.h"
#include "params/para_file.h"

namespace {

/* Names of the filter words in block order (a2 before a1), as the file's
 * keys name them. */
const char *const filter_word_names[18] = {
    "Initial gain",       "Stage 0: coeff. a2", "Stage 0: coeff. a1",
    "Stage 0: coeff. b0", "Stage 0: coeff. b1", "Stage 0: coeff. b2",
    "Stage 1: coeff. a2", "Stage 1: coeff. a1", "Stage 1: coeff. b0",
    "Stage 1: coeff. b1", "Stage 1: coeff. b2", "Stage 2: coeff. a2",
    "Stage 2: coeff. a1", "Stage 2: coeff. b0", "Stage 2: coeff. b1",
    "Stage 2: coeff. b2", "Final shift value",  "Use filtered value instead of value"};

// The byte offset of scan_interval halved gives its 16-bit word index, the form in which
// show_value meets it as s.word.
const int scan_word = static_cast<int>(offsetof(para_block, scan_interval) / 2);

/* The teach values: 32-bit 16.16 fixed-point fields, shown in digits. */
bool is_teach_word(int word) {
    // Each teach range covers 24 words from its first reference field, which is 12 of the 32-bit
    // fields; for example a0 + 23 counts as a teach word and a0 + 24 does not.
    const int a0 = static_cast<int>(offsetof(para_block, reference0_a) / 2);
    const int b0 = static_cast<int>(offsetof(para_block, reference0_b) / 2);
    return (word >= a0 && word < a0 + 24) || (word >= b0 && word < b0 + 24);
}

// Reinterprets the raw word as signed, so 0xFFFF is shown as -1.
int16_t word16(const uint16_t *w, int i) {
    return static_cast<int16_t>(w[i]);
}
// The low word comes first: w[i] = 0x8000 and w[i + 1] = 0x0001 give 0x00018000 = 98304.
int32_t word32(const uint16_t *w, int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(w[i]) | (static_cast<uint32_t>(w[i + 1]) << 16));
}

// Compares `words` consecutive words starting at `word`; any differing byte counts as a
// difference.
bool differs(const uint16_t *a, const uint16_t *b, int word, int words) {
    return std::memcmp(a + word, b + word, sizeof(uint16_t) * static_cast<size_t>(words)) != 0;
}

// Any nonzero value is On.
void show_bool(int16_t v, char *out) {
    std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%s", v ? "On" : "Off");
}

/* A value section's field as its control shows it. */
void show_value(const uint16_t *w, const para_section_info &s, char *out) {
    // The teach test must come before the plain 2-word case; for example a teach field holding
    // 98304 is shown as 98304 / 65536.0 = "1.5".
    if (s.words == 2 && is_teach_word(s.word)) {
        std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%.10g", word32(w, s.word) / 65536.0);
    } else if (s.words == 2) {
        // Other 2-word fields are shown as a signed 32-bit integer.
        std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%ld", static_cast<long>(word32(w, s.word)));
    } else if (s.word == scan_word) {
        // The scan interval is held in 1/60 us units: 600 is shown as "10", and 90 is shown as
        // "1.5".
        const int v = word16(w, s.word);
        if (v % 60 == 0)
            std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%d", v / 60);
        else // not a whole microsecond: the panel cannot show it exactly
            std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%.4g", v / 60.0);
    } else {
        // Any other field is shown as a signed 16-bit number.
        std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%d", word16(w, s.word));
    }
}

void show_section(const uint16_t *w, const para_section_info &s, char *out) {
    // Only walk's whole-section entries reach here, because filter and scaling sections always
    // arrive with a key and fill formats those itself; every other field kind falls to show_value.
    switch (s.field) {
    case PARA_FIELD_BOOL:
        show_bool(word16(w, s.word), out);
        break;
    case PARA_FIELD_EVAL_MODE: {
        const int m = word16(w, s.word);
        // A mode outside 0..EVAL_MODE_COUNT-1 is shown as a bare number, so eval_modes_options is
        // only indexed inside that range.
        if (m >= 0 && m < EVAL_MODE_COUNT)
            std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%d: %s", m, eval_modes_options[m]);
        else
            std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%d", m);
        break;
    }
    case PARA_FIELD_CONDITION: {
        char text[COND_TEXT_SIZE] = "";
        // cond_text is given the section's first word and its condition kind; the buffer starts as
        // an empty string.
        cond_text(w + s.word, s.cond_kind, text);
        std::snprintf(out, PARA_DIFF_VALUE_SIZE, "%s", text);
        break;
    }
    default:
        show_value(w, s, out);
        break;
    }
}

/* Visits every differing parameter in order: fn(name, key, word, words,
 * kind) with key null for a whole section. */
template <typename Fn> int walk(const uint16_t *a, const uint16_t *b, Fn fn) {
    // Every word that some section holds is marked here, so the second pass reports only leftover
    // words, once each.
    bool covered[PARA_WORDS] = {};
    int n = 0;
    for (int i = 0; i < PARA_FILE_SECTIONS; i++) {
        para_section_info s;
        // A section that para_file_section refuses leaves its words unmarked, so differences in
        // those words still appear later as "Word N".
        if (para_file_section(i, &s) != 0) continue;
        for (int k = 0; k < s.words; k++)
            covered[s.word + k] = true;
        // The words are marked before this test, so a section whose values are equal is still kept
        // out of the leftover pass.
        if (!differs(a, b, s.word, s.words)) continue;
        // A filter section gives one entry per differing word, each named from filter_word_names
        // by its position in the section.
        if (s.field == PARA_FIELD_FILTER) {
            for (int k = 0; k < s.words; k++)
                if (a[s.word + k] != b[s.word + k]) n += fn(s, filter_word_names[k], s.word + k, 1);
        } else if (s.field == PARA_FIELD_SCALING) {
            static const char *const keys[3] = {"Gain", "Shift", "Offset"};
            // Gain is word 0 and Shift is word 1, each one word long, and Offset is words 2 and 3
            // as a 32-bit value; if only the Offset's high word differs there is a single "Offset"
            // entry with 2 words.
            static const int at[3] = {0, 1, 2}, len[3] = {1, 1, 2};
            for (int k = 0; k < 3; k++)
                if (differs(a, b, s.word + at[k], len[k])) n += fn(s, keys[k], s.word + at[k], len[k]);
        } else {
            // Any other section kind gives a single entry for the whole section.
            n += fn(s, nullptr, s.word, s.words);
        }
    }
    for (int w = 0; w < PARA_WORDS; w++)
        if (!covered[w] && a[w] != b[w]) {
            para_section_info s = {nullptr, -1, w, 1, -1};
            n += fn(s, nullptr, w, 1);
        }
    // n counts every entry the callback accepted, which is also what the callers return.
    return n;
}

void fill(para_diff *d, const uint16_t *a, const uint16_t *b, const para_section_info &s, const char *key,
          int word, int words) {
    d->word = word;
    if (!s.name) {
        // A word no parameter file holds: reserved words and the
        // application word, shown in hex.
        std::snprintf(d->name, sizeof d->name, "Word %d", word);
        // Both leftover values are shown as raw hex, for example 0x00FF.
        std::snprintf(d->value_a, sizeof d->value_a, "0x%04X", a[word]);
        std::snprintf(d->value_b, sizeof d->value_b, "0x%04X", b[word]);
        return;
    }
    // A null key means a whole section, named and shown the way its control shows it.
    if (!key) {
        std::snprintf(d->name, sizeof d->name, "%s", s.name);
        show_section(a, s, d->value_a);
        show_section(b, s, d->value_b);
        return;
    }
    std::snprintf(d->name, sizeof d->name, "%s: %s", s.name, key);
    // Word 17 of a filter section is the use-filtered flag, shown as On or Off; the other filter
    // words are shown as signed numbers.
    if (s.field == PARA_FIELD_FILTER && word == s.word + 17) {
        show_bool(word16(a, word), d->value_a);
        show_bool(word16(b, word), d->value_b);
    } else if (words == 2) {
        std::snprintf(d->value_a, sizeof d->value_a, "%ld", static_cast<long>(word32(a, word)));
        std::snprintf(d->value_b, sizeof d->value_b, "%ld", static_cast<long>(word32(b, word)));
    } else {
        std::snprintf(d->value_a, sizeof d->value_a, "%d", word16(a, word));
        std::snprintf(d->value_b, sizeof d->value_b, "%d", word16(b, word));
    }
}

std::string csv_field(const char *text) {
    // Text containing no comma, quote, CR or LF is returned unchanged; otherwise `a "b"` becomes
    // `"a ""b"""`.
    if (!std::strpbrk(text, ",\"\r\n")) return text;
    std::string q = "\"";
    for (const char *p = text; *p; p++) {
        if (*p == '"') q += '"';
        q += *p;
    }
    return q + "\"";
}

} // namespace

int para_compare(const para_block *a, const para_block *b, para_diff *out, int max) {
    uint16_t wa[PARA_WORDS], wb[PARA_WORDS];
    // Both blocks are flattened to word arrays, and all comparisons work on those arrays.
    para_to_words(a, wa);
    para_to_words(b, wb);
    int written = 0;
    return walk(wa, wb, [&](const para_section_info &s, const char *key, int word, int words) {
        // The callback returns 1 even when out is full or null, so the return value counts every
        // difference; with max 0 the function only counts.
        if (out && written < max) fill(&out[written++], wa, wb, s, key, word, words);
        return 1;
    });
}

int para_compare_summary(const para_block *a, const para_block *b, int names, char *text, int size) {
    // When there is no room for text, nothing is compared and the result is 0.
    if (!text || size <= 0) return 0;
    text[0] = 0;
    uint16_t wa[PARA_WORDS], wb[PARA_WORDS];
    para_to_words(a, wa);
    para_to_words(b, wb);
    std::string list;
    int listed = 0;
    const int total = walk(wa, wb, [&](const para_section_info &s, const char *key, int word, int words) {
        // Only the first `names` entries are formatted; with 5 differences and names = 3 the text
        // is "A, B, C and 2 more".
        if (listed < names) {
            para_diff d;
            fill(&d, wa, wb, s, key, word, words);
            // The post-increment puts the separator before every name except the first.
            if (listed++) list += ", ";
            list += d.name;
        }
        return 1;
    });
    if (total > listed) list += " and " + std::to_string(total - listed) + " more";
    // snprintf cuts a long list to size - 1 characters and always terminates it.
    std::snprintf(text, static_cast<size_t>(size), "%s", list.c_str());
    return total;
}

int para_diff_write_csv(const char *path, const para_diff *diffs, int count, const char *label_a,
                        const char *label_b) {
    // A count of 0 with null diffs is allowed and writes the header line only.
    if (!path || count < 0 || (count > 0 && !diffs)) return -1;
    // Binary mode writes the CR LF line ends exactly as they are built here.
    std::FILE *f = std::fopen(path, "wb");
    if (!f) return -1;
    // The whole file is built in memory, so a single fwrite and its size check catch a short
    // write.
    std::string all =
        "Parameter," + csv_field(label_a ? label_a : "") + "," + csv_field(label_b ? label_b : "") + "\r\n";
    for (int i = 0; i < count; i++)
        all += csv_field(diffs[i].name) + "," + csv_field(diffs[i].value_a) + "," +
               csv_field(diffs[i].value_b) + "\r\n";
    const bool ok = std::fwrite(all.data(), 1, all.size(), f) == all.size();
    // fclose is checked as well, because buffered data can fail when it is flushed; either failure
    // removes the file.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(path);
        return -1;
    }
    return 0;
}
