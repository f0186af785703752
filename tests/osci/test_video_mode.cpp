/*
 * VIDEO mode against the simulated unit through the real link: a full run
 * whose drawn samples equal the unit's recording in chronological order,
 * Once mode, a channel whose trace is off, both channels ready at once, a
 * failed block, an invalid write index, STOP during a block, and a
 * recorder button pressed while VIDEO runs.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "display/graph_ctrl.h"
#include "link/exchange.h"
#include "osci/osci1_ctrl.h"
#include "osci/tab6_ctrl.h"
#include "osci/video_mode.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Requests per order as the simulator counts them.
std::map<int, int> order_counts(sim_process *sim) {
    std::map<int, int> counts;
    std::string answer;
    if (!sim_command(sim, "orders", &answer)) return counts;
    std::istringstream in(answer.substr(2));
    std::string item;
    while (in >> item) {
        size_t colon = item.find(':');
        counts[std::stoi(item.substr(0, colon))] = std::stoi(item.substr(colon + 1));
    }
    return counts;
}

// The unit's recording of a channel, oldest sample first.
std::vector<uint16_t> unit_recording(sim_process *sim, const char *channel) {
    std::vector<uint16_t> words;
    std::string answer;
    if (!sim_command(sim, std::string("video ") + channel, &answer)) return words;
    std::istringstream in(answer.substr(2));
    int write_index = 0;
    in >> write_index;
    std::string w;
    while (in >> w)
        words.push_back((uint16_t)std::stoul(w, nullptr, 16));
    return words;
}

// The values of the last curve of a graph that has 1024 points.
std::vector<double> drawn_curve(int panel, int graph) {
    int handles[256], n = 0;
    ui_graph_plot_handles(panel, graph, handles, 256, &n);
    static double y[VIDEO_SAMPLES];
    for (int i = n - 1; i >= 0; i--) {
        int points = 0;
        if (ui_graph_plot_points(panel, graph, handles[i], nullptr, y, VIDEO_SAMPLES, &points) == UI_OK &&
            points == VIDEO_SAMPLES)
            return std::vector<double>(y, y + VIDEO_SAMPLES);
    }
    return {};
}

std::vector<std::string> texts_on(int panel, int graph) {
    int handles[256], n = 0;
    ui_graph_plot_handles(panel, graph, handles, 256, &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) {
        char t[64];
        if (ui_graph_plot_text_of(panel, graph, handles[i], t, sizeof t) == UI_OK) out.push_back(t);
    }
    return out;
}

} // namespace

class VideoTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        pair_and_confirm_tcp();
        std::memset(video_dataA, 0, sizeof video_dataA);
        std::memset(video_dataB, 0, sizeof video_dataB);
        video_fetched[0] = video_fetched[1] = 0;
        set_zoom(256); // full resolution: four blocks per channel
    }
    void set_zoom(int hzoom) {
        ui_set_int(graph1, GRAPH1_ZOOM_H, hzoom);
        press(graph1, GRAPH1_ZOOM_H);
    }
    /* Chooses a channel's mode on the settings panel as the user does. */
    void set_mode(int channel, int mode) {
        int ring = channel == 0 ? TAB6_MODE_A : TAB6_MODE_B;
        ui_set_int(tab6, ring, mode);
        press(tab6, ring);
    }
    /* VIDEO mode that only polls: channel A Auto with its trace off (never
     * fetched), channel B Off. */
    void polls_only() {
        ui_set_int(graph1, GRAPH1_TRACE_A_VALUE, 0);
        press(graph1, GRAPH1_TRACE_A_VALUE);
        set_mode(0, OSZI_AUTO);
        set_mode(1, OSZI_OFF);
    }
    /* Collects every distinct status line shown while the returned record's
     * watching flag is set; the last look clears done. */
    struct status_watch {
        std::vector<std::string> seen; // distinct status lines in order
        bool watching = true;          // cleared by the test to end the watch
        bool done = false;             // set once no further look is pending
    };
    void watch_status(std::shared_ptr<status_watch> w) {
        std::string s = status_line();
        if (w->seen.empty() || w->seen.back() != s) w->seen.push_back(s);
        if (w->watching)
            later(2, [this, w] { watch_status(w); });
        else
            w->done = true;
    }
};

TEST_F(VideoTest, FullRunDrawsTheUnitsRecordingsInChronologicalOrder) {
    press(graph1, GRAPH1_SHOW_OSCI);
    ASSERT_EQ(osci_vis, 1);
    set_mode(0, OSZI_ONCE);
    set_mode(1, OSZI_ONCE);
    // Poll 1 nothing, poll 2 channel A, poll 3 channel B.
    ASSERT_TRUE(sim_command(&sim, "ready 0,1,2"));
    std::map<int, int> before = order_counts(&sim);
    press(mpanel, MPANEL_VIDEO);

    EXPECT_EQ(status_line(), "Data aquisiton stopped.") << "both channels in Once mode are done";
    EXPECT_EQ(run, 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_VIDEO), 0);
    EXPECT_EQ(color_of(mpanel, MPANEL_VIDEO), 0xE0E0E0);
    std::map<int, int> after = order_counts(&sim);
    EXPECT_EQ(after[9] - before[9], 8) << "four blocks per channel";
    EXPECT_EQ(after[8] - before[8], 5) << "three polls and two re-arming orders";

    const char *names[2] = {"a", "b"};
    const uint16_t *buffers[2] = {video_dataA, video_dataB};
    const int small[2] = {GRAPH1_OSCI_A, GRAPH1_OSCI_B};
    for (int ch = 0; ch < 2; ch++) {
        std::vector<uint16_t> unit = unit_recording(&sim, names[ch]);
        ASSERT_EQ(unit.size(), (size_t)VIDEO_SAMPLES);
        for (int k = 0; k < VIDEO_SAMPLES; k++) {
            ASSERT_EQ(buffers[ch][k], unit[(size_t)k]) << "channel " << names[ch] << " sample " << k;
            // The simulated unit's first recording is a ramp from the oldest sample on.
            ASSERT_EQ(buffers[ch][k] & VIDEO_VALUE_MASK, ch == 0 ? 4 * k : 4095 - 4 * k);
        }
        std::vector<double> on_small = drawn_curve(graph1, small[ch]);
        ASSERT_EQ(on_small.size(), (size_t)VIDEO_SAMPLES);
        for (int k = 0; k < VIDEO_SAMPLES; k++)
            ASSERT_EQ(on_small[(size_t)k], unit[(size_t)k] & VIDEO_VALUE_MASK) << names[ch] << " " << k;
        // Both channels on the window's analog graph: their curves are the
        // last handle of each plot list.
        int *list = ch == 0 ? osci1_gphA : osci1_gphB;
        ASSERT_GT(list[0], 0);
        double y[VIDEO_SAMPLES];
        int n = 0;
        ASSERT_EQ(
            ui_graph_plot_points(osci1, OSCI1_ANALOG_GRAPH, list[list[0]], nullptr, y, VIDEO_SAMPLES, &n),
            UI_OK);
        ASSERT_EQ(n, VIDEO_SAMPLES);
        for (int k = 0; k < VIDEO_SAMPLES; k++)
            ASSERT_EQ(y[k], unit[(size_t)k] & VIDEO_VALUE_MASK);
    }
    // Evaluation marks: begin at the trigger (sample 1023 - pretrigger 256),
    // end 100 samples later, labelled on both surfaces.
    EXPECT_EQ(video_dataA[767] & VIDEO_BIT_BEGIN, VIDEO_BIT_BEGIN);
    EXPECT_EQ(video_dataA[867] & VIDEO_BIT_END, VIDEO_BIT_END);
    std::vector<std::string> texts = texts_on(osci1, OSCI1_ANALOG_GRAPH);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Eval. begin"), 2) << "one per channel";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Eval. end"), 2);
    texts = texts_on(graph1, GRAPH1_OSCI_A);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Eval. begin"), 1);
    // The digital graph shows IN0 and IN1 of the channel drawn last (B).
    std::vector<double> in1 = drawn_curve(osci1, OSCI1_DIGITAL_GRAPH);
    ASSERT_EQ(in1.size(), (size_t)VIDEO_SAMPLES);
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        ASSERT_EQ(in1[(size_t)k], (video_dataB[k] & VIDEO_BIT_IN1) ? VIDEO_IN1_HIGH : VIDEO_IN1_LOW);
    // The settings panel keeps the user's choice; only the run's copy dropped to Off.
    EXPECT_EQ(get_oszi_mode(0), OSZI_ONCE);
    EXPECT_EQ(visible(graph1, GRAPH1_OSCI_A), 1);
    EXPECT_EQ(visible(graph1, GRAPH1_STRIPCHART), 0);
}

TEST_F(VideoTest, BothReadyFetchesAThenBInTheNextCycle) {
    set_mode(0, OSZI_ONCE);
    set_mode(1, OSZI_ONCE);
    ASSERT_TRUE(sim_command(&sim, "ready 3,3"));
    std::map<int, int> before = order_counts(&sim);
    press(mpanel, MPANEL_VIDEO);
    std::map<int, int> after = order_counts(&sim);
    EXPECT_EQ(status_line(), "Data aquisiton stopped.");
    EXPECT_EQ(after[8] - before[8], 4) << "poll, re-arm A, poll, re-arm B: B waited for the second poll";
    EXPECT_EQ(video_fetched[0], 1);
    EXPECT_EQ(video_fetched[1], 1);
    EXPECT_EQ(video_dataB[0] & VIDEO_VALUE_MASK, 4095);
}

TEST_F(VideoTest, LowZoomReadsOneBlockAndRepeatsItsSamples) {
    set_zoom(1024);
    set_mode(0, OSZI_ONCE);
    set_mode(1, OSZI_OFF);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    std::map<int, int> before = order_counts(&sim);
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(order_counts(&sim)[9] - before[9], 1);
    std::vector<uint16_t> unit = unit_recording(&sim, "a");
    ASSERT_EQ(unit.size(), (size_t)VIDEO_SAMPLES);
    // Write index 1000: the block holds ring samples 0, 4, 8, ...; after the
    // rotation each stands four times in a row.
    for (int k = 0; k < VIDEO_SAMPLES; k += 4)
        for (int j = 1; j < 4; j++)
            ASSERT_EQ(video_dataA[k + j], video_dataA[k]) << k;
}

TEST_F(VideoTest, ChannelWithItsTraceOffIsNeverFetched) {
    ui_set_int(graph1, GRAPH1_TRACE_B_VALUE, 0);
    press(graph1, GRAPH1_TRACE_B_VALUE);
    set_mode(0, OSZI_ONCE);
    set_mode(1, OSZI_AUTO);
    // B is reported ready again and again (the unit's own timing after the
    // list); A once, in the third poll.
    ASSERT_TRUE(sim_command(&sim, "ready 2,2,3"));
    std::map<int, int> before = order_counts(&sim);
    int polls_seen = 0;
    later(400, [&] {
        polls_seen = npoints;
        press(mpanel, MPANEL_STOP);
    });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_GT(polls_seen, 4);
    EXPECT_EQ(order_counts(&sim)[9] - before[9], 4) << "channel A once, channel B never";
    EXPECT_EQ(video_fetched[1], 0);
    EXPECT_EQ(video_dataB[0], 0);
}

TEST_F(VideoTest, FailedBlockKeepsThePreviousRecording) {
    set_mode(0, OSZI_ONCE);
    set_mode(1, OSZI_OFF);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    press(mpanel, MPANEL_VIDEO);
    ASSERT_EQ(video_fetched[0], 1);
    std::vector<uint16_t> first(video_dataA, video_dataA + VIDEO_SAMPLES);

    // The unit's next recording differs; its second block arrives damaged.
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    ASSERT_TRUE(sim_command(&sim, "fault payload-crc@9:1"));
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "CRC8 error on received frame.");
    EXPECT_EQ(run, 0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), video_dataA)) << "the previous recording is kept";
    EXPECT_EQ(drawn_curve(graph1, GRAPH1_OSCI_A).at(5), first[5] & VIDEO_VALUE_MASK) << "and still drawn";
}

TEST_F(VideoTest, WriteIndexOutsideTheRingIsAnInvalidRecording) {
    set_mode(0, OSZI_AUTO);
    set_mode(1, OSZI_OFF);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    ASSERT_TRUE(sim_command(&sim, "fault argument=1024@9:0"));
    auto watch = std::make_shared<status_watch>();
    watch_status(watch);
    later(300, [&] {
        watch->watching = false;
        press(mpanel, MPANEL_STOP);
    });
    press(mpanel, MPANEL_VIDEO);
    ASSERT_TRUE(wait_until([&] { return watch->done; }));
    bool reported = false;
    for (const std::string &s : watch->seen)
        reported = reported || s == "Invalid recording (write index 1024), previous recording kept.";
    EXPECT_TRUE(reported);
    EXPECT_EQ(status_line(), "Stopped.") << "polling went on until STOP";
    EXPECT_EQ(video_fetched[0], 0);
    EXPECT_EQ(video_dataA[0], 0);
}

TEST_F(VideoTest, StopDuringABlockEndsVideoAndKeepsTheBuffer) {
    set_mode(0, OSZI_AUTO);
    set_mode(1, OSZI_AUTO);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    ASSERT_TRUE(sim_command(&sim, "fault delay=300@9:1"));
    std::map<int, int> before = order_counts(&sim);
    later(150, [&] { press(mpanel, MPANEL_STOP); });
    double start = sys_timer();
    press(mpanel, MPANEL_VIDEO);
    EXPECT_LT(sys_timer() - start, 2.0);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(order_counts(&sim)[9] - before[9], 1) << "no block after the one in flight";
    EXPECT_EQ(video_fetched[0], 0);
    EXPECT_EQ(video_dataA[100], 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 0);
}

TEST_F(VideoTest, RecorderStartIsRefusedAndErrorsEndVideo) {
    polls_only();
    later(150, [&] { press(tab5, TAB5_START); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Not allowed in VIDEO mode.");
    EXPECT_EQ(run, 0);

    later(150, [&] { sim_command(&sim, "fault silence:0"); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Timeout while receiving.");
    EXPECT_EQ(value(graph1, GRAPH1_PROGRESS), 100.0);
}

TEST_F(VideoTest, ResetBetweenPollsAndPollingGoesOn) {
    // The reset pressed during a poll is served after it.
    polls_only();
    int frames_after = 0;
    later(100, [&] { press(tab2, CHAN_RESET); });
    later(300, [&] { frames_after = npoints; });
    later(500, [&] { press(mpanel, MPANEL_STOP); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_GT(npoints, frames_after);
    EXPECT_EQ(order_counts(&sim)[29], 1);
    EXPECT_EQ(video_fetched[0], 0);
}

TEST_F(VideoTest, ButtonDuringABlockTransferEndsVideo) {
    // Inside a transfer a button is no request to serve: it stops.
    set_mode(0, OSZI_AUTO);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    ASSERT_TRUE(sim_command(&sim, "fault delay=200@9:1"));
    later(100, [&] { press(tab7, TAB7_NORM_NOW); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(video_fetched[0], 0);
}

TEST_F(VideoTest, StatusLineShowsEachBlockOfATransfer) {
    set_mode(0, OSZI_AUTO);
    set_mode(1, OSZI_OFF);
    ASSERT_TRUE(sim_command(&sim, "ready 1"));
    ASSERT_TRUE(sim_command(&sim, "fault delay=20:0")); // every step stays in view a while
    auto watch = std::make_shared<status_watch>();
    watch_status(watch);
    later(400, [&] {
        watch->watching = false;
        press(mpanel, MPANEL_STOP);
    });
    press(mpanel, MPANEL_VIDEO);
    ASSERT_TRUE(wait_until([&] { return watch->done; }));
    std::string all;
    for (const std::string &s : watch->seen)
        all += "[" + s + "]";
    EXPECT_NE(all.find("[Get new video data (CHAN A) .]"), std::string::npos) << all;
    EXPECT_NE(all.find("[Get new video data (CHAN A) .... ]"), std::string::npos) << all;
    EXPECT_NE(all.find("[Get new video data (CHAN A) .... Done. ]"), std::string::npos) << all;
}

TEST_F(VideoTest, RateIsShownAfterMoreThanTwoSeconds) {
    polls_only();
    std::string shown;
    later(2300, [&] {
        shown = status_line();
        press(mpanel, MPANEL_STOP);
    });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(shown.rfind("Reading ", 0), 0u) << shown;
    EXPECT_NE(shown, "Reading 0 frames per second.");
    EXPECT_NE(shown.find(" frames per second."), std::string::npos) << shown;
}

TEST_F(VideoTest, ClosingTheWindowWhileVideoRunsStopsIt) {
    polls_only();
    later(200, [&] { ui_simulate_event(mpanel, 0, UI_EVENT_CLOSE, 0, 0); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Stopped.");
    EXPECT_EQ(run, 0);
    EXPECT_EQ(ui_quit_requested(), 1);
}

TEST_F(VideoTest, AutoAndOnceTogetherUntilStop) {
    // The unit's own timing: A ready every second poll after re-arming, B
    // on the third. A keeps coming, B once.
    press(graph1, GRAPH1_SHOW_OSCI);
    set_mode(0, OSZI_AUTO);
    set_mode(1, OSZI_ONCE);
    std::map<int, int> before = order_counts(&sim);
    later(500, [&] { press(mpanel, MPANEL_STOP); });
    press(mpanel, MPANEL_VIDEO);
    EXPECT_EQ(status_line(), "Stopped.");
    std::map<int, int> after = order_counts(&sim);
    EXPECT_GT(after[9] - before[9], 8) << "A fetched more than once";
    // B: the unit's first recording of B.
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        ASSERT_EQ(video_dataB[k] & VIDEO_VALUE_MASK, 4095 - 4 * k) << k;
    // A: the n-th recording, (4k + 512n) mod 4096 from the oldest sample on
    // (the offset repeats every eight recordings).
    const int offset = video_dataA[0] & VIDEO_VALUE_MASK;
    EXPECT_EQ(offset % 512, 0);
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        ASSERT_EQ(video_dataA[k] & VIDEO_VALUE_MASK, (4 * k + offset) & 0xFFF) << k;
    std::vector<double> drawn = drawn_curve(graph1, GRAPH1_OSCI_A);
    ASSERT_EQ(drawn.size(), (size_t)VIDEO_SAMPLES);
    EXPECT_EQ(drawn[10], (40 + offset) & 0xFFF);
}
