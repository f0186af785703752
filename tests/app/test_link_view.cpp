/*
 * What the connection panel adds for field use, against the simulated
 * unit: the link health line (empty until paired, the counts of faults the
 * unit injects, the reset when the unit is paired again), and serial
 * devices named by path (a pseudo-terminal stands in for a USB adapter)
 * working like COM ports in pairing, the baud-rate change and the scope
 * settings file, with the port list offering the devices present; the
 * accessible names of the two channel panels.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "link/exchange.h"
#include "link/connection_settings.h"
#include "link/link_panel.h"
#include "link/port_list.h"
#include "link/rs232.h"
#include "link/serial_com.h"
#include "params/scope_para.h"
#include "platform/serial_ports.h"
#include "platform/ui.h"

#include <fstream>
#include <iterator>

#include <string>

namespace {

// show_link_health is called first so the text is refreshed from the current link state before it
// is read back. Text past the 256-byte buffer is cut off.
std::string health_line() {
    show_link_health();
    char text[256] = "";
    ui_get_text(tab1, TAB1_HEALTH, text, sizeof text);
    return text;
}

} // namespace

// Before any pairing the health line is empty, and right after pairing every count is zero.
TEST_F(AppTest, LinkHealthLineCountsFaultsAndStartsAgainOnPairing) {
    EXPECT_EQ(health_line(), "") << "nothing to show without a link";
    start_sim_tcp();
    choose_tcp(sim.tcp_port);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_STREQ(connect.unit_id, "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}");
    EXPECT_NE(health_line().find("reconnects 0\nCRC errors 0, time-outs 0, stray bytes 0"), std::string::npos)
        << health_line();

    // exchange_frame is called directly with a live-data poll, so each injected fault hits exactly
    // one reply.
    uint16_t words[FRAME_MAX_WORDS];
    int count = 0;
    ASSERT_TRUE(sim_command(&sim, "fault payload-crc"));
    // A corrupted payload fails the exchange with the CRC code and adds one to the CRC count.
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count),
              LINK_ERR_CRC);
    ASSERT_TRUE(sim_command(&sim, "fault garbage"));
    // Garbage bytes in front of a good reply still let the exchange succeed. The 24 skipped bytes
    // show up as stray bytes.
    EXPECT_EQ(exchange_frame(&connect, ORDER_LIVE_DATA, ARG_LIVE_POLL, nullptr, 0, words, 36, &count), 0);
    const std::string line = health_line();
    EXPECT_NE(line.find("frames/s, RTT "), std::string::npos) << line;
    EXPECT_NE(line.find(" ms, reconnects 0\nCRC errors 1, time-outs 0, stray bytes 24"), std::string::npos)
        << line;

    // Pairing again resets every count to zero.
    press(tab1, TAB1_TRY_CONNECT); // pairing again starts the counts anew
    ASSERT_EQ(connect.status, 1);
    EXPECT_NE(health_line().find("reconnects 0\nCRC errors 0, time-outs 0, stray bytes 0"), std::string::npos)
        << health_line();
}

// Serial devices named by path get port numbers from RS232_DEVICE_PORT_FIRST upward, so they never
// collide with COM numbers.
TEST(SerialPortNames, DevicesByPathOrNameAndComPortsAsBefore) {
    const int usb = parse_serial_port("/dev/ttyUSB0");
    ASSERT_GE(usb, RS232_DEVICE_PORT_FIRST);
    const struct {
        const char *text;
        // The same device is found by its full path, its bare name or a list label with a
        // description. Spaces inside the name, path steps, extra characters and an over-long path
        // all give -1.
        int port; // expected port, -2: the same device as /dev/ttyUSB0
    } cases[] = {{"COM7", 7},
                 {" com12 ", 12},
                 {"5", 5},
                 {"COM1 (ttyS0)", 1},
                 {"/dev/ttyUSB0", -2},
                 {"ttyUSB0", -2},
                 {"ttyUSB0 - FT232R USB UART", -2},
                 {"  /dev/ttyUSB0 (FT232R)", -2},
                 {"com300", -1},
                 {"Com7x", -1},
                 {"7abc", -1},
                 {"", -1},
                 {"tty USB0", -1},
                 {"../ttyUSB0", -1},
                 {"/dev/../etc/passwd", -1},
                 {"ttyUSB0;rm", -1},
                 {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-and-more-than-63", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(parse_serial_port(c.text), c.port == -2 ? usb : c.port) << "\"" << c.text << "\"";
    // A second device path gets a number of its own.
    EXPECT_NE(parse_serial_port("/dev/ttyACM0"), usb) << "another device, another number";

    // serial_port_name turns both kinds of number back into their names: the device path, or "COM"
    // and the number.
    char name[64];
    serial_port_name(usb, name, sizeof name);
    EXPECT_STREQ(name, "/dev/ttyUSB0");
    serial_port_name(3, name, sizeof name);
    EXPECT_STREQ(name, "COM3");
    char path[64];
    ASSERT_EQ(rs232_device_path(usb, path, sizeof path), 0);
    EXPECT_STREQ(path, "/dev/ttyUSB0");
    // RS232_MAX_PORT is outside the numbers handed to devices, so asking for its path fails with
    // the invalid-port code.
    EXPECT_EQ(rs232_device_path(RS232_MAX_PORT, path, sizeof path), RS232_ERR_INVALID_PORT)
        << "a device number never handed out";

    // List labels show ttyS devices as COM ports with the next number, so ttyS0 becomes COM1.
    // Other devices add " - " and their description when there is one, or show only the name.
    char label[96];
    port_list_label("ttyS0", "", label, sizeof label);
    EXPECT_STREQ(label, "COM1 (ttyS0)");
    port_list_label("ttyUSB0", "FT232R USB UART", label, sizeof label);
    EXPECT_STREQ(label, "ttyUSB0 - FT232R USB UART");
    port_list_label("ttyACM0", "", label, sizeof label);
    EXPECT_STREQ(label, "ttyACM0");
}

// The pseudo-terminal path is typed straight into the port list and goes in front of COM1 and COM2
// like a COM port.
TEST_F(AppTest, DeviceByPathPairsChangesBaudAndIsRemembered) {
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--pty", "--deterministic"}, &error)) << error;
    ASSERT_EQ(sim.pty.rfind("/dev/", 0), 0u) << sim.pty;
    ui_set_text(tab1, TAB1_PORT_LIST, sim.pty.c_str());
    press(tab1, TAB1_PORT_LIST);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{sim.pty, "COM1", "COM2"}));
    ui_set_int(tab1, TAB1_BAUD_RATE, 4);
    press(tab1, TAB1_TRY_CONNECT);
    ASSERT_EQ(connect.status, 1) << status_line();
    EXPECT_GE(connect.port, RS232_DEVICE_PORT_FIRST);
    EXPECT_TRUE(log_contains("SCOPE CONNECTED TO " + sim.pty));
    ui_script_confirm(0);
    press(tab1, TAB1_CONFIRM);
    EXPECT_EQ(std::string(connect.status_text),
              "FOUND SENSOR\n\"KORVEX-MX4 V2.00\n{SIM-0001 korvex-sim}\"\nON " + sim.pty +
                  ", LINKED TO SENSOR");

    // The baud-rate change reopens the same device at the new rate.
    ui_set_int(tab1, TAB1_BAUD_RATE, 2);
    press(tab1, TAB1_CHANGE_BAUD);
    EXPECT_EQ(status_line(), "Connection reset: b:38400, d:8, s:1, p:None");
    EXPECT_TRUE(wait_until([&] { return status_line() == "KORVEX-MX4 V2.00 {SIM-0001 korvex-sim}"; }));
    EXPECT_EQ(connect.baudrate, 38400);
    EXPECT_TRUE(log_contains("SCOPE CONNECTED TO " + sim.pty));

    // The scope settings file keeps the path and gives it back.
    const std::string file = dir + "/scope.ini";
    // The settings file stores the path in quotes under the first port key. Loading it into a
    // cleared list rebuilds the same order.
    store_scope_para(file.c_str());
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Port 1 = \"" + sim.pty + "\""), std::string::npos) << text;
    ui_list_clear(tab1, TAB1_PORT_LIST);
    load_scope_para(file.c_str());
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{sim.pty, "COM1", "COM2"}));
}

// The expected list is the recent ports followed by each device found, labelled as the program
// labels them. The ttyS0 and ttyS1 labels are left out because COM1 and COM2 already stand for
// them.
TEST_F(AppTest, PortListOpensWithTheDevicesPresentAfterTheRecentPorts) {
    ui_serial_port ports[64];
    int n = ui_serial_ports(ports, 64);
    n = n > 64 ? 64 : n;
    std::vector<std::string> expected = {"COM1", "COM2"};
    for (int i = 0; i < n; i++) {
        char label[128];
        port_list_label(ports[i].name, ports[i].description, label, sizeof label);
        if (std::string(label) != "COM1 (ttyS0)" && std::string(label) != "COM2 (ttyS1)")
            expected.push_back(label);
    }
    ui_simulate_event(tab1, TAB1_PORT_LIST, UI_EVENT_DROP_DOWN, 0, 0);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), expected);
    // Opening the list a second time must not add the devices again.
    ui_simulate_event(tab1, TAB1_PORT_LIST, UI_EVENT_DROP_DOWN, 0, 0);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), expected) << "opening again lists each device once";

    // Choosing an entry puts its plain name first and drops the device entries.
    ui_set_text(tab1, TAB1_PORT_LIST, "ttyUSB9 - Some USB UART");
    press(tab1, TAB1_PORT_LIST);
    EXPECT_EQ(list_labels(tab1, TAB1_PORT_LIST), (std::vector<std::string>{"/dev/ttyUSB9", "COM1", "COM2"}));
}

TEST_F(AppTest, TheTwoChannelPanelsHaveNamesOfTheirOwn) {
    char a[64] = "", b[64] = "";
    ASSERT_EQ(ui_get_panel_accessible_name(tab2, a, sizeof a), UI_OK);
    ASSERT_EQ(ui_get_panel_accessible_name(tab3, b, sizeof b), UI_OK);
    EXPECT_STREQ(a, "Channel A");
    EXPECT_STREQ(b, "Channel B");
}
