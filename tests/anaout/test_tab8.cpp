/*
 * The analog output's transfer window on the program's real general
 * settings panel: opening and closing, the event table of the source and
 * transfer selectors over the four records, typed end points, the zoom of
 * a left click, and the window closing when the panels are refreshed or
 * another panel is chosen.
 */
#include <gtest/gtest.h>

#include <string>

#include "anaout/anaout_calc.h"
#include "anaout/tab8_ctrl.h"
#include "app/main.h"
#include "app/userif.h"
#include "linearisation/tab9_ctrl.h"
#include "params/para_exchange.h"
#include "platform/ui.h"
#include "tests/params/panels_fixture.h"

namespace {

bool visible(int control) {
    int v = 0;
    // A failed read leaves v at 0, which reads as hidden.
    ui_get_visible(tab7, control, &v);
    return v != 0;
}

// The window is open only when the graph and its close button are shown and the scan mode and
// normalisation controls are hidden. A mismatch adds a failure but does not stop the test; the
// graph's state is what is returned.
bool window_open() {
    const bool open = visible(TAB7_TRANSFER_GRAPH);
    EXPECT_EQ(visible(TAB7_XFER_CLOSE), open);
    EXPECT_EQ(visible(TAB7_SCAN_MODE), !open) << "the window and the scan settings share their place";
    EXPECT_EQ(visible(TAB7_NORM_NOW), !open);
    return open;
}

double number(int control) {
    double v = 0;
    ui_get_double(tab7, control, &v);
    return v;
}

int list_count() {
    int n = 0;
    ui_list_count(tab7, TAB7_ANAOUT_TRANSFER, &n);
    return n;
}

// Integer 16.16 fixed point: fixed(1000) is 65536000, and v must stay below 32768.
int32_t fixed(int v) {
    return v * 65536;
}

class Tab8Test : public PanelsTest {
  protected:
    void SetUp() override {
        register_tab8_callbacks();
        register_tab9_callbacks();
        // Channel A's band is 900..1200 around 1000, and channel B's is 2950..3050 around 3000.
        // Every record starts as {7, 7, 7}.
        PanelsTest::SetUp();
        para_pc.reference0_a = fixed(1000);
        para_pc.low_tol0_a = fixed(100);
        para_pc.high_tol0_a = fixed(200);
        para_pc.reference0_b = fixed(3000);
        para_pc.low_tol0_b = fixed(50);
        para_pc.high_tol0_b = fixed(50);
        for (int n = 0; n < ANAOUT_RECORDS; n++)
            anaout_set_record(&para_pc, n, {7, 7, 7});
    }
    void choose(int control, int value) {
        // Setting the value and then committing it acts like a user's choice, so the control's
        // callback runs.
        ui_set_int(tab7, control, value);
        press(tab7, control);
    }
};

// The expected record is made by running anaout_compute on {7, 7, 7} with this mode and this
// channel's band. A mode that writes nothing, such as ANAOUT_KEEP, therefore expects the untouched
// record.
struct expected_record {
    int mode;    // mode it must hold (ANAOUT_KEEP: the untouched {7, 7, 7})
    int channel; // channel whose band the mode uses
};

TEST_F(Tab8Test, SelectorEventTable) {
    const struct {
        const char *name;
        int source;
        int transfer; // -1: the source selector changes; else the transfer selector takes this value
        int list;     // entries of the transfer list afterwards
        expected_record records[ANAOUT_RECORDS];
    } cases[] = {
        {"source OFF", 0, -1, 1, {{ANAOUT_OFF, 0}, {ANAOUT_KEEP, 0}, {ANAOUT_KEEP, 0}, {ANAOUT_OFF, 0}}},
        {"source RESULT A",
         1,
         -1,
         8,
         {{ANAOUT_KEEP, 0}, {ANAOUT_KEEP, 0}, {ANAOUT_NO_SCALE, 0}, {ANAOUT_NO_SCALE, 0}}},
        {"source RESULT B", 2, -1, 8, {{ANAOUT_KEEP, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"source RAW A", 6, -1, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"OFF, transfer changed", 0, ANAOUT_NO_SCALE, 8, {{ANAOUT_OFF, 0}, {0, 0}, {0, 1}, {0, 0}}},
        {"RESULT A, REF x2", 1, ANAOUT_REF_X2, 8, {{ANAOUT_REF_X2, 0}, {ANAOUT_REF_X2, 1}, {0, 0}, {0, 0}}},
        {"RESULT A, zoom tolerance",
         1,
         ANAOUT_ZOOM_TOL,
         8,
         {{ANAOUT_ZOOM_TOL, 0}, {ANAOUT_ZOOM_TOL, 1}, {0, 0}, {0, 0}}},
        {"RESULT B, Inv x4", 2, ANAOUT_INV_X4, 8, {{ANAOUT_INV_X4, 1}, {0, 0}, {0, 0}, {0, 0}}},
        {"DERIV B, transfer changed", 11, ANAOUT_REF_X1, 8, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Records, transfer selector and zoom list are reset for each case, so no case depends on
        // the one before it.
        for (int n = 0; n < ANAOUT_RECORDS; n++)
            anaout_set_record(&para_pc, n, {7, 7, 7});
        set_anaout_transfer(0);
        fill_zoom_list(1);
        if (c.transfer < 0) {
            choose(TAB7_ANAOUT_SOURCE, c.source);
        } else {
            // The source is set without an event, so only the transfer selector's callback runs.
            ui_set_int(tab7, TAB7_ANAOUT_SOURCE, c.source);
            choose(TAB7_ANAOUT_TRANSFER, c.transfer);
        }
        // Sources OFF and RAW A offer one transfer entry; the result sources offer eight.
        EXPECT_EQ(list_count(), c.list);
        EXPECT_TRUE(window_open()) << "record 0 is shown";
        for (int n = 0; n < ANAOUT_RECORDS; n++) {
            anaout_scale want = {7, 7, 7};
            anaout_compute(c.records[n].mode, anaout_channel_band(&para_pc, c.records[n].channel), &want);
            const anaout_scale got = anaout_get_record(&para_pc, n);
            EXPECT_EQ(got.gain, want.gain) << "record " << n;
            EXPECT_EQ(got.shift, want.shift) << "record " << n;
            EXPECT_EQ(got.offset, want.offset) << "record " << n;
        }
    }
    // A source beyond the known ones (a list entry the program does not
    // know) does nothing.
    set_anaout_transfer(0);
    // Value 12 is a source the panel's event table has no row for. With the transfer just reset to
    // 0, committing it must leave the window closed.
    ui_list_insert_int(tab7, TAB7_ANAOUT_SOURCE, -1, "future source", 12);
    choose(TAB7_ANAOUT_SOURCE, 12);
    EXPECT_FALSE(window_open());
}

TEST_F(Tab8Test, WindowShowsEndPointsAndDrawsTheLine) {
    ui_set_int(tab7, TAB7_ANAOUT_SOURCE, 1);
    // Source 1 with REF x2 on channel A's reference 1000 gives the line from (0, 48) to (2024,
    // 4095). The volt fields divide counts by 409.5, so 4095 counts shows as 10 V.
    choose(TAB7_ANAOUT_TRANSFER, ANAOUT_REF_X2);
    ASSERT_TRUE(window_open());
    EXPECT_EQ(number(TAB7_XFER_START_INPUT), 0);
    EXPECT_NEAR(number(TAB7_XFER_START_VOLT), 48 / 409.5, 1e-9);
    EXPECT_EQ(number(TAB7_XFER_END_INPUT), 2024);
    EXPECT_NEAR(number(TAB7_XFER_END_VOLT), 10.0, 1e-9);
    int plots = 0;
    ui_graph_plot_count(tab7, TAB7_TRANSFER_GRAPH, &plots);
    EXPECT_EQ(plots, 2) << "the line and the reference";

    choose(TAB7_ANAOUT_TRANSFER, ANAOUT_ZOOM_TOL);
    ui_graph_plot_count(tab7, TAB7_TRANSFER_GRAPH, &plots);
    EXPECT_EQ(plots, 4) << "the line, both limits and the reference";

    // A left click zooms in on the active part: 900..1200 plus 10 each side.
    ui_simulate_event(tab7, TAB7_TRANSFER_GRAPH, UI_EVENT_LEFT_CLICK, 0, 0);
    double lo = 0, hi = 0;
    ui_graph_get_axis_range(tab7, TAB7_TRANSFER_GRAPH, UI_AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, 890);
    EXPECT_EQ(hi, 1210);
    // After the zoom, the graph's tooltip must mention the zoom.
    char tip[256] = "";
    ui_get_tooltip(tab7, TAB7_TRANSFER_GRAPH, tip, sizeof tip);
    EXPECT_NE(std::string(tip).find("zoom"), std::string::npos) << tip;

    press(tab7, TAB7_XFER_CLOSE);
    EXPECT_FALSE(window_open());
    // Reopening the window resets the axis to the full 0..4095.
    press(tab7, TAB7_XFER_OPEN);
    EXPECT_TRUE(window_open());
    ui_graph_get_axis_range(tab7, TAB7_TRANSFER_GRAPH, UI_AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 4095);
}

// Volts are converted at 409.5 counts per volt and truncated, so 5.0 V becomes 2047. The third
// pair has equal outputs (3.0 V, 1228 counts at both ends), which must give the zero record.
TEST_F(Tab8Test, TypedEndPointsSetRecordZero) {
    press(tab7, TAB7_XFER_OPEN);
    const struct {
        int x1;
        double v1;
        int x2;
        double v2;
    } cases[] = {{1000, 0.0, 2000, 5.0}, {0, 10.0, 4095, 0.0}, {100, 3.0, 3000, 3.0}};
    for (const auto &c : cases) {
        ui_set_int(tab7, TAB7_XFER_START_INPUT, c.x1);
        ui_set_double(tab7, TAB7_XFER_START_VOLT, c.v1);
        ui_set_int(tab7, TAB7_XFER_END_INPUT, c.x2);
        ui_set_double(tab7, TAB7_XFER_END_VOLT, c.v2);
        // Committing the last field applies all four values to record 0.
        press(tab7, TAB7_XFER_END_VOLT);
        anaout_scale want;
        xy_to_factor(&want, {c.x1, (int)(409.5 * c.v1)}, {c.x2, (int)(409.5 * c.v2)});
        const anaout_scale got = anaout_get_record(&para_pc, 0);
        EXPECT_EQ(got.gain, want.gain);
        EXPECT_EQ(got.shift, want.shift);
        EXPECT_EQ(got.offset, want.offset);
        EXPECT_EQ(number(TAB7_XFER_START_INPUT), c.x1) << "the fields keep what the user typed";
        EXPECT_EQ(number(TAB7_XFER_END_VOLT), c.v2);
    }
    EXPECT_EQ(para_pc.anaout0_gain, 0) << "equal outputs give the zero record";
}

TEST_F(Tab8Test, RefreshAndPanelSwitchCloseTheWindow) {
    press(tab7, TAB7_XFER_OPEN);
    ASSERT_TRUE(window_open());
    para_pc.anaout_source = 6; // RAW A: only "NO SCALE" is offered
    // Refreshing the panels from para_pc closes the window and rebuilds the transfer list for the
    // new source.
    update_PARA(&para_pc);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(list_count(), 1);

    press(tab7, TAB7_XFER_OPEN);
    ASSERT_TRUE(window_open());
    select_panel(MPANEL_SELECT_GENERAL);
    EXPECT_FALSE(window_open());
}

} // namespace
