/*
 * The linearisation panel's info boxes and the sensor list. Files, tables and
 * the transfer to the unit join this file with the linearisation work.
 */
#include "linearisation/tab9_ctrl.h"

#include "panels/app_state.h"
#include "panels/userif.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <cstring>
#include <string>

int refresh_linear_info(int channel, const char *text) {
    if (!text) return 0;
    int box = channel == 0 ? TAB9_INFO_A : TAB9_INFO_B;
    int label = channel == 0 ? TAB9_FILE_A : TAB9_FILE_B;
    ui_textbox_clear(tab9, box);
    const char *p = text;
    while (*p) {
        const char *nl = std::strchr(p, '\n');
        std::string line = nl ? std::string(p, (size_t)(nl - p)) : std::string(p);
        ui_textbox_insert_line(tab9, box, -1, line.c_str());
        if (!nl) break;
        p = nl + 1;
    }
    ui_set_color(tab9, box, 0xFFFFFF);
    ui_set_text(tab9, label, "<data from flash memory>");
    return 1;
}

int fill_KORVEX_sensorlist_from_file(const char *path, int panel, int control, int keep) {
    if (!panel || !control || !path) return -1;
    if (!keep) ui_list_clear(panel, control);
    ini_doc *doc = ini_new(0);
    if (!doc) return -1;
    if (ini_read_from_file(doc, path) < 0) {
        ini_dispose(doc);
        return -1;
    }
    int result = 0;
    int n = ini_section_count(doc);
    char name[256];
    for (int i = 1; i <= n; i++) {
        double width = 0;
        if (ini_section_name(doc, i, name, sizeof name) <= 0 ||
            ini_get_double(doc, name, "Aperture Width", &width) <= 0) {
            result = -1;
            break;
        }
        ui_list_insert_double(panel, control, -1, name, width);
    }
    ini_dispose(doc);
    return result;
}
