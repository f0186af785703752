/*
 * The oscillograph window and the oscillograph settings panel on the
 * program's real panels: marks and the plot-list fall-back, the window
 * sliders and pretrigger cursors, dragging a pretrigger cursor, measuring
 * cursors in samples and milliseconds, the millisecond switch's refusal,
 * restoring and closing, the mode rings, skip counts and master buttons,
 * and saving the shown recordings.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "display/graph_ctrl.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "link/result_codes.h"
#include "osci/video_mode.h"
#include "params/conditions.h"
#include "params/conditions_list.h"
#include "params/para_block.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Returns the text of each plot on the graph for which ui_graph_plot_text_of succeeds, so curves
// and lines without text drop out; the handle array limits the scan to 2048 plots.
std::vector<std::string> graph_texts(int panel, int graph) {
    int handles[2048], n = 0;
    ui_graph_plot_handles(panel, graph, handles, 2048, &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) {
        char t[64];
        if (ui_graph_plot_text_of(panel, graph, handles[i], t, sizeof t) == UI_OK) out.push_back(t);
    }
    return out;
}

// Returns 0 when the count query leaves n unchanged.
int plots_on(int panel, int graph) {
    int n = 0;
    ui_graph_plot_count(panel, graph, &n);
    return n;
}

std::string label_of(int panel, int control) {
    char l[64] = "";
    ui_get_label(panel, control, l, sizeof l);
    return l;
}

// Starts from -99, so a read that leaves the value unchanged shows up as a number no control here
// holds.
int int_of(int panel, int control) {
    int v = -99;
    ui_get_int(panel, control, &v);
    return v;
}

} // namespace

// Each test starts with both recordings zeroed, nothing fetched, the sample axis (osci_mode 0), a
// gain of 1, and the oscillograph window opened through the main graph panel's show button.
class OsciPanelTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        std::memset(video_dataA, 0, sizeof video_dataA);
        std::memset(video_dataB, 0, sizeof video_dataB);
        video_fetched[0] = video_fetched[1] = 0;
        osci_mode = 0;
        osci_gain = 1.0;
        press(graph1, GRAPH1_SHOW_OSCI);
    }
    void TearDown() override {
        // Clears the window's visibility flag that the button press in SetUp sets, so the next
        // test starts from the same state.
        osci_vis = 0;
        AppTest::TearDown();
    }
    // Builds a ramp of k * 4, with end marks at samples 3i + 1 and begin marks at samples 3i + 2,
    // so no two marks share a sample and the counts are exact; 3 * count + 2 must stay below
    // VIDEO_SAMPLES.
    void recording_with_marks(uint16_t *rec, int ends, int begins) {
        for (int k = 0; k < VIDEO_SAMPLES; k++)
            rec[k] = (uint16_t)(k * 4);
        for (int i = 0; i < ends; i++)
            rec[3 * i + 1] |= VIDEO_BIT_END;
        for (int i = 0; i < begins; i++)
            rec[3 * i + 2] |= VIDEO_BIT_BEGIN;
    }
};

// With 9 end marks the graph gets 9 lines and 8 labels, with 100 it gets no marks, and with 300 it
// gets no marks but one 'Continuous evaluation' text; the curve adds one plot in every case.
TEST_F(OsciPanelTest, MarksOrContinuousTextByTheNumberOfEndMarks) {
    struct {
        int ends;
        int lines_and_labels; // mark plots on the graph besides the curve
        bool continuous;
    } cases[] = {{9, 9 + 8, false}, {100, 0, false}, {300, 0, true}};
    for (const auto &c : cases) {
        recording_with_marks(video_dataA, c.ends, 0);
        osci_draw_channel(0);
        std::vector<std::string> texts = graph_texts(osci1, OSCI1_ANALOG_GRAPH);
        EXPECT_EQ(plots_on(osci1, OSCI1_ANALOG_GRAPH), c.lines_and_labels + 1 + (c.continuous ? 1 : 0))
            << c.ends;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Continuous evaluation"), c.continuous ? 1 : 0)
            << c.ends;
        // The same drawing also goes to channel A's surface on the main graph panel.
        EXPECT_EQ(plots_on(graph1, GRAPH1_OSCI_A), plots_on(osci1, OSCI1_ANALOG_GRAPH)) << "same drawing";
        // The digital graph holds two plots, one for each input line.
        EXPECT_EQ(plots_on(osci1, OSCI1_DIGITAL_GRAPH), 2) << "IN0 and IN1";
    }
}

TEST_F(OsciPanelTest, FullPlotListClearsTheWholeGraphAtTheNextRedraw) {
    recording_with_marks(video_dataB, 0, 0);
    osci_draw_channel(1);
    // osci1_gphB is a plot list whose entry 0 is the count, here B's curve alone.
    EXPECT_EQ(osci1_gphB[0], 1);
    // 60 begin marks: 60 lines and 8 labels, more than a list holds.
    recording_with_marks(video_dataA, 0, 60);
    osci_draw_channel(0);
    // 60 lines, 8 labels and the curve make 69 plots, more than the 63 a list holds, so A's list
    // now stands for the whole graph.
    EXPECT_TRUE(plot_list_is_all(osci1_gphA));
    // 60 lines + 8 labels + A's curve + B's curve = 70 plots.
    EXPECT_EQ(plots_on(osci1, OSCI1_ANALOG_GRAPH), 60 + 8 + 1 + 1);
    // Redrawing A without marks clears everything, B's curve too.
    recording_with_marks(video_dataA, 0, 0);
    // Because A's list stood for the whole graph, this redraw also removes B's curve, and A's list
    // starts again with one entry.
    osci_draw_channel(0);
    EXPECT_EQ(plots_on(osci1, OSCI1_ANALOG_GRAPH), 1);
    EXPECT_EQ(osci1_gphA[0], 1);
    // Switching A's value trace off deletes A's drawings on both surfaces.
    ui_set_int(osci1, OSCI1_TRACE_A_VALUE, 0);
    press(osci1, OSCI1_TRACE_A_VALUE);
    EXPECT_EQ(plots_on(osci1, OSCI1_ANALOG_GRAPH), 0);
    EXPECT_EQ(plots_on(graph1, GRAPH1_OSCI_A), 0);
    EXPECT_EQ(plots_on(osci1, OSCI1_DIGITAL_GRAPH), 0);
}

TEST_F(OsciPanelTest, WindowSlidersAndPretriggerCursors) {
    // Pretrigger cursors are placed at 1023 minus the pretrigger set on the settings panel.
    ui_set_int(tab6, TAB6_PRETRIGGER_A, 100);
    ui_set_int(tab6, TAB6_PRETRIGGER_B, 500);
    ui_set_int(osci1, OSCI1_ZOOM_H, 256);
    press(osci1, OSCI1_ZOOM_H);
    ui_set_double(osci1, OSCI1_HWIN_START, 90);
    press(osci1, OSCI1_HWIN_START);
    // 256 of 1024 samples is a 25 % window, so a start of 90 % is pulled back to 75 % to keep the
    // end at 100 %.
    EXPECT_EQ(value(osci1, OSCI1_HWIN_START), 75.0);
    EXPECT_EQ(value(osci1, OSCI1_HWIN_END), 100.0);
    double lo = 0, hi = 0;
    ui_graph_get_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_X, &lo, &hi);
    // The axis runs from 75 % to 100 % of the last sample index: 0.75 * 1023 = 767.25.
    EXPECT_DOUBLE_EQ(lo, 767.25);
    EXPECT_DOUBLE_EQ(hi, 1023.0);
    // The digital graph follows the same horizontal range.
    ui_graph_get_axis_range(osci1, OSCI1_DIGITAL_GRAPH, UI_AXIS_X, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 767.25);
    double x = 0;
    // 1023 - 100 = 923, which lies inside 767.25 to 1023.
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_PRETRIGGER_A, &x, nullptr);
    EXPECT_EQ(x, 923.0) << "pretrigger 100";
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_PRETRIGGER_B, &x, nullptr);
    EXPECT_DOUBLE_EQ(x, (767.25 + 1023.0) / 2) << "B's trigger at 523 lies outside: parked in the middle";

    // Dragging cursor 1 to 900.7 sets channel A's pretrigger to 123.
    ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_PRETRIGGER_A, 900.7, 0);
    // The commit event passes the dragged position to the handler: 900.7 gives pretrigger 123, and
    // the cursor is redrawn at 1023 - 123 = 900.
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_PRETRIGGER_A, 0);
    EXPECT_EQ(int_of(tab6, TAB6_PRETRIGGER_A), 123);
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_PRETRIGGER_A, &x, nullptr);
    EXPECT_EQ(x, 900.0);

    // A pretrigger typed on the settings panel moves the cursor.
    ui_set_int(tab6, TAB6_PRETRIGGER_A, 200);
    // The pretrigger is only applied once the control's event fires.
    press(tab6, TAB6_PRETRIGGER_A);
    ui_graph_get_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_PRETRIGGER_A, &x, nullptr);
    // 1023 - 200 = 823.
    EXPECT_EQ(x, 823.0);

    // Vertical window: zoom 1024 counts from 80 % gives 75 .. 100 %.
    ui_set_int(osci1, OSCI1_ZOOM_V, 1024);
    press(osci1, OSCI1_ZOOM_V);
    ui_set_double(osci1, OSCI1_VWIN_START, 80);
    press(osci1, OSCI1_VWIN_START);
    // 1024 of 4096 counts is again 25 %, so the axis runs from 0.75 * 4095 = 3071.25 to 4095.
    EXPECT_EQ(value(osci1, OSCI1_VWIN_START), 75.0);
    ui_graph_get_axis_range(osci1, OSCI1_ANALOG_GRAPH, UI_AXIS_Y, &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, 3071.25);
    EXPECT_DOUBLE_EQ(hi, 4095.0);
}

TEST_F(OsciPanelTest, MeasuringCursorsSnapAndReadInSamplesOrMilliseconds) {
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        video_dataA[k] = (uint16_t)(k * 3);
    osci_draw_channel(0);
    // Both cursors are switched on, but only cursor 1's event fires; that is enough for the
    // difference readouts to be undimmed.
    ui_set_int(osci1, OSCI1_CURSOR1_ON, 1);
    ui_set_int(osci1, OSCI1_CURSOR2_ON, 1);
    press(osci1, OSCI1_CURSOR1_ON);
    EXPECT_EQ(dimmed(osci1, OSCI1_DELTA_X), 0);
    // The cursor's y is ignored: each Y readout is the value of the sample at the snapped x, e.g.
    // 100 * 3 = 300 and 300 * 3 = 900.
    ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_1, 100.3, 2000);
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_MEASURE_1, 0);
    ui_graph_set_cursor(osci1, OSCI1_ANALOG_GRAPH, OSCI_CURSOR_MEASURE_2, 299.6, 10);
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_MEASURE_2, 0);
    EXPECT_EQ(value(osci1, OSCI1_CURSOR1_X), 100.0) << "snapped to the nearest sample";
    EXPECT_EQ(value(osci1, OSCI1_CURSOR1_Y), 300.0) << "the sample's value";
    EXPECT_EQ(value(osci1, OSCI1_CURSOR2_Y), 900.0);
    EXPECT_EQ(value(osci1, OSCI1_DELTA_X), 200.0);
    EXPECT_EQ(value(osci1, OSCI1_DELTA_Y), 600.0);

    // Milliseconds: both channels record alike, 0.05 ms per sample.
    para_pc.osci_skip_b = para_pc.osci_skip_a;
    para_pc.osci_pretrigger_b = para_pc.osci_pretrigger_a;
    std::memcpy(para_pc.osci_record_cond_b, para_pc.osci_record_cond_a, sizeof para_pc.osci_record_cond_a);
    ui_set_int(osci1, OSCI1_TIME_AXIS_MS, 1);
    press(osci1, OSCI1_TIME_AXIS_MS);
    EXPECT_EQ(osci_mode, 1);
    // The new gain reaches the readouts only when the cursor commit below recomputes them: 100 *
    // 0.05 = 5 ms and 200 * 0.05 = 10 ms.
    osci_gain = 0.05;
    ui_simulate_event(osci1, OSCI1_ANALOG_GRAPH, UI_EVENT_COMMIT, OSCI_CURSOR_MEASURE_2, 0);
    EXPECT_DOUBLE_EQ(value(osci1, OSCI1_CURSOR1_X), 5.0);
    EXPECT_DOUBLE_EQ(value(osci1, OSCI1_DELTA_X), 10.0);

    // Cursor 2 off: its readouts and the differences dim.
    ui_set_int(osci1, OSCI1_CURSOR2_ON, 0);
    press(osci1, OSCI1_CURSOR2_ON);
    EXPECT_EQ(dimmed(osci1, OSCI1_CURSOR2_X), 1);
    EXPECT_EQ(dimmed(osci1, OSCI1_DELTA_Y), 1);
    EXPECT_EQ(dimmed(osci1, OSCI1_CURSOR1_X), 0);
}

// With different skip counts the switch is refused: osci_mode stays 0, the switch is set back to
// 0, and one popup titled 'Setting mismatch' names the 'A = master' button.
TEST_F(OsciPanelTest, MillisecondAxisRefusedWhileTheChannelsDiffer) {
    para_pc.osci_skip_a = 1;
    para_pc.osci_skip_b = 2;
    ui_script_message();
    ui_set_int(osci1, OSCI1_TIME_AXIS_MS, 1);
    press(osci1, OSCI1_TIME_AXIS_MS);
    EXPECT_EQ(osci_mode, 0);
    EXPECT_EQ(int_of(osci1, OSCI1_TIME_AXIS_MS), 0);
    ASSERT_EQ(ui_popup_log_count(), 1);
    int kind = 0;
    char title[64], text[512];
    ui_popup_log_entry(0, &kind, title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Setting mismatch");
    EXPECT_NE(std::string(text).find("'A = master'"), std::string::npos);
}

// A double click on channel B's surface of the main graph restores its x axis to 0 to 1024, a
// double click on the window restores its size from 300 x 400 to 790 x 548, and closing clears
// osci_vis and hides the panel.
TEST_F(OsciPanelTest, RestoreViewAndClosingTheWindow) {
    ui_graph_set_axis_range(graph1, GRAPH1_OSCI_B, UI_AXIS_X, 100, 200);
    ui_simulate_event(graph1, GRAPH1_OSCI_B, UI_EVENT_LEFT_DOUBLE_CLICK, 0, 0);
    double lo = 0, hi = 0;
    ui_graph_get_axis_range(graph1, GRAPH1_OSCI_B, UI_AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1024.0);
    ui_set_panel_size(osci1, 300, 400);
    ui_simulate_event(osci1, 0, UI_EVENT_LEFT_DOUBLE_CLICK, 0, 0);
    int w = 0, h = 0;
    ui_get_panel_geometry(osci1, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 790);
    EXPECT_EQ(h, 548);
    EXPECT_EQ(osci_vis, 1);
    ui_simulate_event(osci1, 0, UI_EVENT_CLOSE, 0, 0);
    EXPECT_EQ(osci_vis, 0);
    EXPECT_EQ(ui_panel_visible(osci1), 0);
}

TEST_F(OsciPanelTest, ModeRingsSkipCountsAndMasterButtons) {
    // Once with a skip count of 0: the skip count becomes 1, controls undimmed.
    ui_set_int(tab6, TAB6_SKIP_A, 0);
    press(tab6, TAB6_SKIP_A);
    // With a skip count of 0, channel A reads as Off before any mode is chosen.
    EXPECT_EQ(label_of(tab6, TAB6_MODE_A), "Trigger = Off");
    ui_set_int(tab6, TAB6_MODE_A, OSZI_ONCE);
    press(tab6, TAB6_MODE_A);
    // Choosing Once raises the skip count from 0 to 1.
    EXPECT_EQ(int_of(tab6, TAB6_SKIP_A), 1);
    EXPECT_EQ(dimmed(tab6, TAB6_PRETRIGGER_A), 0);
    EXPECT_EQ(label_of(tab6, TAB6_MODE_A), "Trigger = Once");

    // 0 as B's skip count switches B off.
    ui_set_int(tab6, TAB6_MODE_B, OSZI_AUTO);
    press(tab6, TAB6_MODE_B);
    ui_set_int(tab6, TAB6_SKIP_B, 0);
    press(tab6, TAB6_SKIP_B);
    EXPECT_EQ(dimmed(tab6, TAB6_PRETRIGGER_B), 1);
    EXPECT_EQ(dimmed(tab6, TAB6_SKIP_B), 1);
    EXPECT_EQ(dimmed(tab6, TAB6_RECORD_COND_B), 1);
    EXPECT_EQ(label_of(tab6, TAB6_MODE_B), "Trigger = Off");

    // 'A = master' with A Off copies A's skip count 0, pretrigger and
    // condition to B and leaves B's ring alone.
    ui_set_int(tab6, TAB6_MODE_B, OSZI_AUTO);
    press(tab6, TAB6_MODE_B);
    ui_set_int(tab6, TAB6_MODE_A, OSZI_OFF);
    press(tab6, TAB6_MODE_A);
    ui_set_int(tab6, TAB6_PRETRIGGER_A, 321);
    // Condition words with only 0x0008 set; cond2string selects the matching entry in A's
    // condition list, and B must show that same label after the copy.
    const uint16_t in1_rising[3] = {0x0008, 0, 0};
    cond2string(in1_rising, nullptr, COND_EVENT, tab6, TAB6_RECORD_COND_A);
    // B keeps Auto here even though A's copied skip count is 0, which on its own switched B off
    // earlier in this test.
    press(tab6, TAB6_A_MASTER);
    EXPECT_EQ(int_of(tab6, TAB6_SKIP_B), 0);
    EXPECT_EQ(int_of(tab6, TAB6_PRETRIGGER_B), 321);
    EXPECT_EQ(int_of(tab6, TAB6_MODE_B), OSZI_AUTO);
    int index = -1;
    // The copied condition is read back as the label of B's selected list entry.
    ui_list_get_index(tab6, TAB6_RECORD_COND_B, &index);
    char label[64] = "";
    ui_list_get_label(tab6, TAB6_RECORD_COND_B, index, label, sizeof label);
    EXPECT_STREQ(label, "IN1 rising edge");

    // Without an input on channel B, Auto leaves it Off.
    para_pc.input_source_b = -1;
    ui_set_int(tab6, TAB6_MODE_B, OSZI_AUTO);
    press(tab6, TAB6_MODE_B);
    EXPECT_EQ(int_of(tab6, TAB6_MODE_B), OSZI_OFF);
    // para_pc is global, so the input source is put back to 0 at the end.
    para_pc.input_source_b = 0;
}

TEST_F(OsciPanelTest, SavesTheShownRecordingsAsCsvAndTheGraphAsPng) {
    // The next file choice is scripted to this path; no file appears there because nothing has
    // been fetched.
    ui_script_file((dir + "/empty.csv").c_str());
    ui_script_message(); // nothing fetched yet
    press(osci1, OSCI1_SAVE_CSV);
    EXPECT_FALSE(std::ifstream(dir + "/empty.csv").good());

    for (int k = 0; k < VIDEO_SAMPLES; k++)
        video_dataA[k] = (uint16_t)(k | (k == 5 ? VIDEO_BIT_END : 0));
    // Flagging channel A as fetched is what lets the second save write a file.
    video_fetched[0] = 1;
    osci_draw_channel(0);
    ui_script_file((dir + "/rec.csv").c_str());
    press(osci1, OSCI1_SAVE_CSV);
    std::ifstream csv(dir + "/rec.csv");
    std::string heading, line;
    std::getline(csv, heading);
    // Only channel A's columns appear and there is no time column: B was never fetched and
    // osci_mode is 0, unlike in the VideoCsv case, where both channels and a time column are
    // written.
    EXPECT_EQ(heading, "Sample;A value;A IN0;A IN1;A eval. begin;A eval. end");
    // Reads the lines for samples 0 through 5, so line ends up holding sample 5.
    for (int i = 0; i <= 5; i++)
        std::getline(csv, line);
    EXPECT_EQ(line, "5;5;0;0;0;1");

    ui_script_file((dir + "/graph.png").c_str());
    press(osci1, OSCI1_SAVE_PNG);
    std::ifstream png(dir + "/graph.png", std::ios::binary);
    char magic[4] = {0};
    png.read(magic, 4);
    // A PNG file starts with one byte followed by 'PNG'; only those three letters are compared.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// For block counts 0, 3 and 8, which are none of the 1, 2 or 4 the block tests accept, the call
// returns LINK_ERR_CALL, writes the error text to both the buffer and the status line, and leaves
// sample 0 at 77.
TEST_F(OsciPanelTest, TransferWithAnUnknownBlockCountIsRefusedAtOnce) {
    // The buffer starts with a progress text that the refusal overwrites.
    char status[VIDEO_STATUS_SIZE] = "Get new video data (CHAN A) ";
    video_dataA[0] = 77;
    for (int blocks : {0, 3, 8}) {
        EXPECT_EQ(
            videodata_exchange(graph1, GRAPH1_STATUS, 0, blocks, status, nullptr, video_dataA, VIDEO_SAMPLES),
            LINK_ERR_CALL);
        EXPECT_STREQ(status, "Function call error.");
    }
    EXPECT_EQ(status_line(), "Function call error.");
    EXPECT_EQ(video_dataA[0], 77);
}
