/*
 * The parameter file dialog, its failure popups and the progress display
 * (see para_file_dialog.h) around the document form of para_file.cpp.
 */
#include "params/para_file_dialog.h"

#include <cstdio>
#include <cstring>

#include "panels/app_state.h"
#include "platform/ui.h"

char last_directory[SYS_MAX_PATH] = "";
char work_dirname[SYS_MAX_PATH] = "";
char para_pathname[SYS_MAX_PATH] = "";

namespace {

/* Progress display of the numerics panel (0..100). */
const int progress_control = 34;

void show_progress(int sections_done) {
    int value = 99 - sections_done;
    if (graph1 > 0) ui_set_double(graph1, progress_control, value < 0 ? 0.0 : value);
}

/* Shows the file dialog; on a choice stores the path in para_pathname and
 * its drive and directory in last_directory and work_dirname. */
int choose_file(int button) {
    char path[SYS_MAX_PATH] = "";
    int rc = ui_file_select_popup(last_directory, "*.ini", "*.ini", "KORVEX-MX4 Parameter File", button, 1,
                                  button == UI_FILE_SAVE ? 1 : 0, path, sizeof path);
    if (rc < 1 || path[0] == '\0') return PARA_FILE_CANCELLED;
    std::memcpy(para_pathname, path, sizeof path);
    char drive[SYS_MAX_PATH] = "", dir[SYS_MAX_PATH] = "";
    sys_split_path(path, drive, sizeof drive, dir, sizeof dir, nullptr, 0);
    size_t drive_len = std::strlen(drive), dir_len = std::strlen(dir);
    if (drive_len + dir_len < sizeof last_directory) {
        std::memcpy(last_directory, drive, drive_len);
        std::memcpy(last_directory + drive_len, dir, dir_len + 1);
        std::memcpy(work_dirname, last_directory, sizeof work_dirname);
    }
    return PARA_FILE_OK;
}

} // namespace

int parameter_save2file(ini_doc *doc, const para_block *block, const para_block *max, const para_block *min) {
    ini_doc *own = nullptr;
    if (!doc) {
        int rc = choose_file(UI_FILE_SAVE);
        if (rc < 0) return rc;
        own = ini_new(0);
        if (!own) return PARA_FILE_NO_MEMORY;
        doc = own;
    }
    int rc = para_doc_save(doc, block, max, min, show_progress);
    if (own) {
        if (rc == PARA_FILE_OK && ini_write_to_file(own, para_pathname) < 0) rc = PARA_FILE_WRITE_FAILED;
        ini_dispose(own);
    }
    return rc;
}

int parameter_file2para(ini_doc *doc, para_block *block) {
    ini_doc *own = nullptr;
    if (!doc) {
        int rc = choose_file(UI_FILE_LOAD);
        if (rc < 0) return rc;
        own = ini_new(0);
        if (!own) return PARA_FILE_NO_MEMORY;
        if (ini_read_from_file(own, para_pathname) < 0) {
            ini_dispose(own);
            ui_message_popup("Error", "Error while reading ini-file");
            return PARA_FILE_UNREADABLE;
        }
        doc = own;
        // A cut or partly written file must not pass for a whole block: the
        // fields it lacks would keep whatever the block held before.
        char missing[128];
        const int complete = para_doc_complete_sections(own, missing, sizeof missing);
        if (complete < PARA_FILE_SECTIONS && para_doc_has_parameters(own)) {
            char text[SYS_MAX_PATH + 512];
            std::snprintf(text, sizeof text,
                          "The parameter file\n%s\nis incomplete: %i of the %i sections are complete\n"
                          "(the first missing or damaged one is \"%s\").\n\n"
                          "Load the partial block? The missing values then keep their current values.\n"
                          "No keeps the current block unchanged.",
                          para_pathname, complete, PARA_FILE_SECTIONS, missing);
            if (!ui_confirm_popup("Incomplete parameter file", text)) {
                ini_dispose(own);
                return PARA_FILE_INCOMPLETE;
            }
        }
    }
    int rc = para_doc_load(doc, block, show_progress);
    if (own) {
        ini_dispose(own);
        if (rc == PARA_FILE_NOT_PARAMETERS) ui_message_popup("Error", "No parameter data in ini-file");
    }
    return rc;
}
