/*
 * The scope settings file and the basic-parameter file. Reads and writes
 * only these two files; applying the scope settings goes through the
 * connection panel's controls, the window operations, apply_panel_id, the
 * linearisation paths and update_PARA.
 */
#include "params/scope_para.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <strings.h>

#include "panels/app_state.h"
#include "panels/userif.h"
#include "linearisation/linear_files.h"
#include "link/serial_com.h"
#include "link/connection_settings.h"
#include "params/para_exchange.h"
#include "params/para_file.h"
#include "params/para_file_dialog.h"
#include "params/window_fit.h"
#include "platform/ui.h"
#include "support/inifile.h"

char scope_para_file[SYS_MAX_PATH] = "";
char qdx_basicpara[SYS_MAX_PATH] = "";

namespace {

const char sec_directory[] = "Directory history";
const char sec_rs232[] = "RS232 connection data";
const char sec_tcp[] = "TCP/IP connection data";
const char sec_panel[] = "Panel data";
/* Whether SEND reads the block back and compares it (absent: on). */
const char verify_key[] = "Verify parameter sends";

/* The two windows whose geometry the file keeps. */
struct window_keys {
    int *panel;
    const char *fullscreen, *left, *top, *width, *height;
};
const window_keys windows[2] = {
    {&mpanel, "Main - Fullscreen", "Main - Left", "Main - Top", "Main - Width", "Main - Height"},
    {&osci1, "Osci - Fullscreen", "Osci - Left", "Osci - Top", "Osci - Width", "Osci - Height"}};

/* Writes the entries of a combo list as "<prefix> 1" .. "<prefix> n". */
void put_list(ini_doc *doc, const char *section, const char *prefix, int panel, int control) {
    int count = 0;
    if (panel <= 0 || ui_list_count(panel, control, &count) != UI_OK) return;
    if (count > TAB1_LIST_MAX) count = TAB1_LIST_MAX;
    for (int i = 0; i < count; i++) {
        char label[128], key[32];
        if (ui_list_get_label(panel, control, i, label, sizeof label) != UI_OK) continue;
        std::snprintf(key, sizeof key, "%s %i", prefix, i + 1);
        ini_put_string(doc, section, key, label);
    }
}

/* Rebuilds a combo list from "<prefix> 1" .. "<prefix> 8" in file order. An
 * entry that accept() turns down is skipped; duplicates keep their first
 * place. Without any usable entry the list gets the two defaults. The first
 * entry is selected and shown. */
void load_list(ini_doc *doc, const char *section, const char *prefix, int panel, int control,
               bool (*accept)(const char *in, char *out, int size), const char *first_default,
               const char *second_default) {
    if (panel <= 0) return;
    ui_list_clear(panel, control);
    int count = 0;
    for (int i = 1; i <= TAB1_LIST_MAX; i++) {
        char key[32], value[256], entry[128];
        std::snprintf(key, sizeof key, "%s %i", prefix, i);
        if (ini_get_string(doc, section, key, value, sizeof value) <= 0) continue;
        if (!accept(value, entry, sizeof entry)) continue;
        int found;
        if (ui_list_find_label(panel, control, 0, entry, &found) == UI_OK) continue;
        if (ui_list_insert_text(panel, control, -1, entry, nullptr) == UI_OK) count++;
    }
    if (count == 0) {
        ui_list_insert_text(panel, control, -1, first_default, nullptr);
        ui_list_insert_text(panel, control, -1, second_default, nullptr);
    }
    ui_list_set_index(panel, control, 0);
    char first[128];
    if (ui_list_get_label(panel, control, 0, first, sizeof first) == UI_OK)
        ui_set_text(panel, control, first);
}

/* A port entry is kept when it names a COM port or a serial device; it is
 * stored as "COM<n>" or as the device path. */
bool accept_port(const char *in, char *out, int size) {
    while (*in == ' ' || *in == '\t')
        in++;
    // The file holds COM ports and device paths; a bare word is no port.
    const int port = in[0] == '/' ? parse_serial_port(in) : parse_com_port(in);
    if (port < 0) return false;
    serial_port_name(port, out, size);
    return out[0] != 0;
}

/* An address entry is kept when it is not blank and fits the list. */
bool accept_address(const char *in, char *out, int size) {
    const size_t n = std::strlen(in);
    if (n == 0 || n > TAB1_ADDRESS_MAX || std::strspn(in, " \t") == n) return false;
    std::snprintf(out, (size_t)size, "%s", in);
    return true;
}

void load_window(ini_doc *doc, const window_keys &w, const char *path) {
    const int panel = *w.panel;
    if (panel <= 0) return;
    int full = 0;
    if (ini_get_bool(doc, sec_panel, w.fullscreen, &full) > 0 && full) {
        ui_set_panel_maximised(panel, 1);
        return;
    }
    int top = 0, left = 0, width = 0, height = 0;
    if (ui_get_panel_geometry(panel, &top, &left, &width, &height) != UI_OK) return;
    int v;
    if (ini_get_int(doc, sec_panel, w.left, &v) > 0) left = v;
    if (ini_get_int(doc, sec_panel, w.top, &v) > 0) top = v;
    // A window without area could not be seen or grabbed again.
    if (ini_get_int(doc, sec_panel, w.width, &v) > 0 && v >= 1) width = v;
    if (ini_get_int(doc, sec_panel, w.height, &v) > 0 && v >= 1) height = v;
    // Sizes from a larger screen, another machine or a damaged file: the
    // window must fit the screens there are now, or it cannot be reached
    // (and a huge one costs the start-up seconds and gigabytes).
    window_box box = {left, top, width, height};
    window_box area = {0, 0, 0, 0};
    if (ui_get_screen_area(&area.top, &area.left, &area.width, &area.height) == UI_OK &&
        window_fit(&box, &area))
        std::fprintf(stderr,
                     "korvex-scope: %s: window %i x %i at %i, %i does not fit the screens; "
                     "limited to %i x %i at %i, %i\n",
                     path, width, height, left, top, box.width, box.height, box.left, box.top);
    ui_set_panel_pos(panel, box.top, box.left);
    ui_set_panel_size(panel, box.height, box.width);
}

void store_window(ini_doc *doc, const window_keys &w) {
    const int panel = *w.panel;
    int full = 0, top = 0, left = 0, width = 0, height = 0;
    if (panel > 0) {
        ui_get_panel_maximised(panel, &full);
        ui_get_panel_geometry(panel, &top, &left, &width, &height);
    }
    ini_put_bool(doc, sec_panel, w.fullscreen, full);
    ini_put_int(doc, sec_panel, w.left, left);
    ini_put_int(doc, sec_panel, w.top, top);
    ini_put_int(doc, sec_panel, w.width, width);
    ini_put_int(doc, sec_panel, w.height, height);
}

/* The settings file that was present at start but could not be read in
 * full (empty when there is none): its content is kept as a copy before
 * the save at exit replaces it. */
std::string damaged_file;

void note_damaged(const char *path, const char *why) {
    damaged_file = path;
    std::fprintf(stderr,
                 "korvex-scope: %s: %s; defaults are used, and the file is kept as %s.bak when the "
                 "settings are saved\n",
                 path, why, path);
}

/* A settings file is text: a zero byte (as in a file re-encoded as
 * UTF-16) or a file with content but none of our sections means it was
 * not read as written. */
void check_readable(ini_doc *doc, const char *path) {
    bool zero_byte = false, content = false;
    if (std::FILE *f = std::fopen(path, "rb")) {
        char block[4096];
        size_t n;
        while (!zero_byte && (n = std::fread(block, 1, sizeof block, f)) > 0) {
            content = true;
            zero_byte = std::memchr(block, 0, n) != nullptr;
        }
        std::fclose(f);
    }
    const bool ours = ini_section_exists(doc, sec_directory) || ini_section_exists(doc, sec_rs232) ||
                      ini_section_exists(doc, sec_tcp) || ini_section_exists(doc, sec_panel);
    if (zero_byte)
        note_damaged(path, "it holds zero bytes (not a text file in the expected encoding)");
    else if (content && !ours)
        note_damaged(path, "none of its sections could be read");
}

/* 1 when the section holds the key (also with an empty value). */
bool has_key(ini_doc *doc, const char *section, const char *key) {
    char tag[256];
    for (int n = 1; ini_item_tag(doc, section, n, tag, sizeof tag) == 1; n++) {
        const char *t = tag;
        while (*t == ' ' || *t == '\t')
            t++;
        size_t len = std::strlen(t);
        while (len > 0 && (t[len - 1] == ' ' || t[len - 1] == '\t'))
            len--;
        if (len == std::strlen(key) && strncasecmp(t, key, len) == 0) return true;
    }
    return false;
}

/* A stored linearisation file is taken only while it still exists. */
void load_linear_file(ini_doc *doc, const char *key, char *path, int channel) {
    char value[SYS_MAX_PATH];
    const int got = ini_get_string(doc, sec_panel, key, value, sizeof value);
    if (got > 0 && std::strlen(value) < LINEAR_FILE_SIZE && sys_file_exists(value, nullptr))
        std::snprintf(path, LINEAR_FILE_SIZE, "%s", value);
    else
        path[0] = 0;
    show_linear_file_info(channel);
}

} // namespace

void load_scope_para(const char *path) {
    if (!path || !path[0]) return;
    damaged_file.clear();
    ini_doc *doc = ini_new(0);
    if (!doc) return;
    const bool present = sys_file_exists(path, nullptr) == 1;
    if (ini_read_from_file(doc, path) < 0) {
        if (present) note_damaged(path, "it could not be read");
        ini_dispose(doc);
        return;
    }
    if (present) check_readable(doc, path);

    if (ini_get_string(doc, sec_directory, "Last", last_directory, sizeof last_directory) <= 0) {
        char drive[SYS_MAX_PATH], dir[SYS_MAX_PATH];
        if (sys_split_path(path, drive, sizeof drive, dir, sizeof dir, nullptr, 0) == 0 &&
            std::strlen(drive) + std::strlen(dir) < sizeof last_directory) {
            std::strcpy(last_directory, drive);
            std::strcat(last_directory, dir);
        }
    }

    if (ini_section_exists(doc, sec_rs232)) {
        int baud;
        if (tab1 > 0 && ini_get_int(doc, sec_rs232, "Baudrate", &baud) > 0) {
            int index = 4;
            for (int i = 0; i < 5; i++)
                if (link_baud_rate(i) == baud) index = i;
            ui_set_int(tab1, TAB1_BAUD_RATE, index);
        }
        load_list(doc, sec_rs232, "Port", tab1, TAB1_PORT_LIST, accept_port, "COM1", "COM2");
    }

    if (ini_section_exists(doc, sec_tcp)) {
        int port;
        if (tab1 > 0 && ini_get_int(doc, sec_tcp, "Portnumber", &port) > 0 && port >= 0 && port <= 65535) {
            char text[16];
            std::snprintf(text, sizeof text, "%i", port);
            ui_set_text(tab1, TAB1_TCP_PORT, text);
        }
        load_list(doc, sec_tcp, "Addr.", tab1, TAB1_ADDRESS_LIST, accept_address, "192.168.2.100",
                  "192.168.2.101");
    }

    if (ini_section_exists(doc, sec_panel)) {
        for (const window_keys &w : windows)
            load_window(doc, w, path);
        // An empty description is applied too (it clears the titles); only a
        // missing key keeps the current one.
        if (has_key(doc, sec_panel, "Panel ID string")) {
            char id[256] = "";
            ini_get_string(doc, sec_panel, "Panel ID string", id, sizeof id);
            apply_panel_id(id);
            if (tab1 > 0) ui_set_text(tab1, TAB1_DESCRIPTION, panel_id);
        }
        load_linear_file(doc, "Linearisation file chan. A", linear_fileA, 0);
        load_linear_file(doc, "Linearisation file chan. B", linear_fileB, 1);
        int verify = 1;
        if (ini_get_bool(doc, sec_panel, verify_key, &verify) > 0) {
            verify_sends = verify ? 1 : 0;
            if (tab13 > 0) ui_set_int(tab13, TAB13_VERIFY_SENDS, verify_sends);
        }
    }

    if (parameter_file2para(doc, &para_pc) == PARA_FILE_OK) update_PARA(&para_pc);
    ini_dispose(doc);
}

int store_scope_para(const char *path) {
    if (!path || !path[0]) return INI_ERR_MISSING_ARGUMENT;
    ini_doc *doc = ini_new(0);
    if (!doc) return INI_ERR_OUT_OF_MEMORY;

    ini_put_string(doc, sec_directory, "Last", last_directory);

    int index = 4;
    if (tab1 <= 0 || ui_get_int(tab1, TAB1_BAUD_RATE, &index) != UI_OK || index < 0 || index > 4) index = 4;
    ini_put_int(doc, sec_rs232, "Baudrate", link_baud_rate(index));
    put_list(doc, sec_rs232, "Port", tab1, TAB1_PORT_LIST);

    char text[64] = "";
    long port = -1;
    if (tab1 > 0 && ui_get_text(tab1, TAB1_TCP_PORT, text, sizeof text) == UI_OK) {
        char *end = nullptr;
        port = std::strtol(text, &end, 10);
        if (end == text || *end != 0) port = -1;
    }
    if (port >= 0 && port <= 65535) ini_put_int(doc, sec_tcp, "Portnumber", port);
    put_list(doc, sec_tcp, "Addr.", tab1, TAB1_ADDRESS_LIST);

    for (const window_keys &w : windows)
        store_window(doc, w);
    ini_put_string(doc, sec_panel, "Panel ID string", panel_id);
    ini_put_string(doc, sec_panel, "Linearisation file chan. A", linear_fileA);
    ini_put_string(doc, sec_panel, "Linearisation file chan. B", linear_fileB);
    ini_put_bool(doc, sec_panel, verify_key, verify_sends != 0);

    parameter_save2file(doc, &para_pc, nullptr, nullptr);
    int rc = 0;
    if (damaged_file == path && sys_file_exists(path, nullptr) == 1) {
        // What could not be read is kept, not replaced by defaults.
        const std::string copy = damaged_file + ".bak";
        std::error_code ec;
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) rc = SCOPE_SAVE_NO_BACKUP;
    }
    if (rc == 0) rc = ini_write_to_file(doc, path);
    if (rc == 0) damaged_file.clear();
    ini_dispose(doc);
    return rc;
}

/* ---- basic-parameter file ---- */

int set_basic_para_path(void) {
    char dir[SYS_MAX_PATH];
    if (sys_project_dir(dir, sizeof dir) < 0 ||
        sys_make_path(dir, QDX_BASIC_FILE_NAME, qdx_basicpara, sizeof qdx_basicpara) != 0) {
        qdx_basicpara[0] = 0;
        return -1;
    }
    return 0;
}

int read_basic_para(para_block *block) {
    set_basic_para_path();
    if (!qdx_basicpara[0] || !sys_file_exists(qdx_basicpara, nullptr)) {
        ui_message_popup("ERROR", "Could not find\n\"QDX_BASIC_PARAMETER.ini\" file");
        return BASIC_PARA_MISSING;
    }
    ini_doc *doc = ini_new(0);
    int r = doc ? ini_read_from_file(doc, qdx_basicpara) : -1;
    if (r >= 0 && para_doc_has_parameters(doc)) {
        // A block built from part of the file would reach the unit with
        // values that belong to no parameter set: refuse it.
        char missing[128];
        const int complete = para_doc_complete_sections(doc, missing, sizeof missing);
        if (complete < PARA_FILE_SECTIONS) {
            char text[SYS_MAX_PATH + 384]; // the path, the section name and the words
            std::snprintf(text, sizeof text,
                          "The basic-parameter file\n%s\nis incomplete: %i of the %i sections are complete\n"
                          "(the first missing or damaged one is \"%s\").\nNo block was built from it.",
                          qdx_basicpara, complete, PARA_FILE_SECTIONS, missing);
            ini_dispose(doc);
            ui_message_popup("ERROR", text);
            return BASIC_PARA_INCOMPLETE;
        }
    }
    if (r >= 0 && block) r = parameter_file2para(doc, block) == PARA_FILE_OK ? 0 : -1;
    ini_dispose(doc);
    if (r < 0 || !block) {
        ui_message_popup("ERROR", "Error while reading\n\"QDX_BASIC_PARAMETER.ini\" file");
        return BASIC_PARA_UNREADABLE;
    }
    return BASIC_PARA_OK;
}

int write_basic_para(const para_block *block) {
    set_basic_para_path();
    ini_doc *doc = ini_new(0);
    int r = doc && block && qdx_basicpara[0] ? 0 : -1;
    if (r == 0) r = parameter_save2file(doc, block, pt_para_max, pt_para_min);
    if (r == 0) r = ini_write_to_file(doc, qdx_basicpara);
    ini_dispose(doc);
    if (r != 0) {
        ui_message_popup("ERROR", "Error while writing\n\"QDX_BASIC_PARAMETER.ini\" file");
        return BASIC_PARA_WRITE_FAILED;
    }
    return BASIC_PARA_OK;
}
