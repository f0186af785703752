/*
 * The scope settings file and the basic-parameter file: a restart that
 * brings back what the panels showed at closing, the sections and keys as
 * written, what reading does with odd or damaged entries, the two error
 * popups of the basic-parameter file, and the shipped basic-parameter file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/userif.h"
#include "linearisation/linear_files.h"
#include "link/tab1_ctrl.h"
#include "params/para_exchange.h"
#include "params/para_file_dialog.h"
#include "params/scope_para.h"
#include "platform/ui.h"
#include "support/inifile.h"
#include "tests/params/panels_fixture.h"

namespace {

// Reads the whole file in binary mode, so line endings are compared byte for byte. A file that
// cannot be opened gives an empty string, because the stream just fails and the iterators meet at
// once.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode writes the text exactly as given. The stream is a temporary, so it is flushed and
// closed at the end of this statement, before any later line reads the file.
void write_file(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the count first and then each label into a fresh 128-byte buffer. If the count call fails,
// n stays 0 and the result is an empty list rather than a read of unknown entries.
std::vector<std::string> list_labels(int panel, int control) {
    std::vector<std::string> out;
    int n = 0;
    ui_list_count(panel, control, &n);
    for (int i = 0; i < n; i++) {
        char label[128] = "";
        ui_list_get_label(panel, control, i, label, sizeof label);
        out.push_back(label);
    }
    return out;
}

// The buffer starts empty, so a failed read gives "" instead of stale bytes.
std::string text_of(int panel, int control) {
    char text[256] = "";
    ui_get_text(panel, control, text, sizeof text);
    return text;
}

std::string title_of(int panel) {
    char title[256] = "";
    ui_get_panel_title(panel, title, sizeof title);
    return title;
}

/* Everything the scope settings file brings back, as text. */
std::string restored_state() {
    // Extends panel_snapshot with the state kept outside the parameter panels: the port and
    // address lists, the baud index, the TCP port, the description, both window titles, the main
    // window's geometry, the last directory and both linearisation files. Two results can then be
    // compared as one string, and gtest prints the lines that differ.
    std::string s = panel_snapshot();
    for (const std::string &l : list_labels(tab1, TAB1_PORT_LIST))
        s += "port " + l + "\n";
    for (const std::string &l : list_labels(tab1, TAB1_ADDRESS_LIST))
        s += "address " + l + "\n";
    s += "baud " + std::to_string(int_value(tab1, TAB1_BAUD_RATE)) + "\n";
    s += "tcp port " + text_of(tab1, TAB1_TCP_PORT) + "\n";
    s += "description " + text_of(tab1, TAB1_DESCRIPTION) + "\n";
    s += "titles " + title_of(mpanel) + " / " + title_of(osci1) + "\n";
    int top, left, width, height;
    ui_get_panel_geometry(mpanel, &top, &left, &width, &height);
    s += "main " + std::to_string(top) + " " + std::to_string(left) + " " + std::to_string(width) + " " +
         std::to_string(height) + "\n";
    s += std::string("directory ") + last_directory + "\nlinearisation " + linear_fileA + " | " +
         linear_fileB + "\n";
    return s;
}

using ScopeFileTest = PanelsTest;

// Sets panel values that are never sent, closes the main window, wipes the globals and starts
// again. Everything restored_state shows must then come back from the settings file alone.
TEST_F(ScopeFileTest, RestartBringsBackWhatThePanelsShowedAtClosing) {
    // The panels first get a known block, so the unsent edits below differ from the block that was
    // last applied.
    para_pc = panel_block();
    update_PARA(&para_pc);
    // Edits that were never sent.
    ui_set_int(tab2, CHAN_POWER, 555);
    ui_set_int(tab7, TAB7_NORM_TIMEBASE, 77);
    select_label(tab3, CHAN_COUNTER_COND, "IN1 falling edge");
    // A fractional tolerance in the teach table. After the restart the application panel is
    // expected to show the integer 3 for it.
    ui_table_set_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_HIGH_TOL, 3.5);
    // Connection panel, windows, description, linearisation files.
    ui_set_int(tab1, TAB1_BAUD_RATE, 2);
    // Each insert puts its entry in front. The list that comes back therefore starts COM3, COM7
    // and then holds the entries the list had before.
    mru_insert(tab1, TAB1_PORT_LIST, "COM7");
    mru_insert(tab1, TAB1_PORT_LIST, "COM3");
    mru_insert(tab1, TAB1_ADDRESS_LIST, "10.0.0.5");
    ui_set_text(tab1, TAB1_TCP_PORT, "4001");
    ui_set_text(tab1, TAB1_DESCRIPTION, "Line 4");
    apply_panel_id("Line 4");
    ui_set_panel_pos(mpanel, 40, 50); // within the 800 x 600 offscreen screen
    ui_set_panel_size(mpanel, 500, 700);
    // The linearisation file must really exist: a load drops a stored file that no longer exists,
    // as the odd-entries test shows.
    const std::string lin = dir + "/sensor_a.csv";
    write_file(lin, "x\n");
    std::snprintf(linear_fileA, sizeof linear_fileA, "%s", lin.c_str());
    show_linear_file_info(0); // as the program shows a chosen file: its name in the file label
    show_linear_file_info(1); // and the standard curve for a channel without one
    std::snprintf(last_directory, sizeof last_directory, "%s/records/", dir.c_str());
    // The application panel is not in use in this view; after the restart
    // it shows the block the sensor panels held.
    const std::string closing = without_panel(restored_state(), "tab12");

    // Closing the main window stores the settings; a new start reads them.
    ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0);
    if (ui_quit_requested()) ui_run_event_loop(); // returns at once and clears the request
    ui_resume_timers();
    // The scope is discarded and the block, panel id, linearisation file and directory are
    // emptied. Any value that matches afterwards can only have come from the file that scope_start
    // reads.
    scope_discard();
    std::memset(&para_pc, 0, sizeof para_pc);
    panel_id[0] = linear_fileA[0] = last_directory[0] = '\0';
    // scope_start returns 0 on success. The event pass after it lets the work queued during the
    // start run before the checks.
    ASSERT_EQ(scope_start(), 0);
    ui_process_events();

    EXPECT_EQ(without_panel(restored_state(), "tab12"), closing);
    // The unsent power edit reached the block itself, not just the panel: the restart takes the
    // panel values into para_pc.
    EXPECT_EQ(para_pc.power_a, 555);
    EXPECT_EQ(int_value(tab12, TAB12_POWER_A), 555);
    EXPECT_EQ(int_value(tab12, TAB12_HIGH_TOL_A), 3);
    EXPECT_EQ(title_of(mpanel), "KORVEX-MX4-QDX Scope V2.00 - Line 4 - Main");
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM3", "COM7", "COM1", "COM2"}));
}

// The limit pointers are set so that the test shows the settings file leaves out limit keys even
// when limits are known. They are reset to null at once so later code sees no limits.
TEST_F(ScopeFileTest, SectionsInOrderAndNoLimitKeys) {
    para_pc = panel_block();
    pt_para_min = &para_min; // limits known: the settings file still has none
    pt_para_max = &para_max;
    const std::string path = dir + "/scope.ini";
    store_scope_para(path.c_str());
    pt_para_min = pt_para_max = nullptr;
    const std::string text = slurp(path);
    EXPECT_EQ(text.find("Max. value"), std::string::npos);
    EXPECT_EQ(text.find("Min. value"), std::string::npos);

    ini_doc *doc = ini_new(0);
    ASSERT_EQ(ini_read_from_file(doc, path.c_str()), 0);
    std::vector<std::string> sections;
    char name[256];
    // Collects at most the first six section names and stops early if the file has fewer.
    for (int n = 1; n <= 6 && ini_section_name(doc, n, name, sizeof name); n++)
        sections.push_back(name);
    EXPECT_EQ(sections, (std::vector<std::string>{"Directory history", "RS232 connection data",
                                                  "TCP/IP connection data", "Panel data", "ChanA Power",
                                                  "ChanA Trigger 1"}));
    // There are four connection and panel sections, followed by every section of the parameter
    // file.
    EXPECT_EQ(ini_section_count(doc), 4 + PARA_FILE_SECTIONS);
    std::vector<std::string> keys;
    // Walks the keys of "Panel data" by index until the lookup fails, so the check covers both the
    // set of keys and their order.
    for (int n = 1; ini_item_tag(doc, "Panel data", n, name, sizeof name); n++)
        keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Main - Fullscreen", "Main - Left", "Main - Top",
                                              "Main - Width", "Main - Height", "Osci - Fullscreen",
                                              "Osci - Left", "Osci - Top", "Osci - Width", "Osci - Height",
                                              "Panel ID string", "Linearisation file chan. A",
                                              "Linearisation file chan. B", "Verify parameter sends"}));
    keys.clear();
    for (int n = 1; ini_item_tag(doc, "RS232 connection data", n, name, sizeof name); n++)
        keys.push_back(name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Baudrate", "Port 1", "Port 2"}));
    // The baud rate is stored as a rate, not as the index the panel holds; reading 4800 back gives
    // index 4 in the next test.
    int baud = 0;
    ini_get_int(doc, "RS232 connection data", "Baudrate", &baud);
    EXPECT_EQ(baud, 115200);
    ini_dispose(doc);
}

// Loads a hand-made file with damaged or unusual entries and checks, entry by entry, what is
// skipped, what is normalised and what falls back to a default.
TEST_F(ScopeFileTest, OddEntriesAreSkippedOrFallBackToDefaults) {
    const std::string lin = dir + "/lin_b.csv";
    write_file(lin, "x\n");
    const std::string long_address(64, 'a');
    // Ports: a bare "7", garbage, lower-case "com12" and a repeated COM7. The list ends as COM7
    // and COM12 only, upper-cased with no duplicate. Port number 99999 is not taken, the
    // 64-character address leaves the default address list, and a width of -5 is ignored while a
    // height of 333 is kept. The panel id is empty, file A no longer exists, and file B exists.
    write_file(dir + "/odd.ini",
               "[RS232 connection data]\nBaudrate = 4800\nPort 1 = \"7\"\nPort 2 = \"garbage\"\n"
               "Port 3 = \"com12\"\nPort 4 = \"COM7\"\n"
               "[TCP/IP connection data]\nPortnumber = 99999\nAddr. 1 = \"" +
                   long_address +
                   "\"\n"
                   "[Panel data]\nMain - Fullscreen = True\nMain - Left = 300\n"
                   "Osci - Width = -5\nOsci - Height = 333\nPanel ID string = \"\"\n"
                   "Linearisation file chan. A = \"" +
                   dir + "/gone.csv\"\nLinearisation file chan. B = \"" + lin + "\"\n");
    // File A is set to an existing file beforehand, so the check that the file's missing entry is
    // dropped on load can be seen.
    std::snprintf(linear_fileA, sizeof linear_fileA, "%s", lin.c_str());
    // Taken before the load, to show that a file with no parameter sections leaves the parameter
    // panels as they were.
    const std::string params = panel_snapshot();
    // A non-empty id beforehand, so the empty id from the file is seen to replace it.
    apply_panel_id("old");
    int top0, left0, width0, height0;
    // The oscillograph geometry before the load: the width of -5 must leave the old width in
    // place.
    ui_get_panel_geometry(osci1, &top0, &left0, &width0, &height0);

    load_scope_para((dir + "/odd.ini").c_str());
    EXPECT_EQ(int_value(tab1, TAB1_BAUD_RATE), 4);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM7", "COM12"}));
    // The combo's text is its first list entry.
    EXPECT_EQ(text_of(tab1, TAB1_PORT_LIST), "COM7");
    EXPECT_EQ(list_labels(tab1, TAB1_ADDRESS_LIST),
              (std::vector<std::string>{"192.168.2.100", "192.168.2.101"}));
    EXPECT_NE(text_of(tab1, TAB1_TCP_PORT), "99999");
    int maximised = 0;
    ui_get_panel_maximised(mpanel, &maximised);
    EXPECT_EQ(maximised, 1);
    int top, left, width, height;
    ui_get_panel_geometry(osci1, &top, &left, &width, &height);
    EXPECT_EQ(width, width0) << "a width below 1 is ignored";
    EXPECT_EQ(height, 333);
    EXPECT_STREQ(panel_id, "");
    // With an empty panel id the titles have no " - <id>" part.
    EXPECT_EQ(title_of(mpanel), "KORVEX-MX4-QDX Scope V2.00 - Main");
    EXPECT_EQ(title_of(osci1), "KORVEX-MX4-QDX Scope V2.00 - Oscillograph");
    EXPECT_STREQ(linear_fileA, "") << "a file that no longer exists is dropped";
    EXPECT_EQ(std::string(linear_fileB), lin);
    std::string expected_dir = dir + "/";
    // The file names no directory, so the last directory becomes the settings file's own folder,
    // with a trailing slash.
    EXPECT_EQ(std::string(last_directory), expected_dir) << "without a stored directory: the file's own";
    EXPECT_EQ(without_panel(panel_snapshot(), "tab9"), without_panel(params, "tab9"))
        << "no parameter sections: the panels stay";
    // The linearisation panel shows the files that were kept.
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), "<default transfer curve>");
    EXPECT_EQ(text_of(tab9, TAB9_FILE_B), "lin_b.csv");
}

// Each extreme case is loaded once for each window. The window must then lie inside the screen
// area, and a warning on stderr must say so and name the file.
TEST_F(ScopeFileTest, WindowPlacesAndSizesAreLimitedToTheScreens) {
    int area_top, area_left, area_width, area_height;
    ASSERT_EQ(ui_get_screen_area(&area_top, &area_left, &area_width, &area_height), UI_OK);
    struct {
        const char *left, *top, *width, *height;
    } cases[] = {
        {"0", "0", "32767", "32767"},
        {"0", "0", "2147483647", "2147483647"},
        {"2147483647", "-2147483648", "400", "300"},
        {"-90000", "90000", "100000", "200"},
    };
    for (auto &c : cases) {
        for (const char *window : {"Main", "Osci"}) {
            const std::string w = window;
            write_file(dir + "/big.ini", "[Panel data]\n" + w + " - Fullscreen = False\n" + w +
                                             " - Left = " + c.left + "\n" + w + " - Top = " + c.top + "\n" +
                                             w + " - Width = " + c.width + "\n" + w +
                                             " - Height = " + c.height + "\n");
            // stderr is captured around the load only, so the check sees just this load's warning.
            testing::internal::CaptureStderr();
            load_scope_para((dir + "/big.ini").c_str());
            const std::string err = testing::internal::GetCapturedStderr();
            int top, left, width, height;
            ui_get_panel_geometry(w == "Main" ? mpanel : osci1, &top, &left, &width, &height);
            const std::string what = w + " " + c.left + "," + c.top + " " + c.width + "x" + c.height;
            EXPECT_LE(width, area_width) << what;
            EXPECT_LE(height, area_height) << what;
            EXPECT_GE(left, area_left) << what;
            EXPECT_GE(top, area_top) << what;
            // The sums are taken in long long, so that extreme stored places plus sizes cannot
            // overflow int in the comparison.
            EXPECT_LE((long long)left + width, (long long)area_left + area_width) << what;
            EXPECT_LE((long long)top + height, (long long)area_top + area_height) << what;
            EXPECT_NE(err.find("does not fit the screens"), std::string::npos) << what;
            EXPECT_NE(err.find("big.ini"), std::string::npos) << "the file is named: " << what;
        }
    }
}

// A file that does not exist, and a path that is a directory and cannot be read as a file, must
// both leave every restored value unchanged.
TEST_F(ScopeFileTest, MissingOrUnreadableFileChangesNothing) {
    para_pc = panel_block();
    update_PARA(&para_pc);
    mru_insert(tab1, TAB1_PORT_LIST, "COM9");
    const std::string before = restored_state();
    load_scope_para((dir + "/none.ini").c_str());
    EXPECT_EQ(restored_state(), before);
    // A directory under the file name makes the read fail in a way different from a missing file.
    std::filesystem::create_directory(dir + "/unreadable.ini");
    load_scope_para((dir + "/unreadable.ini").c_str());
    EXPECT_EQ(restored_state(), before);
}

/* ---- basic-parameter file ---- */

TEST_F(PanelsTest, BasicParameterFileErrorsLeaveTheBlock) {
    // Two cases: no file at all, and a file without the expected sections. Each must leave the
    // block as it was and show exactly one ERROR popup with its own text.
    const struct {
        const char *content; // null: no file
        const char *message;
    } cases[] = {{nullptr, "Could not find\n\"QDX_BASIC_PARAMETER.ini\" file"},
                 {"[Something else]\nValue = 1\n", "Error while reading\n\"QDX_BASIC_PARAMETER.ini\" file"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The file is removed first, so the first case finds nothing and the second case writes
        // its own content.
        std::filesystem::remove(dir + "/" QDX_BASIC_FILE_NAME);
        if (c.content) write_file(dir + "/" QDX_BASIC_FILE_NAME, c.content);
        // Enabling the script empties the popup log. The one scripted message answer takes the
        // error popup; any further popup would find no answer.
        ui_script_enable(1); // empties the popup log
        ui_script_message();
        para_block b = panel_block();
        const para_block before = b;
        acquire_PARA(&b, TARGET_QDX_RAM);
        EXPECT_EQ(words_of(b), words_of(before));
        ASSERT_EQ(ui_popup_log_count(), 1);
        int kind;
        char title[64], text[200];
        ui_popup_log_entry(0, &kind, title, sizeof title, text, sizeof text);
        EXPECT_STREQ(title, "ERROR");
        EXPECT_STREQ(text, c.message);
        // The path of the basic-parameter file is recorded in the test folder even when reading it
        // fails.
        EXPECT_EQ(std::string(qdx_basicpara), dir + "/" QDX_BASIC_FILE_NAME);
    }
}

// Values that the application panel shows override the block; everything else comes from the
// basic-parameter file, whatever the block held.
TEST_F(PanelsTest, ApplicationPanelOverlaysTheBasicParameters) {
    install_basic_file();
    para_block basic;
    std::memset(&basic, 0, sizeof basic);
    ASSERT_EQ(read_basic_para(&basic), BASIC_PARA_OK);
    update_PARA(&basic);
    // The panel shows the reference in units of 65536, so a stored 4095 << 16 shows as 4095.
    EXPECT_EQ(int_value(tab12, TAB12_REFERENCE), basic.reference0_a / 65536);
    // The panel's values reach the block; what it does not show comes from
    // the file, whatever the block held.
    ui_set_int(tab12, TAB12_REFERENCE, 4095);
    ui_set_int(tab12, TAB12_SELECTION, 7);
    para_block b = panel_block();
    // The overlay must be the same for RAM, ROM and file targets.
    for (int target : {TARGET_QDX_RAM, TARGET_QDX_ROM, TARGET_QDX_FILE}) {
        para_block got = b;
        acquire_PARA(&got, target);
        EXPECT_EQ(got.reference0_b, 4095 << 16) << target;
        EXPECT_EQ(got.qdx_word, 0xFFF7) << target;
        EXPECT_EQ(got.trigger1_b, basic.trigger1_b) << target;
        EXPECT_EQ(got.osci_skip_a, 0) << target;
    }
}

// The shipped file must parse into a zeroed block, and writing that block back with no limits must
// reproduce the file byte for byte. This leaves no room for extra keys, a different key order or
// different formatting.
TEST(BasicParameterFile, ShippedFileIsExactlyAParameterFile) {
    const std::string path = std::string(KORVEX_SOURCE_DIR) + "/data/" QDX_BASIC_FILE_NAME;
    ini_doc *doc = ini_new(0);
    ASSERT_EQ(ini_read_from_file(doc, path.c_str()), 0);
    para_block b;
    std::memset(&b, 0, sizeof b);
    ASSERT_EQ(parameter_file2para(doc, &b), PARA_FILE_OK);
    ini_dispose(doc);
    EXPECT_EQ(b.input_source_b, 0);
    EXPECT_NE(b.norm_timebase, 0);

    // Written again by the parameter file writer it is the same file.
    doc = ini_new(0);
    // Null limit pointers, as in the settings-file test, so no limit keys are written.
    ASSERT_EQ(parameter_save2file(doc, &b, nullptr, nullptr), PARA_FILE_OK);
    const std::string again = std::string(::testing::TempDir()) + "/basic_again.ini";
    ASSERT_EQ(ini_write_to_file(doc, again.c_str()), 0);
    ini_dispose(doc);
    EXPECT_EQ(slurp(again), slurp(path));
    std::filesystem::remove(again);
}

} // namespace
