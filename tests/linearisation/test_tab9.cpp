/*
 * The linearisation panel on the program's real panels: loading and
 * clearing files with a scripted file dialog, the check with files and with
 * the standard curve, the nine-part transfer and the info read-back against
 * the simulated unit over loopback TCP, a write that fails half way, and an
 * info text too long for its block.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/userif.h"
#include "anaout/tab8_ctrl.h"
#include "linearisation/linear_data.h"
#include "linearisation/linear_files.h"
#include "linearisation/tab9_ctrl.h"
#include "params/para_file.h"
#include "params/para_file_dialog.h"
#include "platform/ui.h"
#include "tests/event_helpers.h"
#include "tests/params/panels_fixture.h"

namespace {

// Drives the linearisation panel's callbacks on the panels that PanelsTest loads. A scripted file
// dialog and scripted confirmations stand in for the user, and the small helpers below read back
// text boxes, colours, graph plot counts and the progress value. Transfers run against the
// simulator that link_sim connects, and unit_store dumps its nine storage blocks so each one can
// be compared with the global tables linear_dataA and linear_dataB. Each test starts with both
// tables zeroed. A send needs a successful check first, because only that leaves the send button
// undimmed.
const char header[] = "x0..10\nxSN 4711\nxLS-10\nxQA\nx2026-12-01\nxsixth field\n";

// Counts down from 1024, so data_lines(1024) yields 1024 lines ending at 1 and data_lines(1023)
// stops at 2.
std::string data_lines(int n) {
    std::string s;
    for (int k = 0; k < n; k++)
        s += std::to_string(1024 - k) + "\n";
    return s;
}

// Asks for the line count first and then fetches each line, so a box with no lines gives an empty
// vector.
std::vector<std::string> info_lines(int box) {
    int n = 0;
    ui_textbox_line_count(tab9, box, &n);
    std::vector<std::string> lines;
    char line[512];
    for (int k = 0; k < n; k++) {
        ui_textbox_get_line(tab9, box, k, line, sizeof line);
        lines.push_back(line);
    }
    return lines;
}

std::string text_of(int panel, int control) {
    char text[512] = "";
    ui_get_text(panel, control, text, sizeof text);
    return text;
}

int plots(int control) {
    // Starts at -1 so that a count query that leaves n untouched can't pass for an empty graph.
    int n = -1;
    ui_graph_plot_count(graph1, control, &n);
    return n;
}

// The tests expect 0xFFFFFF for an empty box or one read from the unit, and 0xECE9D8 for a box
// filled from a file or the standard curve.
int colour(int control) {
    int rgb = -1;
    ui_get_color(tab9, control, &rgb);
    return rgb;
}

// Progress of the transfer on graph1; it reads 100 after all nine parts.
double bar() {
    double v = -1;
    ui_get_double(graph1, GRAPH1_PROGRESS, &v);
    return v;
}

class Tab9Test : public PanelsTest {
  protected:
    void SetUp() override {
        // Callbacks are bound when the panels load, so they are registered first.
        register_tab8_callbacks();
        register_tab9_callbacks();
        PanelsTest::SetUp();
        // The channel tables are globals that outlive a test, so they are zeroed here and every
        // test starts from the same contents.
        std::memset(linear_dataA, 0, sizeof linear_dataA);
        std::memset(linear_dataB, 0, sizeof linear_dataB);
    }

    std::string write(const std::string &name, const std::string &text) {
        const std::string path = dir + "/" + name;
        // Sub-folders are created first so names like Sensors/Ideal-A.TXT work. Binary mode keeps
        // the newlines byte for byte, and the full path is returned for the dialog script or the
        // file globals.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /* The nine storage blocks the simulated unit holds, in address order. */
    std::vector<uint16_t> unit_store() {
        std::string answer;
        EXPECT_TRUE(sim_command(&sim, "dump store", &answer)) << answer.substr(0, 80);
        std::vector<uint16_t> w;
        // Skips the two characters of the "ok" prefix that sim_command required. It then reads
        // LIN_PARTS * LIN_BLOCK_WORDS hexadecimal numbers in turn, and strtoul skips the
        // whitespace before each one.
        const char *p = answer.c_str() + 2;
        for (int i = 0; i < LIN_PARTS * LIN_BLOCK_WORDS; i++) {
            char *end = nullptr;
            w.push_back(static_cast<uint16_t>(std::strtoul(p, &end, 16)));
            p = end;
        }
        return w;
    }
    static std::vector<uint16_t> block(const std::vector<uint16_t> &store, int address) {
        // Blocks lie 0x100 addresses apart from LIN_ADDR_INFO upward, so shifting the distance
        // right by 8 gives the block index. For example, LIN_ADDR_INFO + 0x300 is block 3, which
        // starts at word 3 * LIN_BLOCK_WORDS of the dump.
        const size_t at = static_cast<size_t>((address - LIN_ADDR_INFO) >> 8) * LIN_BLOCK_WORDS;
        return std::vector<uint16_t>(store.begin() + (long)at, store.begin() + (long)at + LIN_BLOCK_WORDS);
    }
    static std::vector<uint16_t> words_of(const int16_t *table, int part) {
        // Part p of a channel table is its p-th run of LIN_BLOCK_WORDS words, taken as unsigned so
        // it compares equal to the dumped words.
        const int16_t *p = table + LIN_BLOCK_WORDS * part;
        return std::vector<uint16_t>(p, p + LIN_BLOCK_WORDS);
    }

    /* Checks with no files and the standard curve for both channels. */
    void check_standard() {
        // One yes is queued for each channel's question about using the standard curve when no
        // file is set.
        ui_script_confirm(1);
        ui_script_confirm(1);
        press(tab9, TAB9_CHECK);
        ASSERT_FALSE(is_dimmed(tab9, TAB9_SEND));
    }
};

TEST_F(Tab9Test, LoadShowsHeaderCurveAndKeepsThePathsCase) {
    // The data lines come first and the six header lines after them; only five of those header
    // lines are expected in the info box.
    const std::string path = write("Sensors/Ideal-A.TXT", data_lines(1024) + header);
    // Undimmed by hand so that the load's dimming can be seen.
    ui_set_dimmed(tab9, TAB9_SEND, 0);
    ui_script_file(path.c_str());
    press(tab9, TAB9_LOAD_A);
    EXPECT_EQ(std::string(linear_fileA), path);
    // The directory keeps its trailing slash and the path's letter case.
    EXPECT_EQ(std::string(last_directory), dir + "/Sensors/");
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), "Ideal-A.TXT");
    const std::vector<std::string> lines = info_lines(TAB9_INFO_A);
    ASSERT_EQ(lines.size(), 5u) << "the sixth header line is not shown";
    EXPECT_EQ(lines[0], "Range [mm]:    0..10");
    EXPECT_EQ(lines[4], "Linearized at: 2026-12-01");
    EXPECT_EQ(colour(TAB9_INFO_A), 0xECE9D8);
    EXPECT_EQ(plots(GRAPH1_OSCI_A), 3) << "curve, ideal line, linear error text";
    EXPECT_TRUE(is_dimmed(tab9, TAB9_SEND)) << "every action dims the send button";
    int visible = 0;
    ui_get_visible(graph1, GRAPH1_STRIPCHART, &visible);
    EXPECT_EQ(visible, 0);

    // A cancelled dialog leaves the file as it was.
    ui_script_file(nullptr);
    press(tab9, TAB9_LOAD_A);
    EXPECT_EQ(std::string(linear_fileA), path);

    press(tab9, TAB9_CLEAR_A);
    EXPECT_EQ(linear_fileA[0], 0);
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), "<no file selected>");
    EXPECT_TRUE(info_lines(TAB9_INFO_A).empty());
    EXPECT_EQ(colour(TAB9_INFO_A), 0xFFFFFF);
    EXPECT_EQ(plots(GRAPH1_OSCI_A), 0);
}

TEST_F(Tab9Test, CheckWithoutFilesAsksForEachChannel) {
    check_standard();
    // The expected table comes from the same default-table function at full scale, so this checks
    // that the check button used it for both channels.
    int16_t standard[LIN_TABLE_SIZE];
    lin_default_table(LIN_FULL_SCALE, standard, LIN_TABLE_SIZE);
    EXPECT_EQ(std::memcmp(linear_dataA, standard, sizeof standard), 0);
    EXPECT_EQ(std::memcmp(linear_dataB, standard, sizeof standard), 0);
    EXPECT_EQ(text_of(tab9, TAB9_FILE_B), "<default transfer curve>");
    ASSERT_EQ(info_lines(TAB9_INFO_B).size(), 5u);
    // A channel without a file shows asterisks where the header values would be.
    EXPECT_EQ(info_lines(TAB9_INFO_B)[3], "Linearized by: *****");
    EXPECT_EQ(plots(GRAPH1_OSCI_A), 1);
    EXPECT_EQ(plots(GRAPH1_OSCI_B), 1);

    // No for channel B: sending stays dimmed although A succeeded.
    std::memset(linear_dataB, 0, sizeof linear_dataB);
    ui_script_confirm(1);
    ui_script_confirm(0);
    press(tab9, TAB9_CHECK);
    EXPECT_TRUE(is_dimmed(tab9, TAB9_SEND));
    // linear_dataB was zeroed just above, so a zero in its last entry shows the refused channel
    // got no table.
    EXPECT_EQ(linear_dataB[1023], 0) << "a refused channel keeps its table";
}

TEST_F(Tab9Test, CheckWithFilesBuildsTablesAndReportsAFailedOne) {
    // The file globals are set directly, without the dialog; snprintf cuts the path to
    // LINEAR_FILE_SIZE and keeps the terminator.
    std::snprintf(linear_fileA, LINEAR_FILE_SIZE, "%s", write("a.txt", data_lines(1024) + header).c_str());
    // b.txt has 1023 lines and no header. Its check is expected to fail while A's succeeds, which
    // keeps sending dimmed.
    std::snprintf(linear_fileB, LINEAR_FILE_SIZE, "%s", write("b.txt", data_lines(1023)).c_str());
    press(tab9, TAB9_CHECK);
    int16_t expected[LIN_TABLE_SIZE];
    // The expected table is built separately from the same file, with the same line count and full
    // scale that the check is compared against.
    ASSERT_EQ(
        lin_table_from_file(linear_fileA, LIN_FILE_LINES, LIN_FULL_SCALE, expected, LIN_TABLE_SIZE, nullptr),
        LIN_OK);
    EXPECT_EQ(std::memcmp(linear_dataA, expected, sizeof expected), 0);
    EXPECT_EQ(plots(GRAPH1_OSCI_A), 4) << "file curve, ideal line, table, \"Data OK.\"";
    EXPECT_EQ(plots(GRAPH1_OSCI_B), 4)
        << "file curve, ideal line, \"Data loading/generating failed.\" and why";
    EXPECT_TRUE(is_dimmed(tab9, TAB9_SEND));
    EXPECT_EQ(text_of(tab9, TAB9_FILE_B), "b.txt");
}

TEST_F(Tab9Test, TransferWritesNineBlocksAndVerifiesTheInfoBlock) {
    link_sim();
    check_standard();
    // Channel B gets a descending ramp that differs from the standard table, so a B part written
    // to the wrong block would not match.
    for (int i = 0; i < LIN_TABLE_SIZE; i++)
        linear_dataB[i] = static_cast<int16_t>(32767 - i); // tables go as they are in memory
    press(tab9, TAB9_SEND);
    EXPECT_EQ(status_line(), "Part 9 of 9 ... OK. Verified.");
    EXPECT_EQ(bar(), 100.0);
    EXPECT_TRUE(is_dimmed(tab9, TAB9_SEND)) << "a new check is needed before sending again";
    // The simulator counts orders 180 and 182 nine times each, one pair per part.
    EXPECT_EQ(sim_order_count(180), 9);
    EXPECT_EQ(sim_order_count(182), 9);

    const std::vector<uint16_t> store = unit_store();
    // Table A's four parts start at LIN_ADDR_TABLE_A and B's at LIN_ADDR_TABLE_B, 0x100 apart.
    // They are named parts 1-4 and 5-8, which leaves the info block as the ninth.
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(block(store, LIN_ADDR_TABLE_A + 0x100 * p), words_of(linear_dataA, p)) << "part " << p + 1;
        EXPECT_EQ(block(store, LIN_ADDR_TABLE_B + 0x100 * p), words_of(linear_dataB, p)) << "part " << p + 5;
    }
    // With no files, each channel's info text is the five labels, each followed by five asterisks
    // and a newline.
    std::string info_a;
    for (const char *label :
         {"Range [mm]:    ", "Ser.No.:       ", "Sensortype:    ", "Linearized by: ", "Linearized at: "})
        info_a += std::string(label) + "*****\n";
    uint8_t bytes[LIN_INFO_BYTES];
    // Channel A's text starts at byte 0 of the info block and channel B's at byte 256. Each is
    // read up to its terminating zero.
    lin_words_to_bytes(block(store, LIN_ADDR_INFO).data(), bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes)), info_a);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes + 256)), info_a);

    // Reading back shows the stored texts in white boxes.
    press(tab9, TAB9_READ);
    EXPECT_EQ(status_line(), "Success.");
    for (int box : {TAB9_INFO_A, TAB9_INFO_B}) {
        ASSERT_EQ(info_lines(box).size(), 5u);
        EXPECT_EQ(info_lines(box)[0], "Range [mm]:    *****");
        EXPECT_EQ(colour(box), 0xFFFFFF);
    }
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), "<data from flash memory>");
    EXPECT_EQ(text_of(tab9, TAB9_FILE_B), "<data from flash memory>");
}

TEST_F(Tab9Test, FourthWriteFailingStopsTheTransfer) {
    link_sim();
    // Dumped before anything is sent, so the blocks the failed transfer must not reach can be
    // compared with their old contents.
    const std::vector<uint16_t> before = unit_store();
    check_standard();
    // 0x1700 is the fourth part written; the first three parts of table A go through before it.
    ASSERT_TRUE(sim_command(&sim, "fail-write 0x1700"));
    press(tab9, TAB9_SEND);
    EXPECT_EQ(status_line(), "CRC8 error on received frame.");
    EXPECT_EQ(bar(), 61.5);
    EXPECT_EQ(sim_order_count(180), 4);
    EXPECT_EQ(sim_order_count(182), 4);
    const std::vector<uint16_t> store = unit_store();
    for (int p = 0; p < 3; p++)
        EXPECT_EQ(block(store, LIN_ADDR_TABLE_A + 0x100 * p), words_of(linear_dataA, p)) << "part " << p + 1;
    // The failed block, later blocks and the info block all keep what they held before the send.
    for (int address : {0x1700, 0x1800, 0x1B00, (int)LIN_ADDR_INFO})
        EXPECT_EQ(block(store, address), block(before, address)) << std::hex << address;
}

TEST_F(Tab9Test, PanelButtonWhileTheTransferWaitsStopsIt) {
    link_sim();
    check_standard();
    // The delayed reply keeps the send waiting when the READ press arrives, and that press ends
    // the transfer before its first write.
    ASSERT_TRUE(sim_command(&sim, "fault delay=500"));
    later(100, [&] { press(tab9, TAB9_READ); });
    press(tab9, TAB9_SEND);
    EXPECT_EQ(status_line(), "Stopped by user.");
    EXPECT_EQ(sim_order_count(182), 0) << "nothing is written after the stop";
}

TEST_F(Tab9Test, InfoBlockNotStoredIsAFailedVerification) {
    // The unit answers the info block's write as if all went well but keeps
    // its old block: only reading it back shows the difference.
    link_sim();
    check_standard();
    ASSERT_TRUE(sim_command(&sim, "fail-write 0x1300 delay=0"));
    // Answers the message popup that reports the failed verification, so the send can return.
    ui_script_message();
    press(tab9, TAB9_SEND);
    EXPECT_EQ(status_line(), "Verification failed: the unit's info block differs from the one sent.");
    EXPECT_EQ(sim_order_count(184), 1);
}

TEST_F(Tab9Test, InfoTextTooLongIsRefusedBeforeAnythingIsSent) {
    link_sim();
    check_standard();
    // A 200-character line appended to channel B's box makes its text too long for its half of the
    // info block. The send refuses it before any order reaches the unit, so both counts stay 0.
    ui_textbox_insert_line(tab9, TAB9_INFO_B, -1, std::string(200, 'n').c_str());
    ui_script_message();
    press(tab9, TAB9_SEND);
    EXPECT_EQ(sim_order_count(180), 0);
    EXPECT_EQ(sim_order_count(182), 0);
    int kind = 0;
    char title[128], text[256];
    ASSERT_GE(ui_popup_log_count(), 1);
    // The newest popup is the refusal, and its text must name the channel.
    ui_popup_log_entry(ui_popup_log_count() - 1, &kind, title, sizeof title, text, sizeof text);
    EXPECT_STREQ(title, "Linearisation error");
    EXPECT_NE(std::string(text).find("channel B"), std::string::npos) << text;
}

TEST_F(Tab9Test, FailedReadLeavesTheInfoBoxes) {
    link_sim();
    check_standard();
    // The next reply gets a bad payload CRC, so the read fails and the boxes keep what
    // check_standard put there.
    ASSERT_TRUE(sim_command(&sim, "fault payload-crc"));
    press(tab9, TAB9_READ);
    EXPECT_EQ(status_line(), "CRC8 error on received frame.");
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), "<default transfer curve>");
    EXPECT_EQ(colour(TAB9_INFO_A), 0xECE9D8);
}

TEST_F(Tab9Test, NothingHappensInRunMode) {
    std::snprintf(linear_fileA, LINEAR_FILE_SIZE, "%s", write("a.txt", data_lines(1024)).c_str());
    const std::string label = text_of(tab9, TAB9_FILE_A);
    // With the run-mode flag set, check and clear must do nothing. So no confirmation is scripted,
    // and the label and path must stay as they were.
    run = 1;
    press(tab9, TAB9_CHECK); // no question may come up
    press(tab9, TAB9_CLEAR_A);
    // Reset so later tests run outside run mode.
    run = 0;
    EXPECT_EQ(text_of(tab9, TAB9_FILE_A), label);
    EXPECT_NE(linear_fileA[0], 0);
}

} // namespace
