/*
 * The parameter panels on the program's real panels: every bound field
 * from block to panels and back, and from the panels to a block and back;
 * the delay timer, scan interval and IIR filter rules; the channel B modes;
 * teaching; the oscillograph modes a shown block sets; the value displays;
 * and right clicks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/userif.h"
#include "display/gui_update.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "params/para_exchange.h"
#include "params/settings_panels.h"
#include "params/tab2_ctrl.h"
#include "params/tab7_ctrl.h"
#include "platform/ui.h"
#include "tests/params/panels_fixture.h"

namespace {

/* Adds 1 to every word of the fields no sensor panel shows, but for
 * qdx_word, which the application panel shows. */
void perturb_hidden_fields(para_block *b) {
    uint16_t w[PARA_WORDS];
    para_to_words(b, w);
    // Each field's byte offset and size become word indices by halving. For example, a 4-byte
    // field at offset 20 has words 10 and 11 incremented.
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        if (shown_on_sensor_panels(field.name) || std::strcmp(field.name, "qdx_word") == 0) continue;
        for (int i = 0; i < field.size / 2; i++)
            w[field.offset / 2 + i]++;
    }
    // Converting back through words puts the changes into the block's own layout.
    para_from_words(b, w);
}

using PanelsRoundTrip = PanelsTest;

TEST_F(PanelsRoundTrip, EveryBoundFieldSurvivesBlockToPanelsToBlock) {
    const para_block shown = panel_block();
    para_block b = shown;
    update_PARA(&b);
    EXPECT_EQ(words_of(b), words_of(shown)) << "showing this block must not change it";
    const std::string panels = panel_snapshot();

    // Reading the panels into a block whose hidden fields differ changes
    // exactly the shown fields back to what was shown.
    para_block got = shown;
    // Only hidden fields differ now. So acquire_PARA must rewrite exactly the shown fields and
    // keep the bumped ones, which makes got equal expected.
    perturb_hidden_fields(&got);
    para_block expected = got;
    acquire_PARA(&got, TARGET_RAM);
    EXPECT_EQ(words_of(got), words_of(expected));

    // Showing the read-back block rebuilds the very same panels.
    update_PARA(&got);
    EXPECT_EQ(panel_snapshot(), panels);
}

TEST_F(PanelsRoundTrip, EditsOnThePanelsSurvivePanelsToBlockToPanels) {
    para_block b = panel_block();
    update_PARA(&b);
    // The user edits one control of each kind on several panels.
    ui_set_int(tab2, CHAN_POWER, 777);
    select_label(tab2, CHAN_COUNTER_COND, "CH B falling edge");
    select_label(tab3, CHAN_EVAL_SPAN, "on IN1 rising edge");
    select_label(tab3, CHAN_OUTPUT_MIN_ON, "1000");
    ui_table_set_double(tab4, TAB4_TABLE_B, 1, TEACH_COL_LOW_TOL, 12.25);
    ui_set_int(tab6, TAB6_PRETRIGGER_B, 1);
    select_label(tab7, TAB7_NORM_COND, "Continuous");
    ui_set_int(tab8, TAB8_DIRT_TIMEOUT_B, 31000);
    ui_set_int(tab9, TAB9_LIN_ON_B, 1);
    ui_set_int(tab10, TAB10_PREV_SAMPLES_A, 99);
    ui_set_int(tab11, TAB11_COUNTER_EFFECT_B, 0);
    // The application panel is not read with these targets; it shows the
    // block once the block is shown again.
    const std::string edited = without_panel(panel_snapshot(), "tab12");

    para_block got = b; // para_pc holds the block last shown
    acquire_PARA(&got, TARGET_FILE);
    EXPECT_EQ(got.power_a, 777);
    // "CH B falling edge" puts 0x0010 into word 1 of counter_cond_a.
    EXPECT_EQ(got.counter_cond_a[1], 0x0010);
    EXPECT_EQ(got.eval_begin_cond_b[1], 0); // "on IN1 rising edge": no start event,
    EXPECT_EQ(got.eval_cond_b[1], 0);       // evaluation ends on IN1 rising
    EXPECT_EQ(got.eval_cond_b[3], 0x0008);
    EXPECT_EQ(got.out1_min_on, 1000);
    // 12.25 from the teach table becomes 16.16 fixed point: 12 * 65536 + 0.25 * 65536 = 786432 +
    // 16384 = 802816.
    EXPECT_EQ(got.low_tol0_b, 12 * 65536 + 16384);
    EXPECT_EQ(got.norm_cond[0], 0x00FF);

    // Show something else, then the block read from the panels again.
    para_block other = panel_block();
    other.power_a = 5;
    update_PARA(&other);
    update_PARA(&got);
    // Outside tab12, showing got reproduces the edited panels. tab12 then shows got's values, such
    // as power 777 and low tolerance B as 12.
    EXPECT_EQ(without_panel(panel_snapshot(), "tab12"), edited);
    EXPECT_EQ(int_value(tab12, TAB12_POWER_A), 777);
    EXPECT_EQ(int_value(tab12, TAB12_LOW_TOL_B), 12);
}

/* ---- delay timer ---- */

struct timer_case {
    int16_t timer;     // in the block
    int switch_shown;  // -1 on, 0 off
    int interval;      // shown interval
    bool dimmed;       // interval, condition and mode controls
    const char *cond;  // selected condition
    int16_t taken;     // timer read back
    bool cond_cleared; // the block's timer condition after showing it
};

TEST_F(PanelsTest, TimerShownAndTakenBack) {
    // A negative timer is shown with the switch off but the interval kept and enabled, and it
    // reads back as 0. Zero is shown as off with "Never" and dimmed controls, and showing it
    // clears the block's condition.
    const timer_case cases[] = {{-5, 0, -5, false, "IN0 rising edge", 0, false},
                                {0, 0, 0, true, "Never", 0, true},
                                {300, -1, 300, false, "IN0 rising edge", 300, false}};
    for (const timer_case &c : cases) {
        SCOPED_TRACE(c.timer);
        para_block b = panel_block();
        b.timer_a = c.timer;
        update_PARA(&b);
        EXPECT_EQ(int_value(tab2, CHAN_TIMER_ON), c.switch_shown);
        EXPECT_EQ(int_value(tab2, CHAN_TIMER_INTERVAL), c.interval);
        EXPECT_EQ(selected_label(tab2, CHAN_TIMER_COND), c.cond);
        for (int control : {CHAN_TIMER_INTERVAL, CHAN_TIMER_COND, CHAN_TIMER_MODE})
            EXPECT_EQ(is_dimmed(tab2, control), c.dimmed) << control;
        EXPECT_EQ(b.timer_cond_a[0] == 0, c.cond_cleared);
        acquire_PARA(&b, TARGET_RAM);
        EXPECT_EQ(b.timer_a, c.taken);
    }
}

TEST_F(PanelsTest, TimerSwitchConditionAndIntervalRulesOnBothChannels) {
    for (int panel : {tab2, tab3}) {
        SCOPED_TRACE(panel == tab2 ? "channel A" : "channel B");
        para_pc = panel_block();
        update_PARA(&para_pc);
        // References into para_pc let the test see what the callbacks change in the live block.
        int16_t &timer = panel == tab2 ? para_pc.timer_a : para_pc.timer_b;
        uint16_t *cond = panel == tab2 ? para_pc.timer_cond_a : para_pc.timer_cond_b;

        // Switching off clears the timer in para_pc at once and selects "Never".
        ui_set_int(panel, CHAN_TIMER_ON, 0);
        // press runs the control's callback with the value set just before it.
        press(panel, CHAN_TIMER_ON);
        EXPECT_EQ(timer, 0);
        EXPECT_EQ(cond[0] | cond[1] | cond[2], 0);
        EXPECT_EQ(selected_label(panel, CHAN_TIMER_COND), "Never");
        EXPECT_EQ(int_value(panel, CHAN_TIMER_INTERVAL), 0);
        EXPECT_TRUE(is_dimmed(panel, CHAN_TIMER_INTERVAL));

        // Switching on sets the interval to 1 and enables the controls.
        ui_set_int(panel, CHAN_TIMER_ON, -1);
        press(panel, CHAN_TIMER_ON);
        EXPECT_EQ(int_value(panel, CHAN_TIMER_INTERVAL), 1);
        for (int control : {CHAN_TIMER_INTERVAL, CHAN_TIMER_COND, CHAN_TIMER_MODE})
            EXPECT_FALSE(is_dimmed(panel, control)) << control;

        // Choosing "Never" switches the timer off again.
        select_label(panel, CHAN_TIMER_COND, "TMR A starting");
        press(panel, CHAN_TIMER_COND);
        EXPECT_FALSE(is_dimmed(panel, CHAN_TIMER_INTERVAL));
        // Set to 55 so the test can show that choosing "Never" clears the timer again.
        timer = 55;
        select_label(panel, CHAN_TIMER_COND, "Never");
        press(panel, CHAN_TIMER_COND);
        EXPECT_TRUE(is_dimmed(panel, CHAN_TIMER_MODE));
        EXPECT_EQ(timer, 0);
        EXPECT_EQ(int_value(panel, CHAN_TIMER_ON), 0);

        // Stepping the interval to 1 enables the controls.
        ui_set_int(panel, CHAN_TIMER_INTERVAL, 1);
        // Moving the interval from 0 to 1 is what enables the controls again.
        press(panel, CHAN_TIMER_INTERVAL);
        EXPECT_FALSE(is_dimmed(panel, CHAN_TIMER_COND));
    }
}

/* ---- scan interval ---- */

TEST_F(PanelsTest, ScanIntervalShownAndTakenBack) {
    const struct {
        int16_t interval; // in the block, 1/60 us
        int mode;         // shown mode
        int us;           // shown interval
        bool dimmed;
    } cases[] = {
        {0, SCAN_FASTEST, 20, true}, {1200, SCAN_DEFINED, 20, false}, {32760, SCAN_DEFINED, 546, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.interval);
        para_block b = panel_block();
        b.scan_interval = c.interval;
        update_PARA(&b);
        EXPECT_EQ(int_value(tab7, TAB7_SCAN_MODE), c.mode);
        EXPECT_EQ(int_value(tab7, TAB7_SCAN_INTERVAL), c.us);
        EXPECT_EQ(is_dimmed(tab7, TAB7_SCAN_INTERVAL), c.dimmed);
        // 99 is overwritten on reading back, which shows the value comes from the panel.
        b.scan_interval = 99;
        acquire_PARA(&b, TARGET_ROM);
        EXPECT_EQ(b.scan_interval, c.interval);
    }
}

TEST_F(PanelsTest, ScanModeChoiceSetsTheInterval) {
    ui_set_int(tab7, TAB7_SCAN_MODE, SCAN_FASTEST);
    press(tab7, TAB7_SCAN_MODE);
    EXPECT_EQ(int_value(tab7, TAB7_SCAN_INTERVAL), 20);
    EXPECT_TRUE(is_dimmed(tab7, TAB7_SCAN_INTERVAL));
    ui_set_int(tab7, TAB7_SCAN_MODE, SCAN_DEFINED);
    press(tab7, TAB7_SCAN_MODE);
    // Defined mode starts at 50 us, which is read back as 50 * 60 = 3000.
    EXPECT_EQ(int_value(tab7, TAB7_SCAN_INTERVAL), 50);
    EXPECT_FALSE(is_dimmed(tab7, TAB7_SCAN_INTERVAL));
    para_block b = panel_block();
    acquire_PARA(&b, TARGET_RAM);
    EXPECT_EQ(b.scan_interval, 3000);
}

/* ---- IIR filter ---- */

TEST_F(PanelsTest, FilterWithoutGainShowsOffAndLosesItsFlag) {
    para_block b = panel_block();
    b.iir_gain_b = 0;
    b.iir_use_filtered_b = 1;
    update_PARA(&b);
    // Showing a block with zero gain clears its use-filtered flag in the block itself.
    EXPECT_EQ(b.iir_use_filtered_b, 0);
    EXPECT_EQ(int_value(tab10, TAB10_FILTER_B), IIR_OFF);
    EXPECT_EQ(int_value(tab10, TAB10_USE_FILTERED_B), 0);
    EXPECT_EQ(int_value(tab10, TAB10_FILTER_A), IIR_KEEP); // gain 946
}

TEST_F(PanelsTest, FilterSelectionsOnThePanel) {
    // Gain, stage 0 a2 and a1 (a2 stands first), stage 2 b2, final shift.
    const struct {
        int selection;
        int flag_control;
        int16_t gain, s0_a2, s0_a1, s2_b2, shift, flag;
    } cases[] = {{1, 1, 7, -15698, 32075, 4096, 1, 1},
                 {2, 0, 946, -9577, 25015, 4096, 1, 0},
                 {3, 1, 267, -12541, 28657, 4095, 1, 1},
                 {IIR_OFF, 1, 0, 11, 12, 13, 14, 0},
                 {IIR_KEEP, 0, 5, 11, 12, 13, 14, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        para_block b = panel_block();
        update_PARA(&b);
        // Marker values that show which fields a selection overwrites.
        b.iir_gain_b = 5;
        b.iir_s0_a2_b = 11;
        b.iir_s0_a1_b = 12;
        b.iir_s2_b2_b = 13;
        b.iir_shift_b = 14;
        b.iir_use_filtered_b = 1;
        ui_set_int(tab10, TAB10_FILTER_B, c.selection);
        ui_set_int(tab10, TAB10_USE_FILTERED_B, c.flag_control);
        acquire_PARA(&b, TARGET_RAM);
        EXPECT_EQ(b.iir_gain_b, c.gain);
        EXPECT_EQ(b.iir_s0_a2_b, c.s0_a2);
        EXPECT_EQ(b.iir_s0_a1_b, c.s0_a1);
        EXPECT_EQ(b.iir_s2_b2_b, c.s2_b2);
        EXPECT_EQ(b.iir_shift_b, c.shift);
        EXPECT_EQ(b.iir_use_filtered_b, c.flag);
        EXPECT_EQ(int_value(tab10, TAB10_USE_FILTERED_B), c.flag) << "the check box shows the flag taken";
        EXPECT_EQ(b.iir_gain_a, 946) << "channel A keeps its filter";
    }
    para_block b = panel_block(), before = b;
    // Applies selection 4, which is none of the known selections.
    iir_apply_selection(&b, 0, 4, 1);
    EXPECT_EQ(words_of(b), words_of(before)) << "an unknown selection changes nothing";
}

/* ---- channel B modes ---- */

TEST_F(PanelsTest, ChannelBOffDimsItsControlsAndBackOnEnablesThem) {
    para_pc = panel_block();
    update_PARA(&para_pc);
    const int chan_b[] = {CHAN_TRIGGER,       CHAN_TRIGGER_HYST,  CHAN_TIMER_ON,  CHAN_COUNTER_COND,
                          CHAN_NORMALISATION, CHAN_OUTPUT_COND,   CHAN_EVAL_SPAN, CHAN_AVERAGING,
                          CHAN_EVAL_MODE,     CHAN_OUTPUT_MIN_ON, CHAN_RESET};
    const int teach_b[] = {TAB4_TABLE_B, TAB4_TEACH_B, TAB4_EXT_TEACH_B};
    const int values_b[] = {GRAPH1_RESULT_B, GRAPH1_RAW_B, GRAPH1_COUNTER_B, GRAPH1_VAL_B, GRAPH1_MAX_VAL_B};
    auto expect_dimmed = [&](bool dimmed) {
        for (int c : chan_b)
            EXPECT_EQ(is_dimmed(tab3, c), dimmed) << "tab3 control " << c;
        for (int c : teach_b)
            EXPECT_EQ(is_dimmed(tab4, c), dimmed) << "tab4 control " << c;
        for (int c : values_b)
            EXPECT_EQ(is_dimmed(graph1, c), dimmed) << "graph1 control " << c;
    };

    // Channel B off sets input_source_b to -1, dims every channel B control, clears timer_b and
    // turns oscillograph B off.
    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_OFF);
    press(tab3, CHAN_SOURCE);
    EXPECT_EQ(para_pc.input_source_b, -1);
    expect_dimmed(true);
    EXPECT_TRUE(is_dimmed(tab3, CHAN_POWER));
    EXPECT_TRUE(is_dimmed(tab3, CHAN_TIMER_INTERVAL));
    EXPECT_EQ(para_pc.timer_b, 0);
    EXPECT_EQ(get_oszi_mode(1), OSZI_OFF);
    EXPECT_TRUE(is_dimmed(tab6, TAB6_SKIP_B));
    EXPECT_FALSE(is_dimmed(tab2, CHAN_TRIGGER)) << "channel A is untouched";

    // Back to its own source, the controls are enabled, but the timer interval stays dimmed while
    // the switch is off.
    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_OWN);
    press(tab3, CHAN_SOURCE);
    EXPECT_EQ(para_pc.input_source_b, 0);
    expect_dimmed(false);
    EXPECT_FALSE(is_dimmed(tab3, CHAN_POWER));
    EXPECT_TRUE(is_dimmed(tab3, CHAN_TIMER_INTERVAL)) << "the timer stays off until switched on";
    EXPECT_EQ(int_value(tab3, CHAN_TIMER_ON), 0);

    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_SENSOR_A);
    press(tab3, CHAN_SOURCE);
    expect_dimmed(false);
    EXPECT_TRUE(is_dimmed(tab3, CHAN_POWER)) << "channel B uses sensor A's laser";
}

TEST_F(PanelsTest, ChannelBSourceKeepsATimerSwitchedOnButNotSent) {
    para_pc = panel_block();
    para_pc.timer_b = 0;
    update_PARA(&para_pc);
    ui_set_int(tab3, CHAN_TIMER_ON, -1);
    press(tab3, CHAN_TIMER_ON);
    // A timer switched on before the source changes keeps its interval of 1 and stays enabled.
    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_SENSOR_A);
    press(tab3, CHAN_SOURCE);
    EXPECT_FALSE(is_dimmed(tab3, CHAN_TIMER_INTERVAL));
    EXPECT_EQ(int_value(tab3, CHAN_TIMER_INTERVAL), 1);
}

TEST_F(PanelsTest, ShowingABlockWithChannelBOffDimsAndClearsItsTimer) {
    para_block b = panel_block();
    b.input_source_b = SOURCE_B_OFF;
    // Showing a block with channel B off clears timer_b in the block and dims channel B's
    // controls.
    update_PARA(&b);
    EXPECT_EQ(selected_label(tab3, CHAN_SOURCE), "OFF");
    EXPECT_EQ(b.timer_b, 0);
    EXPECT_TRUE(is_dimmed(tab3, CHAN_COUNTER_COND));
    EXPECT_EQ(get_oszi_mode(1), OSZI_OFF);
}

/* ---- teach ---- */

TEST_F(PanelsTest, TeachTakesTheLastResult) {
    para_block b = panel_block();
    update_PARA(&b);
    // Results are 16.16 fixed point: 98304 / 65536 = 1.5 and -81920 / 65536 = -1.25.
    rawdata.chan[CHAN_A].result = 98304;  // 1.5
    rawdata.chan[CHAN_B].result = -81920; // -1.25
    press(tab4, TAB4_TEACH_B);
    double a = 0, bref = 0;
    ui_table_get_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_REFERENCE, &a);
    ui_table_get_double(tab4, TAB4_TABLE_B, 1, TEACH_COL_REFERENCE, &bref);
    // 1500.5 is table A's value from panel_block, left unchanged by teaching channel B.
    EXPECT_EQ(a, 1500.5) << "teaching channel B leaves table A";
    EXPECT_EQ(bref, -1.25);
    press(tab4, TAB4_TEACH_A);
    ui_table_get_double(tab4, TAB4_TABLE_A, 1, TEACH_COL_REFERENCE, &a);
    EXPECT_EQ(a, 1.5);

    const struct {
        int32_t result;
        int reference; // rounded, halves away from zero
    } cases[] = {{98304, 2}, {-98304, -2}, {81920, 1}, {3000 * 65536, 3000}};
    for (const auto &c : cases) {
        rawdata.chan[CHAN_A].result = c.result;
        // TAB12_TEACH takes channel A's result: rounded for the reference field and exact for
        // table B's reference.
        press(tab12, TAB12_TEACH);
        EXPECT_EQ(int_value(tab12, TAB12_REFERENCE), c.reference) << c.result;
        ui_table_get_double(tab4, TAB4_TABLE_B, 1, TEACH_COL_REFERENCE, &bref);
        EXPECT_EQ(bref, c.result / 65536.0);
    }
    // rawdata is shared, so it is cleared so that later tests start from zero results.
    std::memset(&rawdata, 0, sizeof rawdata);
}

/* ---- oscillograph ---- */

TEST_F(PanelsTest, ShownBlockSetsTheOscillographModes) {
    para_block b = panel_block();
    // A skip count of 0 turns recording off on channel A.
    b.osci_skip_a = 0;
    update_PARA(&b);
    EXPECT_EQ(get_oszi_mode(0), OSZI_OFF);
    char label[64] = "";
    ui_get_label(tab6, TAB6_MODE_A, label, sizeof label);
    EXPECT_STREQ(label, "Trigger = Off");
    EXPECT_TRUE(is_dimmed(tab6, TAB6_PRETRIGGER_A));

    // A later block that records on channel A keeps its skip count even
    // though the ring was left off.
    b = panel_block();
    update_PARA(&b);
    // panel_block's skip count of 3 is shown, and channel A's mode becomes automatic.
    EXPECT_EQ(int_value(tab6, TAB6_SKIP_A), 3);
    EXPECT_EQ(get_oszi_mode(0), OSZI_AUTO);
    EXPECT_FALSE(is_dimmed(tab6, TAB6_RECORD_COND_A));
    acquire_PARA(&b, TARGET_RAM);
    EXPECT_EQ(b.osci_skip_a, 3);

    // A mode chosen by the user stays.
    set_oszi_mode(1, OSZI_ONCE);
    update_PARA(&b);
    EXPECT_EQ(get_oszi_mode(1), OSZI_ONCE);
    EXPECT_EQ(int_value(tab6, TAB6_SKIP_B), 5);
}

TEST_F(PanelsTest, MillisecondAxisOnlyWhileBothChannelsRecordAlike) {
    para_block b = panel_block();
    // Channel B is made to record exactly like channel A, which keeps the millisecond axis.
    b.osci_skip_b = b.osci_skip_a;
    b.osci_pretrigger_b = b.osci_pretrigger_a;
    std::memcpy(b.osci_record_cond_b, b.osci_record_cond_a, sizeof b.osci_record_cond_a);
    osci_mode = 1;
    update_PARA(&b);
    EXPECT_EQ(osci_mode, 1);
    EXPECT_EQ(int_value(osci1, OSCI1_TIME_AXIS_MS), 1);

    ui_set_int(tab6, TAB6_PRETRIGGER_B, 7); // the user makes them differ
    acquire_PARA(&b, TARGET_RAM);
    // Once the pretriggers differ, reading the panels switches osci_mode and the axis box to 0.
    EXPECT_EQ(osci_mode, 0);
    EXPECT_EQ(int_value(osci1, OSCI1_TIME_AXIS_MS), 0);
}

/* ---- value displays ---- */

TEST_F(PanelsTest, ValueDisplayFollowsFilterAndDerivationFlags) {
    const struct {
        int16_t gain, filtered, derivation;
        int visible; // GRAPH1_VAL_A, GRAPH1_FILTERED_A or GRAPH1_DERIVATED_A
    } cases[] = {{7, 1, 1, GRAPH1_FILTERED_A},
                 {7, 0, 1, GRAPH1_DERIVATED_A},
                 {0, 1, 0, GRAPH1_VAL_A}, // no gain: the flag is cleared
                 {7, 0, 0, GRAPH1_VAL_A}};
    // The filtered display wins over derivation, and derivation wins over the plain value. Zero
    // gain clears the filtered flag, so the plain value shows.
    for (const auto &c : cases) {
        para_block b = panel_block();
        b.iir_gain_a = c.gain;
        b.iir_use_filtered_a = c.filtered;
        b.derivation_a = c.derivation;
        update_PARA(&b);
        for (int control : {GRAPH1_VAL_A, GRAPH1_FILTERED_A, GRAPH1_DERIVATED_A}) {
            int visible = -1;
            ui_get_visible(graph1, control, &visible);
            EXPECT_EQ(visible, control == c.visible) << "control " << control << ", case " << c.visible;
        }
    }
}

/* ---- right clicks ---- */

TEST_F(PanelsTest, RightClicksAreConsumedAndChangeNothing) {
    const struct {
        const char *name;
        int *panel;
        int control;
    } callbacks[] = {{"CC_TAB2", &tab2, 0},
                     {"CC_TAB3", &tab3, 0},
                     {"CC_RING_TIMER", &tab2, CHAN_TIMER_ON},
                     {"CC_RING_CHAN", &tab3, CHAN_SOURCE},
                     {"CC_CMDB_RESET", &tab2, CHAN_RESET},
                     {"CC_TAB4", &tab4, 0},
                     {"CC_CMDB_TEACH", &tab4, TAB4_TEACH_A},
                     {"CC_TAB7", &tab7, 0},
                     {"CC_RING_SCANSETTING", &tab7, TAB7_SCAN_MODE},
                     {"CC_NUMS_SCANRATE", &tab7, TAB7_SCAN_INTERVAL},
                     {"CC_NUMS_NORMTIMECONSTANT", &tab7, TAB7_NORM_TIMEBASE},
                     {"CC_RING_DIRTOUTPUT", &tab7, TAB7_DIRT_OUTPUT},
                     {"CC_RING_NORMCOND1", &tab7, TAB7_NORM_COND},
                     {"CC_CMDB_NORM_NOW", &tab7, TAB7_NORM_NOW},
                     {"CC_TAB10", &tab10, 0},
                     {"CC_TAB11", &tab11, 0},
                     {"CC_TAB12", &tab12, 0},
                     {"CC_TAB13", &tab13, 0},
                     {"CC_CMDB_DOSOMETHING", &tab13, TAB13_PERCENTAGE},
                     {"CC_TAB14", &tab14, 0}};
    para_pc = panel_block();
    update_PARA(&para_pc);
    const para_block before = para_pc;
    const std::string panels = panel_snapshot();
    ui_set_int(tab2, CHAN_TIMER_ON, 0); // a commit now would clear the timer
    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_OFF);
    for (const auto &c : callbacks) {
        ui_callback fn = ui_find_callback(c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        // Each right-click callback returns 1 and commits nothing. para_pc keeps its timer and
        // channel B source even though those controls now say otherwise.
        EXPECT_EQ(fn(*c.panel, c.control, UI_EVENT_RIGHT_CLICK, 0, 0), 1) << c.name;
    }
    EXPECT_EQ(words_of(para_pc), words_of(before));
    // With the two controls restored, the panels equal the snapshot, so no callback changed
    // anything else or opened a popup.
    ui_set_int(tab2, CHAN_TIMER_ON, -1);
    ui_set_int(tab3, CHAN_SOURCE, SOURCE_B_OWN);
    EXPECT_EQ(panel_snapshot(), panels);
    EXPECT_EQ(ui_popup_log_count(), 0);
}

} // namespace
