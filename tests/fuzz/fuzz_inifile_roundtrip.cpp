/*
 * Fuzz target for the settings file writer, the getters and the put
 * operations, all in memory. Reads the input as a settings text, calls every
 * getter on every section and tag found, then checks three properties and
 * traps when one fails:
 * - writing the document (through the serializer the file writer uses) and
 *   reading the text back gives the same sections, tags and getter results
 *   (unless the writer refuses an item it cannot hold, with its own error
 *   code);
 * - a put replaces every item with its tag by one item that the getter finds;
 * - any string put, written and read back is returned unchanged.
 * The durable file path (temporary file, sync, rename) is left to the tests:
 * here it would only cost time per input.
 */
#include "support/inifile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property failed: %s\n", what);
        __builtin_trap();
    }
}

// Appends every value's getter results to out; the record of one document.
void describe_item(ini_doc *doc, const char *sec, const char *tag, std::string &out) {
    static std::vector<char> buf(1 << 16);
    char num[64];
    int rc = ini_get_string(doc, sec, tag, buf.data(), int(buf.size()));
    out += "s" + std::to_string(rc) + ":" + buf.data() + "|";
    int len = ini_get_string_length(doc, sec, tag);
    out += "n" + std::to_string(len) + "|";
    int small_rc = ini_get_string(doc, sec, tag, buf.data(), 3);
    check(small_rc == rc && std::strlen(buf.data()) <= 2, "string getter truncates to size - 1");

    int i = -7;
    rc = ini_get_int(doc, sec, tag, &i);
    check(rc == 1 || i == -7, "int getter leaves destination on failure");
    out += "i" + std::to_string(rc) + ":" + std::to_string(i) + "|";
    unsigned u = 7;
    rc = ini_get_uint(doc, sec, tag, &u);
    check(rc == 1 || u == 7, "uint getter leaves destination on failure");
    out += "u" + std::to_string(rc) + ":" + std::to_string(u) + "|";
    double d = 0.5;
    rc = ini_get_double(doc, sec, tag, &d);
    check(rc == 1 || d == 0.5, "double getter leaves destination on failure");
    std::snprintf(num, sizeof num, "%a", std::isnan(d) ? NAN : d);
    out += "d" + std::to_string(rc) + ":" + num + "|";
    int b = 9;
    rc = ini_get_bool(doc, sec, tag, &b);
    check(rc == 1 || b == 9, "bool getter leaves destination on failure");
    out += "b" + std::to_string(rc) + ":" + std::to_string(b) + "\n";
}

std::string describe(ini_doc *doc) {
    std::string out;
    static std::vector<char> name(1024), tag(1024);
    int sections = ini_section_count(doc);
    for (int s = 1; s <= sections; s++) {
        check(ini_section_name(doc, s, name.data(), int(name.size())) == 1, "section name");
        check(ini_section_exists(doc, name.data()) == 1, "section found by its own name");
        out += "[" + std::string(name.data()) + "]\n";
        int items = ini_item_count(doc, name.data());
        for (int i = 1; i <= items; i++) {
            check(ini_item_tag(doc, name.data(), i, tag.data(), int(tag.size())) == 1, "item tag");
            out += std::string(tag.data()) + "=";
            describe_item(doc, name.data(), tag.data(), out);
            ini_item_line(doc, name.data(), tag.data());
        }
        check(ini_item_tag(doc, name.data(), items + 1, tag.data(), int(tag.size())) == 0,
              "no item past the end");
    }
    check(ini_section_name(doc, sections + 1, name.data(), int(name.size())) == 0, "no section past the end");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *text = reinterpret_cast<const char *>(data);

    ini_doc *doc = ini_new(0);
    check(ini_read_from_memory(doc, text, size) == 0, "reading from memory succeeds");
    std::string before = describe(doc);

    char *written = nullptr;
    size_t written_size = 0;
    int rc = ini_write_to_memory(doc, &written, &written_size);
    check(rc == 0 || rc == INI_ERR_INVALID_NAME, "write succeeds or refuses an item");
    if (rc == 0) {
        ini_doc *back = ini_new(0);
        check(ini_read_from_memory(back, written, written_size) == 0, "reading the written text succeeds");
        check(describe(back) == before, "write and read back keeps every value");
        ini_dispose(back);
    }
    ini_free_text(written);

    // A put over the first tag of the last section leaves one such item.
    char sec[1024], tag[1024];
    int sections = ini_section_count(doc);
    if (sections > 0 && ini_section_name(doc, sections, sec, sizeof sec) == 1 &&
        ini_item_count(doc, sec) > 0 && ini_item_tag(doc, sec, 1, tag, sizeof tag) == 1) {
        int count = ini_item_count(doc, sec);
        if (ini_put_int(doc, sec, tag, -123456) == 0) {
            int v = 0;
            check(ini_get_int(doc, sec, tag, &v) == 1 && v == -123456, "put value is found");
            check(ini_item_count(doc, sec) <= count, "put replaces instead of adding");
            char first[1024];
            ini_item_tag(doc, sec, 1, first, sizeof first);
            check(std::strcmp(first, tag) == 0, "put keeps the place of the first item");
        }
    }
    ini_dispose(doc);

    // Any string (up to its first zero byte) survives put, write and read.
    std::string value(text, strnlen(text, size));
    ini_doc *fresh = ini_new(1);
    check(ini_put_string(fresh, "Fuzz", "Value", value.c_str()) == 0, "put string");
    check(ini_put_double(fresh, "Fuzz", "Number", std::strtod(value.c_str(), nullptr)) == 0, "put double");
    check(ini_write_to_memory(fresh, &written, &written_size) == 0, "write of a put string");
    ini_doc *reread = ini_new(1);
    check(ini_read_from_memory(reread, written, written_size) == 0, "read of a put string");
    ini_free_text(written);
    std::vector<char> buf(value.size() + 1);
    rc = ini_get_string(reread, "fuzz", "value", buf.data(), int(buf.size()));
    check(rc == (value.empty() ? 0 : 1) && value == buf.data(), "string round trip");
    double original = std::strtod(value.c_str(), nullptr), got = 0;
    check(ini_get_double(reread, "Fuzz", "Number", &got) == 1, "double round trip converts");
    check(got == original || (std::isnan(original) && std::isnan(got)) ||
              std::fabs(got - original) <= std::fabs(original) * 1e-15,
          "double round trip keeps 16 digits");
    ini_dispose(reread);
    ini_dispose(fresh);
    return 0;
}
