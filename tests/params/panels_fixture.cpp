/*
 * The parameter panel fixture (see panels_fixture.h).
 */
#include "tests/params/panels_fixture.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/serial_com.h"
#include "link/tab1_ctrl.h"
#include "linearisation/linear_files.h"
#include "osci/osci1_ctrl.h"
#include "params/para_file_dialog.h"
#include "params/settings_panels.h"
#include "platform/sys.h"
#include "platform/ui.h"

namespace {

// Installed as the scripting failure hook in SetUp. It reports a non-fatal test failure that names
// the popup's kind, title and text, so the test keeps running but fails whenever the UI opens a
// popup with no queued answer.
void unscripted_popup(int kind, const char *title, const char *text) {
    ADD_FAILURE() << "popup without a scripted answer (kind " << kind << "): " << title << " / " << text;
}

// Stores the low 16 bits of v at a byte offset inside the block. memcpy avoids any alignment
// demand at odd offsets, and values outside the int16_t range are truncated by the cast.
void set16(para_block *b, int offset, int v) {
    const int16_t w = static_cast<int16_t>(v);
    std::memcpy(reinterpret_cast<char *>(b) + offset, &w, 2);
}

} // namespace

// Runs once per suite, before the first SetUp, so every test shares one initialised UI.
void PanelsTest::SetUpTestSuite() {
    ASSERT_EQ(ui_init(0, nullptr), UI_OK);
}

// The steps run in a fixed order. The project directory must exist and hold UserIF.uir before the
// scope is started. Scripting and its failure hook must be active before any code can raise a
// popup. Globals are zeroed so that no state leaks from an earlier test.
void PanelsTest::SetUp() {
    dir = make_scratch_dir();
    ASSERT_FALSE(dir.empty());
    // The UI resource file is copied into the scratch directory, which sys_set_project_dir then
    // makes the project directory.
    std::filesystem::copy_file(std::string(KORVEX_BIN_DIR) + "/UserIF.uir", dir + "/UserIF.uir");
    sys_set_project_dir(dir.c_str());
    ui_script_enable(1);
    ui_script_set_failure_hook(unscripted_popup);
    // Resets the serial link to its unconnected state, so each test begins without a unit and must
    // call link_sim to get one.
    init_rs232(&connect, 1, 4, 0); // no link, as when the program starts
    std::memset(&para_pc, 0, sizeof para_pc);
    std::memset(&para_rd, 0, sizeof para_rd);
    pt_para_min = pt_para_max = nullptr;
    run = 0;
    osci_mode = 0;
    expert_status = 0;
    // Clearing only the first character is enough to make each of these C strings empty.
    panel_id[0] = linear_fileA[0] = linear_fileB[0] = last_directory[0] = '\0';
    register_params_callbacks();
    // ui_process_events then drains the events queued while the scope started, so the first
    // press() in a test does not interleave with start-up work.
    ASSERT_EQ(scope_start(), 0);
    ui_process_events();
}

// Undoes SetUp in roughly reverse order. The link is dropped before the simulator is stopped. The
// scripted-answer queue is checked before scripting is disabled, so an answer a test queued but
// never triggered counts as a failure.
void PanelsTest::TearDown() {
    init_rs232(&connect, 1, 4, 0);
    scope_discard();
    sim_stop(&sim);
    exch_active = 0;
    expert_status = 1;
    EXPECT_EQ(ui_script_pending(), 0) << "scripted answers left unused";
    ui_script_enable(0);
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
}

// The caller's arguments are appended after the fixed ones. The port number is taken from
// sim.tcp_port after sim_start returns. Each ASSERT returns from this helper only, so callers
// should check HasFatalFailure if they must stop.
void PanelsTest::link_sim(const std::vector<std::string> &args) {
    std::vector<std::string> all = {"--tcp", "0", "--deterministic"};
    all.insert(all.end(), args.begin(), args.end());
    std::string error;
    ASSERT_TRUE(sim_start(&sim, all, &error)) << error;
    ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1) << connect.status_text;
}

// Parses the integer after "requests=" (9 characters) in the stats reply. For example, "ok
// requests=42" gives 42. If the key is absent, -1 is returned, which differs from any count.
long PanelsTest::sim_requests() {
    std::string answer;
    EXPECT_TRUE(sim_command(&sim, "stats", &answer)) << answer;
    size_t at = answer.find("requests=");
    return at == std::string::npos ? -1 : std::atol(answer.c_str() + at + 9);
}

// Looks up the counter for one order in the "orders" reply. The leading space in the key keeps
// order 3 (" 3:") from matching "13:". An order that never appeared yields 0.
long PanelsTest::sim_order_count(int order) {
    std::string answer;
    EXPECT_TRUE(sim_command(&sim, "orders", &answer)) << answer;
    const std::string key = " " + std::to_string(order) + ":";
    size_t at = answer.find(key);
    return at == std::string::npos ? 0 : std::atol(answer.c_str() + at + key.size());
}

namespace {

// Expects the reply to start with the two characters "ok", followed by PARA_WORDS hexadecimal
// words. strtoul skips the whitespace between them. If a word is missing, end equals p, so that
// word stays 0, p does not move, and every later word fails in the same way.
para_block dumped(sim_process *sim, const char *which) {
    std::string answer;
    EXPECT_TRUE(sim_command(sim, std::string("dump ") + which, &answer)) << answer;
    uint16_t w[PARA_WORDS] = {0};
    const char *p = answer.c_str() + 2; // after "ok"
    for (int i = 0; i < PARA_WORDS; i++) {
        char *end = nullptr;
        w[i] = static_cast<uint16_t>(std::strtoul(p, &end, 16));
        EXPECT_NE(end, p) << "word " << i << " missing in: " << answer;
        p = end;
    }
    para_block b;
    para_from_words(&b, w);
    return b;
}

} // namespace

para_block PanelsTest::unit_ram() {
    return dumped(&sim, "ram");
}

para_block PanelsTest::unit_rom() {
    return dumped(&sim, "rom");
}

// Converts the block to words and sends them in a frame with order 1. When store is set, a second
// frame with order 3 and no payload follows. Both frames must return 0.
void PanelsTest::unit_write(const para_block &block, bool store) {
    uint16_t w[PARA_WORDS];
    para_to_words(&block, w);
    EXPECT_EQ(exchange_frame(&connect, 1, 0, w, PARA_WORDS, nullptr, 0, nullptr), 0);
    if (store) {
        EXPECT_EQ(exchange_frame(&connect, 3, 0, nullptr, 0, nullptr, 0, nullptr), 0);
    }
}

void PanelsTest::press(int panel, int control) {
    ui_simulate_event(panel, control, UI_EVENT_COMMIT, 0, 0);
}

// The button's value is set to 1 before the commit event, so its callback reads it as selected.
void PanelsTest::choose_target(int button) {
    ui_set_int(mpanel, button, 1);
    press(mpanel, button);
}

std::string PanelsTest::status_line() {
    char text[256] = "";
    ui_get_text(graph1, GRAPH1_STATUS, text, sizeof text);
    return text;
}

// overwrite_existing lets a test call this more than once, or replace a file already present,
// without copy_file throwing.
void PanelsTest::install_basic_file() {
    std::filesystem::copy_file(std::string(KORVEX_SOURCE_DIR) + "/data/QDX_BASIC_PARAMETER.ini",
                               dir + "/QDX_BASIC_PARAMETER.ini",
                               std::filesystem::copy_options::overwrite_existing);
}

/* ---- reading the panels ---- */

std::string panel_snapshot() {
    // Lists the panels to read, each paired with its display name.
    const struct {
        const char *name;
        int *panel;
    } panels[] = {{"tab2", &tab2},   {"tab3", &tab3},   {"tab4", &tab4},   {"tab5", &tab5},
                  {"tab6", &tab6},   {"tab7", &tab7},   {"tab8", &tab8},   {"tab9", &tab9},
                  {"tab10", &tab10}, {"tab11", &tab11}, {"tab12", &tab12}, {"osci1", &osci1}};
    std::string out;
    char buf[300];
    // Each control that is read becomes one line of the form "name/control = value", with "
    // (dimmed)" added for dimmed controls. Two panels can then be compared as plain text.
    for (const auto &p : panels) {
        const int n = ui_control_count(*p.panel);
        for (int i = 0; i < n; i++) {
            const int c = ui_control_at(*p.panel, i);
            std::string value;
            switch (ui_get_kind(*p.panel, c)) {
            case UI_KIND_NUMERIC:
            case UI_KIND_SWITCH:
            case UI_KIND_CHECKBOX:
            case UI_KIND_TOGGLE: {
                double v = 0;
                ui_get_double(*p.panel, c, &v);
                std::snprintf(buf, sizeof buf, "%.6f", v);
                value = buf;
                break;
            }
            case UI_KIND_RING:
            case UI_KIND_LISTBOX:
                value = selected_label(*p.panel, c);
                break;
            case UI_KIND_STRING:
                ui_get_text(*p.panel, c, buf, sizeof buf);
                value = buf;
                break;
            // Table cells are visited row by row with 1-based indices. Each cell adds "%.6f " to
            // the value, so the whole table fits on one line.
            case UI_KIND_TABLE: {
                int rows = 0, cols = 0;
                ui_table_size(*p.panel, c, &rows, &cols);
                for (int r = 1; r <= rows; r++)
                    for (int k = 1; k <= cols; k++) {
                        double v = 0;
                        ui_table_get_double(*p.panel, c, r, k, &v);
                        std::snprintf(buf, sizeof buf, "%.6f ", v);
                        value += buf;
                    }
                break;
            }
            // Here continue applies to the enclosing for loop, so controls of any other kind leave
            // no line at all.
            default:
                continue;
            }
            out += std::string(p.name) + "/" + std::to_string(c) + " = " + value +
                   (is_dimmed(*p.panel, c) ? " (dimmed)" : "") + "\n";
        }
    }
    return out;
}

// Removes every snapshot line that starts with the panel name followed by "/". Because the slash
// is included, "tab1" does not also remove the "tab10" lines.
std::string without_panel(const std::string &snapshot, const std::string &panel) {
    std::string out;
    size_t start = 0;
    while (start < snapshot.size()) {
        size_t end = snapshot.find('\n', start);
        // If the last line has no newline, end is set to the final character, so substr still
        // copies that whole line.
        if (end == std::string::npos) end = snapshot.size() - 1;
        if (snapshot.compare(start, panel.size() + 1, panel + "/") != 0)
            out += snapshot.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

void select_label(int panel, int control, const char *label) {
    int index = -1;
    // If the label is not found, the ASSERT returns before any index is set, and the list keeps
    // its previous selection.
    ASSERT_EQ(ui_list_find_label(panel, control, 0, label, &index), UI_OK) << label;
    ui_list_set_index(panel, control, index);
}

std::string selected_label(int panel, int control) {
    int index = -1;
    char label[200] = "";
    if (ui_list_get_index(panel, control, &index) != UI_OK || index < 0) return "<none>";
    ui_list_get_label(panel, control, index, label, sizeof label);
    return label;
}

bool is_dimmed(int panel, int control) {
    int d = 0;
    ui_get_dimmed(panel, control, &d);
    return d != 0;
}

int int_value(int panel, int control) {
    // -99999 is returned unchanged if ui_get_int does not write v, which makes a failed read
    // visible in test output.
    int v = -99999;
    ui_get_int(panel, control, &v);
    return v;
}

/* ---- blocks ---- */

para_block panel_block() {
    // The memset gives every byte a defined starting value of zero, including padding and any
    // field not set below.
    para_block b;
    std::memset(&b, 0, sizeof b);
    // Fields no panel shows: distinct values that must pass through.
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        if (shown_on_sensor_panels(field.name)) continue;
        for (int w = 0; w < field.size / 2; w++)
            set16(&b, field.offset + 2 * w, 1000 + 7 * f + w);
    }
    b.power_a = 101;
    b.power_b = 202;
    b.trigger1_a = 1201;
    b.trigger1_b = 2202;
    b.trigger1_hyst_a = 31;
    b.trigger1_hyst_b = 42;
    b.timer_a = 250;
    b.timer_b = 77;
    b.timer_cond_a[0] = 0x0002; // "IN0 rising edge"
    b.timer_cond_b[1] = 0x0020; // "CH B rising edge"
    b.timer_mode_a = 1;
    b.timer_mode_b = 0;
    b.counter_cond_a[1] = 0x0002; // "CH A rising edge"
    b.counter_cond_b[0] = 0x0003; // both IN0 edges, no list entry: "Special"
    b.normalisation_a = 1;
    b.normalisation_b = 0;
    const uint16_t out0[7] = {0x0001, 0, 0x0009, 0, 0, 0, 1}; // AND of two states: "Special"
    const uint16_t out1[7] = {0, 0, 0x0060, 0, 0, 0, 0};      // "while CH B in tol."
    std::memcpy(b.output0_cond, out0, sizeof out0);
    std::memcpy(b.output1_cond, out1, sizeof out1);
    b.out0_min_on = 50;              // a list entry
    b.out1_min_on = 77;              // a "User" entry
    b.eval_begin_cond_a[0] = 0x0002; // "IN0 rising edge --> IN0 falling edge"
    b.eval_cond_a[3] = 0x0001;
    b.eval_begin_cond_b[1] = 0x0010; // "while CH B under thres"
    b.eval_cond_b[1] = 0x0010;
    b.eval_mode_a = 7;
    b.eval_mode_b = 12;
    b.averaging_a = 16;
    b.averaging_b = 9;
    b.input_source_b = 0;
    b.reference0_a = 1500 * 65536 + 32768; // 1500.5
    b.high_tol0_a = 100 * 65536;
    // This equals -196609, one step of 1/65536 below -3.0 in the same scale that makes
    // 1500*65536+32768 read as 1500.5.
    b.low_tol0_a = -3 * 65536 - 1;
    b.reference0_b = 2047 * 65536 + 1;
    b.high_tol0_b = 7 * 65536 + 12345;
    b.low_tol0_b = 0;
    b.ext_teach_a = 2;
    b.ext_teach_b = 3;
    b.autosend_cond[1] = 0x0001; // "CH A falling edge"
    b.osci_skip_a = 3;
    b.osci_pretrigger_a = 100;
    b.osci_record_cond_a[0] = 0x0008; // "IN1 rising edge"
    b.osci_skip_b = 5;
    b.osci_pretrigger_b = 900;
    b.osci_record_cond_b[0] = 0x0004; // "IN1 falling edge"
    b.scan_interval = 1800;           // 30 us
    b.norm_timebase = 12;
    b.norm_cond[0] = 0x0008; // "while IN1 high"
    b.dirt_output = 1;
    b.anaout_source = 5;
    b.dirt_level_a = 3333;
    b.dirt_timeout_a = 44;
    b.dirt_level_b = 2222;
    b.dirt_timeout_b = 55;
    b.anaout_switch = 2;
    b.potentiometer_usage = 1;
    b.linearisation_a = 1;
    b.linearisation_b = 0;
    // Filter A: preset 2 in use; filter B off.
    const int16_t iir_a[18] = {946, -9577, 25015,  268,   537,  268,  -10255, 25564, 362,
                               724, 362,   -12008, 26943, 4096, 8192, 4096,   1,     1};
    // The 18 int16_t values are copied byte by byte, starting at the offset of iir_gain_a. They
    // therefore fill that field and the fields laid out after it, 36 bytes in all.
    std::memcpy(reinterpret_cast<char *>(&b) + offsetof(para_block, iir_gain_a), iir_a, sizeof iir_a);
    b.derivation_a = 0;
    b.derivation_b = 1;
    b.prev_samples_a = 6;
    b.prev_samples_b = 8;
    b.counter_effect_a = 1;
    b.counter_effect_b = 2;
    return b;
}

bool shown_on_sensor_panels(const char *field) {
    // The set is built once, on the first call. Names are compared as exact strings.
    static const std::set<std::string> hidden = {"trigger2_a",
                                                 "trigger2_hyst_a",
                                                 "trigger2_b",
                                                 "trigger2_hyst_b",
                                                 "eval_setting_select_a",
                                                 "eval_setting_switch_a",
                                                 "eval_setting_select_b",
                                                 "eval_setting_switch_b",
                                                 "reference1_a",
                                                 "low_tol1_a",
                                                 "high_tol1_a",
                                                 "reference2_a",
                                                 "low_tol2_a",
                                                 "high_tol2_a",
                                                 "reference3_a",
                                                 "low_tol3_a",
                                                 "high_tol3_a",
                                                 "reference1_b",
                                                 "low_tol1_b",
                                                 "high_tol1_b",
                                                 "reference2_b",
                                                 "low_tol2_b",
                                                 "high_tol2_b",
                                                 "reference3_b",
                                                 "low_tol3_b",
                                                 "high_tol3_b",
                                                 "qdx_word",
                                                 "reserved_212",
                                                 "reserved_448",
                                                 "reserved_454",
                                                 "output2_cond",
                                                 "out0_min_off",
                                                 "out1_min_off",
                                                 "out2_min_off",
                                                 "out2_min_on",
                                                 "anaout0_gain",
                                                 "anaout0_shift",
                                                 "anaout0_offset",
                                                 "anaout1_gain",
                                                 "anaout1_shift",
                                                 "anaout1_offset",
                                                 "anaout2_gain",
                                                 "anaout2_shift",
                                                 "anaout2_offset",
                                                 "anaout3_gain",
                                                 "anaout3_shift",
                                                 "anaout3_offset"};
    // Any field name not in the hidden set counts as shown, including names that are not in the
    // set at all.
    return hidden.count(field) == 0;
}

// Returns the block as a vector of PARA_WORDS 16-bit words, so tests can compare two blocks word
// by word and print the ones that differ.
std::vector<uint16_t> words_of(const para_block &b) {
    uint16_t w[PARA_WORDS];
    para_to_words(&b, w);
    return std::vector<uint16_t>(w, w + PARA_WORDS);
}
