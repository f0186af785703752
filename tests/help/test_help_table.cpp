/*
 * The help tables without a widget: the right-click binding (the edge
 * cases of the channel panels, the linearisation background, the numeric
 * displays and the panels that swallow the click), the fixed beginnings of
 * the panel texts, and the tooltip table with its endings.
 */
#include "panels/userif.h"
#include "help/help_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Checks the help tables directly, with no panel loaded. help_lookup is called with help panel and
// control ids, and its answer (HELP_SHOW, HELP_SWALLOW or HELP_PASS) and the help_answer it fills
// are compared with expected rows. The binding table and panel texts are checked for duplicate
// rows and for fitting within HELP_TEXT_SIZE, and the panel texts by their fixed beginnings. The
// tooltip table is counted per panel, and help_tooltip_text is run with each of its endings and
// with a short buffer. starts_with is a prefix test through rfind at position 0.
bool starts_with(const char *text, const char *beginning) {
    return std::string(text).rfind(beginning, 0) == 0;
}

// The same trigger control on the channel A and B panels shares one control text; only the panel
// text names the channel.
TEST(HelpBinding, ChannelPanelTextFollowsThePanel) {
    help_answer a{}, b{};
    ASSERT_EQ(help_lookup(HELP_PANEL_TAB2, CHAN_TRIGGER, &a), HELP_SHOW);
    ASSERT_EQ(help_lookup(HELP_PANEL_TAB3, CHAN_TRIGGER, &b), HELP_SHOW);
    EXPECT_TRUE(starts_with(a.panel_text, "CHANNEL A PARAMETER:"));
    EXPECT_TRUE(starts_with(b.panel_text, "CHANNEL B PARAMETER:"));
    EXPECT_STREQ(a.control_text, b.control_text);
    EXPECT_EQ(b.record, &std_helpscr_noVisual);
    // The reset button of a channel panel belongs to the general settings.
    ASSERT_EQ(help_lookup(HELP_PANEL_TAB3, CHAN_RESET, &b), HELP_SHOW);
    EXPECT_TRUE(starts_with(b.panel_text, "GENERAL SETTINGS:"));
}

// Rows other than HELP_SHOW check only the answer, so their texts and record are null; a null
// control text only requires more than 20 characters. Channel A's background shows help while
// channel B's swallows the click, and control 999 passes the click on.
TEST(HelpBinding, CasesByTable) {
    struct row {
        const char *what;
        int panel, control;
        int answer;
        const char *panel_begins;
        const char *control_text; // exact, or null to only require a non-empty text
        const help_screen *record;
    };
    const row rows[] = {
        {"linearisation background", HELP_PANEL_TAB9, 0, HELP_SHOW, "LINEARISATION:", descr_click_on_panel,
         &std_helpscr_noVisual},
        {"check button", HELP_PANEL_TAB9, TAB9_CHECK, HELP_SHOW, "LINEARISATION:", nullptr,
         &std_helpscr_noVisual},
        {"clear button", HELP_PANEL_TAB9, TAB9_CLEAR_A, HELP_SHOW,
         "LINEARISATION:", "Clear selected linearisation data file.", &std_helpscr_noVisual},
        {"CNTR B", HELP_PANEL_GRAPH1, GRAPH1_COUNTER_B, HELP_SHOW, "While active", nullptr,
         &helpscr_TRIGG_COUNT},
        {"RAW A", HELP_PANEL_GRAPH1, GRAPH1_RAW_A, HELP_SHOW, "While active", nullptr, &helpscr_RAW_NORM},
        {"MIN VAL B", HELP_PANEL_GRAPH1, GRAPH1_MIN_VAL_B, HELP_SHOW, "While active", nullptr,
         &helpscr_MIN_MAX},
        {"RESULT B", HELP_PANEL_GRAPH1, GRAPH1_RESULT_B, HELP_SHOW, "While active", nullptr,
         &std_helpscr_noVisual},
        {"output lamp", HELP_PANEL_GRAPH1, GRAPH1_LED_OUT2, HELP_SHOW, "The KORVEX-MX4 control unit can",
         nullptr, &std_helpscr_noVisual},
        {"norming time constant", HELP_PANEL_TAB7, TAB7_NORM_TIMEBASE, HELP_SHOW,
         "GENERAL SETTINGS:", nullptr, &helpscr_RAW_NORM},
        {"panel selector button", HELP_PANEL_MPANEL, MPANEL_SELECT_RECORDER, HELP_SHOW,
         "PANEL SELECTOR:", descr_panel_recorder, &std_helpscr_noVisual},
        {"channel A background", HELP_PANEL_TAB2, 0, HELP_SHOW, "CHANNEL A PARAMETER:", descr_click_on_panel,
         &std_helpscr_noVisual},
        {"channel B background", HELP_PANEL_TAB3, 0, HELP_SWALLOW, nullptr, nullptr, nullptr},
        {"hidden settings 2 background", HELP_PANEL_TAB10, 0, HELP_SWALLOW, nullptr, nullptr, nullptr},
        {"lock panel background", HELP_PANEL_TAB14, 0, HELP_SWALLOW, nullptr, nullptr, nullptr},
        {"help panel itself", HELP_PANEL_GRAPH2, 0, HELP_PASS, nullptr, nullptr, nullptr},
        {"unknown control", HELP_PANEL_TAB9, 999, HELP_PASS, nullptr, nullptr, nullptr},
    };
    for (const row &r : rows) {
        help_answer a{};
        // ASSERT ends the test at a wrong answer, since the fields checked below only apply to a
        // shown answer.
        ASSERT_EQ(help_lookup(r.panel, r.control, &a), r.answer) << r.what;
        if (r.answer != HELP_SHOW) continue;
        EXPECT_TRUE(starts_with(a.panel_text, r.panel_begins)) << r.what;
        if (r.control_text)
            EXPECT_STREQ(a.control_text, r.control_text) << r.what;
        else
            EXPECT_GT(std::string(a.control_text).size(), 20u) << r.what;
        EXPECT_EQ(a.record, r.record) << r.what;
    }
}

// Rows must be unique by (panel, control). Rows with HELP_TEXT_NONE are exempt from the text
// checks. Any other row needs a control text of 1 to HELP_TEXT_SIZE - 1 characters, so that with
// its terminator it fits HELP_TEXT_SIZE bytes.
TEST(HelpBinding, EveryRowIsUniqueAndFitsTheHelpScreen) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < help_binding_count; i++) {
        const help_binding &b = help_bindings[i];
        EXPECT_TRUE(seen.insert({b.panel, b.control}).second) << "row " << i << " twice";
        if (b.panel_text == HELP_TEXT_NONE) continue;
        ASSERT_NE(b.control_text, nullptr) << "row " << i;
        EXPECT_GT(std::strlen(b.control_text), 0u) << "row " << i;
        EXPECT_LT(std::strlen(b.control_text), (size_t)HELP_TEXT_SIZE) << "row " << i;
    }
    // Panel texts are checked by id from HELP_TEXT_MAIN up to HELP_TEXT_COUNT - 1 against the same
    // bound.
    for (int id = HELP_TEXT_MAIN; id < HELP_TEXT_COUNT; id++)
        EXPECT_LT(std::strlen(help_panel_text(id)), (size_t)HELP_TEXT_SIZE) << "panel text " << id;
}

// Each text must begin with its fixed opening and may continue after it; only descr_click_on_panel
// must match in whole.
TEST(HelpTexts, PanelTextsBeginAsFixed) {
    const std::pair<const char *, const char *> fixed[] = {
        {descr_panel_main,
         "MAIN PANEL:\n\nThis panel contains the control buttons to start and stop data exchange "
         "with the KORVEX-MX4 control unit."},
        {descr_panelselector, "PANEL SELECTOR:\n\n<LEFT CLICK> on one of the buttons to select a panel."},
        {descr_panel_chanA,
         "CHANNEL A PARAMETER:\n\nThis panel contains parameter concerning only CHANNEL A."},
        {descr_panel_chanB,
         "CHANNEL B PARAMETER:\n\nThis panel contains parameter concerning only CHANNEL B."},
        {descr_panel_teachtable,
         "TEACHTABLES:\n\nThis panel contains two teachtables - one for each of the channels A and B."},
        {descr_panel_recorder,
         "DATA RECORDER:\n\nThe data recorder feature is designed to store the measurement "
         "values of the KORVEX-MX4 to a data file on the local hard disk."},
        {descr_panel_oscillograph,
         "OSCILLOGRAPH:\n\nThe oscillograph is a feature implemented within the KORVEX-MX4."},
        {descr_panel_concernall,
         "GENERAL SETTINGS:\n\nContains parameter concerning both CHANNEL A and CHANNEL B "
         "and/or the operation of the KORVEX-MX4."},
        {descr_panel_hidden,
         "HIDDEN SETTINGS:\n\nContains parameter that not available for normal operation: "},
        {descr_panel_linearinfo,
         "LINEARISATION:\n\nDisplays the current linearisation data saved in the control "
         "unit or in the currently loaded linearisation data file."},
        {descr_panel_connect,
         "CONNECT:\n\nData is exchanged between the KORVEX-MX4-QDX Scope software and the "
         "control unit via a digital serial communication protocol."},
        {descr_help_on_traces,
         "While active, the KORVEX-MX4 continuously gathers different information and measurement data."},
        {descr_help_on_interface,
         "The KORVEX-MX4 control unit can communicate with a PLC (Programmable Logic "
         "Controller) via two digital inputs, three digital and one analouge output."},
    };
    for (const auto &f : fixed)
        EXPECT_TRUE(starts_with(f.first, f.second)) << f.second;
    EXPECT_STREQ(descr_click_on_panel,
                 "You performed a <RIGHT CLICK> on the panel background or no help is available the selected "
                 "control input.\n\nDo <RIGHT CLICK> on a control to gain further information!");
}

// Counting goes by help panel id rather than by handle, so no panel needs to be loaded.
TEST(HelpTooltips, OneHundredFiftyByPanelWithTheirEndings) {
    ASSERT_EQ(help_tooltip_count, 150);
    // The per-panel counts add up to the total: 15 + 9 + 16 + 16 + 6 + 13 + 10 + 11 + 5 + 11 + 4 +
    // 34 = 150.
    const std::map<int, int> expected = {
        {HELP_PANEL_MPANEL, 15}, {HELP_PANEL_TAB1, 9},  {HELP_PANEL_TAB2, 16}, {HELP_PANEL_TAB3, 16},
        {HELP_PANEL_TAB4, 6},    {HELP_PANEL_TAB5, 13}, {HELP_PANEL_TAB6, 10}, {HELP_PANEL_TAB7, 11},
        {HELP_PANEL_TAB8, 5},    {HELP_PANEL_TAB9, 11}, {HELP_PANEL_TAB10, 4}, {HELP_PANEL_GRAPH1, 34}};
    std::map<int, int> counted;
    // One set serves both tables, so a control may appear only once across help_tooltips and
    // help_extra_tooltips together.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < help_tooltip_count; i++) {
        counted[help_tooltips[i].panel]++;
        EXPECT_TRUE(seen.insert({help_tooltips[i].panel, help_tooltips[i].control}).second) << i;
    }
    EXPECT_EQ(counted, expected);
    for (int i = 0; i < help_extra_tooltip_count; i++)
        EXPECT_TRUE(seen.insert({help_extra_tooltips[i].panel, help_extra_tooltips[i].control}).second)
            << "extra tooltip " << i << " repeats a control";

    // These rows are built here rather than taken from the table, to pin down the three endings.
    // TIP_SAME_LINE adds " <RIGHT CLICK> for help!", TIP_NEW_LINE adds " \n" before it, and
    // TIP_WHOLE adds nothing.
    char buf[512];
    const help_tooltip run = {HELP_PANEL_MPANEL, MPANEL_RUN, "Enter \"RUN\"-mode.", TIP_SAME_LINE};
    help_tooltip_text(&run, buf, sizeof buf);
    EXPECT_STREQ(buf, "Enter \"RUN\"-mode. <RIGHT CLICK> for help!");
    const help_tooltip log = {HELP_PANEL_TAB1, TAB1_LOG, "Log window.", TIP_NEW_LINE};
    help_tooltip_text(&log, buf, sizeof buf);
    EXPECT_STREQ(buf, "Log window. \n<RIGHT CLICK> for help!");
    const help_tooltip whole = {HELP_PANEL_TAB7, TAB7_TRANSFER_GRAPH, "As is.", TIP_WHOLE};
    help_tooltip_text(&whole, buf, sizeof buf);
    EXPECT_STREQ(buf, "As is.");
    // A small buffer is cut, never overrun.
    char small[8];
    // The 8 bytes hold 7 characters and the terminator. The call returns 7, the characters
    // written, not the 36 of the full text.
    EXPECT_EQ(help_tooltip_text(&log, small, sizeof small), 7);
    EXPECT_STREQ(small, "Log win");
}

} // namespace
