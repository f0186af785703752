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
#include <unistd.h>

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

TEST_P(ProtocolTest, late_repeated_and_flooded_replies_never_answer_a_later_request) {
    // The unit's limit blocks and RAM block, read over a clean link.
    uint16_t limits[3][FRAME_MAX_WORDS] = {};
    for (int arg : {ARG_LIMITS_MIN, ARG_LIMITS_MAX})
        ASSERT_EQ(exchange_frame(&connect, ORDER_LIMITS, arg, nullptr, 0, limits[arg], 228, &count), 0);
    uint16_t ram[FRAME_MAX_WORDS] = {};
    ASSERT_EQ(exchange_frame(&connect, ORDER_READ_RAM, ARG_NONE, nullptr, 0, ram, 228, &count), 0);
    ASSERT_NE(memcmp(ram, limits[ARG_LIMITS_MIN], 228 * 2), 0);

    struct {
        const char *fault; // what the unit does to its answer to the RAM read
        int first;         // result of that read
        int pause_ms;      // time before the next request
    } cases[] = {
        {"delay=2600", LINK_ERR_RECV_TIMEOUT, 0},   // lands while the next request waits
        {"delay=2200", LINK_ERR_RECV_TIMEOUT, 400}, // waits unread when the next request goes out
        {"duplicate", 0, 0},
        {"duplicate", 0, 50},
        {"flood=6000", 0, 0},
    };
    for (auto &c : cases) {
        ASSERT_TRUE(sim_command(&sim, std::string("fault ") + c.fault));
        EXPECT_EQ(exchange_frame(&connect, ORDER_READ_RAM, ARG_NONE, nullptr, 0, words, 228, &count), c.first)
            << c.fault;
        if (c.pause_ms) usleep((useconds_t)c.pause_ms * 1000);
        for (int arg : {ARG_LIMITS_MIN, ARG_LIMITS_MAX}) {
            memset(words, 0, sizeof words);
            ASSERT_EQ(exchange_frame(&connect, ORDER_LIMITS, arg, nullptr, 0, words, 228, &count), 0)
                << c.fault << " limits " << arg;
            EXPECT_EQ(data_in.order, ORDER_LIMITS) << c.fault;
            EXPECT_EQ(memcmp(words, limits[arg], 228 * 2), 0) << c.fault << " limits " << arg;
        }
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count),
                      0)
                << c.fault << " poll " << i;
        EXPECT_EQ(connect.status, 1);
    }
    // The unit's own answer to an unknown order still tells so.
    EXPECT_EQ(exchange_frame(&connect, 77, ARG_NONE, nullptr, 0, nullptr, 0, nullptr),
              LINK_ERR_UNKNOWN_ORDER);
}

} // namespace
