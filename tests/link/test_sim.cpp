/*
 * The simulated unit itself, where tests of the link rely on it: preparing
 * the scope settings file for a one-click pairing, following a baud-rate
 * change on its terminal, the fixed histogram the report tests predict, and
 * the storage blocks with a write chosen to fail.
 */
#include "link/exchange.h"
#include "link/link_panel.h"
#include "link/serial_com.h"

#include "platform/sys.h"
#include "platform/ui.h"
#include "support/inifile.h"
#include "tests/link/sim_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Name of the settings file that the simulator's --setup-scope option works on inside the given
// directory; each case builds its full path as the directory, a slash and this name.
const char *scope_file = "KORVEX-MX4-QDX Scope V2.00.ini";
// Section that holds the port number and the numbered 'Addr. n' keys that addresses() reads.
const char *tcp_section = "TCP/IP connection data";

// Collects the values of keys 'Addr. 1' through 'Addr. 12' in key order and skips any key for
// which ini_get_string does not return 1, so a missing key leaves no gap and the result compares
// directly with a case's expected list.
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

TEST(SimSetupScope, puts_the_simulator_first_in_the_address_list_and_keeps_the_rest) {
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
        // A fresh scratch directory per case keeps one case's output from becoming the next case's
        // input.
        std::string dir = make_scratch_dir();
        std::string path = dir + "/" + scope_file;
        if (!c.before.empty()) {
            ini_doc *doc = ini_new(0);
            // Entries outside the address list are written so that the later checks can show the
            // simulator leaves them alone.
            ini_put_int(doc, "RS232 connection data", "Baudrate", 57600);
            ini_put_string(doc, "RS232 connection data", "Port 1", "COM3");
            // 4000 is only a starting value; after setup the key must hold sim.tcp_port instead.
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
        // With '--tcp 0' the simulator picks its own port and reports it in sim.tcp_port; the file
        // is read right after sim_start returns, so the test relies on the rewrite being finished
        // by then.
        ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--setup-scope", dir}, &error)) << error;
        ini_doc *doc = ini_new(0);
        ASSERT_EQ(ini_read_from_file(doc, path.c_str()), 0) << c.name;
        int port = 0;
        EXPECT_EQ(ini_get_int(doc, tcp_section, "Portnumber", &port), 1);
        EXPECT_EQ(port, sim.tcp_port) << c.name;
        EXPECT_EQ(addresses(doc), c.after) << c.name;
        // Only a file that existed beforehand has foreign entries to check.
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

// One probe frame passes at the starting settings, the second frame is still answered at the old
// rate, and then the same probe fails with -4 until the link is reopened with other settings; the
// simulator's own stats confirm the new rate.
TEST(SimTerminal, follows_a_baud_rate_change_and_ignores_the_old_rate) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    std::string dir = make_scratch_dir();
    sys_set_project_dir(dir.c_str());
    sim_process sim;
    std::string error;
    // The --com number 3 matches the first argument passed to init_rs232 below.
    ASSERT_TRUE(sim_start(
        &sim, {"--pty", "--check-baud", "--baud", "115200", "--com", "3", "--ports-dir", dir + "/ports"},
        &error))
        << error;
    // connect is the link state that every exchange_frame call in these tests uses; each test
    // closes it with init_rs232(&connect, 0, 0, 0) before sim_stop.
    ASSERT_EQ(init_rs232(&connect, 3, 4, 1), 1);
    uint16_t words[FRAME_MAX_WORDS];
    int count;
    // This frame serves as the probe before and after the change; only its result code differs.
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    EXPECT_EQ(exchange_frame(&connect, 190, 1, nullptr, 0, nullptr, 0, nullptr), 0)
        << "answered at the old rate";
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), -4)
        << "the unit now listens at 19200";
    // Reopening with 1 in place of 4 as the second argument lets the probe pass again.
    ASSERT_EQ(init_rs232(&connect, 3, 1, 1), 1);
    EXPECT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    std::string stats;
    // The stats reply must contain baud=19200, which confirms the switch from the simulator's side
    // as well.
    EXPECT_TRUE(sim_command(&sim, "stats", &stats));
    EXPECT_NE(stats.find("baud=19200"), std::string::npos) << stats;
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
    // Clears the project directory set at the start before the scratch directory is removed.
    sys_set_project_dir(nullptr);
    remove_scratch_dir(dir);
}

// Malformed histogram commands are refused, then a fixed peak is set, twenty live frames run, and
// the histogram read back must still hold exactly the values that were set.
TEST(SimHistogram, a_fixed_histogram_stays_as_set_while_live_frames_run_and_bad_forms_are_refused) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
    // Refused forms: no argument, a non-number, a setup word above 0xFFFF, a zero third field,
    // only three fields, and a semicolon as separator.
    for (const char *bad : {"histogram", "histogram x", "histogram 0x10000", "histogram 0x7FF4,2047,0,10",
                            "histogram 0x7FF4,2047,5", "histogram 0x7FF4;1"})
        EXPECT_FALSE(sim_command(&sim, bad)) << bad;
    // Exponent 0: bins of 16 digits, bin i at 16 i + 8; a peak of 200 at 1000.
    ASSERT_TRUE(sim_command(&sim, "histogram 0x7FF0,1000,16,200"));
    ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1);
    uint16_t words[FRAME_MAX_WORDS];
    int count = 0;
    // The twenty probe frames in between show that live traffic does not overwrite the fixed
    // histogram.
    for (int i = 0; i < 20; i++)
        ASSERT_EQ(exchange_frame(&connect, 8, 252, nullptr, 0, words, 36, &count), 0);
    // Reads the histogram with argument 0 into at most 256 words; the indexing below takes two
    // words per bin.
    ASSERT_EQ(exchange_frame(&connect, 109, 0, nullptr, 0, words, 256, &count), 0);
    EXPECT_EQ(data_in.argument, 0x7FF0) << "the setup word";
    // Bin 62 stands for 1000: the peak itself, low word first.
    EXPECT_EQ(words[2 * 62], 200);
    EXPECT_EQ(words[2 * 62 + 1], 0);
    // Bin 61 sits at 16 * 61 + 8 = 984, which is 16 digits (the third field) below the peak at
    // 1000, so 200 * exp(-1/2) = 121.3 gives 121.
    EXPECT_EQ(words[2 * 61], 121) << "200 exp(-1/2) one sigma away";
    // Bin 50 sits at 808, twelve widths below the peak, so the value there is 0.
    EXPECT_EQ(words[2 * 50], 0);
    // Argument 2 reads a later part of the histogram, and the first word it returns is 0.
    ASSERT_EQ(exchange_frame(&connect, 109, 2, nullptr, 0, words, 256, &count), 0);
    EXPECT_EQ(words[0], 0) << "bins beyond the layout's last one are empty";
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
}

// One write address is chosen to fail, the same 256-word block goes to 0x1400 and 0x1500 through
// frame 180 and then frame 182, and a storage dump shows that only 0x1400 kept the data.
TEST(SimStorage, keeps_written_blocks_and_fails_the_chosen_write_unstored) {
    ASSERT_EQ(ui_init(0, nullptr), 0);
    link_panel_register();
    sim_process sim;
    std::string error;
    ASSERT_TRUE(sim_start(&sim, {"--tcp", "0", "--deterministic"}, &error)) << error;
    ASSERT_EQ(init_tcp(&connect, sim.tcp_port, "127.0.0.1", 1), 1);
    std::string answer;
    // fail-write refuses 0x1350, 0x1c00 and a trailing extra word; of the forms tried here, only
    // the plain 0x1500 is accepted.
    EXPECT_FALSE(sim_command(&sim, "fail-write 0x1350", &answer)) << answer;
    EXPECT_FALSE(sim_command(&sim, "fail-write 0x1c00", &answer)) << answer;
    EXPECT_FALSE(sim_command(&sim, "fail-write 0x1400 nonsense", &answer)) << answer;
    ASSERT_TRUE(sim_command(&sim, "fail-write 0x1500"));

    uint16_t block[256];
    // Words 0xA000 to 0xA0FF make each position in the block recognisable in the dump.
    for (int i = 0; i < 256; i++)
        block[i] = (uint16_t)(0xA000 + i);
    for (int address : {0x1400, 0x1500}) {
        EXPECT_EQ(exchange_frame(&connect, 180, address, nullptr, 0, nullptr, 0, nullptr), 0);
        // Frame 180 succeeds at both addresses, and only the data frame to the chosen address
        // fails, with -5.
        EXPECT_EQ(exchange_frame(&connect, 182, address, block, 256, nullptr, 0, nullptr),
                  address == 0x1500 ? -5 : 0)
            << std::hex << address;
    }
    ASSERT_TRUE(sim_command(&sim, "dump store", &answer));
    std::vector<unsigned> words;
    // The dump is read as hex words after its first two characters; strtoul skips the blanks
    // between words, and parsing stops at the first text that is not a number.
    for (const char *p = answer.c_str() + 2; *p;) {
        char *end = nullptr;
        const unsigned long w = std::strtoul(p, &end, 16);
        if (end == p) break;
        words.push_back((unsigned)w);
        p = end;
    }
    // Nine blocks of 256 words; the checks take index 256 as the start of 0x1400's block and index
    // 512 as the start of 0x1500's.
    ASSERT_EQ(words.size(), 9u * 256u);
    EXPECT_EQ(words[256], 0xA000u) << "0x1400 holds what was written";
    EXPECT_EQ(words[256 + 255], 0xA0FFu);
    // Comparing only the first word against 0xA000 is enough to show the failed write left that
    // block unchanged.
    EXPECT_NE(words[512], 0xA000u) << "the failed write to 0x1500 stored nothing";
    init_rs232(&connect, 0, 0, 0);
    sim_stop(&sim);
}

// ready accepts a list of values 0 to 3 or no list, and refuses 4, an empty item, a trailing comma
// and a semicolon; fault refuses argument=70000 although 1024 passes, and refuses @256 although @9
// passes; video accepts a and b but not c.
TEST(SimControl, ready_schedules_and_aimed_faults_are_checked_before_use) {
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
    // The expected size is the width of 'ok 0' plus 1024 five-character words, 4 + 5120 = 5124, so
    // the write index in this reply must be a single digit.
    EXPECT_EQ(dump.size(), std::string("ok 0").size() + 1024 * 5) << "write index and 1024 words";
    // A list of 65 entries, 0 followed by 64 ones, is refused even though each entry alone is
    // valid.
    std::string too_long = "ready 0";
    for (int i = 0; i < 64; i++)
        too_long += ",1";
    EXPECT_FALSE(sim_command(&sim, too_long));
    sim_stop(&sim);
}
