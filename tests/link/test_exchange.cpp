/*
 * exchange_frame, receive_frame and the button poll against the simulated
 * unit over real loopback TCP and a real pseudo-terminal: every result code
 * the link produces, faults injected per test, buttons pressed while an
 * exchange waits, and the time limits.
 */
#include "link/exchange.h"
#include "link/link_panel.h"
#include "link/serial_com.h"

#include "app/main.h"
#include "app/userif.h"
#include "platform/rs232.h"
#include "platform/sys.h"
#include "platform/tcp.h"
#include "platform/ui.h"
#include "tests/event_helpers.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>

namespace {

// Tests exchange_frame, receive_frame and test_buttons against korvex-sim. Each LinkTest runs
// twice, once over loopback TCP and once over a pseudo-terminal. SetUp loads the test button panel
// once per role, starts the simulator in a scratch folder and opens the global connect on it.
// TearDown closes the link, stops the simulator and checks that the exch_active guard is back at
// 0. A fault is queued in the simulator before a request and applies to its reply. The standalone
// tests at the end build their own setup for serial line errors, a closing TCP server, a full
// receive buffer and the button table.
const char *test_uir = KORVEX_SOURCE_DIR "/tests/link/link_test.uir";
// The pty simulator is started with --com 5 and the link is opened on COM 5, so the two must
// match.
const int test_com = 5; // COM number of the simulator's terminal

// Runs an action from inside a control callback, as the program's loops
// do: commits that happen meanwhile are queued for the button poll.
std::function<void()> &enter_action() {
    // Holds one pending action. enter_callback moves it out and clears it before running it, so a
    // commit made during the action finds nothing and returns at once.
    static std::function<void()> a;
    return a;
}

int enter_callback(int, int, int event, int, int) {
    // Only commits with a pending action run anything.
    if (event != UI_EVENT_COMMIT || !enter_action()) return 0;
    std::function<void()> a = std::move(enter_action());
    enter_action() = nullptr;
    a();
    return 0;
}

// Loads one instance of the button panel for every role whose buttons
// interrupt a transfer.
struct button_panels {
    // Each role global gets its own instance of the test panel, so events can be posted to or
    // committed on any of them.
    int *roles[7] = {&mpanel, &tab2, &tab3, &tab5, &tab7, &tab9, &tab13};

    void load() {
        // Registered before loading, because callbacks are bound when a panel loads.
        ui_register_callback("LINK_TEST_ENTER", enter_callback);
        for (int *r : roles)
            *r = ui_load_panel(0, test_uir, 1);
    }
    void discard() {
        for (int *r : roles) {
            // Only handles above 0 were loaded; each role is set back to 0 for the next test.
            if (*r > 0) ui_discard_panel(*r);
            *r = 0;
        }
    }
};

void in_callback(std::function<void()> action) {
    // The tests read the action's results right after this call, so the action runs before
    // in_callback returns.
    enter_action() = std::move(action);
    ui_simulate_event(mpanel, 1, UI_EVENT_COMMIT, 0, 0);
}

enum transport { over_tcp, over_pty };

const char *name_of(transport t) {
    return t == over_tcp ? "tcp" : "pty";
}

// A linked simulator on the chosen transport, and the panels.
class LinkTest : public ::testing::TestWithParam<transport> {
  protected:
    sim_process sim;
    std::string scratch;
    button_panels panels;
    uint16_t words[FRAME_MAX_WORDS];
    // -1 until a call writes a word count, so a result that leaves the count untouched can be told
    // apart.
    int count = -1;

    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        link_panel_register();
        panels.load();
        ASSERT_GT(mpanel, 0);
        scratch = make_scratch_dir();
        ASSERT_FALSE(scratch.empty());
        sys_set_project_dir(scratch.c_str());
        std::string error;
        if (GetParam() == over_tcp) {
            // Port 0 lets the simulator choose a free port; sim_start reads the number it
            // announces into tcp_port.
            ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
            ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1) << connect.status_text;
        } else {
            // The simulator's ports/comN link goes into the scratch folder that was made the
            // project folder just above.
            ASSERT_TRUE(sim_start(&sim,
                                  {"--pty", "--deterministic", "--com", std::to_string(test_com),
                                   "--ports-dir", scratch + "/ports"},
                                  &error))
                << error;
            ASSERT_EQ(init_rs232(&connect, test_com, 4, 1), 1) << connect.status_text;
        }
        memset(words, 0, sizeof words);
    }

    void TearDown() override {
        // Port 0 closes the link whether it was opened over TCP or a terminal.
        init_rs232(&connect, 0, 0, 0);
        sim_stop(&sim);
        sys_set_project_dir(nullptr);
        remove_scratch_dir(scratch);
        panels.discard();
        EXPECT_EQ(exch_active, 0) << "every return path releases the guard";
        // Cleared so that a guard left set fails only this test and not the ones after it.
        exch_active = 0;
    }

    void fault(const std::string &spec) { ASSERT_TRUE(sim_command(&sim, "fault " + spec)) << spec; }

    int poll_live(int rx_max = 36, int argument = 252) {
        count = -1;
        // Sends order 8 with the given argument and no words, and accepts up to rx_max reply
        // words.
        return exchange_frame(&connect, 8, argument, nullptr, 0, words, rx_max, &count);
    }
};

INSTANTIATE_TEST_SUITE_P(both, LinkTest, ::testing::Values(over_tcp, over_pty),
                         [](const ::testing::TestParamInfo<transport> &i) { return name_of(i.param); });

TEST_P(LinkTest, every_reply_fault_gives_its_result_code) {
    struct {
        const char *fault; // injected into the next reply ("" none)
        int order, rx_max; // request
        int result, count; // expected result and words delivered (-1: rx_count untouched)
    } cases[] = {
        {"", 8, 36, 0, 36},
        {"garbage", 8, 36, 0, 36},
        {"split", 8, 36, 0, 36},
        {"delay=150", 8, 36, 0, 36},
        {"odd-order", 8, 36, -4, -1}, // another non-zero order answers no request: skipped
        {"long", 8, 0, 0, 256},       // 8 + 1016 bytes: accepted, 256 words kept
        {"short", 8, 36, -13, 18},    // the words it had are delivered all the same
        {"payload-crc", 8, 36, -5, -1},
        {"order0", 5, 0, -15, -1},
        {"oversize", 8, 36, -1000, -1}, // 8 + 1017 bytes announced
    };
    // All cases run in turn on one link, so each also shows that the link still answers after the
    // previous fault.
    for (auto &c : cases) {
        if (c.fault[0]) fault(c.fault);
        if (c.fault == std::string("split")) fault("garbage");
        count = -1;
        uint16_t probe[16] = {0};
        // Order 5 sends 16 words and takes no reply words or count.
        int r = c.order == 5 ? exchange_frame(&connect, 5, 0, probe, 16, nullptr, 0, nullptr)
                             : exchange_frame(&connect, c.order, 252, nullptr, 0, words, c.rx_max, &count);
        EXPECT_EQ(r, c.result) << "fault " << c.fault;
        EXPECT_EQ(count, c.count) << "fault " << c.fault;
        // Status 1 means the link is still open.
        EXPECT_EQ(connect.status, 1) << "fault " << c.fault << " leaves the link open";
    }
}

TEST_P(LinkTest, a_missing_reply_times_out_within_the_limit) {
    for (const char *f : {"silence", "header-crc"}) {
        fault(f);
        double start = sys_timer();
        // A reply whose header CRC is bad ends in the same timeout as no reply at all, and within
        // the same bound.
        EXPECT_EQ(poll_live(), -4) << f;
        EXPECT_LT(sys_timer() - start, EXCH_REPLY_TIMEOUT + 0.5) << f;
        EXPECT_EQ(connect.status, 1) << f;
        // A poll with no fault right afterwards must succeed again.
        EXPECT_EQ(poll_live(), 0) << "the link recovers after " << f;
    }
}

TEST_P(LinkTest, recording_state_gives_codes_3_to_5) {
    // The simulator's recordings are ready after two (A) and three (B) polls.
    EXPECT_EQ(poll_live(36, 3), 0);
    EXPECT_EQ(poll_live(36, 3), 3);
    EXPECT_EQ(poll_live(36, 3), 5);
    // Argument 84 on this poll answers 0, and the following argument-2 poll gives 4.
    EXPECT_EQ(poll_live(36, 84), 0) << "re-arming A";
    EXPECT_EQ(poll_live(36, 2), 4);
    EXPECT_EQ(data_in.argument, 2);
}

TEST_P(LinkTest, refuses_bad_calls_busy_links_and_closed_links) {
    uint16_t tx[2] = {0};
    struct {
        int order, tx_count;
        const uint16_t *tx;
        int rx_max;
        uint16_t *rx;
    } bad[] = {{256, 0, nullptr, 0, nullptr}, {-1, 0, nullptr, 0, nullptr}, {1, 257, tx, 0, nullptr},
               {1, -1, tx, 0, nullptr},       {1, 2, nullptr, 0, nullptr},  {2, 0, nullptr, 257, words},
               {2, 0, nullptr, -1, words},    {2, 0, nullptr, 4, nullptr}};
    // Compared byte for byte afterwards, so a refused call must leave the outgoing frame as it was
    // and must not take the guard.
    frame_data before = data_out;
    for (auto &b : bad)
        EXPECT_EQ(exchange_frame(&connect, b.order, 0, b.tx, b.tx_count, b.rx, b.rx_max, &count), -1)
            << b.order << " " << b.tx_count << " " << b.rx_max;
    EXPECT_EQ(exch_active, 0);
    EXPECT_EQ(memcmp(&before, &data_out, sizeof before), 0);

    // A callback that starts an exchange while one waits is refused.
    fault("delay=200");
    int inner = 99;
    later(20, [&] { inner = exchange_frame(&connect, 2, 0, nullptr, 0, words, 0, &count); });
    EXPECT_EQ(poll_live(), 0);
    // The nested call gets 1, its own code, while the outer exchange still completes with 0.
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(data_out.order, 8) << "the refused call changed nothing";

    init_rs232(&connect, 0, 0, 0);
    // Once the link is closed, both calls return -17.
    EXPECT_EQ(poll_live(), -17);
    EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), -17);
}

TEST_P(LinkTest, a_button_pressed_meanwhile_replaces_the_success_code) {
    fault("delay=150");
    later(20, [] { ui_post_user_event(mpanel, MPANEL_STOP); });
    // A STOP press during the delayed reply turns the success into -6, yet the reply's words are
    // still delivered.
    EXPECT_EQ(poll_live(), -6);
    EXPECT_EQ(count, 36) << "the exchange completed and delivered its words";

    // Only the first press counts; the exchange still times out when the
    // reply does not come.
    fault("silence");
    later(20, [] {
        ui_post_user_event(mpanel, MPANEL_GET);
        ui_post_user_event(mpanel, MPANEL_STOP);
    });
    EXPECT_EQ(poll_live(), -4);
    EXPECT_EQ(test_buttons(nullptr, nullptr, nullptr), -6)
        << "the second press stays queued for the next poll";
    fault("delay=150");
    later(20, [] { ui_post_user_event(mpanel, MPANEL_GET); });
    // A GET press during the wait gives -9 instead of 0.
    EXPECT_EQ(poll_live(), -9);
}

TEST_P(LinkTest, autosend_frames_sent_back_to_back_are_all_received) {
    // Frames that arrive together must not be dropped when the next wait
    // starts: each receive_frame takes the next one.
    later(10, [this] { sim_command(&sim, "autosend 4"); });
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), 2) << i;
    // A request afterwards starts on a clean buffer.
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
}

TEST_P(LinkTest, receive_frame_takes_autosend_frames_and_buttons) {
    // A frame sent on the unit's own: 2.
    later(30, [this] { sim_command(&sim, "autosend 1"); });
    int calls = 0;
    // The callback parameter takes a lambda without captures, so the counter is reached through a
    // static pointer.
    static int *calls_seen;
    calls_seen = &calls;
    EXPECT_EQ(receive_frame(
                  &connect, [] { ++*calls_seen; }, 0.01, words, 36, &count),
              2);
    EXPECT_EQ(count, 36);
    EXPECT_EQ(data_in.order, 8);
    EXPECT_GE(calls, 1) << "the waiting callback ran";

    // The parameter buttons are swallowed; other buttons come back.
    struct {
        int control, result;
    } presses[] = {{MPANEL_SEND, 2}, {MPANEL_GET, 2}};
    // SEND and GET are swallowed during the wait, so the frame sent 50 ms after the press still
    // ends it with 2.
    for (auto &p : presses) {
        later(10, [c = p.control] { ui_post_user_event(mpanel, c); });
        later(60, [this] { sim_command(&sim, "autosend 1"); });
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), p.result) << p.control;
    }

    // STOP ends the wait at once, without a frame.
    later(10, [] { ui_post_user_event(mpanel, MPANEL_STOP); });
    EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), -6);

    // Recorder buttons (commits) from inside a callback, as in RUN mode.
    struct {
        int *panel;
        int control, result;
        bool frame;
    } commits[] = {{&tab5, TAB5_START, -6, false},
                   {&tab5, TAB5_STOP, -6, false},
                   {&tab5, TAB5_MANUAL_STORE, -10, true},
                   {&tab7, TAB7_NORM_NOW, -16, true},
                   {&tab2, CHAN_RESET, -18, true}};
    // Each press is committed inside a callback so it stays queued for the button poll. START and
    // STOP end the wait with -6 and no frame; the other presses give their own codes, and their
    // frame is sent after the press.
    for (auto &c : commits) {
        int result = 99;
        in_callback([&] {
            later(10, [&c] { ui_simulate_event(*c.panel, c.control, UI_EVENT_COMMIT, 0, 0); });
            if (c.frame) later(60, [this] { sim_command(&sim, "autosend 1"); });
            result = receive_frame(&connect, nullptr, 0, words, 36, &count);
        });
        EXPECT_EQ(result, c.result) << "control " << c.control;
    }

    // A frame of another order: -15.
    frame_data other;
    // An order-9 request is encoded and sent raw as hex by the simulator, so the frame that
    // arrives has an order the wait does not accept.
    frame_build_request(&other, 9, 0, words, 2);
    uint8_t raw[16];
    int n = frame_encode(&other, raw, sizeof raw);
    std::string hex;
    for (int i = 0; i < n; i++) {
        char h[4];
        snprintf(h, sizeof h, "%02x", raw[i]);
        hex += h;
    }
    later(20, [this, hex] { sim_command(&sim, "send " + hex); });
    EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), -15);

    // Regression: an earlier press (norm now) stopped the button poll, so
    // STOP could not end a wait for frames that never came. The frame the
    // unit sends late only keeps a regression from hanging the test.
    {
        int result = 99;
        ASSERT_TRUE(sim_command(&sim, "autosend 1 1500"));
        in_callback([&] {
            later(10, [] { ui_simulate_event(tab7, TAB7_NORM_NOW, UI_EVENT_COMMIT, 0, 0); });
            later(40, [] { ui_post_user_event(mpanel, MPANEL_STOP); });
            result = receive_frame(&connect, nullptr, 0, words, 36, &count);
        });
        EXPECT_EQ(result, -6);
    }
}

TEST_P(LinkTest, the_unit_switches_to_autosend_and_back) {
    EXPECT_EQ(exchange_frame(&connect, 30, 1, nullptr, 0, nullptr, 0, nullptr), 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), 2);
    EXPECT_EQ(poll_live(), 0) << "a request ends autosend and is answered";
}

TEST_P(LinkTest, unknown_orders_give_minus_15_and_do_not_close_the_link) {
    EXPECT_EQ(exchange_frame(&connect, 77, 0, nullptr, 0, words, 0, &count), -15);
    EXPECT_EQ(exchange_frame(&connect, 104, 1, nullptr, 0, words, 228, &count), 0);
    EXPECT_EQ(count, 228);
    EXPECT_EQ(exchange_frame(&connect, 7, 0, nullptr, 0, words, 0, &count), 0);
    char text[256];
    frame_words_to_text(words, count, text, sizeof text);
    EXPECT_NE(strstr(text, "V2.00"), nullptr) << text;
}

TEST(LinkSerial, line_errors_and_held_output_end_the_exchange) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    std::string scratch = make_scratch_dir();
    sys_set_project_dir(scratch.c_str());
    sim_process sim;
    std::string error;
    // Opens its own terminal simulator on COM 6, without --deterministic.
    ASSERT_TRUE(sim_start(&sim, {"--pty", "--com", "6", "--ports-dir", scratch + "/ports"}, &error)) << error;
    ASSERT_EQ(init_rs232(&connect, 6, 4, 1), 1) << connect.status_text;
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    struct {
        int bits, exchange_result, receive_result;
    } cases[] = {{RS232_LINE_OVERRUN, -7, -7},
                 {RS232_LINE_FRAMING, -7, -7},
                 {RS232_LINE_BREAK, -7, -7},
                 {RS232_LINE_PARITY, 0, -7}}; // parity ends only the autosend wait
    // Overrun, framing and break end both an exchange and a receive with -7.
    for (auto &c : cases) {
        rs232_inject_line_status(6, c.bits);
        EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), c.exchange_result)
            << c.bits;
        rs232_inject_line_status(6, c.bits);
        EXPECT_EQ(receive_frame(&connect, nullptr, 0, words, 36, &count), c.receive_result) << c.bits;
    }

    rs232_inject_output_stall(6, 5.0);
    double start = sys_timer();
    // With output held, sending gives up with -3 within EXCH_SEND_TIMEOUT plus half a second, and
    // the link stays open.
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -3);
    EXPECT_LT(sys_timer() - start, EXCH_SEND_TIMEOUT + 0.5);
    EXPECT_EQ(connect.status, 1);

    // The port closed behind the link's back: the write fails.
    rs232_close(6);
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -2);
    EXPECT_EQ(connect.status, 0);
    EXPECT_STREQ(connect.status_text, "PORT: COM6 IS NOT OPEN");
    EXPECT_EQ(connect.port, 1);
    EXPECT_EQ(connect.baudrate, 19200);
    // Once the failed write has closed the link, calls give -17 and the guard is free.
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -17);
    EXPECT_EQ(exch_active, 0);

    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
    sys_set_project_dir(nullptr);
    remove_scratch_dir(scratch);
}

TEST(LinkTcp, a_server_that_closes_the_connection_closes_the_link) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--tcp", "0"}, &error)) << error;
    ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1);
    // Set so the test can check that closing the link clears it.
    strcpy(connect.unit_id, "paired unit");
    ASSERT_TRUE(sim_command(&sim, "fault close"));
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    double start = sys_timer();
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -4)
        << "the closing is noticed by the next write";
    EXPECT_LT(sys_timer() - start, EXCH_REPLY_TIMEOUT + 0.5);
    // The second write fails with -2, closes the link and records the closed-connection text.
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -2);
    EXPECT_EQ(connect.status, 0);
    EXPECT_STREQ(connect.status_text, tcp_error_text(TCP_ERR_CLOSED));
    EXPECT_STREQ(connect.unit_id, "");
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -17);
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
}

TEST(LinkTcp, bytes_beyond_the_buffer_wait_in_the_socket) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
    ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1);
    // exch.count is how full the receive buffer is. Starting 10 bytes short of FRAME_RX_SIZE makes
    // the next frame overflow it.
    exch.count = FRAME_RX_SIZE - 10;
    ASSERT_TRUE(sim_command(&sim, "autosend 1")); // 80 bytes arrive, 10 fit
    double deadline = sys_timer() + 2.0;
    // Events are pumped until the buffer is full or 2 s have passed. The 20 short waits after that
    // check that further reads write nothing past FRAME_RX_SIZE.
    while (exch.count < FRAME_RX_SIZE && sys_timer() < deadline)
        ui_wait_events(0.01);
    EXPECT_EQ(exch.count, FRAME_RX_SIZE);
    for (int i = 0; i < 20; i++)
        ui_wait_events(0.001);
    EXPECT_EQ(exch.count, FRAME_RX_SIZE) << "nothing written beyond the buffer";

    // The next exchange takes the rest (a frame tail, skipped as noise) and
    // then its own reply.
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    EXPECT_EQ(count, 36);
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
}

TEST(TestButtons, reports_the_buttons_that_interrupt_a_transfer) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    button_panels panels;
    panels.load();
    // STOP, VIDEO, RUN and every linearisation button give -6, SEND -8 and GET -9. The recorder
    // gives -11 for start, -10 for manual store and -12 for stop. Norm-now buttons give -16, reset
    // buttons -18, and the last four controls give 0.
    struct {
        int *panel;
        int control, code;
    } table[] = {
        {&mpanel, MPANEL_STOP, -6},
        {&mpanel, MPANEL_VIDEO, -6},
        {&mpanel, MPANEL_RUN, -6},
        {&mpanel, MPANEL_SEND, -8},
        {&mpanel, MPANEL_GET, -9},
        {&tab5, TAB5_START, -11},
        {&tab5, TAB5_MANUAL_STORE, -10},
        {&tab5, TAB5_STOP, -12},
        {&tab7, TAB7_NORM_NOW, -16},
        {&tab2, CHAN_RESET, -18},
        {&tab3, CHAN_RESET, -18},
        {&tab9, TAB9_LOAD_A, -6},
        {&tab9, TAB9_CLEAR_A, -6},
        {&tab9, TAB9_LOAD_B, -6},
        {&tab9, TAB9_CLEAR_B, -6},
        {&tab9, TAB9_SEND, -6},
        {&tab9, TAB9_READ, -6},
        {&tab9, TAB9_CHECK, -6},
        {&tab13, TAB13_RESET, -18},
        {&tab13, TAB13_NORM_NOW, -16},
        {&tab7, 20, 0},
        {&tab5, MPANEL_STOP, 0},
        {&mpanel, 30, 0},
        {&tab13, 15, 0},
    };
    for (auto &t : table) {
        int code = 99, panel = -1, control = -1, event = -1;
        // Committed inside a callback so the event stays queued, and test_buttons reports its
        // panel, control and event.
        in_callback([&] {
            ui_simulate_event(*t.panel, t.control, UI_EVENT_COMMIT, 0, 0);
            code = test_buttons(&panel, &control, &event);
        });
        EXPECT_EQ(code, t.code) << "panel " << *t.panel << " control " << t.control;
        EXPECT_EQ(panel, *t.panel);
        EXPECT_EQ(control, t.control);
        EXPECT_EQ(event, UI_EVENT_COMMIT);
    }
    // Queued user events count on the main panel only.
    ui_post_user_event(mpanel, MPANEL_RUN);
    EXPECT_EQ(test_buttons(nullptr, nullptr, nullptr), -6);
    ui_post_user_event(tab5, TAB5_START);
    // A queued user event on a panel other than the main one gives 0.
    EXPECT_EQ(test_buttons(nullptr, nullptr, nullptr), 0);
    int panel = -1, control = -1, event = -1;
    // Nothing is queued any more, so the result is 0.
    EXPECT_EQ(test_buttons(&panel, &control, &event), 0);
    EXPECT_EQ(panel + control + event, 0) << "nothing queued";
    panels.discard();
}

} // namespace
