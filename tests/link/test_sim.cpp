/*
 * The simulated unit itself, where tests of the link rely on it: preparing
 * the scope settings file for a one-click pairing, and following a baud-rate
 * change on its terminal.
 */
#include "link/exchange.h"
#include "link/serial_com.h"

#include "platform/sys.h"
#include "platform/ui.h"
#include "support/inifile.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char *scope_file = "KORVEX-MX4-QDX Scope V2.00.ini";
const char *tcp_section = "TCP/IP connection data";

std::vector<std::string> addresses(ini_doc *doc) {
    std::vector<std::string> list;
    for (int i = 1; i <= 12; i++) {
        char value[128];
        if (ini_get_string(doc, tcp_section, ("Addr. " + std::to_string(i)).c_str(), value, sizeof value) ==
            1)
            list.push_back(value);
    }
    return list;
}

} // namespace

TEST(sim_setup_scope, puts_the_simulator_first_in_the_address_list_and_keeps_the_rest) {
    struct {
        const char *name;
        std::vector<std::string> before; // address list in the file, empty: no file
        std::vector<std::string> after;
    } cases[] = {
        {"no settings file yet", {}, {"127.0.0.1"}},
        {"simulator already listed",
         {"10.0.0.5", "127.0.0.1", "10.0.0.6"},
         {"127.0.0.1", "10.0.0.5", "10.0.0.6"}},
        {"a full list",
         {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"},
         {"127.0.0.1", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}},
    };
    for (auto &c : cases) {
        std::string dir = make_scratch_dir();
        std::string path = dir + "/" + scope_file;
        if (!c.before.empty()) {
            ini_doc *doc = ini_new(0);
            ini_put_int(doc, "RS232 connection data", "Baudrate", 57600);
            ini_put_string(doc, "RS232 connection data", "Port 1", "COM3");
            ini_put_int(doc, tcp_section, "Portnumber", 4000);
            for (size_t i = 0; i < c.before.size(); i++)
                ini_put_string(doc, tcp_section, ("Addr. " + std::to_string(i + 1)).c_str(),
                               c.before[i].c_str());
            ini_put_string(doc, "Panel data", "Panel ID string", "bench 4");
            ASSERT_EQ(ini_write_to_file(doc, path.c_str()), 0);
            ini_dispose(doc);
        }
        sim_process sim;
        std::string error;
        ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--setup-scope", dir}, &error)) << error;
        ini_doc *doc = ini_new(0);
        ASSERT_EQ(ini_read_from_file(doc, path.c_str()), 0) << c.name;
        int port = 0;
        EXPECT_EQ(ini_get_int(doc, tcp_section, "Portnumber", &port), 1);
        EXPECT_EQ(port, sim.tcp_port) << c.name;
        EXPECT_EQ(addresses(doc), c.after) << c.name;
        if (!c.before.empty()) {
            int baud = 0;
            char text[64];
            EXPECT_EQ(ini_get_int(doc, "RS232 connection data", "Baudrate", &baud), 1);
            EXPECT_EQ(baud, 57600);
            EXPECT_EQ(ini_get_string(doc, "RS232 connection data", "Port 1", text, sizeof text), 1);
            EXPECT_STREQ(text, "COM3");
            EXPECT_EQ(ini_get_string(doc, "Panel data", "Panel ID string", text, sizeof text), 1);
            EXPECT_STREQ(text, "bench 4");
        }
        ini_dispose(doc);
        sim_stop(&sim);
        remove_scratch_dir(dir);
    }
}

TEST(sim_terminal, follows_a_baud_rate_change_and_ignores_the_old_rate) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    std::string dir = make_scratch_dir();
    sys_set_project_dir(dir.c_str());
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(
        &sim, {"--pty", "--check-baud", "--baud", "115200", "--com", "3", "--ports-dir", dir + "/ports"},
        &error))
        << error;
    ASSERT_EQ(init_rs232(&connect, 3, 4, 1), 1);
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    EXPECT_EQ(exchange_frame(&connect, 190, 1, nullptr, 0, nullptr, 0, nullptr), 0)
        << "answered at the old rate";
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -4)
        << "the unit now listens at 19200";
    ASSERT_EQ(init_rs232(&connect, 3, 1, 1), 1);
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    std::string stats;
    EXPECT_TRUE(sim_command(&sim, "stats", &stats));
    EXPECT_NE(stats.find("baud=19200"), std::string::npos) << stats;
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
}

TEST(sim_control, ready_schedules_and_aimed_faults_are_checked_before_use) {
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
    struct {
        const char *command;
        bool ok;
    } cases[] = {
        {"ready 0,1,2,3", true},
        {"ready", true}, // empty: the unit's own timing
        {"ready 4", false},
        {"ready 1,,2", false},
        {"ready 1,", false},
        {"ready 1;2", false},
        {"fault payload-crc@9:2", true},
        {"fault argument=1024@9", true},
        {"fault argument=70000@9", false},
        {"fault payload-crc@256", false},
        {"fault argument", false},
        {"video a", true},
        {"video c", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sim_command(&sim, c.command), c.ok) << c.command;
    std::string dump;
    ASSERT_TRUE(sim_command(&sim, "video b", &dump));
    EXPECT_EQ(dump.size(), std::string("ok 0").size() + 1024 * 5) << "write index and 1024 words";
    std::string too_long = "ready 0";
    for (int i = 0; i < 64; i++)
        too_long += ",1";
    EXPECT_FALSE(sim_command(&sim, too_long));
    sim_stop(&sim);
}
