/*
 * Opening and closing the link (init_rs232, init_tcp) against real
 * pseudo-terminals and loopback TCP, the COM-number mapping, and the
 * connection display of connect_update_gui on loaded panels.
 */
#include "link/serial_com.h"
#include "link/link_panel.h"

#include "app/main.h"
#include "app/userif.h"
#include "platform/rs232.h"
#include "platform/sys.h"
#include "platform/ui.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// UI resource file holding the test panels, found through the source directory macro.
const char *test_uir = KORVEX_SOURCE_DIR "/tests/link/link_test.uir";

// Each test gets an initialised UI, a registered link panel and a scratch project directory.
// TearDown closes the global link and stops every simulated unit the test started.
class SerialComTest : public ::testing::Test {
  protected:
    std::string scratch;
    std::vector<sim_process> sims;

    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        link_panel_register();
        scratch = make_scratch_dir();
        ASSERT_FALSE(scratch.empty());
        sys_set_project_dir(scratch.c_str());
    }
    void TearDown() override {
        init_rs232(&connect, 0, 0, 0);
        for (sim_process &s : sims)
            sim_stop(&s);
        sys_set_project_dir(nullptr);
        remove_scratch_dir(scratch);
    }

    // A simulated unit on a terminal reachable as COM com.
    void terminal_unit(int com) {
        // The simulator places a comN entry for its terminal under the scratch ports directory,
        // which rs232_device_path looks up.
        sims.emplace_back();
        std::string error;
        ASSERT_TRUE(sim_start(
            &sims.back(), {"--pty", "--com", std::to_string(com), "--ports-dir", scratch + "/ports"}, &error))
            << error;
    }
    int tcp_unit() {
        sims.emplace_back();
        std::string error;
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(sim_start(&sims.back(), {"--tcp", "0"}, &error)) << error;
        return sims.back().tcp_port;
    }
};

TEST_F(SerialComTest, opens_a_com_port_through_its_ports_link) {
    terminal_unit(5);
    char path[SYS_MAX_PATH + 32];
    // COM5 resolves through its ports link. COM7 has no link, so the fallback /dev/ttyS(n-1)
    // applies.
    ASSERT_EQ(rs232_device_path(5, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), scratch + "/ports/com5");
    ASSERT_EQ(rs232_device_path(7, path, sizeof path), 0);
    EXPECT_STREQ(path, "/dev/ttyS6") << "without a link COM n is /dev/ttyS(n-1)";

    strcpy(connect.unit_id, "old unit");
    // Rate argument 4 gives 115200 baud. A successful open clears the unit id left from an earlier
    // pairing.
    EXPECT_EQ(init_rs232(&connect, 5, 4, 1), 1);
    EXPECT_EQ(connect.status, 1);
    EXPECT_EQ(connect.mode, LINK_MODE_RS232);
    EXPECT_EQ(connect.port, 5);
    EXPECT_EQ(connect.baudrate, 115200);
    EXPECT_STREQ(connect.status_text, "SCOPE CONNECTED TO COM5\nb:115200 d:8 s:1 p:none");
    EXPECT_STREQ(connect.unit_id, "");
    EXPECT_EQ(rs232_is_open(5), 1);

    // Reopening at another rate really reopens.
    EXPECT_EQ(init_rs232(&connect, 5, 1, 1), 1);
    EXPECT_EQ(connect.baudrate, 19200);
    EXPECT_STREQ(connect.status_text, "SCOPE CONNECTED TO COM5\nb:19200 d:8 s:1 p:none");

    strcpy(connect.unit_id, "paired");
    // Closing with all zeros returns 0, resets port to 1 and baud to 19200, and clears the unit
    // id.
    EXPECT_EQ(init_rs232(&connect, 0, 0, 0), 0);
    EXPECT_STREQ(connect.status_text, "ALL CONNECTIONS CLOSED");
    EXPECT_EQ(connect.port, 1);
    EXPECT_EQ(connect.baudrate, 19200);
    EXPECT_STREQ(connect.unit_id, "");
    EXPECT_EQ(rs232_is_open(5), 0);
}

// Four opens each fail with a message naming the port: a dangling link, a link to /dev/null, a
// missing /dev/ttyS249 and the invalid COM0. The record falls back to port 1, 19200 baud and no
// unit id, while mode stays RS232.
TEST_F(SerialComTest, failed_opens_name_the_reason_and_reset_the_record) {
    ASSERT_EQ(mkdir((scratch + "/ports").c_str(), 0755), 0);
    ASSERT_EQ(symlink((scratch + "/nothing-here").c_str(), (scratch + "/ports/com7").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (scratch + "/ports/com8").c_str()), 0); // not a serial device
    struct {
        int port;
        const char *text;
    } cases[] = {{7, "NO SERIAL PORT ON: COM7"},
                 {8, "NO SERIAL PORT ON: COM8"},
                 {250, "NO SERIAL PORT ON: COM250"}, // /dev/ttyS249 does not exist
                 {0, "INVALID NUMBER: COM0"}};
    for (auto &c : cases) {
        strcpy(connect.unit_id, "paired");
        EXPECT_EQ(init_rs232(&connect, c.port, 4, 1), 0) << c.port;
        EXPECT_EQ(connect.status, 0);
        EXPECT_EQ(connect.mode, LINK_MODE_RS232);
        EXPECT_STREQ(connect.status_text, c.text);
        EXPECT_EQ(connect.port, 1);
        EXPECT_EQ(connect.baudrate, 19200);
        EXPECT_STREQ(connect.unit_id, "");
    }
}

TEST_F(SerialComTest, out_of_range_arguments_leave_an_open_link_open) {
    // Regression: the link used to be closed before the arguments were
    // checked, leaving status 1 on a closed port.
    terminal_unit(5);
    ASSERT_EQ(init_rs232(&connect, 5, 4, 1), 1);
    // Port 256 or -1 and rate argument 5 or -1 are out of range. init_rs232 still returns 1, and
    // the open COM5 and its port number stay as they were.
    for (auto args : {std::pair<int, int>{256, 4}, {-1, 4}, {5, 5}, {5, -1}}) {
        EXPECT_EQ(init_rs232(&connect, args.first, args.second, 1), 1);
        EXPECT_EQ(rs232_is_open(5), 1) << args.first << "/" << args.second;
        EXPECT_EQ(connect.port, 5);
    }
}

// Opening one transport closes the other, and switching clears the paired unit id.
TEST_F(SerialComTest, tcp_and_serial_exclude_each_other) {
    terminal_unit(5);
    int port = tcp_unit();
    ASSERT_EQ(init_rs232(&connect, 5, 4, 1), 1);

    strcpy(connect.unit_id, "paired");
    EXPECT_EQ(init_tcp(&connect, port, "127.0.0.1", 0), 1);
    EXPECT_EQ(rs232_is_open(5), 0) << "opening TCP closes the serial port";
    EXPECT_EQ(connect.mode, LINK_MODE_TCP);
    EXPECT_EQ(connect.tcp_port, port);
    EXPECT_STREQ(connect.server, "127.0.0.1");
    EXPECT_NE(connect.tcp_handle, 0u);
    EXPECT_EQ(std::string(connect.status_text),
              "SCOPE CONNECTED TO SERVER\n\"127.0.0.1\"\nvia PORT:" + std::to_string(port));
    EXPECT_STREQ(connect.unit_id, "");

    EXPECT_EQ(init_rs232(&connect, 5, 4, 1), 1);
    EXPECT_EQ(connect.mode, LINK_MODE_RS232);
    EXPECT_EQ(init_tcp(&connect, port, "127.0.0.1", 0), 1)
        << "the old connection was closed and a new one opens";
}

// A refused connection and an unresolvable host both return 0, keep TCP mode and reset server,
// port and handle.
TEST_F(SerialComTest, a_failed_tcp_connect_keeps_tcp_mode_and_no_link) {
    int port = tcp_unit();
    sim_stop(&sims.back()); // nothing listens there any more
    for (const char *server : {"127.0.0.1", "no-such-host.invalid"}) {
        strcpy(connect.unit_id, "paired");
        EXPECT_EQ(init_tcp(&connect, port, server, 1), 0) << server;
        EXPECT_EQ(connect.status, 0);
        EXPECT_EQ(connect.mode, LINK_MODE_TCP);
        EXPECT_STREQ(connect.server, "");
        EXPECT_EQ(connect.tcp_port, 1);
        EXPECT_EQ(connect.tcp_handle, 0u);
        EXPECT_STREQ(connect.status_text, "COULD NOT CONNECT TO SERVER");
        EXPECT_STREQ(connect.unit_id, "");
    }
}

// The connection display on loaded panels.
class UpdateGuiTest : public ::testing::Test {
  protected:
    // Loads panels 2 and 1 of the test file into the globals tab1 and mpanel that
    // connect_update_gui writes to. The global connect is saved here and restored in TearDown so
    // no test leaks its state.
    void SetUp() override {
        ASSERT_EQ(ui_init(0, nullptr), 0);
        link_panel_register();
        tab1 = ui_load_panel(0, test_uir, 2);
        mpanel = ui_load_panel(0, test_uir, 1);
        ASSERT_GT(tab1, 0);
        ASSERT_GT(mpanel, 0);
        graph1 = tab1; // the test panel carries the status line too
        saved = connect;
    }
    void TearDown() override {
        ui_discard_panel(tab1);
        ui_discard_panel(mpanel);
        tab1 = mpanel = graph1 = 0;
        connect = saved;
    }

    connect_data saved;

    // Reads every line of the log text box on tab1 in order.
    std::vector<std::string> log_lines() {
        int n = 0;
        ui_textbox_line_count(tab1, TAB1_LOG, &n);
        std::vector<std::string> lines;
        for (int i = 0; i < n; i++) {
            char buf[300];
            ui_textbox_get_line(tab1, TAB1_LOG, i, buf, sizeof buf);
            lines.push_back(buf);
        }
        return lines;
    }
    std::string status_line() {
        char buf[300];
        ui_get_text(graph1, GRAPH1_STATUS, buf, sizeof buf);
        return buf;
    }
    // Dimmed state of confirm, change baud, send, get, RUN, VIDEO, STOP.
    std::vector<int> dimmed() {
        std::vector<int> d;
        for (auto pc : std::vector<std::pair<int, int>>{{tab1, TAB1_CONFIRM},
                                                        {tab1, TAB1_CHANGE_BAUD},
                                                        {mpanel, MPANEL_SEND},
                                                        {mpanel, MPANEL_GET},
                                                        {mpanel, MPANEL_RUN},
                                                        {mpanel, MPANEL_VIDEO},
                                                        {mpanel, MPANEL_STOP}}) {
            int v = -1;
            ui_get_dimmed(pc.first, pc.second, &v);
            d.push_back(v);
        }
        return d;
    }
};

// Flag 1 on an open link treats status_text as a protocol error. The link is marked closed and the
// unit id cleared. The log gets an empty line, a header and the message, and all seven buttons are
// dimmed.
TEST_F(UpdateGuiTest, an_error_on_an_open_link_closes_it_and_dims_the_buttons) {
    connect.status = 1;
    strcpy(connect.unit_id, "KORVEX-MX4 V2.00 {SIM}");
    strcpy(connect.status_text, "TIMEOUT WHILE RECEIVING");
    connect_update_gui(&connect, 1);
    EXPECT_EQ(connect.status, 0);
    EXPECT_STREQ(connect.unit_id, "");
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{"", "CONNECT PROTOCOL ERROR:", "TIMEOUT WHILE RECEIVING"}));
    EXPECT_EQ(status_line(), "No connection");
    EXPECT_EQ(dimmed(), std::vector<int>(7, 1));
}

TEST_F(UpdateGuiTest, an_open_link_shows_the_unit_and_enables_the_buttons) {
    connect.status = 1;
    strcpy(connect.unit_id, "KORVEX-MX4 V2.00 {SIM}");
    strcpy(connect.status_text, "FOUND SENSOR\n\"KORVEX-MX4 V2.00\"");
    // Flag 0 on an open link logs an empty line, then the status text split at its newline. The
    // status line shows the unit id.
    connect_update_gui(&connect, 0);
    EXPECT_EQ(connect.status, 1);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"", "FOUND SENSOR", "\"KORVEX-MX4 V2.00\""}));
    EXPECT_EQ(status_line(), "KORVEX-MX4 V2.00 {SIM}");
    EXPECT_EQ(dimmed(), std::vector<int>(7, 0));

    // A closed link only logs; flag 1 does not matter then.
    connect.status = 0;
    strcpy(connect.status_text, "ALL CONNECTIONS CLOSED");
    connect_update_gui(&connect, 1);
    EXPECT_EQ(log_lines().back(), "ALL CONNECTIONS CLOSED");
    EXPECT_EQ(status_line(), "No connection");
    EXPECT_EQ(dimmed(), std::vector<int>(7, 1));
}

TEST_F(UpdateGuiTest, the_log_window_scrolls_to_its_last_line) {
    connect.status = 0;
    strcpy(connect.status_text, "ALL CONNECTIONS CLOSED");
    // Each call adds two log lines, an empty one and the message, so 40 calls make 80. The first
    // visible line must then equal the line count minus the visible lines.
    for (int i = 0; i < 40; i++)
        connect_update_gui(&connect, 0);
    int lines = 0, visible = 0, first = -1;
    ui_textbox_line_count(tab1, TAB1_LOG, &lines);
    ui_textbox_visible_lines(tab1, TAB1_LOG, &visible);
    ui_textbox_get_first_visible(tab1, TAB1_LOG, &first);
    EXPECT_EQ(lines, 80);
    EXPECT_GT(visible, 0);
    EXPECT_EQ(first, lines - visible);
}

} // namespace
