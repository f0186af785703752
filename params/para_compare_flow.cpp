/*
 * The COMPARE action and the verified-sends check box: reading the two
 * parameter sets, the list popup and the CSV file. The comparison itself is
 * para_compare's.
 */
#include "params/para_compare_flow.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/gui_update.h"
#include "link/exchange.h"
#include "link/result_codes.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "params/para_compare.h"
#include "params/para_exchange.h"
#include "params/para_file_dialog.h"
#include "params/scope_para.h"
#include "platform/ui.h"

namespace {

// Indexed by the COMPARE_* values, so the order must match that enum; source_count bounds both
// indices in compare_flow.
const char *const source_names[] = {"Panels", "Unit RAM", "Unit ROM", "File", "Basic file"};
const int source_count = 5;

/* Most differences listed in the popup; the CSV file holds them all. */
const int popup_lines = 40;

/* The unit's ROM block, leaving its RAM as it was: RAM is read, ROM loaded
 * and read, and the RAM block written back. */
int read_unit_rom(para_block *block, char *text, int size) {
    // ram starts as a copy of block, so it holds defined values before the read overwrites its
    // words.
    para_block ram = *block;
    int r = parameter_exchange(EXCH_READ_RAM, 0, text, size, nullptr, 0, &ram, PARA_WORDS);
    if (r != 0) return r;
    // The text is cleared so that the ROM step's status replaces the RAM read's status.
    text[0] = 0;
    r = parameter_exchange(EXCH_LOAD_READ, 0, text, size, nullptr, 0, block, PARA_WORDS);
    char restore[128] = "";
    // RAM is written back even when the load or read failed, because the load step may already
    // have changed RAM.
    const int w =
        parameter_exchange(EXCH_WRITE_RAM, 0, restore, sizeof restore, &ram, PARA_WORDS, nullptr, 0);
    // A restore error is reported only when the ROM read succeeded; otherwise the read's own error
    // and result are kept.
    if (r == 0 && w != 0) {
        std::snprintf(text, (size_t)size, "Restoring RAM: %s", restore);
        return w;
    }
    return r;
}

} // namespace

int compare_read_source(int source, para_block *block, char *text, int size) {
    *block = para_pc;
    if (text && size > 0) text[0] = 0;
    switch (source) {
    case COMPARE_PANELS:
        // Any nonzero result of the panel check becomes -1 with the text left empty; the target
        // depends on expert_status.
        return acquire_para_checked(block, expert_status ? TARGET_QDX_RAM : TARGET_RAM) == 0 ? 0 : -1;
    case COMPARE_UNIT_RAM:
        return parameter_exchange(EXCH_READ_RAM, 0, text, size, nullptr, 0, block, PARA_WORDS);
    case COMPARE_UNIT_ROM:
        return read_unit_rom(block, text, size);
    case COMPARE_FILE:
        // Any result other than PARA_FILE_OK, including an incomplete file, counts as failure
        // here.
        return parameter_file2para(nullptr, block) == PARA_FILE_OK ? 0 : -1;
    case COMPARE_BASIC_FILE:
        // The basic-parameter path must be set before the file can be read.
        if (set_basic_para_path() != 0) return -1;
        return read_basic_para(block) == BASIC_PARA_OK ? 0 : -1;
    default:
        return -1;
    }
}

int compare_flow(int first, int second) {
    // The range checks come before source_names is indexed, and no comparison starts while an
    // exchange is active.
    if (exch_active || first < 0 || first >= source_count || second < 0 || second >= source_count) return -1;
    std::snprintf(str_data, sizeof str_data, "Comparing ... ");
    show_status_line(str_data);
    para_block a, b;
    const int sources[2] = {first, second};
    para_block *blocks[2] = {&a, &b};
    // If the first set cannot be read, the second set is not read.
    for (int i = 0; i < 2; i++) {
        char text[256] = "";
        const int r = compare_read_source(sources[i], blocks[i], text, sizeof text);
        if (r != 0) {
            std::snprintf(str_data, sizeof str_data, "Comparing ... %s: %s", source_names[sources[i]],
                          text[0] ? text : "not read.");
            show_status_line(str_data);
            return r;
        }
    }

    // The first call only counts; the second fills a vector of exactly that size, which matches
    // because both calls compare the same a and b.
    const int count = para_compare(&a, &b, nullptr, 0);
    if (count == 0) {
        std::snprintf(str_data, sizeof str_data, "Comparing ... No differences.");
        show_status_line(str_data);
        ui_message_popup("Compare", "No differences.");
        return 0;
    }
    std::vector<para_diff> list_of(static_cast<size_t>(count));
    para_diff *diffs = list_of.data();
    para_compare(&a, &b, diffs, count);
    // One difference gives "1 parameter differs." and three give "3 parameters differ.".
    std::snprintf(str_data, sizeof str_data, "Comparing ... %d parameter%s differ%s.", count,
                  count == 1 ? "" : "s", count == 1 ? "s" : "");
    show_status_line(str_data);

    std::string list = std::string(source_names[first]) + " / " + source_names[second] + ":\n";
    // The popup lists at most 40 entries: with 55 differences it shows 40 and "... and 15 more",
    // while the CSV file gets all 55.
    for (int i = 0; i < count && i < popup_lines; i++)
        list += std::string(diffs[i].name) + ": " + diffs[i].value_a + " / " + diffs[i].value_b + "\n";
    if (count > popup_lines) list += "... and " + std::to_string(count - popup_lines) + " more\n";
    list += "\nSave this list as a CSV file?";
    if (ui_confirm_popup("Compare", list.c_str())) {
        char path[SYS_MAX_PATH] = "";
        // A cancelled dialog or an empty path writes nothing; the error popup appears only when
        // the write itself fails.
        if (ui_file_select_popup(last_directory, "*.csv", "*.csv", "Save comparison", UI_FILE_SAVE, 1, 1,
                                 path, sizeof path) != UI_FILE_CANCELLED &&
            path[0] &&
            para_diff_write_csv(path, diffs, count, source_names[first], source_names[second]) != 0)
            ui_message_popup("ERROR", "Error while writing\nthe comparison file");
    }
    // The count is returned whether or not the CSV file was written.
    return count;
}

int CC_CMDB_COMPARE(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT || control != TAB13_COMPARE) return 0;
    // Starts from the panels versus the unit's RAM; compare_flow rejects any out-of-range value
    // that the lists give.
    int first = COMPARE_PANELS, second = COMPARE_UNIT_RAM;
    ui_get_int(panel, TAB13_COMPARE_FIRST, &first);
    ui_get_int(panel, TAB13_COMPARE_SECOND, &second);
    compare_flow(first, second);
    return 0;
}

int CC_CHKB_VERIFY(int panel, int control, int event, int, int) {
    if (event == UI_EVENT_RIGHT_CLICK) return 1;
    if (event != UI_EVENT_COMMIT) return 0;
    int on = 1;
    // verify_sends changes only when reading the box succeeds; any nonzero state becomes 1.
    if (ui_get_int(panel, control, &on) == UI_OK) verify_sends = on ? 1 : 0;
    return 0;
}
