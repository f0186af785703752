/*
 * The connection panel against the simulated unit, over loopback TCP and a
 * pseudo-terminal: pairing, confirmation, version check, failures, the port
 * and address lists, the baud-rate change and the description.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "link/tab1_ctrl.h"
#include "params/para_block.h"
#include "platform/sys.h"
#include "platform/ui.h"

#include <cstring>

// parse_com_port takes a bare number or "COM"/"com" followed by one to three digits, with the
// surrounding spaces trimmed. It returns -1 for a mixed-case prefix, a missing or trailing part, a
// sign, hex, an empty text or a number above 255, so "com300" fails while "com255" passes.
TEST(Tab1Parsing, ComPortsAndVersionTags) {
    const struct {
        const char *text;
        int port;
    } ports[] = {{"7", 7},     {"COM7", 7}, {"com12", 12}, {" COM3 ", 3}, {"com255", 255}, {"com300", -1},
                 {"Com7", -1}, {"COM", -1}, {"7abc", -1},  {"-3", -1},    {"", -1},        {"0x10", -1}};
    for (auto &p : ports)
        EXPECT_EQ(parse_com_port(p.text), p.port) << "\"" << p.text << "\"";

    // The product name carries a capital V too; the tag is the V before a digit.
    char tag[6];
    // version_tag fills a six-byte buffer, which is room for "V2.00" and its terminator, and it
    // returns 1 when it finds a V followed by a digit. Neither product name here is taken as the
    // tag.
    ASSERT_EQ(version_tag("KORVEX-MX4 V2.00 {SIM-0001}", tag), 1);
    EXPECT_STREQ(tag, "V2.00");
    ASSERT_EQ(version_tag("KORVEX-MX4-QDX Scope V2.00", tag), 1);
    EXPECT_STREQ(tag, "V2.00");
    // A text with no V before a digit returns 0. The buffer is not checked in that case.
    EXPECT_EQ(version_tag("KORVEX-MX4 {no version}", tag), 0);
    // A tag that is just V and one digit is still taken, so no decimal part is needed.
    ASSERT_EQ(version_tag("V3", tag), 1);
    EXPECT_STREQ(tag, "V3");
}

// Pairing alone leaves the limit pointers null. Only the confirmation below reads the unit's
// blocks and points pt_para_min and pt_para_max at them.
TEST_F(AppTest, PairAndConfirmOverTcp) {
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_EQ(connect.status, 1);
    EXPECT_EQ(connect.mode, LINK_MODE_TCP);
    EXPECT_STREQ(connect.unit_id, "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}");
    EXPECT_EQ(status_line(), "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}");
    EXPECT_TRUE(log_contains("SCOPE CONNECTED TO SERVER"));
    EXPECT_TRUE(log_contains("\"127.0.0.1\""));
    EXPECT_EQ(dimmed(tab1, TAB1_CONFIRM), 0);
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 0);
    EXPECT_EQ(pt_para_min, nullptr);

    // The scripted answer 1 picks loading the unit's RAM parameters when the confirmation asks.
    // With 0 the panels are kept, as in the pseudo-terminal test.
    ui_script_confirm(1); // load the unit's RAM parameters
    press(tab1, TAB1_CONFIRM);
    EXPECT_EQ(pt_para_min, &para_min);
    EXPECT_EQ(pt_para_max, &para_max);
    // After loading, the parameter set on the panels equals the block read from the unit byte for
    // byte.
    EXPECT_EQ(std::memcmp(&para_pc, &para_rd, sizeof para_pc), 0) << "the RAM block was taken over";
    EXPECT_GT(para_max.power_a, para_min.power_a) << "limit blocks read";
    // Over TCP the status text ends with the server address. Its five newline-separated lines are
    // the same five lines the log ends with below.
    EXPECT_STREQ(connect.status_text, "FOUND SENSOR\n\"KORVEX-MX4 V2.00\n{SIM-0001 korvex-sim}\"\nON (AND "
                                      "LINKED TO) SERVER\n\"127.0.0.1\"");
    std::vector<std::string> log = log_lines();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[log.size() - 5], "FOUND SENSOR");
    EXPECT_EQ(log.back(), "\"127.0.0.1\"");
    EXPECT_EQ(status_line(), connect.unit_id);
    int first = 0, visible = 0, count = 0;
    ui_textbox_get_first_visible(tab1, TAB1_LOG, &first);
    ui_textbox_visible_lines(tab1, TAB1_LOG, &visible);
    ui_textbox_line_count(tab1, TAB1_LOG, &count);
    // The log is scrolled to its end. For example, 20 lines with 8 visible give a first visible
    // line of 12, and 3 lines with 8 visible give 0.
    EXPECT_EQ(first, std::max(0, count - visible)) << "the log shows its last line";
}

// The simulator serves a pseudo-terminal that the program opens as COM5 through the ports folder
// in the scratch directory. Baud-rate index 4 is checked below to mean 115200.
TEST_F(AppTest, PairOverAPseudoTerminal) {
    std::string error;
    ASSERT_TRUE(
        sim_start(&sim, {"--pty", "--com", "5", "--ports-dir", dir + "/ports", "--deterministic"}, &error))
        << error;
    ui_set_text(tab1, TAB1_PORT_LIST, "5");
    press(tab1, TAB1_PORT_LIST);
    ui_set_int(tab1, TAB1_BAUD_RATE, 4);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_EQ(connect.status, 1) << status_line();
    EXPECT_EQ(connect.port, 5);
    EXPECT_EQ(connect.baudrate, 115200);
    EXPECT_TRUE(log_contains("SCOPE CONNECTED TO COM5"));
    ui_script_confirm(0); // keep the panels as they are
    press(tab1, TAB1_CONFIRM);
    EXPECT_EQ(connect.status, 1);
    // On a serial port the status text names the COM port and ends with "LINKED TO SENSOR", not
    // with the server wording used over TCP.
    EXPECT_STREQ(connect.status_text,
                 "FOUND SENSOR\n\"KORVEX-MX4 V2.00\n{SIM-0001 korvex-sim}\"\nON COM5, LINKED TO SENSOR");
}

// The unit reports V1.07 while the program is V2.00, so pairing asks about the mismatch. The
// scripted 0 refuses, which closes the link, clears unit_id and keeps RUN dimmed.
TEST_F(AppTest, VersionMismatchAsksAndNoClosesTheLink) {
    start_sim_tcp({"--version-text", "KORVEX-MX4 V1.07 {OLD-0001}"});
    choose_tcp(sim.tcp_port);
    ui_script_confirm(0);
    press(tab1, TAB1_TRY_CONNECT);
    int kind;
    char title[64];
    ASSERT_GE(ui_popup_log_count(), 1);
    ui_popup_log_entry(ui_popup_log_count() - 1, &kind, title, sizeof title, nullptr, 0);
    EXPECT_STREQ(title, "Mismatch of versions");
    EXPECT_EQ(connect.status, 0);
    EXPECT_STREQ(connect.unit_id, "");
    EXPECT_TRUE(log_contains("CONNECT PROTOCOL ERROR:"));
    EXPECT_EQ(log_lines().back(), "VERSION REFUSED") << "a refused link never reads as connected";
    EXPECT_STREQ(connect.status_text, "VERSION REFUSED");
    EXPECT_EQ(dimmed(mpanel, MPANEL_RUN), 1);

    // Pressing again with the answer 1 accepts the older unit. Its text then becomes unit_id and
    // the confirm button opens.
    ui_script_confirm(1);
    press(tab1, TAB1_TRY_CONNECT);
    EXPECT_EQ(connect.status, 1);
    EXPECT_STREQ(connect.unit_id, "KORVEX-MX4 V1.07 {OLD-0001}");
    EXPECT_EQ(dimmed(tab1, TAB1_CONFIRM), 0);
}

TEST_F(AppTest, UnitTextWithoutVersionIsAcceptedWithoutAQuestion) {
    start_sim_tcp({"--version-text", "KORVEX-MX4 {NO-TAG}"});
    choose_tcp(sim.tcp_port);
    // A unit text without a tag gives version_tag nothing to compare, so pairing goes on without a
    // popup.
    press(tab1, TAB1_TRY_CONNECT); // an unscripted question would fail the test
    EXPECT_EQ(connect.status, 1);
    EXPECT_STREQ(connect.unit_id, "KORVEX-MX4 {NO-TAG}");
}

// The fault silence:0 keeps the unit from answering. The receive time-out must end the attempt in
// under three seconds.
TEST_F(AppTest, SilentUnitTimesOutWithProtocolError) {
    start_sim_tcp({"--fault", "silence:0"});
    choose_tcp(sim.tcp_port);
    double start = sys_timer();
    press(tab1, TAB1_TRY_CONNECT);
    EXPECT_LT(sys_timer() - start, 3.0);
    // The status line shows the long text of the error and connect.status_text shows the short
    // capitalised text. The log puts a blank line, the heading and the short text at its end.
    EXPECT_EQ(status_line(), "Timeout while receiving.");
    EXPECT_STREQ(connect.status_text, "TIMEOUT WHILE RECEIVING");
    std::vector<std::string> log = log_lines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "");
    EXPECT_EQ(log[log.size() - 2], "CONNECT PROTOCOL ERROR:");
    EXPECT_EQ(log.back(), "TIMEOUT WHILE RECEIVING");
    EXPECT_EQ(connect.status, 0);
    EXPECT_EQ(dimmed(tab1, TAB1_CONFIRM), 1);
}

// The faults are set with sim_command just before each press, so each one hits only the reply
// named in that case. The same simulator serves every case in turn.
TEST_F(AppTest, FailedPairingAndConfirmationNameTheirCause) {
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    struct {
        bool confirm;      // the fault hits the confirmation (else the pairing probe)
        const char *fault; // what the unit does to that reply
        const char *cause; // the log's last line and the link's status
        int code;          // whose long text the status line shows
    } cases[] = {
        {false, "oversize", "OVERSIZE FRAME", LINK_ERR_OVERSIZE},
        {false, "payload-crc", "CRC8 ERROR ON FRAME", LINK_ERR_CRC},
        {false, "order0", "UNKNOWN ORDER NUMBER", LINK_ERR_UNKNOWN_ORDER},
        {true, "short", "FRAME SIZE ERROR", LINK_ERR_FRAME_SIZE},
        {true, "oversize", "OVERSIZE FRAME", LINK_ERR_OVERSIZE},
        {true, "payload-crc", "CRC8 ERROR ON FRAME", LINK_ERR_CRC},
    };
    for (auto &c : cases) {
        const std::string what = std::string(c.confirm ? "confirm " : "pair ") + c.fault;
        // A confirmation fault needs a working link first, so the clean pairing here comes before
        // the fault is set.
        if (c.confirm) {
            press(tab1, TAB1_TRY_CONNECT);
            ASSERT_EQ(connect.status, 1) << what;
        }
        ASSERT_TRUE(sim_command(&sim, std::string("fault ") + c.fault)) << what;
        // before marks where this case's log lines begin, so the scan below ignores lines left by
        // earlier cases.
        const size_t before = log_lines().size();
        press(tab1, c.confirm ? TAB1_CONFIRM : TAB1_TRY_CONNECT);
        EXPECT_EQ(connect.status, 0) << what;
        EXPECT_STREQ(connect.status_text, c.cause) << what;
        EXPECT_EQ(status_line(), link_long_text(c.code)) << what;
        std::vector<std::string> log = log_lines();
        ASSERT_GE(log.size(), 2u) << what;
        EXPECT_EQ(log[log.size() - 2], "CONNECT PROTOCOL ERROR:") << what;
        EXPECT_EQ(log.back(), c.cause) << what;
        // Once a protocol error has been logged in this case, no later line may contain
        // "CONNECTED". A failed exchange must never be followed by a message that reads as a link.
        for (size_t i = before; i < log.size(); i++) {
            if (log[i] != "CONNECT PROTOCOL ERROR:") continue;
            for (size_t j = i; j < log.size(); j++) {
                EXPECT_EQ(log[j].find("CONNECTED"), std::string::npos) << what << ": " << log[j];
            }
        }
    }
}

TEST_F(AppTest, RefusedTcpConnection) {
    start_sim_tcp();
    int port = sim.tcp_port;
    // Stopping the simulator frees its port, so the TCP connect to it is refused instead of timing
    // out.
    sim_stop(&sim); // nothing listens there any more
    choose_tcp(port);
    press(tab1, TAB1_TRY_CONNECT);
    EXPECT_EQ(connect.status, 0);
    EXPECT_EQ(connect.mode, LINK_MODE_TCP);
    EXPECT_TRUE(log_contains("COULD NOT CONNECT TO SERVER"));
    EXPECT_EQ(status_line(), "No connection");
}

// The port list starts as COM1 and COM2, and each accepted port moves to the front without being
// repeated.
TEST_F(AppTest, PortListValidationAndMostRecentlyUsedOrder) {
    auto type_port = [&](const char *text) {
        ui_set_text(tab1, TAB1_PORT_LIST, text);
        press(tab1, TAB1_PORT_LIST);
    };
    type_port("7");
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM7", "COM1", "COM2"}));
    // An invalid entry leaves the list as it was and puts the first entry back into the text
    // field.
    type_port("com300");
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM7", "COM1", "COM2"}));
    char text[16];
    ui_get_text(tab1, TAB1_PORT_LIST, text, sizeof text);
    EXPECT_STREQ(text, "COM7") << "the previous first entry comes back";
    type_port("COM2");
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"COM2", "COM7", "COM1"}));
    // The list holds eight entries. After COM2 it reads 2,7,1, and adding 3, 4, 5, 6 and 8 grows
    // it to 8,6,5,4,3,2,7,1. Adding 9 then drops COM1 at the end.
    for (const char *p : {"3", "4", "5", "6", "8", "9"})
        type_port(p);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST),
              (std::vector<std::string>{"COM9", "COM8", "COM6", "COM5", "COM4", "COM3", "COM2", "COM7"}))
        << "the ninth distinct port pushed the oldest out";

    // The address list keeps the same most-recent-first order, in front of its two starting
    // addresses.
    ui_set_text(tab1, TAB1_ADDRESS_LIST, "10.0.0.7");
    press(tab1, TAB1_ADDRESS_LIST);
    EXPECT_EQ(list_labels(tab1, TAB1_ADDRESS_LIST),
              (std::vector<std::string>{"10.0.0.7", "192.168.2.100", "192.168.2.101"}));
}

TEST_F(AppTest, BaudRateChangePairsAgainEvenWhenTheOrderFails) {
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_EQ(connect.status, 1);
    // The unit is set to stay silent, so the baud-rate order times out. The change must still lead
    // to a new pairing.
    ASSERT_TRUE(sim_command(&sim, "fault silence:1"));
    ui_set_int(tab1, TAB1_BAUD_RATE, 2);
    press(tab1, TAB1_CHANGE_BAUD);
    EXPECT_EQ(status_line(), "Timeout while receiving.");
    EXPECT_STREQ(connect.status_text, "TIMEOUT WHILE RECEIVING");
    // The posted Enter key on the pairing button runs the pairing again.
    EXPECT_TRUE(wait_until([&] { return status_line() == "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}"; }));
    EXPECT_EQ(connect.status, 1);

    // Without a fault the change succeeds. The status line reports the new port settings, where
    // index 2 is 38400 baud, until the posted pairing replaces it.
    press(tab1, TAB1_CHANGE_BAUD);
    EXPECT_EQ(status_line(), "Connection reset: b:38400, d:8, s:1, p:None");
    EXPECT_TRUE(wait_until([&] { return status_line() == "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}"; }));
}

// The panel titles are built as program title, description and panel name joined by " - ". An
// empty description leaves out the middle part.
TEST_F(AppTest, DescriptionSetsTitlesOrOpensThePasswordField) {
    auto describe = [&](const char *text) {
        ui_set_text(tab1, TAB1_DESCRIPTION, text);
        press(tab1, TAB1_DESCRIPTION);
    };
    char title[128];
    describe("Line 3 press");
    ui_get_panel_title(mpanel, title, sizeof title);
    EXPECT_STREQ(title, "KORVEX-MX4-QDX Scope V2.00 - Line 3 press - Main");
    ui_get_panel_title(osci1, title, sizeof title);
    EXPECT_STREQ(title, "KORVEX-MX4-QDX Scope V2.00 - Line 3 press - Oscillograph");
    char shown[64];
    ui_get_text(tab5, TAB5_PANEL_ID, shown, sizeof shown);
    EXPECT_STREQ(shown, "Line 3 press");

    describe("");
    ui_get_panel_title(mpanel, title, sizeof title);
    EXPECT_STREQ(title, "KORVEX-MX4-QDX Scope V2.00 - Main");
    ui_get_panel_title(osci1, title, sizeof title);
    EXPECT_STREQ(title, "KORVEX-MX4-QDX Scope V2.00 - Oscillograph");

    // The trigger word is not stored as a description. It hides the description field and shows
    // the password field, and both the field and panel_id go back to the previous description.
    describe("Line 4");
    describe("marigold");
    int v;
    ui_get_visible(tab1, TAB1_PASSWORD, &v);
    EXPECT_EQ(v, 1);
    ui_get_visible(tab1, TAB1_DESCRIPTION, &v);
    EXPECT_EQ(v, 0);
    ui_get_text(tab1, TAB1_DESCRIPTION, shown, sizeof shown);
    EXPECT_STREQ(shown, "Line 4") << "the description comes back";
    EXPECT_STREQ(panel_id, "Line 4");
}

// A double click on the log clears every line, including lines added directly.
TEST_F(AppTest, DoubleClickClearsTheLog) {
    ui_textbox_insert_line(tab1, TAB1_LOG, -1, "old line");
    EXPECT_EQ(ui_simulate_event(tab1, TAB1_LOG, UI_EVENT_LEFT_DOUBLE_CLICK, 0, 0), 1);
    int n = -1;
    ui_textbox_line_count(tab1, TAB1_LOG, &n);
    EXPECT_EQ(n, 0);
}
