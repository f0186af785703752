/*
 * The protocol library on its own: no Qt, no panels, no registered hooks.
 * Exchanges and autosend frames against the simulated unit over real
 * loopback TCP (the data-ready callback then runs from the transport, as no
 * event loop watches the socket) and over a real pseudo-terminal.
 */
#include "link/exchange.h"
#include "link/link_hooks.h"
#include "link/serial_com.h"
#include "support/sys.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

enum transport { over_tcp, over_pty };

class ProtocolTest : public ::testing::TestWithParam<transport> {
  protected:
    sim_process sim;
    std::string scratch;
    uint16_t words[FRAME_MAX_WORDS];
    int count = -1;

    void SetUp() override {
        link_set_ui_hooks(nullptr);
        scratch = make_scratch_dir();
        ASSERT_FALSE(scratch.empty());
        sys_set_project_dir(scratch.c_str());
        std::string error;
        if (GetParam() == over_tcp) {
            ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
            ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1) << connect.status_text;
        } else {
            ASSERT_TRUE(sim_start(
                &sim, {"--pty", "--deterministic", "--com", "6", "--ports-dir", scratch + "/ports"}, &error))
                << error;
            ASSERT_EQ(init_rs232(&connect, 6, 4, 1), 1) << connect.status_text;
        }
        memset(words, 0, sizeof words);
    }

    void TearDown() override {
        init_rs232(&connect, 0, 0, 0);
        sim_stop(&sim);
        sys_set_project_dir(nullptr);
        remove_scratch_dir(scratch);
        EXPECT_EQ(exch_active, 0);
    }
};

INSTANTIATE_TEST_SUITE_P(both, ProtocolTest, ::testing::Values(over_tcp, over_pty),
                         [](const ::testing::TestParamInfo<transport> &i) {
                             return std::string(i.param == over_tcp ? "tcp" : "pty");
                         });

TEST_P(ProtocolTest, exchanges_and_autosend_frames_work_without_an_event_loop) {
    for (int i = 0; i < 20; i++) {
        count = -1;
        ASSERT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count), 0)
            << "poll " << i;
        EXPECT_EQ(count, 36);
    }
    ASSERT_EQ(exchange_frame(&connect, ORDER_IDENTIFY, ARG_NONE, nullptr, 0, words, 0, &count), 0);
    char text[128];
    frame_words_to_text(words, count, text, sizeof text);
    EXPECT_GT(strlen(text), 0u);

    ASSERT_TRUE(sim_command(&sim, "autosend 3")); // three frames back to back
    for (int i = 0; i < 3; i++) {
        count = -1;
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), LINK_AUTOSEND) << "frame " << i;
        EXPECT_EQ(count, 36);
    }
    // Without hooks no button is ever seen.
    EXPECT_EQ(test_buttons(nullptr, nullptr, nullptr), 0);
}

TEST_P(ProtocolTest, a_missing_reply_times_out_and_keeps_the_link) {
    ASSERT_TRUE(sim_command(&sim, "fault silence"));
    double start = sys_timer();
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count),
              LINK_ERR_RECV_TIMEOUT);
    double took = sys_timer() - start;
    EXPECT_GE(took, EXCH_REPLY_TIMEOUT - 0.05);
    EXPECT_LT(took, EXCH_REPLY_TIMEOUT + 1.0);
    EXPECT_EQ(connect.status, 1);
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count), 0);
}

} // namespace
