/*
 * Link health counters of the protocol library: the figures' arithmetic,
 * and the counts the exchange loop keeps while the simulated unit injects
 * faults (stray bytes, CRC errors, silence) over loopback TCP and a
 * pseudo-terminal. No Qt, no panels, no hooks.
 */
#include "link/link_health.h"

#include "link/exchange.h"
#include "link/link_hooks.h"
#include "link/serial_com.h"
#include "support/sys.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// At time 10.0 only entries after 9.0 count, so the 0.500 at 8.0 is ignored. The median of 0.004,
// 0.001 and 0.003 is 0.003. Adding 0.002 gives four values whose middle two average to 0.0025.
// With nothing recorded the median is -1.
TEST(LinkHealthFigures, MedianOfTheLastSecondRateAndText) {
    link_health h;
    link_health_reset(&h);
    EXPECT_EQ(link_health_rtt_median(&h, 10.0), -1.0);
    // Old round trips (more than a second ago) do not count.
    link_health_frame(&h, 8.0, 0.500);
    link_health_frame(&h, 9.5, 0.004);
    link_health_frame(&h, 9.6, 0.001);
    link_health_frame(&h, 9.7, 0.003);
    EXPECT_NEAR(link_health_rtt_median(&h, 10.0), 0.003, 1e-7);
    link_health_frame(&h, 9.8, 0.002);
    EXPECT_NEAR(link_health_rtt_median(&h, 10.0), 0.0025, 1e-7) << "even count: mean of the middle two";
    // A negative round trip counts the frame but adds nothing to the median.
    link_health_frame(&h, 9.9, -1.0); // an autosend frame: counted, no round trip
    EXPECT_EQ(h.frames, 6u);

    // The ring keeps the newest round trips only.
    for (int i = 0; i < 3 * LINK_HEALTH_RTT_KEEP; i++)
        link_health_frame(&h, 10.0, i < 2 * LINK_HEALTH_RTT_KEEP ? 1.0 : 0.001);
    // After 3 × LINK_HEALTH_RTT_KEEP entries the ring holds only the newest LINK_HEALTH_RTT_KEEP
    // values, all 0.001, so the 1.0 values no longer count.
    EXPECT_NEAR(link_health_rtt_median(&h, 10.0), 0.001, 1e-7);

    link_health_reset(&h);
    EXPECT_EQ(link_health_rate(&h, 5.0), 0.0) << "no interval yet";
    // 50 frames at 5.2 read at 5.5 give 100 frames/s. Read at 7.0 the same frames are too old, so
    // the rate is 0 and the RTT shows "-".
    for (int i = 0; i < 50; i++)
        link_health_frame(&h, 5.2, 0.002);
    h.crc_errors = 2;
    h.timeouts = 1;
    h.stray_bytes = 24;
    h.reconnects = 3;
    char text[160];
    link_health_text(&h, 5.5, text, sizeof text);
    EXPECT_STREQ(text, "100 frames/s, RTT 2.00 ms, reconnects 3\nCRC errors 2, time-outs 1, stray bytes 24");
    link_health_text(&h, 7.0, text, sizeof text);
    EXPECT_STREQ(text, "0 frames/s, RTT -, reconnects 3\nCRC errors 2, time-outs 1, stray bytes 24");
    char small[8];
    // Returns 7, the characters that fit in 8 bytes together with the terminator.
    EXPECT_EQ(link_health_text(&h, 8.0, small, sizeof small), 7);
    EXPECT_STREQ(small, "0 frame");
}

enum transport { over_tcp, over_pty };

// Runs every test once over loopback TCP and once over a pseudo-terminal reached as COM6 through
// the scratch ports directory.
class LinkHealthTest : public ::testing::TestWithParam<transport> {
  protected:
    sim_process sim;
    std::string scratch;
    uint16_t words[FRAME_MAX_WORDS];
    int count = 0;

    // An ASSERT failure here leaves only this helper; the calling test goes on.
    void open_link() {
        if (GetParam() == over_tcp)
            ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1) << connect.status_text;
        else
            ASSERT_EQ(init_rs232(&connect, 6, 4, 1), 1) << connect.status_text;
    }
    void SetUp() override {
        link_set_ui_hooks(nullptr);
        scratch = make_scratch_dir();
        ASSERT_FALSE(scratch.empty());
        sys_set_project_dir(scratch.c_str());
        std::string error;
        if (GetParam() == over_tcp)
            ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
        else
            ASSERT_TRUE(sim_start(
                &sim, {"--pty", "--deterministic", "--com", "6", "--ports-dir", scratch + "/ports"}, &error))
                << error;
        open_link();
        // Counters are zeroed after the first open, so that open is not counted as a reconnect,
        // but a later open_link is.
        link_health_reset(&link_stats); // as pairing does
    }
    void TearDown() override {
        init_rs232(&connect, 0, 0, 0);
        sim_stop(&sim);
        sys_set_project_dir(nullptr);
        remove_scratch_dir(scratch);
    }
    // One live-data exchange asking for 36 words.
    int poll() {
        return exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count);
    }
};

INSTANTIATE_TEST_SUITE_P(both, LinkHealthTest, ::testing::Values(over_tcp, over_pty),
                         [](const ::testing::TestParamInfo<transport> &i) {
                             return std::string(i.param == over_tcp ? "tcp" : "pty");
                         });

TEST_P(LinkHealthTest, FaultsFromTheUnitAreCountedEachWhereItBelongs) {
    for (int i = 0; i < 10; i++)
        ASSERT_EQ(poll(), 0);
    EXPECT_EQ(link_stats.frames, 10u);
    EXPECT_GT(link_health_rtt_median(&link_stats, sys_timer()), 0.0);
    EXPECT_EQ(link_stats.crc_errors + link_stats.timeouts + link_stats.stray_bytes + link_stats.reconnects,
              0u);

    // Each garbage fault puts 24 stray bytes before a reply, and the reply still succeeds.
    ASSERT_TRUE(sim_command(&sim, "fault garbage:2"));
    ASSERT_EQ(poll(), 0);
    ASSERT_EQ(poll(), 0);
    EXPECT_EQ(link_stats.stray_bytes, 48u) << "24 stray bytes before each of two replies";

    ASSERT_TRUE(sim_command(&sim, "fault payload-crc"));
    EXPECT_EQ(poll(), LINK_ERR_CRC);
    EXPECT_EQ(link_stats.crc_errors, 1u);

    ASSERT_TRUE(sim_command(&sim, "fault silence"));
    EXPECT_EQ(poll(), LINK_ERR_RECV_TIMEOUT);
    EXPECT_EQ(link_stats.timeouts, 1u);

    // Autosend frames arrive without a request, return LINK_AUTOSEND and count as frames.
    ASSERT_TRUE(sim_command(&sim, "autosend 2"));
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), LINK_AUTOSEND);
    EXPECT_EQ(link_stats.frames, 12u + 2u)
        << "twelve good replies and two autosend frames; the CRC-failed one is not taken";

    open_link(); // the link opened again without a new pairing
    EXPECT_EQ(link_stats.reconnects, 1u);
    ASSERT_EQ(poll(), 0);
}

} // namespace
