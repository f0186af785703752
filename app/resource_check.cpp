/*
 * The resource file checked against the inventory (resource_check.h).
 */
#include "app/resource_check.h"

#include "panels/userif.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <cstdio>
#include <cstring>
#include <string>

// Linear search of uir_panels by resource number, where the first match wins; the "?" fallback
// keeps the load and check messages printable when a number has no entry.
const char *uir_panel_name(int resource) {
    for (int i = 0; i < uir_panel_count; i++)
        if (uir_panels[i].resource == resource) return uir_panels[i].name;
    return "?";
}

namespace {

// A callback name the program knows: registered, or named in the
// inventory (a feature whose callbacks are registered elsewhere).
bool known_callback(const char *name) {
    // A name counts as known if the platform registry has it, or if any panel entry or control
    // entry of the inventory names it; entries with a null callback are skipped before strcmp.
    if (ui_find_callback(name)) return true;
    for (int i = 0; i < uir_panel_count; i++)
        if (uir_panels[i].callback && std::strcmp(uir_panels[i].callback, name) == 0) return true;
    for (int i = 0; i < uir_inventory_count; i++)
        if (uir_inventory[i].callback && std::strcmp(uir_inventory[i].callback, name) == 0) return true;
    return false;
}

} // namespace

// If no ini_doc can be created or the file cannot be read, this returns 0, leaving the failure to
// the panel load. Sections are numbered from 1. A section with no non-empty Callback key is
// skipped. The loop stops at the first unknown name, so problem describes only that one.
int check_callback_names(const char *path, char *problem, int size) {
    ini_doc *doc = ini_new(0);
    if (!doc) return 0;
    int rc = 0;
    if (ini_read_from_file(doc, path) == 0) {
        char section[256], name[256];
        const int sections = ini_section_count(doc);
        for (int s = 1; s <= sections && rc == 0; s++) {
            if (ini_section_name(doc, s, section, sizeof section) != 1) continue;
            if (ini_get_string(doc, section, "Callback", name, sizeof name) <= 0 || !name[0]) continue;
            if (known_callback(name)) continue;
            std::snprintf(problem, (size_t)size,
                          "The resource file\n%s\ndoes not fit this program: [%s] names the callback \"%s\", "
                          "which the program does not have.",
                          path, section, name);
            rc = -1;
        }
    }
    ini_dispose(doc);
    return rc;
}

// Walks the whole inventory but looks only at entries for this resource number. A negative kind
// from ui_get_kind is reported as a missing control, and any other mismatch as the wrong kind.
// Only the first failing control is described.
int check_panel_controls(const char *path, int resource, int panel, char *problem, int size) {
    for (int i = 0; i < uir_inventory_count; i++) {
        const uir_control_ref &r = uir_inventory[i];
        if (r.resource != resource) continue;
        const int kind = ui_get_kind(panel, r.control);
        if (kind == r.kind) continue;
        std::snprintf(
            problem, (size_t)size,
            "The resource file\n%s\ndoes not fit this program: panel \"%s\" (%i), control %i (%s) %s.", path,
            uir_panel_name(r.resource), r.resource, r.control, r.role,
            kind < 0 ? "is missing" : "is of another kind");
        return -1;
    }
    return 0;
}

void report_resource_problem(const char *problem) {
    std::fprintf(stderr, "korvex-scope: %s\n", problem);
    ui_message_popup("Resource file", problem);
}
