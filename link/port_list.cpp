/*
 * The connection panel's serial port list (see port_list.h). Panel code:
 * the devices come from platform/serial_ports.
 */
#include "link/port_list.h"

#include "link/connection_settings.h"
#include "platform/serial_ports.h"
#include "platform/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/* 1 when the label is a recently used port (its own plain name), 0 when it
 * is the entry of a device present (a name with a description). */
bool is_plain_name(const char *label) {
    const int port = parse_serial_port(label);
    if (port < 0) return false;
    char name[TAB1_PORT_NAME_MAX + 1];
    serial_port_name(port, name, sizeof name);
    return std::strcmp(name, label) == 0;
}

} // namespace

void port_list_label(const char *name, const char *description, char *label, int size) {
    char *end = nullptr;
    if (std::strncmp(name, "ttyS", 4) == 0 && name[4] >= '0' && name[4] <= '9') {
        const long n = std::strtol(name + 4, &end, 10);
        if (*end == 0 && n < 255) {
            std::snprintf(label, (size_t)size, "COM%ld (%s)", n + 1, name);
            return;
        }
    }
    if (description && description[0])
        std::snprintf(label, (size_t)size, "%s - %s", name, description);
    else
        std::snprintf(label, (size_t)size, "%s", name);
}

void port_list_strip_devices(int panel, int control) {
    int count = 0;
    ui_list_count(panel, control, &count);
    for (int i = count - 1; i >= 0; i--) {
        char label[TAB1_PORT_NAME_MAX + 64] = "";
        if (ui_list_get_label(panel, control, i, label, sizeof label) == UI_OK && !is_plain_name(label))
            ui_list_delete(panel, control, i, 1);
    }
}

void port_list_refresh(int panel, int control) {
    char typed[TAB1_PORT_NAME_MAX + 64] = "";
    ui_get_text(panel, control, typed, sizeof typed);
    port_list_strip_devices(panel, control);
    static ui_serial_port ports[64];
    int n = ui_serial_ports(ports, 64);
    if (n > 64) n = 64;
    for (int i = 0; i < n; i++) {
        // A device already among the recently used ports is not listed twice.
        const int port = parse_serial_port(ports[i].path);
        char name[TAB1_PORT_NAME_MAX + 1] = "";
        char label[TAB1_PORT_NAME_MAX + 64];
        port_list_label(ports[i].name, ports[i].description, label, sizeof label);
        const int as_com = parse_serial_port(label);
        serial_port_name(as_com >= 0 && as_com < 256 ? as_com : port, name, sizeof name);
        int index = -1;
        if (!name[0] || ui_list_find_label(panel, control, 0, name, &index) == UI_OK) continue;
        ui_list_insert_text(panel, control, -1, label, nullptr);
    }
    ui_set_text(panel, control, typed);
}
