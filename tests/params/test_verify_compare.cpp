/*
 * Verified sends and the COMPARE action on the program's real panels
 * against the simulated unit over loopback TCP: the read-back and its texts,
 * the check box that restores the plain send traffic and its place in the
 * scope settings file; comparisons of panels, unit RAM and ROM and files,
 * the list popup, the CSV file, and the unit's RAM left as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "link/exchange.h"
#include "link/link_panel.h"
#include "link/serial_com.h"
#include "panels/app_state.h"
#include "panels/userif.h"
#include "params/para_compare_flow.h"
#include "params/para_exchange.h"
#include "params/scope_para.h"
#include "platform/ui.h"
#include "tests/params/panels_fixture.h"

namespace {

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/* Texts of the popups shown so far, one after the other. */
std::string popup_texts() {
    std::string all;
    for (int i = 0; i < ui_popup_log_count(); i++) {
        int kind = 0;
        char title[64] = "", text[4096] = "";
        if (ui_popup_log_entry(i, &kind, title, sizeof title, text, sizeof text) == 0) all += text;
    }
    return all;
}

class VerifyCompareTest : public PanelsTest {
  protected:
    void SetUp() override {
        PanelsTest::SetUp();
        link_sim();
        connect_update_gui(&connect, 0);
        uint16_t w[FRAME_MAX_WORDS];
        int count = 0;
        ASSERT_EQ(exchange_frame(&connect, ORDER_READ_RAM, 0, nullptr, 0, w, PARA_WORDS, &count), 0);
        para_from_words(&para_pc, w);
        update_PARA(&para_pc);
    }
    void TearDown() override {
        verify_sends = 1;
        PanelsTest::TearDown();
    }
    void send_ram() {
        choose_target(MPANEL_TARGET_RAM);
        ui_script_confirm(0); // not as default
        press(mpanel, MPANEL_SEND);
    }
};

TEST_F(VerifyCompareTest, SendReadsBackAndNamesWhatTheUnitKeptDifferently) {
    ui_set_int(tab2, CHAN_POWER, 300);
    long reads = sim_order_count(ORDER_READ_RAM);
    send_ram();
    EXPECT_EQ(status_line(), "Sending data ... Done. Verified.");
    EXPECT_EQ(sim_order_count(ORDER_READ_RAM) - reads, 1);

    // A unit that keeps another power value (word 0) than it was sent.
    ASSERT_TRUE(sim_command(&sim, "fault word=0:0"));
    send_ram();
    EXPECT_EQ(status_line(), "Sending data ... Done. Read back differs: ChanA Power.");
    EXPECT_EQ(para_pc.power_a, 300) << "the panels' block stays what was sent";
    ASSERT_TRUE(sim_command(&sim, "clear"));

    // A read-back that fails is reported after the send's own outcome (the
    // write's reply carries no words, so only the read-back comes short).
    ASSERT_TRUE(sim_command(&sim, "fault short:0"));
    const para_block sent = para_pc;
    send_ram();
    EXPECT_EQ(status_line(), "Sending data ... Done. Verify: Insufficient number of bytes.");
    ASSERT_TRUE(sim_command(&sim, "clear"));
    EXPECT_EQ(words_of(para_pc), words_of(sent));
}

TEST_F(VerifyCompareTest, CheckBoxRestoresThePlainSendAndIsKeptInTheScopeFile) {
    ui_set_int(tab13, TAB13_VERIFY_SENDS, 0);
    press(tab13, TAB13_VERIFY_SENDS);
    EXPECT_EQ(verify_sends, 0);
    const long reads = sim_order_count(ORDER_READ_RAM), loads = sim_order_count(ORDER_LOAD_ROM);
    send_ram();
    EXPECT_EQ(status_line(), "Sending data ... Done. ");
    choose_target(MPANEL_TARGET_ROM);
    ui_script_confirm(0);
    press(mpanel, MPANEL_SEND);
    EXPECT_EQ(status_line(), "Sending data ... Done.  Store to ROM ... Done. ");
    EXPECT_EQ(sim_order_count(ORDER_READ_RAM), reads);
    EXPECT_EQ(sim_order_count(ORDER_LOAD_ROM), loads);

    const std::string path = dir + "/scope.ini";
    store_scope_para(path.c_str());
    EXPECT_NE(slurp(path).find("Verify parameter sends = False"), std::string::npos);
    verify_sends = 1;
    ui_set_int(tab13, TAB13_VERIFY_SENDS, 1);
    load_scope_para(path.c_str());
    EXPECT_EQ(verify_sends, 0);
    EXPECT_EQ(int_value(tab13, TAB13_VERIFY_SENDS), 0);
}

TEST_F(VerifyCompareTest, ComparePanelsWithUnitListsTheDifferenceAndSavesCsv) {
    ui_set_int(tab2, CHAN_POWER, para_pc.power_a + 7);
    const int unit_power = para_pc.power_a;
    const std::string csv = dir + "/diff.csv";
    ui_script_confirm(1);
    ui_script_file(csv.c_str());
    ui_set_int(tab13, TAB13_COMPARE_FIRST, COMPARE_PANELS);
    ui_set_int(tab13, TAB13_COMPARE_SECOND, COMPARE_UNIT_RAM);
    press(tab13, TAB13_COMPARE);
    EXPECT_EQ(status_line(), "Comparing ... 1 parameter differs.");
    const std::string line =
        "ChanA Power: " + std::to_string(unit_power + 7) + " / " + std::to_string(unit_power) + "\n";
    EXPECT_NE(popup_texts().find(line), std::string::npos) << popup_texts();
    EXPECT_EQ(slurp(csv), "Parameter,Panels,Unit RAM\r\nChanA Power," + std::to_string(unit_power + 7) + "," +
                              std::to_string(unit_power) + "\r\n");
    EXPECT_EQ(para_pc.power_a, unit_power) << "comparing does not take the panels into the block";

    // The same set on both sides: nothing differs.
    ui_script_message();
    EXPECT_EQ(compare_flow(COMPARE_UNIT_RAM, COMPARE_UNIT_RAM), 0);
    EXPECT_EQ(status_line(), "Comparing ... No differences.");
}

TEST_F(VerifyCompareTest, CompareWithRomLeavesTheUnitsRamAsItWas) {
    para_block rom = para_pc, ram = para_pc;
    rom.trigger1_a = 111;
    ram.trigger1_a = 222;
    ram.timer_mode_b = 1;
    unit_write(rom, true);
    unit_write(ram, false);
    ui_script_confirm(0);
    EXPECT_EQ(compare_flow(COMPARE_UNIT_RAM, COMPARE_UNIT_ROM), 2);
    EXPECT_NE(popup_texts().find("ChanA Trigger 1: 222 / 111\nChanB Timer Mode: On / Off\n"),
              std::string::npos)
        << popup_texts();
    EXPECT_EQ(words_of(unit_ram()), words_of(ram));
    EXPECT_EQ(words_of(unit_rom()), words_of(rom));

    // A set that cannot be read ends the comparison with its reason.
    ui_script_file(nullptr);
    EXPECT_LT(compare_flow(COMPARE_FILE, COMPARE_UNIT_RAM), 0);
    EXPECT_EQ(status_line(), "Comparing ... File: not read.");
    ASSERT_TRUE(sim_command(&sim, "fault silence:0"));
    EXPECT_LT(compare_flow(COMPARE_PANELS, COMPARE_UNIT_RAM), 0);
    EXPECT_EQ(status_line(), "Comparing ... Unit RAM: Timeout while receiving.");
}

} // namespace
