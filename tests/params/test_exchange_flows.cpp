/*
 * The SEND and GET flows, parameter_exchange and the direct orders against
 * the simulated unit over loopback TCP: what reaches the unit's RAM and ROM,
 * the exact status texts, plausibility errors, no target, failures that
 * must stop a flow half way, the buttons' state while an exchange runs,
 * the FILE target with a scripted file dialog, and the application panels'
 * targets built on the basic-parameter file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/serial_com.h"
#include "link/link_panel.h"
#include "params/para_exchange.h"
#include "params/para_file.h"
#include "params/scope_para.h"
#include "platform/ui.h"
#include "tests/event_helpers.h"
#include "tests/params/panels_fixture.h"

namespace {

// Reads the whole file as bytes into one string. If the file cannot be opened, the iterator range
// is empty and the result is an empty string, so a later find() simply fails.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds a linked simulator to the panels fixture. Right after linking it records the unit's block,
// so tests can prove that ROM was left as it was.
class FlowTest : public PanelsTest {
  protected:
    /* Links to the simulator and shows its RAM block, as after confirming a
     * connection; the link enables the SEND and GET buttons. */
    void link_and_show(const std::vector<std::string> &args = {}) {
        link_sim(args);
        connect_update_gui(&connect, 0);
        uint16_t w[FRAME_MAX_WORDS];
        int count = 0;
        // Reads the unit's RAM block directly with order 2 (skipping the GET flow), so the tests
        // start from the unit's real values.
        ASSERT_EQ(exchange_frame(&connect, 2, 0, nullptr, 0, w, PARA_WORDS, &count), 0);
        para_from_words(&para_pc, w);
        // Showing the read block puts its values on the panels, so later edits start from the
        // unit's values and not the fixture's.
        update_PARA(&para_pc);
        // Copied after update_PARA because showing a block can change it, as the timer and filter
        // tests show. Tests compare ROM with this copy to prove nothing was stored.
        unit_defaults = para_pc;
    }
    void send(int target_button) {
        // The target is selected before the press. The press runs the whole flow before it
        // returns, so the status line can be checked right afterwards.
        choose_target(target_button);
        press(mpanel, MPANEL_SEND);
    }
    void get(int target_button) {
        choose_target(target_button);
        press(mpanel, MPANEL_GET);
    }
    // Set by link_and_show from the first RAM read.
    para_block unit_defaults; // the unit's power-on block
};

TEST_F(FlowTest, SendToRamThenToRom) {
    link_and_show();
    ui_set_int(tab2, CHAN_POWER, 300);
    ui_script_confirm(0); // "Set as default?" No
    send(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "Sending data ... Done. Verified.");
    EXPECT_EQ(para_pc.power_a, 300);
    // RAM now equals the shown block word for word.
    EXPECT_EQ(words_of(unit_ram()), words_of(para_pc));
    EXPECT_EQ(unit_rom().power_a, unit_defaults.power_a) << "RAM only";

    ui_set_int(tab2, CHAN_POWER, 400);
    ui_script_confirm(0);
    // The ROM target first writes RAM and then orders the store; the status text shows both steps
    // in that order.
    send(MPANEL_TARGET_ROM);
    EXPECT_EQ(status_line(), "Sending data ... Done.  Store to ROM ... Done. Verified.");
    EXPECT_EQ(words_of(unit_rom()), words_of(para_pc));
    EXPECT_EQ(para_pc.power_a, 400);
    // Both sends answered No to the default question, so the basic-parameter file is never created
    // in the test directory.
    EXPECT_FALSE(std::filesystem::exists(dir + "/" QDX_BASIC_FILE_NAME)) << "No keeps no default";
}

TEST_F(FlowTest, SetAsDefaultWritesTheBasicParameterFileWithLimits) {
    link_and_show();
    uint16_t w[FRAME_MAX_WORDS];
    int count = 0;
    // Order 104 with subcodes 1 and 2 returns the unit's minimum and maximum blocks. They are hung
    // on pt_para_min/pt_para_max so that saving as default can write the limits into the file.
    ASSERT_EQ(exchange_frame(&connect, 104, 1, nullptr, 0, w, PARA_WORDS, &count), 0);
    para_from_words(&para_min, w);
    ASSERT_EQ(exchange_frame(&connect, 104, 2, nullptr, 0, w, PARA_WORDS, &count), 0);
    para_from_words(&para_max, w);
    pt_para_min = &para_min;
    pt_para_max = &para_max;
    ui_set_int(tab2, CHAN_TRIGGER, 1234);
    // Answering Yes (1) makes the send also write the basic-parameter file.
    ui_script_confirm(1);
    send(MPANEL_TARGET_RAM);
    // The limit pointers are reset at once, so later code does not see limits left from this test.
    pt_para_min = pt_para_max = nullptr;
    EXPECT_EQ(status_line(), "Sending data ... Done. Verified.");
    int kind;
    char title[64], text[200];
    // Entry 0 is the first popup of this test: the question the scripted Yes answered.
    ASSERT_EQ(ui_popup_log_entry(0, &kind, title, sizeof title, text, sizeof text), UI_OK);
    EXPECT_STREQ(title, "Set as default?");
    EXPECT_STREQ(text, "Do you want to keep these\nparameter as default base\nfor the QDX application?");

    const std::string file = slurp(dir + "/" QDX_BASIC_FILE_NAME);
    // The text "Max. value" in the file shows that the limits were written along with the block.
    EXPECT_NE(file.find("Max. value"), std::string::npos);
    para_block basic;
    // Zeroed first, so any field read_basic_para leaves alone reads as 0 and not as leftover
    // bytes.
    std::memset(&basic, 0, sizeof basic);
    ASSERT_EQ(read_basic_para(&basic), BASIC_PARA_OK);
    EXPECT_EQ(basic.trigger1_a, 1234);
    EXPECT_EQ(basic.power_b, para_pc.power_b);
}

TEST_F(FlowTest, ReadFromRamAndFromRomInTheirOrder) {
    link_and_show();
    // Both blocks start from the power-on block but differ in power_a, so each read can be told
    // apart.
    para_block rom = unit_defaults, ram = unit_defaults;
    rom.power_a = 600;
    ram.power_a = 700;
    ram.trigger1_b = 1500;
    // The flag picks ROM (true) or RAM (false) in the simulator. RAM also gets trigger1_b = 1500,
    // which ROM lacks.
    unit_write(rom, true);
    unit_write(ram, false);

    get(MPANEL_TARGET_RAM);
    // The RAM target only reads. para_pc and both channel panels then show RAM's 700 and 1500.
    EXPECT_EQ(status_line(), "Reading data ... Done. ");
    EXPECT_EQ(words_of(para_pc), words_of(ram));
    EXPECT_EQ(int_value(tab2, CHAN_POWER), 700);
    EXPECT_EQ(int_value(tab3, CHAN_TRIGGER), 1500);

    get(MPANEL_TARGET_ROM);
    // The ROM target first loads ROM into RAM and then reads RAM. Afterwards para_pc equals rom,
    // and RAM's trigger1_b change is gone.
    EXPECT_EQ(status_line(), "Load from ROM ... Done. Reading data ... Done. ");
    EXPECT_EQ(words_of(para_pc), words_of(rom));
    EXPECT_EQ(int_value(tab2, CHAN_POWER), 600);
}

TEST_F(FlowTest, PlausibilityErrorsAreReportedAndKeepRomAndPanels) {
    link_and_show();
    // Three fields outside the unit's limits.
    ui_set_int(tab2, CHAN_POWER, 2000);
    // Averaging 0 and pretrigger B 1500 are the other two values outside the limits, next to power
    // 2000.
    ui_set_int(tab2, CHAN_AVERAGING, 0);
    ui_set_int(tab6, TAB6_PRETRIGGER_B, 1500);
    ui_script_confirm(0);
    send(MPANEL_TARGET_RAM);
    // The unit counts three errors, and the status replaces the "Sending data ..." prefix instead
    // of extending it.
    EXPECT_EQ(status_line(), "3 plausibility check errors!");
    EXPECT_EQ(unit_ram().power_a, 2000) << "the unit keeps what it was sent in RAM";

    // Reading the implausible RAM reports the same and changes nothing here.
    const para_block pc = para_pc;
    // The snapshot lets the test prove that a refused read leaves every panel control as it was.
    const std::string panels = panel_snapshot();
    get(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "3 plausibility check errors!");
    // A read that fails the plausibility check leaves para_pc untouched.
    EXPECT_EQ(words_of(para_pc), words_of(pc));
    EXPECT_EQ(panel_snapshot(), panels);

    // The same block is not made permanent.
    char text[256] = "Sending data ... ";
    const long before = sim_requests();
    // Called directly with the prefix the flow would set. The refused write returns -14 and
    // overwrites text with the error count.
    EXPECT_EQ(parameter_exchange(EXCH_WRITE_STORE, 0, text, sizeof text, &para_pc, PARA_WORDS, nullptr, 0),
              -14);
    EXPECT_STREQ(text, "3 plausibility check errors!");
    EXPECT_EQ(sim_requests() - before, 1) << "no store order after the refused write";
    EXPECT_EQ(words_of(unit_rom()), words_of(unit_defaults));
}

TEST_F(FlowTest, NoTargetSendsAndReadsNothing) {
    link_and_show();
    // Clearing all three target buttons leaves no target selected.
    for (int b : {MPANEL_TARGET_RAM, MPANEL_TARGET_ROM, MPANEL_TARGET_FILE})
        ui_set_int(mpanel, b, 0);
    EXPECT_EQ(get_para_target(), TARGET_NONE);
    const long before = sim_requests();
    const para_block pc = para_pc;
    press(mpanel, MPANEL_SEND);
    // With no target, each flow writes only its prefix. No request reaches the simulator and
    // para_pc stays as it was.
    EXPECT_EQ(status_line(), "Sending data ... ");
    press(mpanel, MPANEL_GET);
    EXPECT_EQ(status_line(), "Reading data ... ");
    EXPECT_EQ(sim_requests(), before);
    EXPECT_EQ(words_of(para_pc), words_of(pc));
}

TEST_F(FlowTest, FailedWriteIsNotStoredAndFailedLoadIsNotRead) {
    link_and_show();
    ui_set_int(tab2, CHAN_POWER, 333);
    // The simulator stops answering, so the first write times out.
    ASSERT_TRUE(sim_command(&sim, "fault silence"));
    ui_script_confirm(0);
    send(MPANEL_TARGET_ROM);
    EXPECT_EQ(status_line(), "Timeout while receiving.");
    // Exactly one write order (1) reached the unit, and no store order (3) followed it.
    EXPECT_EQ(sim_order_count(1), 1);
    EXPECT_EQ(sim_order_count(3), 0) << "no store order after the failed write";
    EXPECT_EQ(words_of(unit_rom()), words_of(unit_defaults));

    // A load from ROM the unit does not answer properly is not followed by a read.
    const para_block pc = para_pc;
    const std::string panels = panel_snapshot();
    const long reads = sim_order_count(2);
    // The unit answers the next order improperly. The flow reports this as "Unknown error." and
    // stops after the load.
    ASSERT_TRUE(sim_command(&sim, "fault order0"));
    get(MPANEL_TARGET_ROM);
    EXPECT_EQ(status_line(), "Unknown error.");
    // One load-from-ROM order (4) was sent, and the read count is unchanged.
    EXPECT_EQ(sim_order_count(4), 1);
    EXPECT_EQ(sim_order_count(2), reads) << "no read after the failed load";
    EXPECT_EQ(words_of(para_pc), words_of(pc));
    EXPECT_EQ(panel_snapshot(), panels);
}

TEST_F(FlowTest, SendAndGetAreDimmedAndRedOnlyWhileTheExchangeRuns) {
    // The simulator delays its answers long enough that the callback queued with later(100, ...)
    // runs while the send is still going.
    link_and_show({"--fault", "delay=300:0"});
    int dimmed_send = -1, dimmed_get = -1, colour = -1;
    later(100, [&] {
        ui_get_dimmed(mpanel, MPANEL_SEND, &dimmed_send);
        ui_get_dimmed(mpanel, MPANEL_GET, &dimmed_get);
        ui_get_color(mpanel, MPANEL_GET, &colour);
    });
    ui_script_confirm(0);
    send(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "Sending data ... Done. Verified.");
    EXPECT_EQ(dimmed_send, 1);
    EXPECT_EQ(dimmed_get, 1);
    // 0xFF0000 is the colour while the exchange runs. Afterwards both buttons are back to 0xE0E0E0
    // and no longer dimmed.
    EXPECT_EQ(colour, 0xFF0000);
    for (int b : {MPANEL_SEND, MPANEL_GET}) {
        int c = -1;
        ui_get_color(mpanel, b, &c);
        EXPECT_EQ(c, 0xE0E0E0);
        EXPECT_FALSE(is_dimmed(mpanel, b));
    }
}

TEST_F(FlowTest, SecondExchangeIsRefusedAndFlowsWaitForTheFirst) {
    link_and_show();
    // Setting exch_active by hand makes an exchange appear to be running. parameter_exchange then
    // returns 1 with "Transmit busy.".
    exch_active = 1;
    char text[256] = "Sending data ... ";
    EXPECT_EQ(parameter_exchange(EXCH_WRITE_RAM, 0, text, sizeof text, &para_pc, PARA_WORDS, nullptr, 0), 1);
    EXPECT_STREQ(text, "Transmit busy.");
    // str_data staying "unchanged" shows that both flows return before writing their prefix while
    // busy.
    std::strcpy(str_data, "unchanged");
    parameter_send_flow();
    parameter_read_flow();
    EXPECT_STREQ(str_data, "unchanged");
    exch_active = 0;

    // 7 is none of the exchange codes the call accepts, so it returns -1 with a call error.
    EXPECT_EQ(parameter_exchange(7, 0, text, sizeof text, nullptr, 0, nullptr, 0), -1);
    EXPECT_STREQ(text, "Function call error.");
}

/* ---- direct orders ---- */

TEST_F(FlowTest, ResetAndNormButtonsOrderTheUnit) {
    link_and_show();
    // Each row gives the panel, the button, the order it must send (29 for reset, 28 for norm
    // factor) and its status prefix.
    const struct {
        int *panel;
        int control;
        int order;
        const char *text;
    } buttons[] = {{&tab2, CHAN_RESET, 29, "Ordering unit to reset channel A ... "},
                   {&tab3, CHAN_RESET, 29, "Ordering unit to reset channel B ... "},
                   {&tab13, TAB13_RESET, 29, "Ordering unit to reset channels A and B ... "},
                   {&tab7, TAB7_NORM_NOW, 28, "Ordering unit to acquire norm factor ... "},
                   {&tab13, TAB13_NORM_NOW, 28, "Ordering unit to acquire norm factor ... "}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.text);
        // Counts are taken per row, so each press must add exactly one request, and it must be
        // that row's order.
        const long before = sim_requests(), orders = sim_order_count(b.order);
        press(*b.panel, b.control);
        EXPECT_EQ(status_line(), std::string(b.text) + "Done. ");
        EXPECT_EQ(sim_requests() - before, 1);
        EXPECT_EQ(sim_order_count(b.order) - orders, 1);

        // Pressed while an exchange runs: nothing.
        ui_set_text(graph1, GRAPH1_STATUS, "busy");
        // While busy, the press sends nothing and leaves the status line at "busy".
        exch_active = 1;
        press(*b.panel, b.control);
        exch_active = 0;
        EXPECT_EQ(status_line(), "busy");
        EXPECT_EQ(sim_requests() - before, 1);
    }
    // An improper answer to the reset order gives "Unknown error.".
    ASSERT_TRUE(sim_command(&sim, "fault order0"));
    press(tab2, CHAN_RESET);
    EXPECT_EQ(status_line(), "Unknown error.");
}

/* ---- FILE target ---- */

TEST_F(PanelsTest, FileTargetSavesAndLoadsThroughTheFileDialog) {
    para_pc = panel_block();
    para_pc.qdx_word = 0; // the file does not carry it; para_rd holds 0
    update_PARA(&para_pc);
    const std::string saved = panel_snapshot();
    const std::string path = dir + "/set.ini";
    choose_target(MPANEL_TARGET_FILE);
    // The scripted path is what the next file dialog returns; each flow uses up one scripted
    // answer.
    ui_script_file(path.c_str());
    parameter_send_flow();
    EXPECT_EQ(status_line(), "Sending data ... Done.");
    ASSERT_TRUE(std::filesystem::exists(path));

    para_block other = panel_block();
    // The block shown before loading differs in power_a and timer_b, so the load has to restore
    // both.
    other.power_a = 1;
    other.timer_b = 0;
    update_PARA(&other);
    para_pc = other;
    ui_script_file(path.c_str());
    parameter_read_flow();
    EXPECT_EQ(status_line(), "Reading data ... Done.");
    // power_a comes back as panel_block's 101, not the 1 that was shown, and the panels match the
    // saved snapshot.
    EXPECT_EQ(para_pc.power_a, 101);
    EXPECT_EQ(panel_snapshot(), saved);

    // Cancelled dialogs change nothing.
    const para_block pc = para_pc;
    // A null path acts as a cancelled dialog. Each flow reports its own file error, and the block
    // and panels stay.
    ui_script_file(nullptr);
    parameter_send_flow();
    EXPECT_EQ(status_line(), "Error while saving file.");
    ui_script_file(nullptr);
    parameter_read_flow();
    EXPECT_EQ(status_line(), "Error while reading file.");
    EXPECT_EQ(words_of(para_pc), words_of(pc));
    EXPECT_EQ(panel_snapshot(), saved);
}

TEST_F(PanelsTest, AnIncompleteFileIsLoadedOnlyWhenTheUserSaysSo) {
    para_pc = panel_block();
    update_PARA(&para_pc);
    const std::string path = dir + "/cut.ini";
    choose_target(MPANEL_TARGET_FILE);
    ui_script_file(path.c_str());
    parameter_send_flow();
    ASSERT_EQ(status_line(), "Sending data ... Done.");
    {
        std::string whole;
        std::ifstream in(path, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Cutting the file to its first 1540 bytes leaves only part of its sections complete.
        ASSERT_GT(whole.size(), 1540u);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, 1540);
    }

    para_block other = panel_block();
    other.power_a = 1;
    update_PARA(&other);
    para_pc = other;
    const std::string before = panel_snapshot();
    ui_script_file(path.c_str());
    ui_script_confirm(0); // keep the current block
    parameter_read_flow();
    EXPECT_EQ(status_line(), "Reading data ... Incomplete parameter file: the block was kept.");
    // Answering No keeps the current block and panels, and the status says so.
    EXPECT_EQ(words_of(para_pc), words_of(other));
    EXPECT_EQ(panel_snapshot(), before);
    int kind;
    char title[64], text[1024];
    ASSERT_GE(ui_popup_log_count(), 1);
    ui_popup_log_entry(ui_popup_log_count() - 1, &kind, title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Incomplete parameter file");
    EXPECT_NE(std::string(text).find("cut.ini"), std::string::npos) << text;
    // The popup names the file and counts the complete sections out of 100.
    EXPECT_NE(std::string(text).find(" of the 100 sections are complete"), std::string::npos) << text;

    ui_script_file(path.c_str());
    ui_script_confirm(1); // take what the file holds
    parameter_read_flow();
    EXPECT_EQ(status_line(), "Reading data ... Done.");
    // Answering Yes reads the sections the file holds, which include power_a.
    EXPECT_EQ(para_pc.power_a, 101) << "the sections the file holds are read";
}

/* ---- application panels ---- */

TEST_F(FlowTest, ApplicationPanelsSendTheBasicParametersWithTheirValues) {
    link_and_show();
    install_basic_file();
    expert_status = 1;
    para_block basic;
    std::memset(&basic, 0, sizeof basic);
    ASSERT_EQ(read_basic_para(&basic), BASIC_PARA_OK);

    ui_set_int(tab12, TAB12_REFERENCE, 1000);
    ui_set_int(tab12, TAB12_HIGH_TOL_A, 11);
    ui_set_int(tab12, TAB12_LOW_TOL_A, 12);
    ui_set_int(tab12, TAB12_HIGH_TOL_B, 13);
    ui_set_int(tab12, TAB12_LOW_TOL_B, 14);
    ui_set_int(tab12, TAB12_POWER_A, 321);
    ui_set_int(tab12, TAB12_SELECTION, 5);
    select_label(tab12, TAB12_OUTPUT_MIN_ON, "200");
    para_block expected = basic;
    // Application-panel values go into the block shifted left 16 bits; for example, reference 1000
    // becomes 1000 << 16 = 65536000 for both channels.
    expected.reference0_a = expected.reference0_b = 1000 << 16;
    expected.high_tol0_a = 11 << 16;
    expected.low_tol0_a = 12 << 16;
    expected.high_tol0_b = 13 << 16;
    expected.low_tol0_b = 14 << 16;
    expected.power_a = 321;
    // The label "200" sets the minimum-on time of both outputs.
    expected.out0_min_on = expected.out1_min_on = 200;
    expected.osci_skip_a = 0;
    // qdx_word packs the reference above the selection: (1000 << 4) | 5 = 16005.
    expected.qdx_word = (1000 << 4) | 5;

    // RAM and ROM get the same block; no "Set as default?" question.
    send(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "Sending data ... Done. Verified.");
    EXPECT_EQ(words_of(para_pc), words_of(expected));
    EXPECT_EQ(words_of(unit_ram()), words_of(expected));
    // para_pc is reset, so the ROM send must build the same block again from the basic file and
    // the panels.
    para_pc = unit_defaults;
    send(MPANEL_TARGET_ROM);
    EXPECT_EQ(status_line(), "Sending data ... Done.  Store to ROM ... Done. Verified.");
    EXPECT_EQ(words_of(unit_rom()), words_of(expected));
    // No popup was logged, because the application panels skip the "Set as default?" question.
    EXPECT_EQ(ui_popup_log_count(), 0);

    // Without the basic-parameter file nothing is sent.
    std::filesystem::remove(dir + "/" QDX_BASIC_FILE_NAME);
    const long before = sim_requests();
    // Scripts the message box that the failed file read opens.
    ui_script_message();
    send(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "Error while reading file.");
    // Without the basic file no block is built, so no request is sent.
    EXPECT_EQ(sim_requests(), before);

    // A basic-parameter file cut short builds no block either, and the
    // message says which file and how much of it is there.
    install_basic_file();
    {
        const std::string path = dir + "/" QDX_BASIC_FILE_NAME;
        std::ifstream in(path, std::ios::binary);
        std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Keeping only two thirds of the file makes read_basic_para find it incomplete.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() * 2 / 3);
    }
    ui_script_enable(1); // empties the popup log
    ui_script_message();
    send(MPANEL_TARGET_RAM);
    EXPECT_EQ(status_line(), "Error while reading file.");
    EXPECT_EQ(sim_requests(), before);
    // Exactly one message is logged; it names the full path and says the file is incomplete.
    ASSERT_EQ(ui_popup_log_count(), 1);
    int kind;
    char title[64], text[1024];
    ui_popup_log_entry(0, &kind, title, sizeof title, text, sizeof text);
    EXPECT_NE(std::string(text).find(dir + "/" QDX_BASIC_FILE_NAME), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("is incomplete"), std::string::npos) << text;
}

} // namespace
