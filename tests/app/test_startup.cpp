/*
 * Start-up, shutdown and the main window's own controls: what the program
 * shows right after it starts, the panel selector, the storage target, the
 * double click that restores the window, and closing it; the settings
 * file's safety: leftovers of an interrupted save, an unreadable file kept
 * as a copy, a failed save reported.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string title_of(int panel) {
    char t[128] = "";
    ui_get_panel_title(panel, t, sizeof t);
    return t;
}

} // namespace

TEST_F(AppTest, StartupPreparesEveryPanel) {
    // A positive handle for each of the 21 panels shows that the start loaded them all.
    int handles[] = {mpanel, osci1, tab1,  tab2,  tab3,  tab4,   tab5,   tab6,   tab7,   tab8,  tab9,
                     tab10,  tab11, tab12, tab13, tab14, graph1, graph2, graph3, popup1, popup3};
    for (int h : handles)
        EXPECT_GT(h, 0);
    // Both channel panels are loaded from the same resource and are told apart only by their
    // titles.
    EXPECT_EQ(ui_panel_resource(tab2), RES_CHAN);
    EXPECT_EQ(ui_panel_resource(tab3), RES_CHAN);
    EXPECT_EQ(title_of(mpanel), "KORVEX-MX4-QDX Scope V2.00 - Main");
    EXPECT_EQ(title_of(osci1), "KORVEX-MX4-QDX Scope V2.00 - Oscillograph");
    EXPECT_EQ(title_of(tab2), "CHANNEL A");
    EXPECT_EQ(title_of(tab3), "CHANNEL B");
    EXPECT_EQ(title_of(tab13), "QDX CONFIGURATION");

    // Connection panel: the two lists with their defaults, the hidden password.
    EXPECT_EQ(ui_get_kind(tab1, TAB1_PORT_LIST), UI_KIND_COMBO);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(list_labels(tab1, TAB1_ADDRESS_LIST),
              (std::vector<std::string>{"192.168.2.100", "192.168.2.101"}));
    int index = -1;
    ui_list_get_index(tab1, TAB1_PORT_LIST, &index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ui_get_kind(tab1, TAB1_PASSWORD), UI_KIND_PASSWORD);
    EXPECT_EQ(visible(tab1, TAB1_PASSWORD), 0);
    EXPECT_EQ(visible(tab1, TAB1_PASSWORD_FRAME), 0);
    // The connection panel starts in the serial view: the port list is shown and the address list
    // hidden.
    EXPECT_EQ(visible(tab1, TAB1_PORT_LIST), 1) << "RS-232 view";
    EXPECT_EQ(visible(tab1, TAB1_ADDRESS_LIST), 0);
    EXPECT_EQ(ui_get_kind(tab13, TAB13_PASSWORD_NEW), UI_KIND_PASSWORD);
    EXPECT_EQ(ui_get_kind(tab14, TAB14_PASSWORD), UI_KIND_PASSWORD);

    // Channel B's source may be switched off; "2" (its own input) selected.
    EXPECT_EQ(list_labels(tab3, CHAN_SOURCE), (std::vector<std::string>{"1", "2", "OFF"}));
    int source = 99;
    ui_get_int(tab3, CHAN_SOURCE, &source);
    EXPECT_EQ(source, 0);

    // Condition lists are filled.
    std::vector<std::string> timer = list_labels(tab2, CHAN_TIMER_COND);
    ASSERT_FALSE(timer.empty());
    EXPECT_EQ(timer.front(), "Never");
    EXPECT_FALSE(list_labels(tab7, TAB7_NORM_COND).empty());

    // Where the panels sit and which are shown.
    int top, left, w, h;
    ui_get_panel_geometry(tab1, &top, &left, &w, &h);
    // Top and left are packed as top * 1000 + left, so one check reports both values. For example,
    // 119 and 8 give 119008; this works while left stays below 1000.
    EXPECT_EQ(top * 1000 + left, 119 * 1000 + 8);
    ui_get_panel_geometry(tab10, &top, &left, &w, &h);
    EXPECT_EQ(top * 1000 + left, 145 * 1000 + 8);
    ui_get_panel_geometry(graph1, &top, &left, &w, &h);
    EXPECT_EQ(top * 1000 + left, 63 * 1000 + 288);
    EXPECT_EQ(ui_panel_visible(mpanel), 1);
    EXPECT_EQ(ui_panel_visible(tab1), 1);
    EXPECT_EQ(ui_panel_visible(graph1), 1);
    EXPECT_EQ(ui_panel_visible(tab2), 0);
    // 0xC0C0C0 marks the selected panel button and 0xE0E0E0 the others, as the selector test
    // checks.
    EXPECT_EQ(color_of(mpanel, MPANEL_SELECT_CONNECTION), 0xC0C0C0);
    EXPECT_EQ(status_line(), "KORVEX-MX4-QDX Scope V2.00");

    // Without a link the buttons that need one are dimmed.
    for (int b : {MPANEL_RUN, MPANEL_VIDEO, MPANEL_STOP, MPANEL_SEND, MPANEL_GET})
        EXPECT_EQ(dimmed(mpanel, b), 1) << b;
}

TEST_F(AppTest, MissingResourceFileEndsTheProgramWithMinusOne) {
    // The running program is torn down first so scope_main starts from nothing and must fail on
    // the missing resource file.
    scope_discard();
    std::filesystem::remove(dir + "/UserIF.uir");
    ui_script_enable(1); // empties the popup log
    ui_script_message();
    testing::internal::CaptureStderr();
    EXPECT_EQ(scope_main(0, nullptr), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mpanel, 0) << "nothing half-built stays";
    EXPECT_EQ(ui_popup_log_count(), 1) << "the user is told";
    // The error output names the full path of the missing file.
    EXPECT_NE(err.find(dir + "/UserIF.uir"), std::string::npos) << err;
    // The file is restored and the program restarted, so the fixture's teardown has a running
    // program to end.
    ASSERT_TRUE(std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/UserIF.uir", dir + "/UserIF.uir"));
    ASSERT_EQ(scope_start(), 0); // for the fixture's teardown
}

TEST_F(AppTest, ADamagedResourceFileStopsTheStartNamingWhatIsWrong) {
    const std::string uir = dir + "/UserIF.uir";
    const std::string good = read_all(std::string(KORVEX_BIN_DIR) + "/UserIF.uir");
    // The section of the port list control on the connection panel. Every damaged file below is
    // made from the good one by cutting or editing this section.
    const std::string port_list = "[Panel 9 Control 3]\n";
    const size_t at = good.find(port_list);
    ASSERT_NE(at, std::string::npos);
    // The section runs up to and including the first blank line after its header.
    const size_t end = good.find("\n\n", at) + 2;
    const std::string section = good.substr(at, end - at);
    // Edits are made only inside the copied section, so the same text elsewhere in the file stays
    // as it is.
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string s = section;
        s.replace(s.find(from), from.size(), to);
        return good.substr(0, at) + s + good.substr(end);
    };
    struct {
        const char *what;
        std::string text;
        const char *names; // a part of the message naming what is wrong
    } cases[] = {
        {"missing control", good.substr(0, at) + good.substr(end),
         "panel \"tab1\" (9), control 3 (COM port list"},
        {"wrong kind", replaced("Kind = \"string\"", "Kind = \"textbox\""), "control 3 (COM port list"},
        {"unknown callback", replaced("CC_COMB_SELPORT", "CC_NO_SUCH_CALLBACK"), "CC_NO_SUCH_CALLBACK"},
        {"truncated", good.substr(0, good.size() / 2), "could not be loaded"},
        {"garbage", std::string(4000, '\x01'), "panel \"mpanel\" (4) could not be loaded"},
    };
    // Each case starts again from a torn-down program with its damaged file written. Both the
    // error output and the single popup must name the fault, and the error output must also name
    // the file.
    for (auto &c : cases) {
        scope_discard();
        std::ofstream(uir, std::ios::binary | std::ios::trunc) << c.text;
        ui_script_enable(1); // empties the popup log
        ui_script_message();
        testing::internal::CaptureStderr();
        EXPECT_EQ(scope_main(0, nullptr), -1) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mpanel, 0) << c.what << ": nothing half-built stays";
        EXPECT_NE(err.find(c.names), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(uir), std::string::npos) << c.what << ": the file is named";
        ASSERT_EQ(ui_popup_log_count(), 1) << c.what;
        char title[64] = "", text[1024] = "";
        int kind = 0;
        ui_popup_log_entry(0, &kind, title, sizeof title, text, sizeof text);
        EXPECT_NE(std::string(text).find(c.names), std::string::npos) << c.what << ": " << text;
    }
    // The good file is written back before the final start, which the teardown needs.
    std::ofstream(uir, std::ios::binary | std::ios::trunc) << good;
    ASSERT_EQ(scope_start(), 0); // for the fixture's teardown
}

TEST_F(AppTest, DoubleClickRestoresTheMainWindowSize) {
    ui_set_panel_size(mpanel, 300, 500);
    // The double click brings the main window back to 790 by 548, whatever size was set before.
    ui_simulate_event(mpanel, 0, UI_EVENT_LEFT_DOUBLE_CLICK, 10, 10);
    int w = 0, h = 0;
    ui_get_panel_geometry(mpanel, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 790);
    EXPECT_EQ(h, 548);
}

TEST_F(AppTest, ClosingWithoutALinkSkipsStopAndEndsTheEventLoop) {
    ASSERT_EQ(dimmed(mpanel, MPANEL_STOP), 1);
    // STOP is dimmed without a link, so the close must not press it. The status line must not read
    // "Stopped.", and the settings are still saved.
    ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0);
    EXPECT_EQ(ui_quit_requested(), 1);
    EXPECT_NE(status_line(), "Stopped.") << "no STOP key press without a link";
    EXPECT_TRUE(std::filesystem::exists(dir + "/KORVEX-MX4-QDX Scope V2.00.ini")) << "settings saved";
}

TEST_F(AppTest, PanelSelectorShowsOnePanel) {
    const struct {
        int button;
        int *panel;
    } cases[] = {{MPANEL_SELECT_CONNECTION, &tab1}, {MPANEL_SELECT_CHAN_A, &tab2},
                 {MPANEL_SELECT_CHAN_B, &tab3},     {MPANEL_SELECT_TEACH, &tab4},
                 {MPANEL_SELECT_RECORDER, &tab5},   {MPANEL_SELECT_OSCI, &tab6},
                 {MPANEL_SELECT_GENERAL, &tab7},    {MPANEL_SELECT_LINEARISATION, &tab9},
                 {MPANEL_SELECT_QDX_PARAM, &tab12}, {MPANEL_SELECT_QDX_CONFIG, &tab13},
                 {MPANEL_SELECT_HIDDEN1, &tab8},    {MPANEL_SELECT_HIDDEN2, &tab10},
                 {MPANEL_SELECT_HIDDEN3, &tab11}};
    int all[] = {tab1, tab2, tab3, tab4, tab5, tab6, tab7, tab8, tab9, tab10, tab11, tab12, tab13, tab14};
    // Tab14 is shown first, so each selector press must also hide it.
    ui_display_panel(tab14); // all fourteen tab panels are hidden, the lock panel too
    for (auto &c : cases) {
        // The first hidden selector is made visible before every press. Ordinary buttons hide it
        // again, while the configuration button and the hidden selectors leave it shown.
        ui_set_visible(mpanel, MPANEL_SELECT_HIDDEN1, 1); // as after the extended-settings password
        press(mpanel, c.button);
        for (int p : all)
            EXPECT_EQ(ui_panel_visible(p), p == *c.panel ? 1 : 0) << "button " << c.button;
        EXPECT_EQ(color_of(mpanel, c.button), 0xC0C0C0);
        for (auto &o : cases)
            if (o.button != c.button) {
                EXPECT_EQ(color_of(mpanel, o.button), 0xE0E0E0);
            }
        bool ordinary = c.button != MPANEL_SELECT_QDX_CONFIG && c.button != MPANEL_SELECT_HIDDEN1 &&
                        c.button != MPANEL_SELECT_HIDDEN2 && c.button != MPANEL_SELECT_HIDDEN3;
        EXPECT_EQ(visible(mpanel, MPANEL_SELECT_HIDDEN1), ordinary ? 0 : 1) << "button " << c.button;
        EXPECT_EQ(visible(tab1, TAB1_PASSWORD), 0);
        EXPECT_EQ(visible(tab1, TAB1_DESCRIPTION), 1);
        // Across all selections, the linearisation send stays dimmed while no link exists.
        EXPECT_EQ(dimmed(tab9, TAB9_SEND), 1);
    }
}

TEST_F(AppTest, LocalFileTargetWorksWithoutALink) {
    // With the local file as target, SEND and GET work without a link; choosing the unit's ROM
    // dims them again.
    press(mpanel, MPANEL_TARGET_FILE);
    int v = -1;
    ui_get_int(mpanel, MPANEL_TARGET_FILE, &v);
    EXPECT_EQ(v, 1);
    ui_get_int(mpanel, MPANEL_TARGET_RAM, &v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_SEND), 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_GET), 0);
    press(mpanel, MPANEL_TARGET_ROM);
    EXPECT_EQ(dimmed(mpanel, MPANEL_SEND), 1) << "the unit's memory needs a link";
    EXPECT_EQ(dimmed(mpanel, MPANEL_GET), 1);
}

TEST_F(AppTest, RunPauseButtonTogglesTheDemonstrationChart) {
    int paused = -1;
    ui_strip_get_paused(graph3, GRAPH3_UPPER_CHART, &paused);
    EXPECT_EQ(paused, 0);
    // The first click pauses the chart and its label reads PAUSE; the second click sets the label
    // back to RUN.
    ui_simulate_event(graph3, GRAPH3_RUN_PAUSE, UI_EVENT_LEFT_CLICK, 0, 0);
    ui_strip_get_paused(graph3, GRAPH3_UPPER_CHART, &paused);
    EXPECT_EQ(paused, 1);
    char label[16] = "";
    ui_get_label(graph3, GRAPH3_RUN_PAUSE, label, sizeof label);
    EXPECT_STREQ(label, "PAUSE");
    ui_simulate_event(graph3, GRAPH3_RUN_PAUSE, UI_EVENT_LEFT_CLICK, 0, 0);
    ui_get_label(graph3, GRAPH3_RUN_PAUSE, label, sizeof label);
    EXPECT_STREQ(label, "RUN");
}

TEST_F(AppTest, SensorListFillsTheScaleRing) {
    scope_discard();
    // The sensor list is copied in before a fresh start, because it is read only at start-up.
    std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/KORVEX-Sensor-Data-List.ini",
                               dir + "/KORVEX-Sensor-Data-List.ini");
    ASSERT_EQ(scope_start(), 0);
    std::vector<std::string> scales = list_labels(tab13, TAB13_SCALE_LIST);
    ASSERT_EQ(scales.size(), 7u) << "the two fixed entries stay in front of the five sensors";
    EXPECT_EQ(scales[1], "MANUAL SET");
    EXPECT_EQ(scales[3], "KORVEX-LS 10");
    double width = 0;
    // Each sensor entry carries its width as the list value: the entry at index 3 gives 10.0.
    ui_list_get_value_double(tab13, TAB13_SCALE_LIST, 3, &width);
    EXPECT_EQ(width, 10.0);
}

namespace {

const char settings_name[] = "KORVEX-MX4-QDX Scope V2.00.ini";

// Closes the main window as the user does; stderr of the save goes to err.
void close_main_window(std::string *err) {
    // Captures the error output of the save made during the close, so tests can check what it
    // reported.
    testing::internal::CaptureStderr();
    ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0);
    if (ui_quit_requested()) ui_run_event_loop(); // returns at once and clears the request
    // Timers are resumed after the close, so the program can be restarted and used in the same
    // test.
    ui_resume_timers();
    *err = testing::internal::GetCapturedStderr();
}

// A new start in the same folder.
void restart(std::string *err) {
    // Ends the running program and starts it again in the same folder, capturing what the start
    // writes to the error output.
    scope_discard();
    testing::internal::CaptureStderr();
    ASSERT_EQ(scope_start(), 0);
    *err = testing::internal::GetCapturedStderr();
}

} // namespace

TEST_F(AppTest, StrayTemporaryFilesOfAnInterruptedSaveAreRemovedAtStart) {
    namespace fs = std::filesystem;
    // The aged files get a write time five minutes back; the others keep their current time.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct {
        const char *name;
        bool aged, removed;
    } files[] = {
        {"ini$$1A2B.TMP", true, true},   // ours, left by a save that was cut short
        {"ini$$00ff.TMP", true, true},   // ours, lower-case digits
        {"ini$$C0DE.TMP", false, false}, // ours, but a save may be writing it right now
        {"ini$$XYZW.TMP", true, false},  // not a name a save makes
        {"ini$$1A2B.TMP.keep", true, false}, {"notes.TMP", true, false},
    };
    for (auto &f : files) {
        // Each file gets settings-like content, so removal at start cannot depend on the contents.
        std::ofstream(dir + "/" + f.name) << "[Half]\nwritten = 1\n";
        if (f.aged) fs::last_write_time(dir + "/" + f.name, old);
    }
    std::string err;
    restart(&err);
    for (auto &f : files)
        EXPECT_EQ(fs::exists(dir + "/" + f.name), !f.removed) << f.name;
}

TEST_F(AppTest, AnUnreadableSettingsFileIsKeptAsBakBeforeItIsReplaced) {
    // The file as another editor saved it: UTF-16 with a byte order mark.
    const std::string text = "[TCP/IP connection data]\r\nPortnumber = 4321\r\n";
    // The byte order mark FF FE, followed by each ASCII character with a zero byte, gives UTF-16
    // little-endian text.
    std::string utf16 = "\xFF\xFE";
    for (char c : text)
        utf16 += std::string(1, c) + '\0';
    const std::string path = dir + "/" + settings_name;
    std::ofstream(path, std::ios::binary) << utf16;
    std::string err;
    restart(&err);
    EXPECT_NE(err.find(settings_name), std::string::npos) << "the start names the file: " << err;
    close_main_window(&err);
    // The .bak copy must hold the original bytes unchanged, and the new file must be readable
    // settings text.
    EXPECT_EQ(read_all(path + ".bak"), utf16) << "the unreadable original is kept";
    EXPECT_NE(read_all(path).find("[Panel data]"), std::string::npos) << "and a readable file written";

    // A readable file is replaced as before, without a new copy.
    std::filesystem::remove(path + ".bak");
    // Started again from the readable file just written, so this close must not create a .bak
    // copy.
    restart(&err);
    close_main_window(&err);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST_F(AppTest, AFailedSaveAtExitIsReported) {
    const std::string path = dir + "/" + settings_name;
    std::filesystem::remove(path);
    // A directory under the settings file's name makes the save at exit fail.
    std::filesystem::create_directory(path); // nothing can be written there
    ui_script_message();
    std::string err;
    close_main_window(&err);
    EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
    ASSERT_GE(ui_popup_log_count(), 1);
    char title[128] = "", text[1024] = "";
    int kind = 0;
    // The newest popup is the save report; it must name the settings file.
    ui_popup_log_entry(ui_popup_log_count() - 1, &kind, title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Settings not saved");
    EXPECT_NE(std::string(text).find(settings_name), std::string::npos) << text;
    // The directory is removed, so the folder holds no entry of that name afterwards.
    std::filesystem::remove(path);
}
