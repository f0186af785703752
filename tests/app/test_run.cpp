/*
 * RUN mode against the simulated unit: polling until STOP, STOP while a
 * poll is in flight, a time-out, buttons pressed while the loop runs, the
 * autosend state, closing the window; and the stripchart's trace selection
 * and scale controls.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "display/graph_ctrl.h"
#include "link/serial_com.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "recorder/tab5_ctrl.h"

#include <filesystem>

class RunTest : public AppTest {
  protected:
    // Every test in this fixture starts with a confirmed TCP link to the simulator.
    void SetUp() override {
        AppTest::SetUp();
        pair_and_confirm_tcp();
    }
    /* Presses RUN; stop_after_ms later the user presses STOP. Returns how
     * long RUN mode ran, in seconds. */
    double run_for(int stop_after_ms) {
        // The STOP press is queued to run while press(RUN) below is still inside the polling loop.
        // The measured time therefore covers the whole loop, including a poll that was in flight.
        later(stop_after_ms, [&] { press(mpanel, MPANEL_STOP); });
        double start = sys_timer();
        press(mpanel, MPANEL_RUN);
        return sys_timer() - start;
    }
};

TEST_F(RunTest, RunPollsUntilStop) {
    int seen_run_dimmed = -1;
    // Dimming is sampled during the loop, because after STOP the button is undimmed again.
    later(100, [&] { seen_run_dimmed = dimmed(mpanel, MPANEL_RUN); });
    run_for(400);
    EXPECT_EQ(seen_run_dimmed, 1) << "RUN is dimmed while the loop runs";
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(run, 0);
    // More than ten frames in about 400 ms shows that polling kept going until STOP.
    EXPECT_GT(npoints, 10);
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_VIDEO), 0);
    int rgb = 0;
    ui_get_color(mpanel, MPANEL_RUN, &rgb);
    // After the loop, RUN gets back the unselected colour 0xE0E0E0.
    EXPECT_EQ(rgb, 0xE0E0E0);
    EXPECT_EQ(value(graph1, GRAPH1_PROGRESS), 100.0);
    EXPECT_EQ(value(graph1, GRAPH1_PROGRESS_2), 0.0);
    int raw = -1;
    ui_get_int(graph1, GRAPH1_RAW_A, &raw);
    EXPECT_GT(raw, 0) << "frames reach the displays";
}

TEST_F(RunTest, StopWhileAPollIsInFlight) {
    ASSERT_TRUE(sim_command(&sim, "fault delay=300:0")); // every reply 300 ms late
    double took = run_for(150);
    EXPECT_EQ(status_line(), "Stopped.");
    // The bound leaves room for the 300 ms late reply still due when STOP arrives at 150 ms.
    EXPECT_LT(took, 1.5) << "the poll in flight completes, then the loop ends";
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 0);
}

TEST_F(RunTest, TimeoutEndsRunMode) {
    // From 150 ms on, the simulator stops answering, and the loop must end on its own time-out
    // within 3.5 s.
    later(150, [&] { sim_command(&sim, "fault silence:0"); });
    double start = sys_timer();
    press(mpanel, MPANEL_RUN);
    EXPECT_LT(sys_timer() - start, 3.5);
    EXPECT_EQ(status_line(), "Timeout while receiving.");
    EXPECT_EQ(run, 0);
    EXPECT_EQ(value(graph1, GRAPH1_PROGRESS), 100.0);
    EXPECT_EQ(value(graph1, GRAPH1_PROGRESS_2), 0.0);
    EXPECT_EQ(connect.status, 1) << "a time-out leaves the link open";
}

TEST_F(RunTest, ButtonsDuringRunAreServedBetweenPolls) {
    // Norm, channel reset and a parameter read while polling; polling goes on.
    std::vector<std::string> seen;
    // Sampled at 550 ms, after the last button press at 400 ms. A larger count at the end proves
    // polling resumed.
    int frames_after = 0;
    later(100, [&] { press(tab7, TAB7_NORM_NOW); });
    later(200, [&] { press(tab2, CHAN_RESET); });
    later(300, [&] { press(mpanel, MPANEL_GET); });
    later(400, [&] { press(mpanel, MPANEL_SEND); });
    later(550, [&] { frames_after = npoints; });
    run_for(800);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_GT(npoints, frames_after) << "polling continued after the buttons";
    std::string orders;
    ASSERT_TRUE(sim_command(&sim, "orders", &orders));
    // The tally lists entries as " order:count"; each find checks one order with its expected
    // count.
    EXPECT_NE(orders.find(" 28:1"), std::string::npos) << orders;
    EXPECT_NE(orders.find(" 29:1"), std::string::npos) << orders;
    EXPECT_NE(orders.find(" 2:3"), std::string::npos)
        << "confirmation, GET and the verification of SEND read the block: " << orders;
    EXPECT_NE(orders.find(" 1:1"), std::string::npos) << "SEND wrote the block: " << orders;
}

TEST_F(RunTest, StopDuringAParameterTransferEndsRun) {
    // Replies are delayed, so the GET started at 50 ms is still transferring when STOP comes at
    // 500 ms.
    ASSERT_TRUE(sim_command(&sim, "fault delay=300:3"));
    // GET is served between two polls; STOP arrives while it transfers.
    later(50, [&] { press(mpanel, MPANEL_GET); });
    later(500, [&] { press(mpanel, MPANEL_STOP); });
    double start = sys_timer();
    press(mpanel, MPANEL_RUN);
    EXPECT_LT(sys_timer() - start, 3.0);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(run, 0);
}

TEST_F(RunTest, AutosendFramesAreCountedUntilStop) {
    int before = npoints;
    // The loop is entered directly with run set by hand, not through the RUN button.
    run = 2; // as the recorder's autotriggered mode leaves it
    later(20, [&] { sim_command(&sim, "autosend 5 10"); });
    later(1300, [&] { press(mpanel, MPANEL_STOP); });
    // The waiting-time fields are cleared, so the time text below reflects only this loop.
    trem = {0, 0, 0, 0};
    run_loop();
    // Exactly the frames the autosend command produced arrived before STOP at 1300 ms.
    EXPECT_EQ(npoints - before, 5);
    EXPECT_EQ(status_line(), "Stopped.");
    char text[64] = "";
    ui_get_text(tab5, TAB5_TIME_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "0 Days, 0 Hours, 0 Min., 1 Sec., ") << "one second of waiting was shown";
}

TEST_F(RunTest, ClosingTheWindowWhileRunPollsStopsAndSaves) {
    // Closing during polling must stop the loop, request the quit and write the settings file.
    later(200, [&] { ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0); });
    press(mpanel, MPANEL_RUN);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(run, 0);
    EXPECT_EQ(ui_quit_requested(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/KORVEX-MX4-QDX Scope V2.00.ini")) << "settings saved";
}

// ---- stripchart ----

TEST_F(AppTest, TraceSelectionKeepsBothPanelsEqual) {
    // Both trace boxes and the zoom are set first; the single press then carries all of them into
    // traces and onto the oscillograph panel.
    ui_set_int(graph1, GRAPH1_TRACE_A_MINMAX, 1);
    ui_set_int(graph1, GRAPH1_TRACE_A_RESULT, 1);
    ui_set_int(graph1, GRAPH1_ZOOM_H, 128);
    press(graph1, GRAPH1_TRACE_A_MINMAX);
    EXPECT_EQ(traces.a_min, 1);
    EXPECT_EQ(traces.a_max, 1);
    EXPECT_EQ(traces.a_result, 1);
    EXPECT_EQ(traces.stc_hzoom, 128);
    EXPECT_EQ(traces.osci_hzoom, 128);
    for (int trace : {6, 7, 9, 10, 11, 12})
        EXPECT_EQ(stc_trace_visible(&traces, trace), 1) << trace;
    for (int trace : {1, 2, 5, 8, 13})
        EXPECT_EQ(stc_trace_visible(&traces, trace), 0) << trace;
    int v = 0;
    ui_get_int(osci1, OSCI1_TRACE_A_MINMAX, &v);
    EXPECT_EQ(v, 1) << "the oscillograph panel shows the same selection";
    ui_get_int(osci1, OSCI1_ZOOM_H, &v);
    EXPECT_EQ(v, 128);

    // Back from the other panel.
    ui_set_int(osci1, OSCI1_TRACE_A_MINMAX, 0);
    // The other direction: values set on the oscillograph panel must reach traces and the
    // stripchart panel.
    ui_set_int(osci1, OSCI1_ZOOM_H, 1024);
    press(osci1, OSCI1_TRACE_A_MINMAX);
    EXPECT_EQ(traces.a_min, 0);
    ui_get_int(graph1, GRAPH1_ZOOM_H, &v);
    EXPECT_EQ(v, 1024);

    // Points per screen follow the horizontal zoom: 1024 -> 129, 128 -> 17.
    double history[128 * 24] = {0};
    // Two appends of 3072 points fill the chart's history. The points per screen are then the
    // horizontal zoom divided by 8 plus one: 1024/8 + 1 = 129 and 128/8 + 1 = 17.
    ui_strip_append(graph1, GRAPH1_STRIPCHART, history, 128 * 24);
    ui_strip_append(graph1, GRAPH1_STRIPCHART, history, 128 * 24);
    double pts[200];
    int n = 0;
    ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 3, pts, 200, &n);
    EXPECT_EQ(n, 129);
    ui_set_int(graph1, GRAPH1_ZOOM_H, 128);
    press(graph1, GRAPH1_ZOOM_H);
    ui_strip_get_points(graph1, GRAPH1_STRIPCHART, 3, pts, 200, &n);
    EXPECT_EQ(n, 17);
    double lo, hi;
    ui_strip_get_y_range(graph1, GRAPH1_STRIPCHART, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 4095.0) << "range bottom 0 and vertical zoom 4096 give 0 to 4095";
}

TEST_F(AppTest, ScaleControls) {
    // The scale list is undimmed only while scaled output is on.
    ui_set_int(tab13, TAB13_SCALED_OUTPUT, 1);
    press(tab13, TAB13_SCALED_OUTPUT);
    EXPECT_EQ(dimmed(tab13, TAB13_SCALE_LIST), 0);
    ui_list_set_index(tab13, TAB13_SCALE_LIST, 1); // "MANUAL SET"
    ui_set_double(tab13, TAB13_SCALE, 12.5);
    press(tab13, TAB13_SCALE);
    // Selecting another entry and then the manual one again must restore the manual width typed
    // before, not overwrite it.
    ui_list_set_index(tab13, TAB13_SCALE_LIST, 0);
    press(tab13, TAB13_SCALE_LIST);
    ui_list_set_index(tab13, TAB13_SCALE_LIST, 1);
    press(tab13, TAB13_SCALE_LIST);
    EXPECT_EQ(value(tab13, TAB13_SCALE), 12.5) << "the manual value was kept in its entry";

    ui_set_int(tab13, TAB13_SCALED_OUTPUT, 0);
    // Turning scaled output off dims the list, clears the scale, sets the percentage back to 100
    // and selects the first entry.
    press(tab13, TAB13_SCALED_OUTPUT);
    EXPECT_EQ(dimmed(tab13, TAB13_SCALE_LIST), 1);
    EXPECT_EQ(value(tab13, TAB13_SCALE), 0.0);
    EXPECT_EQ(value(tab13, TAB13_PERCENTAGE), 100.0);
    int index = -1;
    ui_list_get_index(tab13, TAB13_SCALE_LIST, &index);
    EXPECT_EQ(index, 0);
}
