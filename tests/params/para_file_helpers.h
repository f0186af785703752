/*
 * Shared helpers of the parameter file tests: a document holder, a scratch
 * folder, the fields the file form carries and blocks whose fields all
 * differ.
 */
#ifndef KORVEX_TESTS_PARAMS_PARA_FILE_HELPERS_H
#define KORVEX_TESTS_PARAMS_PARA_FILE_HELPERS_H

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "params/para_file.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct doc_holder {
    ini_doc *doc = ini_new(0);
    ~doc_holder() { ini_dispose(doc); }
};

fs::path scratch_dir() {
    fs::path dir = fs::temp_directory_path() / ("korvex_params_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

/* What the file form carries of each field, from the field's meaning. */
const std::set<std::string> boolean_fields = {"normalisation_a",    "normalisation_b",   "linearisation_a",
                                              "linearisation_b",    "dirt_output",       "timer_mode_a",
                                              "timer_mode_b",       "derivation_a",      "derivation_b",
                                              "iir_use_filtered_a", "iir_use_filtered_b"};
const std::set<std::string> not_in_file = {"qdx_word", "reserved_212", "reserved_448", "reserved_454"};
const std::set<std::string> combined_without_r2 = {"eval_cond_a", "eval_cond_b", "norm_cond"};

void set16(para_block *b, int offset, uint16_t v) {
    std::memcpy(reinterpret_cast<char *>(b) + offset, &v, 2);
}
void set32(para_block *b, int offset, int32_t v) {
    std::memcpy(reinterpret_cast<char *>(b) + offset, &v, 4);
}

/* A block in which every field that a file carries holds its own value,
 * within what the file form can hold: booleans 0/1 (alternating, starting
 * with `flag`), the scan interval a multiple of 60, condition bits only in
 * the registers the section keeps. `seed` shifts every value. */
para_block distinct_block(int seed, int flag) {
    para_block b;
    std::memset(&b, 0, sizeof b);
    int n = 0;
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        std::string name = field.name;
        n++;
        if (field.kind == PF_S32) {
            set32(&b, field.offset, (seed + n) * 65536 * ((n % 2) ? 1 : -1) + n);
        } else if (field.kind == PF_EVENT_COND) {
            set16(&b, field.offset, static_cast<uint16_t>((seed + n) & 0xFF));
            set16(&b, field.offset + 2, static_cast<uint16_t>((seed + 3 * n) & 0xFF));
        } else if (field.kind == PF_COMB_COND) {
            bool r2 = !combined_without_r2.count(name);
            uint16_t w[7] = {static_cast<uint16_t>((seed + n) & 0xFF),
                             static_cast<uint16_t>((seed + 2 * n) & 0xFF),
                             static_cast<uint16_t>(r2 ? (seed + 5 * n) & 0x3FF : 0),
                             static_cast<uint16_t>((seed + 3 * n) & 0xFF),
                             static_cast<uint16_t>((seed + 4 * n) & 0xFF),
                             static_cast<uint16_t>(r2 ? (seed + 7 * n) & 0x3FF : 0),
                             static_cast<uint16_t>((seed + n) % 4)};
            std::memcpy(reinterpret_cast<char *>(&b) + field.offset, w, sizeof w);
        } else if (boolean_fields.count(name)) {
            set16(&b, field.offset, static_cast<uint16_t>((n + flag) % 2));
        } else if (name == "scan_interval") {
            set16(&b, field.offset, static_cast<uint16_t>(60 * (seed + 100)));
        } else {
            set16(&b, field.offset,
                  static_cast<uint16_t>(static_cast<int16_t>((n % 2 ? 1 : -1) * (seed * 7 + n * 13))));
        }
    }
    return b;
}

/* Field-by-field comparison with the field's name in the message. */
void expect_same_fields(const para_block &got, const para_block &want) {
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        const unsigned char *g = reinterpret_cast<const unsigned char *>(&got) + field.offset;
        const unsigned char *w = reinterpret_cast<const unsigned char *>(&want) + field.offset;
        EXPECT_EQ(std::vector<unsigned char>(g, g + field.size),
                  std::vector<unsigned char>(w, w + field.size))
            << "field " << field.name;
    }
}

/* What a block read from a file holds: the written fields, and where the
 * file carries nothing the target's previous content. */
para_block expected_after_read(const para_block &written, const para_block &previous) {
    para_block want = written;
    for (int f = 0; f < para_field_count; f++) {
        if (!not_in_file.count(para_fields[f].name)) continue;
        std::memcpy(reinterpret_cast<char *>(&want) + para_fields[f].offset,
                    reinterpret_cast<const char *>(&previous) + para_fields[f].offset, para_fields[f].size);
    }
    return want;
}

void clear_conditions(para_block &b) {
    for (const para_field *f = para_fields; f < para_fields + para_field_count; f++)
        if (f->kind == PF_EVENT_COND || f->kind == PF_COMB_COND)
            std::memset(reinterpret_cast<char *>(&b) + f->offset, 0, f->size);
}

/* Puts bits into the condition words that a file does not carry (register 2
 * of event conditions and of the evaluation and normalisation conditions),
 * so that a read must clear them. */
void dirty_unfiled_words(para_block &b) {
    for (const para_field *f = para_fields; f < para_fields + para_field_count; f++) {
        uint16_t *w = reinterpret_cast<uint16_t *>(reinterpret_cast<char *>(&b) + f->offset);
        if (f->kind == PF_EVENT_COND) w[2] = 0x0155;
        if (f->kind == PF_COMB_COND && combined_without_r2.count(f->name)) w[2] = w[5] = 0x02AA;
    }
}

std::vector<std::string> section_names(ini_doc *doc) {
    std::vector<std::string> out;
    char name[128];
    for (int s = 1; s <= ini_section_count(doc); s++) {
        ini_section_name(doc, s, name, sizeof name);
        out.push_back(name);
    }
    return out;
}

int count_sections_with_key(ini_doc *doc, const char *key) {
    int n = 0, value = 0;
    for (const std::string &s : section_names(doc))
        n += ini_get_int(doc, s.c_str(), key, &value) > 0;
    return n;
}

} // namespace

#endif
