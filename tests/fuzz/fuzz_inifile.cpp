/*
 * Fuzz target for the settings file reader on its own, in memory: reads the
 * input as a settings text and walks what was read (every section by number
 * and by name, every item by number; the text and length of the first
 * max_tag_lookups items through their tags), trapping when the document
 * contradicts itself. Kept light so that it runs many inputs a second: the
 * bound keeps inputs of hundreds of items from spending their time in the
 * walk rather than in the reader. The writer and the typed getters have
 * their own target (fuzz_inifile_roundtrip.cpp).
 */
#include "support/inifile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property failed: %s\n", what);
        __builtin_trap();
    }
}

char name[1024], tag[1024], value[4096]; // reused by every input

const int max_tag_lookups = 32; // items of one input looked up by their tags

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ini_doc *doc = ini_new(0);
    check(doc != nullptr, "new document");
    check(ini_read_from_memory(doc, reinterpret_cast<const char *>(data), size) == 0,
          "reading from memory succeeds");
    int sections = ini_section_count(doc);
    check(sections >= 0, "section count");
    int lookups = max_tag_lookups;
    for (int s = 1; s <= sections; s++) {
        check(ini_section_name(doc, s, name, sizeof name) == 1, "section name");
        check(ini_section_exists(doc, name) == 1, "section found by its own name");
        int items = ini_item_count(doc, name);
        check(items >= 0, "item count");
        for (int i = 1; i <= items; i++) {
            check(ini_item_tag(doc, name, i, tag, sizeof tag) == 1, "item tag");
            if (lookups == 0) continue;
            lookups--;
            int rc = ini_get_string(doc, name, tag, value, sizeof value);
            int length = ini_get_string_length(doc, name, tag);
            check(rc >= 0 && length >= 0, "the item's own tag finds it");
            check(std::strlen(value) <= (size_t)length, "text within its length");
        }
        check(ini_item_tag(doc, name, items + 1, tag, sizeof tag) == 0, "no item past the end");
    }
    check(ini_section_name(doc, sections + 1, name, sizeof name) == 0, "no section past the end");
    ini_dispose(doc);
    return 0;
}
