/*
 * The connection description and the parsing of typed connection settings
 * (see connection_settings.h).
 */
#include "link/connection_settings.h"

#include "link/rs232.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>

// Holds at most 63 characters plus the terminator; apply_panel_id is the only code here that
// writes it.
char panel_id[64] = "";

int parse_decimal_text(const char *text, long *value) {
    while (*text == ' ' || *text == '\t')
        text++;
    // A digit must follow the leading blanks, so a sign or any other character is rejected before
    // strtol runs ("-5" and "+5" both return 0).
    if (!std::isdigit((unsigned char)*text)) return 0;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Only blanks may follow the number: "12 " stores 12, while "12 x" returns 0 and leaves value
    // unchanged.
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
    // Only all-upper or all-lower "COM" is stripped here; " COM3 " becomes "3 ", which gives 3.
    if (std::strncmp(text, "COM", 3) == 0 || std::strncmp(text, "com", 3) == 0) text += 3;
    long v;
    if (!parse_decimal_text(text, &v) || v > 255) return -1;
    return (int)v;
}

int parse_serial_port(const char *text) {
    if (!text) return -1;
    // The whole text is tried as a COM port first, so "COM1 (ttyS0)" fails here because of its
    // description and is cut down below.
    const int com = parse_com_port(text);
    if (com >= 0) return com;
    while (*text == ' ' || *text == '\t')
        text++;
    // The device part: up to the list's description, without trailing blanks.
    std::string token(text);
    // The text is cut at each separator in turn, so "ttyUSB0 - FT232R USB UART" leaves "ttyUSB0".
    for (const char *sep : {" (", " - "}) {
        const size_t at = token.find(sep);
        if (at != std::string::npos) token.resize(at);
    }
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t'))
        token.pop_back();
    // Longer names would not survive the port list and the settings file.
    if (token.empty() || token.size() > TAB1_PORT_NAME_MAX) return -1;
    // Any token starting with COM in any case is handed to parse_com_port and never looked up as a
    // device.
    if (strncasecmp(token.c_str(), "COM", 3) == 0) return parse_com_port(token.c_str());
    if (token[0] == '/') {
        if (token.find("/../") != std::string::npos) return -1;
        const int port = rs232_port_for_device(token.c_str());
        return port >= 0 ? port : -1;
    }
    if (!std::isalpha((unsigned char)token[0])) return -1;
    for (char ch : token)
        if (!std::isalnum((unsigned char)ch) && ch != '_' && ch != '-') return -1;
    // A bare name is looked up as a device under /dev.
    const int port = rs232_port_for_device(("/dev/" + token).c_str());
    return port >= 0 ? port : -1;
}

void serial_port_name(int port, char *buf, int size) {
    if (!buf || size <= 0) return;
    // Only a parameter error empties buf; otherwise buf holds what rs232_port_name wrote.
    if (rs232_port_name(port, buf, size) == RS232_ERR_PARAMETER) buf[0] = 0;
}

void apply_panel_id(const char *text) {
    std::snprintf(panel_id, sizeof panel_id, "%s", text ? text : "");
    ui_set_text(tab5, TAB5_PANEL_ID, panel_id);
    char title[160];
    // The separator appears only with a non-empty description, giving "<version> - Lab - Main" for
    // "Lab", or "<version> - Main" for an empty one.
    const char *sep = panel_id[0] ? " - " : "";
    std::snprintf(title, sizeof title, "%s%s%s - Main", pc_version_str, sep, panel_id);
    ui_set_panel_title(mpanel, title);
    std::snprintf(title, sizeof title, "%s%s%s - Oscillograph", pc_version_str, sep, panel_id);
    ui_set_panel_title(osci1, title);
}
