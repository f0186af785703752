/*
 * The connection description and the parsing of typed connection settings
 * (see connection_settings.h).
 */
#include "link/connection_settings.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char panel_id[64] = "";

int parse_decimal_text(const char *text, long *value) {
    while (*text == ' ' || *text == '\t')
        text++;
    if (!std::isdigit((unsigned char)*text)) return 0;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    while (*end == ' ' || *end == '\t')
        end++;
    if (*end) return 0;
    *value = v;
    return 1;
}

int parse_com_port(const char *text) {
    if (!text) return -1;
    while (*text == ' ' || *text == '\t')
        text++;
    if (std::strncmp(text, "COM", 3) == 0 || std::strncmp(text, "com", 3) == 0) text += 3;
    long v;
    if (!parse_decimal_text(text, &v) || v > 255) return -1;
    return (int)v;
}

void apply_panel_id(const char *text) {
    std::snprintf(panel_id, sizeof panel_id, "%s", text ? text : "");
    ui_set_text(tab5, TAB5_PANEL_ID, panel_id);
    char title[160];
    const char *sep = panel_id[0] ? " - " : "";
    std::snprintf(title, sizeof title, "%s%s%s - Main", pc_version_str, sep, panel_id);
    ui_set_panel_title(mpanel, title);
    std::snprintf(title, sizeof title, "%s%s%s - Oscillograph", pc_version_str, sep, panel_id);
    ui_set_panel_title(osci1, title);
}
