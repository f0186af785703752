/*
 * Context help, demonstrations and tooltips in the whole program: every
 * control of the resource file that has a callback is right-clicked through
 * the event system, the edge cases of the help screens are checked on the
 * real panels, F1 gives the same help as a right click, and the help
 * button puts the tooltips on and takes them all off again.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "help/help_table.h"
#include "help/user_help.h"
#include "platform/ui.h"
#include "support/inifile.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises context help through the program's real panels. It drives them only by simulated right
// clicks, commits and posted keys, then reads back the help texts, the demonstration labels,
// values and chart points, and the tooltips. Each test starts and ends with the help closed. One
// test right-clicks every panel and control of the resource file that names a callback, and
// compares the text shown with help_lookup's answer for that control. Timer-driven demonstrations
// are checked by polling tick_cntr and chart points with wait_until instead of sleeping.
class HelpTest : public AppTest {
  protected:
    // Blanking both text fields means a non-empty text afterwards can only come from the click
    // under test.
    void SetUp() override {
        AppTest::SetUp();
        close_context_help();
        ui_set_text(graph2, GRAPH2_PANEL_TEXT, "");
        ui_set_text(graph2, GRAPH2_CONTROL_TEXT, "");
    }
    void TearDown() override {
        close_context_help();
        AppTest::TearDown();
    }
};

// The string is sized one byte past the reported length for the terminator, then cut at strlen so
// it compares equal to a literal. If no length is reported, n stays 0 and the result is empty.
std::string text_of(int panel, int control) {
    int n = 0;
    ui_get_text_length(panel, control, &n);
    std::string s((size_t)n + 1, '\0');
    ui_get_text(panel, control, s.data(), n + 1);
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::string label_of(int panel, int control) {
    char buf[256] = "";
    ui_get_label(panel, control, buf, sizeof buf);
    return buf;
}

std::string tooltip_of(int panel, int control) {
    char buf[1024] = "";
    ui_get_tooltip(panel, control, buf, sizeof buf);
    return buf;
}

// rfind from position 0 can only match at index 0, so this is a prefix test:
// begins("LINEARISATION: x", "LINEARISATION:") is true, begins(" LINEARISATION:",
// "LINEARISATION:") is false.
bool begins(const std::string &s, const char *beginning) {
    return s.rfind(beginning, 0) == 0;
}

// Opening a demonstration hides graph2, so help counts as shown when either panel is visible.
bool help_shown() {
    return ui_panel_visible(graph2) == 1 || ui_panel_visible(graph3) == 1;
}

// The loaded panels made from a resource number (the channel resource is
// loaded twice).
std::vector<int> panels_of(int resource) {
    std::vector<int> out;
    // Ids run from just above HELP_PANEL_NONE up to but not including HELP_PANEL_CHAN; a handle of
    // 0 or less is a panel that is not loaded and is skipped.
    for (int hp = HELP_PANEL_NONE + 1; hp < HELP_PANEL_CHAN; hp++) {
        int h = help_panel_handle(hp);
        if (h > 0 && ui_panel_resource(h) == resource) out.push_back(h);
    }
    return out;
}

// One panel or control entry of the resource file; the callback's name is used only in failure
// messages.
struct uir_callback {
    int resource;
    int control; // 0 for the panel's own callback
    std::string callback;
};

// Every panel and control of the resource file that names a callback.
std::vector<uir_callback> callbacks_in_resource_file() {
    std::vector<uir_callback> out;
    // The file is read with EXPECT rather than ASSERT: if reading fails, the list comes back
    // empty, nothing is walked, and the caller's EXPECT_GT(walked, 200) reports it.
    ini_doc *doc = ini_new(0);
    EXPECT_EQ(ini_read_from_file(doc, (std::string(KORVEX_BIN_DIR) + "/UserIF.uir").c_str()), 0);
    char name[256], cb[128], kind[32];
    for (int i = 1; i <= ini_section_count(doc); i++) {
        ini_section_name(doc, i, name, sizeof name);
        int resource = 0, control = 0;
        // The control pattern is tried first. On "Panel 12" it matches only its first field, so
        // the panel pattern then gives resource 12 with control left at 0, while "Panel 12 Control
        // 3" gives 12 and 3. Any other section name is skipped.
        bool is_control = std::sscanf(name, "Panel %d Control %d", &resource, &control) == 2;
        if (!is_control && std::sscanf(name, "Panel %d", &resource) != 1) continue;
        if (ini_get_string(doc, name, "Callback", cb, sizeof cb) != 1) continue;
        // Kind is cleared first because the lookup's result is not checked: an entry without a
        // Kind must read as empty, not as the previous entry's kind.
        kind[0] = '\0';
        ini_get_string(doc, name, "Kind", kind, sizeof kind);
        if (std::strcmp(kind, "timer") == 0) continue; // no widget to click
        out.push_back({resource, is_control ? control : 0, cb});
    }
    ini_dispose(doc);
    return out;
}

// Right-clicks each entry at (5, 5) on every loaded copy of its panel and expects the event to be
// consumed. Silent backgrounds must show nothing and keep graph1. Every other click must show
// help, hide graph1 and fill both text fields.
TEST_F(HelpTest, RightClickOnEveryControlWithACallbackShowsItsHelp) {
    // Panels whose right clicks are not context help: the help panels close
    // the help, the popups keep their own handling.
    const std::set<int> not_help = {RES_GRAPH2, RES_GRAPH3, RES_POPUP1, RES_POPUP3};
    // Backgrounds that swallow a right click and show nothing.
    const std::set<int> silent_background = {tab3, tab10, tab11, tab12, tab13, tab14};
    // Counts every click sent, silent ones included; the lower bound of 200 keeps the test from
    // passing when the resource file yields few or no entries.
    int walked = 0;
    for (const uir_callback &u : callbacks_in_resource_file()) {
        if (not_help.count(u.resource)) continue;
        std::vector<int> panels = panels_of(u.resource);
        ASSERT_FALSE(panels.empty()) << "resource panel " << u.resource << " not loaded";
        for (int p : panels) {
            std::string where = "panel " + std::to_string(p) + " control " + std::to_string(u.control) +
                                " (" + u.callback + ")";
            close_context_help();
            ui_set_text(graph2, GRAPH2_CONTROL_TEXT, "");
            EXPECT_EQ(ui_simulate_event(p, u.control, UI_EVENT_RIGHT_CLICK, 5, 5), 1) << where;
            walked++;
            if (u.control == 0 && silent_background.count(p)) {
                EXPECT_FALSE(help_shown()) << where;
                EXPECT_EQ(ui_panel_visible(graph1), 1) << where;
                continue;
            }
            ASSERT_TRUE(help_shown()) << where;
            EXPECT_EQ(ui_panel_visible(graph1), 0) << where;
            EXPECT_FALSE(text_of(graph2, GRAPH2_PANEL_TEXT).empty()) << where;
            std::string control_text = text_of(graph2, GRAPH2_CONTROL_TEXT);
            EXPECT_FALSE(control_text.empty()) << where;
            // Backgrounds show the fixed descr_click_on_panel text. A control is compared with the
            // table's answer for that exact control, so a control that fell back to its panel's
            // background text would fail.
            if (u.control == 0) {
                EXPECT_EQ(control_text, descr_click_on_panel) << where;
            } else {
                // Its own row of the binding, not the background's.
                help_answer a{};
                ASSERT_EQ(help_lookup(help_panel_of(p), u.control, &a), HELP_SHOW) << where;
                EXPECT_EQ(control_text, a.control_text) << where;
            }
        }
    }
    EXPECT_GT(walked, 200);
}

TEST_F(HelpTest, LinearisationBackgroundShowsPanelTextAndNoDemonstration) {
    ui_simulate_event(tab9, 0, UI_EVENT_RIGHT_CLICK, 5, 5);
    ASSERT_EQ(ui_panel_visible(graph2), 1);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_PANEL_TEXT), "LINEARISATION:"));
    EXPECT_EQ(text_of(graph2, GRAPH2_CONTROL_TEXT), descr_click_on_panel);
    EXPECT_EQ(label_of(graph3, GRAPH3_UPPER_CHART), "No visualisation available.");
    EXPECT_EQ(label_of(graph3, GRAPH3_LOWER_CHART), "No visualisation available.");
    // GRAPH3_VALUE_1 + i relies on the eight value display ids being consecutive.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(visible(graph3, GRAPH3_VALUE_1 + i), 0) << i;
    int focused = 0;
    ui_get_active_ctrl(graph2, &focused);
    EXPECT_EQ(focused, GRAPH2_CLOSE);
}

// Channel B is clicked first, so the channel A click must replace the panel text, while the
// control text shared by both channel panels stays equal.
TEST_F(HelpTest, TriggerLevelHelpNamesTheChannelOfItsPanel) {
    ui_simulate_event(tab3, CHAN_TRIGGER, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_PANEL_TEXT), "CHANNEL B PARAMETER:"));
    std::string b_text = text_of(graph2, GRAPH2_CONTROL_TEXT);
    ui_simulate_event(tab2, CHAN_TRIGGER, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_PANEL_TEXT), "CHANNEL A PARAMETER:"));
    EXPECT_EQ(text_of(graph2, GRAPH2_CONTROL_TEXT), b_text);
}

// The counter demonstration labels three value displays and hides the fourth. A right click
// elsewhere while it runs must switch to the RAW/NORM text and demonstration, which uses four
// value displays and draws nothing on the lower chart.
TEST_F(HelpTest, CounterDisplayShowsTheCounterDemonstration) {
    ui_simulate_event(graph1, GRAPH1_COUNTER_B, UI_EVENT_RIGHT_CLICK, 5, 5);
    ASSERT_EQ(ui_panel_visible(graph2), 1);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_CONTROL_TEXT), "The <CNTR B> data displays"));
    ui_simulate_event(graph2, GRAPH2_TO_DEMO, UI_EVENT_COMMIT, 0, 0);
    ASSERT_EQ(ui_panel_visible(graph3), 1);
    EXPECT_EQ(ui_panel_visible(graph2), 0);
    EXPECT_EQ(label_of(graph3, GRAPH3_VALUE_1), "NORM");
    EXPECT_EQ(label_of(graph3, GRAPH3_VALUE_2), "TRIG-LVL");
    EXPECT_EQ(label_of(graph3, GRAPH3_VALUE_3), "CNTR");
    EXPECT_EQ(visible(graph3, GRAPH3_VALUE_3), 1);
    EXPECT_EQ(visible(graph3, GRAPH3_VALUE_4), 0);
    EXPECT_EQ(label_of(graph3, GRAPH3_UPPER_CHART), "NORM value (red), triggerlevel (blue)");
    // The demonstration runs: points arrive on both charts.
    ASSERT_TRUE(wait_until([] {
        double pts[8];
        int n = 0;
        // At least 3 points on trace 2 of the lower chart within wait_until's default 3 seconds
        // show that the demonstration's timer keeps adding points while graph3 is visible.
        ui_strip_get_points(graph3, GRAPH3_LOWER_CHART, 2, pts, 8, &n);
        return n >= 3;
    }));
    // A right click elsewhere while the demonstration runs replaces it.
    ui_simulate_event(graph1, GRAPH1_RAW_A, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_EQ(ui_panel_visible(graph2), 1);
    EXPECT_EQ(ui_panel_visible(graph3), 0);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_CONTROL_TEXT), "The <RAW A> data displays"));
    EXPECT_EQ(label_of(graph3, GRAPH3_VALUE_1), "RAW");
    EXPECT_EQ(visible(graph3, GRAPH3_VALUE_4), 1);
    EXPECT_EQ(visible(graph3, GRAPH3_VALUE_5), 0);
    double pts[8];
    int n = -1;
    ui_strip_get_points(graph3, GRAPH3_LOWER_CHART, 1, pts, 8, &n);
    EXPECT_EQ(n, 0) << "the RAW/NORM demonstration has no lower chart";

    ui_simulate_event(graph2, GRAPH2_TO_DEMO, UI_EVENT_COMMIT, 0, 0);
    ui_simulate_event(graph3, GRAPH3_TO_TEXT, UI_EVENT_COMMIT, 0, 0);
    EXPECT_EQ(ui_panel_visible(graph2), 1);
    EXPECT_EQ(ui_panel_visible(graph3), 0);
}

TEST_F(HelpTest, DemonstrationComputedBehindTheTextOpensWithItsHistory) {
    ui_simulate_event(graph1, GRAPH1_MIN_VAL_A, UI_EVENT_RIGHT_CLICK, 5, 5);
    int start = tick_cntr;
    // HELP_TICKS is added before the modulo so the difference stays non-negative when tick_cntr
    // wraps. Were HELP_TICKS 100, start 98 and a current 2 would give (2 - 98 + 100) % 100 = 4
    // ticks.
    ASSERT_TRUE(wait_until([&] { return (tick_cntr - start + HELP_TICKS) % HELP_TICKS >= 4; }));
    double pts[256];
    int n = -1;
    ui_strip_get_points(graph3, GRAPH3_UPPER_CHART, 1, pts, 256, &n);
    EXPECT_EQ(n, 0) << "nothing is drawn while the demonstration is hidden";

    ui_simulate_event(graph2, GRAPH2_TO_DEMO, UI_EVENT_COMMIT, 0, 0);
    ui_strip_get_points(graph3, GRAPH3_UPPER_CHART, 1, pts, 256, &n);
    EXPECT_GE(n, 4) << "the points computed meanwhile are drawn at once";
    // pts[n - 1] below would read before the array if n were 0, so the test stops here instead.
    ASSERT_GT(n, 0);
    // The newest point of trace 1 and value display 1 must both equal upper_values[0] of the
    // active help screen.
    EXPECT_EQ(pts[n - 1], active_helpscr.upper_values[0]);
    EXPECT_EQ(value(graph3, GRAPH3_VALUE_1), active_helpscr.upper_values[0]);
    ui_strip_get_points(graph3, GRAPH3_LOWER_CHART, 1, pts, 256, &n);
    EXPECT_GE(n, 4);
}

TEST_F(HelpTest, ClosingFromTheDemonstrationStopsItsTimerAndReopeningRestartsIt) {
    ui_simulate_event(graph1, GRAPH1_RAW_A, UI_EVENT_RIGHT_CLICK, 5, 5);
    ui_simulate_event(graph2, GRAPH2_TO_DEMO_2, UI_EVENT_COMMIT, 0, 0);
    int start = tick_cntr;
    // Seeing one tick first proves the timer was running, so the quiet check after closing means
    // it stopped rather than never started.
    ASSERT_TRUE(wait_until([&] { return tick_cntr != start; }));

    ui_simulate_event(graph3, GRAPH3_CLOSE, UI_EVENT_COMMIT, 0, 0);
    EXPECT_EQ(ui_panel_visible(graph1), 1);
    EXPECT_EQ(ui_panel_visible(graph3), 0);
    int stopped = tick_cntr;
    // wait_until returns pred() when time runs out, so false means tick_cntr did not change for
    // 0.3 seconds.
    EXPECT_FALSE(wait_until([&] { return tick_cntr != stopped; }, 0.3));

    // Reopening only the text panel must restart the ticks, since the demonstration is computed
    // behind the text.
    ui_simulate_event(graph1, GRAPH1_RAW_A, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_TRUE(wait_until([&] { return tick_cntr != stopped; }));

    // A right click anywhere on the demonstration panel closes it as well.
    ui_simulate_event(graph2, GRAPH2_TO_DEMO, UI_EVENT_COMMIT, 0, 0);
    ui_simulate_event(graph3, 0, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_EQ(ui_panel_visible(graph1), 1);
    stopped = tick_cntr;
    EXPECT_FALSE(wait_until([&] { return tick_cntr != stopped; }, 0.3));
}

TEST_F(HelpTest, RightClickOnTheHelpTextClosesTheHelp) {
    ui_simulate_event(tab7, TAB7_SCAN_MODE, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_CONTROL_TEXT), "Select if to run at MAXIMUM scanrate."));
    ui_simulate_event(graph2, GRAPH2_CONTROL_TEXT, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_FALSE(help_shown());
    EXPECT_EQ(ui_panel_visible(graph1), 1);
}

TEST_F(HelpTest, F1OnTheFocusedControlShowsItsHelp) {
    ui_set_active_panel(tab3);
    ui_set_active_ctrl(tab3, CHAN_TRIGGER);
    // The F1 key is posted to the event queue, so the help appears only once events are processed,
    // which wait_until does.
    ASSERT_EQ(ui_post_key(UI_KEY_F1), UI_OK);
    ASSERT_TRUE(wait_until([] { return help_shown(); }));
    EXPECT_TRUE(begins(text_of(graph2, GRAPH2_PANEL_TEXT), "CHANNEL B PARAMETER:"));
    std::string f1_text = text_of(graph2, GRAPH2_CONTROL_TEXT);
    close_context_help();
    ui_simulate_event(tab3, CHAN_TRIGGER, UI_EVENT_RIGHT_CLICK, 5, 5);
    EXPECT_EQ(text_of(graph2, GRAPH2_CONTROL_TEXT), f1_text);

    // Esc on the help panel (its close button has the focus) closes it.
    ASSERT_EQ(ui_post_key(UI_KEY_ESC), UI_OK);
    ASSERT_TRUE(wait_until([] { return !help_shown(); }));
    EXPECT_EQ(ui_panel_visible(graph1), 1);
}

// The first press turns help on: status 1, button colour 0xC0C0C0, focus on the connection
// selector, and a tooltip on every row of help_tooltips, ending on the same line or after " \n".
// The second press restores status 0 and colour 0xE0E0E0 and empties every tooltip either table
// sets.
TEST_F(HelpTest, HelpButtonPressedTwiceLeavesNoTooltip) {
    ASSERT_EQ(help_status, 0);
    press(mpanel, MPANEL_HELP);
    EXPECT_EQ(help_status, 1);
    EXPECT_EQ(color_of(mpanel, MPANEL_HELP), 0xC0C0C0);
    int active = 0;
    ui_get_active_ctrl(mpanel, &active);
    EXPECT_EQ(active, MPANEL_SELECT_CONNECTION);
    EXPECT_EQ(tooltip_of(mpanel, MPANEL_RUN), "Enter \"RUN\"-mode. <RIGHT CLICK> for help!");
    EXPECT_EQ(tooltip_of(tab3, CHAN_TRIGGER),
              "Set trigger level threshold for this channel. \n<RIGHT CLICK> for help!");
    EXPECT_EQ(tooltip_of(osci1, OSCI1_ZOOM_V), "Select the vertical zoom. \n<RIGHT CLICK> for help!");
    for (int i = 0; i < help_tooltip_count; i++)
        EXPECT_FALSE(tooltip_of(help_panel_handle(help_tooltips[i].panel), help_tooltips[i].control).empty())
            << i;

    press(mpanel, MPANEL_HELP);
    EXPECT_EQ(help_status, 0);
    EXPECT_EQ(color_of(mpanel, MPANEL_HELP), 0xE0E0E0);
    for (const auto *table : {help_tooltips, help_extra_tooltips}) {
        int n = table == help_tooltips ? help_tooltip_count : help_extra_tooltip_count;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(tooltip_of(help_panel_handle(table[i].panel), table[i].control), "") << i;
    }
    // Tooltips the resource file gives itself stay.
    EXPECT_FALSE(tooltip_of(osci1, OSCI1_VWIN_START).empty());
}

} // namespace
