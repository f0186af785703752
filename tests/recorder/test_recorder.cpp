/*
 * Record files and the recorder's arithmetic without any user interface:
 * header and data-line forms, appending and reading back, write failures,
 * the time records, and the timing of the timed and autotriggered modes on a
 * fake clock. Links no Qt.
 */
#include "recorder/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Returns the file's bytes unchanged; binary mode keeps every CR, so the CRLF line ends can be
// checked. A file that cannot be opened yields an empty string, because streaming a buffer that
// gives no characters leaves the string empty.
std::string read_all(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Splits only at CRLF, so a lone LF stays inside its line. A final CRLF adds no empty last element
// because the loop stops once start reaches the end: "\r\nA\r\n" gives {"", "A"}. A text with no
// CRLF at all is returned as one element.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Builds the header fields by position: port number 4, 115200 baud, the two version texts, the
// panel ID, then date and time. The trailing null leaves the port name unset, so HeaderForms
// expects the port to be named from its number, as COM4.
rec_header_info sample_info(const char *panel_id = "Line 3") {
    return rec_header_info{
        4,         115200, "KORVEX-MX4-QDX Scope V2.00", "KORVEX-MX4 V2.00 {SIM}", panel_id, "12-24-2026",
        "13:45:07", nullptr};
}

// The first column of each row goes to result, a 16.16 fixed-point value. For example, -98304 /
// 65536 is -1.5 and 196608 + 32768 = 229376 is 3.5, the two results that DataLine expects.
live_data sample_data() {
    live_data d{};
    // In the order of the data line: counter, raw, max_raw, val, min_val,
    // max_val, filtered, derivated, smoothed.
    const int32_t values[2][10] = {{-98304, 70000, 4095, 4000, -1, -32768, 32767, 12, -13, 14},
                                   {65536 * 3 + 32768, 7, 1, 2, 3, 4, 5, 6, 7, 8}};
    for (int ch = 0; ch < 2; ch++) {
        chan_data &c = d.chan[ch];
        const int32_t *v = values[ch];
        c.result = v[0];
        // counter is taken without a cast, so 70000 keeps all of its bits. The fields below are
        // cut to 16 bits.
        c.counter = v[1];
        c.raw = (int16_t)v[2];
        c.max_raw = (int16_t)v[3];
        c.val = (int16_t)v[4];
        c.min_val = (int16_t)v[5];
        c.max_val = (int16_t)v[6];
        c.filtered_val = (int16_t)v[7];
        c.derivated_val = (int16_t)v[8];
        c.smoothed_val = (int16_t)v[9];
    }
    return d;
}

// Fixture that gives each test an empty folder of its own, with a Record.CSV path inside it that
// does not exist yet.
class RecFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process ID and the test name keep parallel runs and different tests from sharing a
        // folder.
        dir = fs::temp_directory_path() / ("korvex_rec_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier crashed run with the same PID and name left behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Record.CSV").string();
    }
    void TearDown() override {
        // Detaching a mount point that is not mounted simply fails, and the result is ignored.
        // This keeps teardown harmless for the tests that mount nothing.
        umount2((dir / "small").c_str(), MNT_DETACH); // a tmpfs a failed test left mounted
        std::error_code ec;
        // Tests chmod the folder to 0555. Without owner rights again, remove_all could not delete
        // the entries inside it.
        fs::permissions(dir, fs::perms::owner_all, ec);
        // The error_code overloads keep teardown from throwing when something is already gone.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string path;
};

} // namespace

TEST(RecFormat, HeaderForms) {
    // The mode line for each mode code and interval; the rest of the block
    // is the same for all.
    struct {
        // max is the number of data sets passed to the formatter; interval is in seconds.
        int mode, max, interval;
        const char *mode_line; // null: no mode line at all
    } cases[] = {
        {0, 3, 2, "Recording mode:; AUTO LIMITED: one value each 2 sec., 3 values max;"},
        {0, 500, 1, "Recording mode:; AUTO LIMITED: one value each sec., 500 values max;"},
        {0, 500, 0, nullptr},
        {1, 32767, 10, "Recording mode:; AUTO UNLIMITED: one value each 10 sec.;"},
        {1, 32767, 1, "Recording mode:; AUTO UNLIMITED: one value each sec.;"},
        {1, 32767, 0, nullptr},
        {2, 0, 0, "Recording mode:; MANUAL;"},
        {3, 32767, 0, "Recording mode:; AUTOTRIGGERED;"},
        {4, 0, 5, nullptr},
        {-1, 0, 5, nullptr},
    };
    // Twenty labelled columns in two channel blocks, each block opened by an empty field. The
    // column reader later indexes these labels from 0 (result A) to 19 (smoothed{val B}).
    const std::string columns = "#;index;timestamp;;result A (float);counter A (short);raw A (short);max{raw "
                                "A} (short);val A (short);"
                                "min{val A} (short);max{val A} (short);filtered{val A} (short);derivated{val "
                                "A} (short);smoothed{val A} "
                                "(short);;result B (float);counter B (short);raw B (short);max{raw B} "
                                "(short);val B (short);min{val B} "
                                "(short);max{val B} (short);filtered{val B} (short);derivated{val B} "
                                "(short);smoothed{val B} (short);";
    for (const auto &c : cases) {
        rec_header_info info = sample_info();
        char buf[REC_HEADER_MAX];
        // The return value is the length of the header in bytes. The buffer is not treated as a C
        // string.
        int n = format_file_header(buf, sizeof buf, &info, c.mode, c.max, c.interval);
        ASSERT_GT(n, 0);
        // The block opens with an empty line, then the creation date and time, the serial
        // settings, the software, the unit version and the panel ID.
        std::vector<std::string> expected = {"",
                                             "File created:; 12-24-2026; 13:45:07;",
                                             "RS232 connection:; COM4;",
                                             "RS232 format:; b:115200 d:8 s:1 p:None;",
                                             "Recording software:; KORVEX-MX4-QDX Scope V2.00;",
                                             "Control unit version:; KORVEX-MX4 V2.00 {SIM};",
                                             "Panel ID:; Line 3;"};
        // Modes 0 and 1 with interval 0, and the unknown codes 4 and -1, give no mode line.
        // Interval 1 is written as "each sec." with no number.
        if (c.mode_line) expected.push_back(c.mode_line);
        expected.push_back("");
        expected.push_back(columns);
        EXPECT_EQ(lines_of(std::string(buf, n)), expected) << "mode " << c.mode << " interval " << c.interval;
        // Every header ends in CRLF, so the data line that follows starts a line of its own.
        EXPECT_EQ(std::string(buf, n).substr(n - 2), "\r\n");
    }
    // An empty panel-ID field.
    for (const char *empty : {"", (const char *)nullptr}) {
        rec_header_info info = sample_info(empty);
        char buf[REC_HEADER_MAX];
        // An empty string and a null pointer both give the same placeholder text.
        int n = format_file_header(buf, sizeof buf, &info, 2, 0, 0);
        EXPECT_NE(std::string(buf, n).find("\r\nPanel ID:; No ID entered;\r\n"), std::string::npos);
    }
    // A serial device chosen by its path is named as it was chosen.
    {
        rec_header_info info = sample_info();
        info.port_name = "/dev/ttyUSB0";
        char buf[REC_HEADER_MAX];
        int n = format_file_header(buf, sizeof buf, &info, 2, 0, 0);
        EXPECT_NE(std::string(buf, n).find("\r\nRS232 connection:; /dev/ttyUSB0;\r\n"), std::string::npos);
    }
    // Too small a buffer is an error, never a cut header.
    rec_header_info info = sample_info();
    char small[100];
    // A 100-byte buffer cannot hold the block. The formatter reports REC_ERR_ARGS rather than
    // returning a truncated header.
    EXPECT_EQ(format_file_header(small, sizeof small, &info, 0, 3, 2), REC_ERR_ARGS);
}

TEST(RecFormat, DataLine) {
    live_data d = sample_data();
    char buf[REC_LINE_MAX];
    // 65535 is written as it stands. The result fields print as result / 65536 with six decimals,
    // so -98304 gives -1.500000 and 229376 gives 3.500000.
    int n = format_file_dataset(buf, sizeof buf, 65535, &d, "09:08:07");
    EXPECT_EQ(std::string(buf, n), "*;65535;09:08:07;;-1.500000;70000;4095;4000;-1;-32768;32767;12;-13;14;;"
                                   "3.500000;7;1;2;3;4;5;6;7;8;\r\n");

    // Six decimals rounded as printf rounds, the sign kept for small
    // negatives, extremes of the 32-bit range.
    struct {
        int32_t raw;
        const char *text;
    } results[] = {{0, "0.000000"},
                   {1, "0.000015"},
                   {-1, "-0.000015"},
                   {65536, "1.000000"},
                   {-98304, "-1.500000"},
                   {INT32_MAX, "32767.999985"},
                   {INT32_MIN, "-32768.000000"},
                   {12345678, "188.380096"}};
    for (const auto &r : results) {
        d.chan[0].result = r.raw;
        n = format_file_dataset(buf, sizeof buf, 0, &d, "00:00:00");
        char expected[64];
        // Checks the table against printf itself, so a wrong entry fails here and not in the
        // formatter check. For example, 1 / 65536 = 0.0000152… rounds to 0.000015, and INT32_MAX /
        // 65536 = 32767.9999847… rounds to 32767.999985.
        std::snprintf(expected, sizeof expected, "%f", r.raw / 65536.0);
        EXPECT_STREQ(r.text, expected) << "table entry agrees with printf";
        // The result of channel A follows the empty field after the timestamp, hence the double
        // semicolon before it.
        EXPECT_NE(std::string(buf, n).find(std::string(";;") + r.text + ";"), std::string::npos) << r.raw;
    }
    // Without a clock text the current time is written as HH:MM:SS.
    n = format_file_dataset(buf, sizeof buf, 1, &d, nullptr);
    std::string line(buf, n);
    ASSERT_GT(line.size(), 12u);
    // "*;1;" takes four characters, so the HH:MM:SS that follows puts its colons at offsets 6 and
    // 9.
    EXPECT_EQ(line.substr(0, 4), "*;1;");
    EXPECT_EQ(line[6], ':');
    EXPECT_EQ(line[9], ':');
    // Null data is refused even when a buffer is given.
    EXPECT_EQ(format_file_dataset(buf, sizeof buf, 1, nullptr, nullptr), REC_ERR_ARGS);
}

TEST_F(RecFile, CreateAppendAndReadBackTwoRecordings) {
    // Creating a file writes only the title line. Headers and data sets are appended by later
    // calls.
    ASSERT_EQ(rec_create_file(path.c_str()), REC_OK);
    EXPECT_EQ(read_all(path), "KORVEX-MX4 record file:\r\n");
    rec_header_info info = sample_info();
    live_data d = sample_data();
    // Mode 0 with max 2 and interval 0; with no interval this header has no mode line.
    ASSERT_EQ(print_file_header(path.c_str(), &info, 0, 2, 0), REC_OK);
    for (int i = 0; i < 2; i++) {
        d.chan[1].raw = (int16_t)(100 + i);
        ASSERT_EQ(print_file_dataset(path.c_str(), i, &d, "10:00:00"), REC_OK);
    }
    // A second recording appends its header after the data.
    ASSERT_EQ(print_file_header(path.c_str(), &info, 2, 0, 0), REC_OK);
    d.chan[1].raw = 200;
    ASSERT_EQ(print_file_dataset(path.c_str(), 0, &d, "10:00:05"), REC_OK);
    EXPECT_EQ(fs::path(path).filename(), "Record.CSV") << "the name keeps its case";

    rec_columns cols;
    ASSERT_EQ(rec_read_columns(path.c_str(), &cols), REC_OK);
    // Ten columns per channel, so column 12 is raw B: result B is at 10, counter B at 11.
    ASSERT_EQ(cols.count, 20);
    EXPECT_STREQ(cols.label[0], "result A (float)");
    EXPECT_STREQ(cols.label[12], "raw B (short)");
    EXPECT_STREQ(cols.label[19], "smoothed{val B} (short)");
    double x[10], y[10];
    int skipped = -1;
    // data_offset from rec_read_columns tells the column reader where the data starts. x receives
    // the index field and y the chosen column. skipped starts at -1 so that the check below proves
    // the reader wrote it.
    int n = rec_read_column(path.c_str(), cols.data_offset, 12, x, y, 10, &skipped);
    ASSERT_EQ(n, 3) << "the data sets of both recordings";
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{100, 101, 200}));
    ASSERT_EQ(rec_read_column(path.c_str(), cols.data_offset, 0, x, y, 10, nullptr), 3);
    EXPECT_EQ(y[0], -1.5);
    ASSERT_EQ(rec_read_column(path.c_str(), cols.data_offset, 1, x, y, 10, nullptr), 3);
    // The counter column is labelled short but is read back as the full 32-bit value.
    EXPECT_EQ(y[0], 70000) << "a counter above 16 bits is read as it was written";
    EXPECT_EQ(rec_read_column(path.c_str(), cols.data_offset, 0, x, y, 2, nullptr), 2)
        << "at most max points";
}

TEST_F(RecFile, NoLineCrossesAPageOfTheFile) {
    // A write that crosses a page boundary can be cut in two by a kill
    // (the kernel copies page by page); a line near a page's end is padded
    // with blanks instead, and readers see the same values.
    ASSERT_EQ(rec_create_file(path.c_str()), REC_OK);
    rec_header_info info = sample_info();
    live_data d = sample_data();
    int padded = 0;
    // A new header every 100 data sets, in mode 1 with interval 1. Header lines must obey the page
    // rule as well.
    for (int i = 0; i < 300; i++) {
        if (i % 100 == 0) {
            ASSERT_EQ(print_file_header(path.c_str(), &info, 1, 32767, 1), REC_OK);
        }
        // Multiplying by 7919 varies the digit count from line to line. The line ends then fall at
        // changing offsets, so some lines must land near a page end.
        d.chan[0].counter = i * 7919; // lines of different lengths
        ASSERT_EQ(print_file_dataset(path.c_str(), i, &d, "10:00:00"), REC_OK);
    }
    std::string text = read_all(path);
    ASSERT_GT(text.size(), 3u * 4096);
    size_t pos = 0;
    int data = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        end += 2;
        // The line's first byte (pos) and its last byte, the LF at end - 1, must lie on the same
        // 4096-byte page.
        EXPECT_EQ(pos / 4096, (end - 1) / 4096) << "line at " << pos << " crosses a page";
        std::string line = text.substr(pos, end - pos - 2);
        // Counts the trailing blanks before the CRLF. For an empty header line, find_last_not_of
        // returns npos, and 0 - npos - 1 wraps round to 0, so it counts as unpadded.
        size_t blanks = line.size() - line.find_last_not_of(' ') - 1;
        padded += blanks > 0;
        if (blanks > 0) {
            // Padding fills a line exactly up to the page boundary, so its CRLF ends at a multiple
            // of 4096.
            EXPECT_EQ(end % 4096, 0u) << "padding only up to a page's end";
        }
        // An empty line's [0] is the terminating null character, so empty lines are not counted as
        // data.
        data += line[0] == '*';
        pos = end;
    }
    EXPECT_EQ(data, 300);
    EXPECT_GT(padded, 0);
    rec_columns cols;
    ASSERT_EQ(rec_read_columns(path.c_str(), &cols), REC_OK);
    std::vector<double> x(400), y(400);
    int skipped = 0;
    ASSERT_EQ(rec_read_column(path.c_str(), cols.data_offset, 19, x.data(), y.data(), 400, &skipped), 300);
    EXPECT_EQ(skipped, 0);
    // Column 19 is smoothed{val B}, which is 8 in sample_data. A correct value here shows that
    // trailing blanks do not disturb the last field.
    EXPECT_EQ(y[299], 8) << "the last column reads the same on padded lines";
}

TEST_F(RecFile, ReaderOnOddFiles) {
    // No "#" line: no columns, nothing to plot.
    std::ofstream(path) << "KORVEX-MX4 record file:\r\n*;0;10:00:00;;1.0;2;\r\n";
    rec_columns cols;
    ASSERT_EQ(rec_read_columns(path.c_str(), &cols), REC_OK);
    EXPECT_EQ(cols.count, 0);

    // Lines without markers are ignored, damaged marked lines are skipped
    // and counted; a line longer than any the writer makes is still read.
    std::ofstream(path) << "#;index;timestamp;;result A (float);counter A (short);\n"
                        << "garbage\n"
                        << "*;0;10:00:00;;1.5;7;\n"
                        << "*;1;10:00:01;;x;8;\n"
                        << "*;2;10:00:02\n"
                        << "*;3;10:00:03;;2.25;" << std::string(3000, '9') << ";\n"
                        << "*;4;10:00:04;;-3;9;";
    ASSERT_EQ(rec_read_columns(path.c_str(), &cols), REC_OK);
    ASSERT_EQ(cols.count, 2);
    double x[10], y[10];
    int skipped = 0;
    int n = rec_read_column(path.c_str(), cols.data_offset, 0, x, y, 10, &skipped);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{1.5, 2.25, -3}));
    // x holds the index fields of the three good lines, not their positions in the file.
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{0, 3, 4}));

    EXPECT_EQ(rec_read_columns((dir / "missing.csv").c_str(), &cols), REC_ERR_NO_FILE);
    EXPECT_EQ(rec_read_columns(nullptr, &cols), REC_ERR_NO_FILE);
    // REC_COLUMNS is one past the last valid column index, so it is rejected before the file is
    // read.
    EXPECT_EQ(rec_read_column(path.c_str(), 0, REC_COLUMNS, x, y, 10, nullptr), REC_ERR_ARGS);
    // Root ignores permission bits, so the unreadable-file case can only be checked as another
    // user.
    if (getuid() != 0) {
        chmod(path.c_str(), 0);
        EXPECT_EQ(rec_read_columns(path.c_str(), &cols), REC_ERR_OPEN);
    }
}

TEST_F(RecFile, MissingFileAndWriteFailures) {
    rec_header_info info = sample_info();
    live_data d = sample_data();
    // No file, or no path: -1 and nothing is created.
    EXPECT_EQ(print_file_header(path.c_str(), &info, 0, 3, 2), REC_ERR_NO_FILE);
    EXPECT_EQ(print_file_dataset(path.c_str(), 0, &d, nullptr), REC_ERR_NO_FILE);
    // A null path is reported the same way as a missing file.
    EXPECT_EQ(print_file_header(nullptr, &info, 0, 3, 2), REC_ERR_NO_FILE);
    EXPECT_EQ(print_file_dataset(nullptr, 0, &d, nullptr), REC_ERR_NO_FILE);
    // The header and data writers only append to an existing file. A missing file is not created.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(rec_create_file(""), REC_ERR_NO_FILE);

    // A full device: /dev/full takes the open and fails every write.
    if (fs::exists("/dev/full")) {
        // /dev/full accepts the open and then fails each write with "no space". This yields the
        // write error rather than the open error.
        EXPECT_EQ(rec_create_file("/dev/full"), REC_ERR_WRITE);
    }
    // A read-only file in a read-only folder: the write is refused and
    // reported, the content stays.
    ASSERT_EQ(rec_create_file(path.c_str()), REC_OK);
    ASSERT_EQ(print_file_dataset(path.c_str(), 0, &d, "10:00:00"), REC_OK);
    std::string before = read_all(path);
    if (getuid() != 0) {
        chmod(path.c_str(), 0444);
        // The read-only folder also stops a new file from being created inside it. The read-only
        // file stops the appends.
        chmod(dir.c_str(), 0555);
        EXPECT_EQ(print_file_dataset(path.c_str(), 1, &d, "10:00:01"), REC_ERR_OPEN);
        EXPECT_EQ(print_file_header(path.c_str(), &info, 0, 3, 2), REC_ERR_OPEN);
        EXPECT_EQ(rec_create_file((dir / "new.csv").c_str()), REC_ERR_OPEN);
        EXPECT_EQ(read_all(path), before);
    }
}

TEST_F(RecFile, FullDiskKeepsWholeLinesOnly) {
    // A 16 KiB tmpfs fills up during a recording: the data set that does
    // not fit is reported, and the file ends with the last whole line.
    const std::string mnt = (dir / "small").string();
    fs::create_directories(mnt);
    // Mounting requires privilege. Without it the test is skipped, not failed.
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string file = mnt + "/rec.csv";
    rec_header_info info = sample_info();
    live_data d = sample_data();
    ASSERT_EQ(rec_create_file(file.c_str()), REC_OK);
    ASSERT_EQ(print_file_header(file.c_str(), &info, 1, 32767, 0), REC_OK);
    int written = 0, result = REC_OK;
    // Writes until the first failure, with a cap of 10000 so that a device that never fills cannot
    // loop for ever.
    while (written < 10000 && (result = print_file_dataset(file.c_str(), written, &d, "10:00:00")) == REC_OK)
        written++;
    EXPECT_EQ(result, REC_ERR_WRITE);
    // More than 50 lines must fit into 16 KiB; this proves the failure came from a full device and
    // not from the first write.
    EXPECT_GT(written, 50);
    std::string text = read_all(file);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "no half line at the end";
    rec_columns cols;
    ASSERT_EQ(rec_read_columns(file.c_str(), &cols), REC_OK);
    std::vector<double> x(20000), y(20000);
    int skipped = -1;
    // The count read back must equal the number of successful calls. The data set that failed
    // therefore left no partial line behind, and no line that the reader would skip.
    EXPECT_EQ(rec_read_column(file.c_str(), cols.data_offset, 0, x.data(), y.data(), 20000, &skipped),
              written)
        << "every data set reported as written is in the file, and no other";
    EXPECT_EQ(skipped, 0);
    // Room again: the next write succeeds.
    fs::remove(file);
    ASSERT_EQ(rec_create_file(file.c_str()), REC_OK);
    EXPECT_EQ(print_file_dataset(file.c_str(), 0, &d, "10:00:00"), REC_OK);

    // The same file system made read-only: opening for writing fails and
    // is reported; the content stays.
    std::string before = read_all(file);
    // Remount read-only in place. Opening for writing then fails, which is reported as
    // REC_ERR_OPEN, not as a write error.
    ASSERT_EQ(mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k"), 0);
    EXPECT_EQ(print_file_dataset(file.c_str(), 1, &d, "10:00:01"), REC_ERR_OPEN);
    EXPECT_EQ(print_file_header(file.c_str(), &info, 0, 3, 2), REC_ERR_OPEN);
    EXPECT_EQ(rec_create_file((mnt + "/other.csv").c_str()), REC_ERR_OPEN);
    EXPECT_EQ(read_all(file), before);
    // Also detached in TearDown in case an assertion above ends the test early.
    umount2(mnt.c_str(), MNT_DETACH);
}

TEST(RecTime, Records) {
    struct {
        // The fields initialise in the order seconds, minutes, hours, days: {0, 0, 1, 1} prints as
        // 1 day and 1 hour.
        time_record t;
        int size;
        // The text is built from whole parts only. With size 20, "4 Days, 3 Hours, " fits, but
        // adding "2 Min., " would not. With size 9, not even the first part is written.
        const char *text;
    } texts[] = {{{0, 0, 1, 1}, 64, "1 Days, 1 Hours, 0 Min., 0 Sec., "},
                 {{59, 59, 23, 12}, 64, "12 Days, 23 Hours, 59 Min., 59 Sec., "},
                 {{1, 2, 3, 4}, 20, "4 Days, 3 Hours, "},
                 {{1, 2, 3, 4}, 10, "4 Days, "},
                 {{1, 2, 3, 4}, 9, ""}};
    for (const auto &c : texts) {
        // The "x" shows that the buffer is rewritten even when the result is an empty string.
        char text[64] = "x";
        rem_time_to_str(&c.t, text, c.size);
        EXPECT_STREQ(text, c.text) << c.size;
    }

    time_record t;
    // 60 × 1500 = 90000 s = 86400 + 3600, which is one day and one hour.
    recset_to_struct(&t, 60, 1500);
    EXPECT_EQ(t.days, 1);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 0);
    recset_to_struct(&t, 65535, 65535); // both taken as 16-bit, no overflow
    // 65535 × 65535 = 4294836225, beyond the int32 range.
    EXPECT_EQ(time_record_seconds(&t), 65535L * 65535L);
    recset_to_struct(&t, -1, 1); // -1 is 65535 as a 16-bit interval
    EXPECT_EQ(time_record_seconds(&t), 65535);

    // 90061 = 86400 + 3600 + 60 + 1.
    seconds_to_struct(&t, 90061);
    EXPECT_EQ(t.days, 1);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 1);
    EXPECT_EQ(t.seconds, 1);
    seconds_to_struct(&t, -5);
    // A negative number of seconds is clamped to zero.
    EXPECT_EQ(time_record_seconds(&t), 0);

    time_record zero = {0, 0, 0, 0};
    // Stepping back from zero wraps the time of day to 23:59:59 without borrowing from days, so
    // days stays 0.
    dec_sec_on_struct(&zero);
    EXPECT_EQ(zero.days, 0);
    EXPECT_EQ(zero.hours, 23);
    EXPECT_EQ(zero.minutes, 59);
    EXPECT_EQ(zero.seconds, 59);
    time_record day = {0, 0, 0, 1};
    dec_sec_on_struct(&day);
    EXPECT_EQ(time_record_seconds(&day), 86399);
    // One second before a full day: incrementing carries through every field into days.
    time_record u = {59, 59, 23, 0};
    inc_sec_on_struct(&u);
    EXPECT_EQ(u.days, 1);
    EXPECT_EQ(time_record_seconds(&u), 86400);
    // 3661 s is 1 h 1 min 1 s. Subtracting 3662 then leaves one second less than a day.
    add_sec_from_struct(&u, 3661);
    EXPECT_EQ(time_record_seconds(&u), 86400 + 3661);
    sub_sec_from_struct(&u, 3662);
    EXPECT_EQ(time_record_seconds(&u), 86399);

    time_record total = {0, 0, 0, 0}, rem = {30, 0, 0, 0}, all = {0, 1, 0, 0};
    // The result is the share of the total that has passed: rem 30 s of 60 s gives 50, rem equal
    // to total gives 0, and a zero total is taken as 100.
    EXPECT_EQ(rem_time_to_perc(&rem, &total), 100.0);
    EXPECT_EQ(rem_time_to_perc(&rem, &all), 50.0);
    EXPECT_EQ(rem_time_to_perc(&all, &all), 0.0);
}

namespace {

// Records which indexes were written; fails from a given call on.
struct fake_file {
    // Only indexes from successful calls are added here.
    std::vector<int> written;
    // -1 never fails. With fail_from 2, calls 0 and 1 succeed and every later call fails.
    int fail_from = -1; // 0-based call number from which writes fail
    int calls = 0;
};

int fake_write(void *ctx, int index) {
    fake_file *f = static_cast<fake_file *>(ctx);
    // calls is only incremented when failures are armed, because the && short-circuits.
    if (f->fail_from >= 0 && f->calls++ >= f->fail_from) return -2;
    f->written.push_back(index);
    return 0;
}

} // namespace

TEST(RecTiming, AutoLimitedIntervalTwoCountThree) {
    // Polls every 0.1 s on a fake clock: a data set each time more than 2 s
    // have passed, then "all recorded" at the next poll.
    rec_session s;
    // Each start below is preceded by a reset, so the session's fields begin from a known state.
    rec_session_reset(&s);
    fake_file f;
    // 2-second interval and 3 data sets, starting at clock 100.0. total and shown are 2 × 3 = 6
    // seconds.
    ASSERT_EQ(rec_session_start(&s, REC_AUTO_LIMITED, 2, 3, 100.0), 0);
    EXPECT_EQ(time_record_seconds(&s.total), 6);
    EXPECT_EQ(time_record_seconds(&s.shown), 6);
    std::vector<double> sample_times;
    double end_time = -1;
    // The loop stops at the first poll that reports the end, or after 100 polls (10 s of fake
    // time).
    for (int k = 1; k <= 100 && end_time < 0; k++) {
        double now = 100.0 + k * 0.1;
        size_t before = f.written.size();
        int r = rec_poll_step(&s, now, fake_write, &f);
        if (f.written.size() > before) sample_times.push_back(now);
        if (r == REC_STEP_ALL_RECORDED) end_time = now;
        ASSERT_NE(r, REC_STEP_WRITE_FAILED);
    }
    ASSERT_EQ(f.written, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(sample_times.size(), 3u);
    EXPECT_NEAR(sample_times[0], 102.1, 1e-9) << "strictly more than 2 s";
    // The interval is measured from the last data set, not from the start: 102.1 + 2 is passed
    // only at 104.2, and then 104.2 + 2 only at 106.3.
    EXPECT_NEAR(sample_times[1], 104.2, 1e-9);
    EXPECT_NEAR(sample_times[2], 106.3, 1e-9);
    EXPECT_NEAR(end_time, 106.4, 1e-9) << "finished at the poll after the last data set";
    EXPECT_EQ(s.state, REC_IDLE);
    // The session is idle after its last data set, and count is back at 0.
    EXPECT_EQ(s.count, 0u);

    // Data sets that come late do not make the remaining time wrap round to
    // a day: it stops at zero.
    ASSERT_EQ(rec_session_start(&s, REC_AUTO_LIMITED, 2, 3, 0.0), 0);
    // Forces the countdown to zero before a whole interval has passed.
    s.shown = {0, 0, 0, 0};
    // At 1.5 s the one-second tick is reported as REC_STEP_INFO. The countdown stays at 0 instead
    // of becoming 23:59:59, which is what dec_sec_on_struct gives for a zero record.
    EXPECT_EQ(rec_poll_step(&s, 1.5, fake_write, &f), REC_STEP_INFO);
    EXPECT_EQ(time_record_seconds(&s.shown), 0);
}

TEST(RecTiming, AutoLimitedIntervalZeroRecordsEveryPoll) {
    rec_session s;
    rec_session_reset(&s);
    fake_file f;
    ASSERT_EQ(rec_session_start(&s, REC_AUTO_LIMITED, 0, 50, 0.0), 0);
    int polls = 0;
    double now = 0;
    // 1000 polls bound the loop in case the session never goes idle.
    while (s.state != REC_IDLE && polls < 1000) {
        now += 0.05; // 20 polls per second: the one-second tick comes by
        rec_poll_step(&s, now, fake_write, &f);
        polls++;
    }
    EXPECT_EQ(f.written.size(), 50u);
    // One data set per poll for 50 polls. The 51st poll only reports the end and moves the session
    // to idle.
    EXPECT_EQ(polls, 51);
    EXPECT_EQ(time_record_seconds(&s.shown), 0) << "no countdown without an interval";
}

TEST(RecTiming, AutoUnlimitedReachesItsMaximum) {
    rec_session s;
    rec_session_reset(&s);
    fake_file f;
    // The maximum of 5 is not used in this mode: the session takes REC_MAX_DATASETS instead, and
    // count starts at 0 and counts up.
    ASSERT_EQ(rec_session_start(&s, REC_AUTO_UNLIMITED, 0, 5, 0.0), 0);
    EXPECT_EQ(s.maximum, (unsigned)REC_MAX_DATASETS);
    EXPECT_EQ(s.count, 0u);
    int last = REC_STEP_NONE, polls = 0;
    double now = 0;
    // 40000 polls bound the loop if the maximum is never reached.
    while (s.state != REC_IDLE && polls < 40000) {
        now += 0.01;
        last = rec_poll_step(&s, now, fake_write, &f);
        polls++;
    }
    EXPECT_EQ(last, REC_STEP_MAX_REACHED);
    EXPECT_EQ(f.written.size(), (size_t)REC_MAX_DATASETS);
    EXPECT_EQ(f.written.back(), REC_MAX_DATASETS - 1);
    // The shown time counts elapsed seconds in this mode, at 100 polls per second of fake time,
    // with a tolerance of 3 s.
    EXPECT_NEAR(time_record_seconds(&s.shown), 325, 3) << "elapsed time counted on the one-second tick";
}

TEST(RecTiming, WriteFailureEndsTheRecording) {
    for (int mode : {REC_AUTO_LIMITED, REC_AUTO_UNLIMITED, REC_AUTOTRIGGERED}) {
        rec_session s;
        rec_session_reset(&s);
        fake_file f;
        // The third write is the first to fail.
        f.fail_from = 2;
        ASSERT_EQ(rec_session_start(&s, mode, 0, 10, 0.0), 0);
        int r = REC_STEP_NONE;
        // Autotriggered data sets come only from rec_autosend_step. The timed modes record from
        // rec_poll_step, where interval 0 gives one data set per poll.
        for (int k = 1; k <= 5 && s.state != REC_IDLE; k++)
            r = mode == REC_AUTOTRIGGERED ? rec_autosend_step(&s, fake_write, &f)
                                          : rec_poll_step(&s, k * 0.01, fake_write, &f);
        EXPECT_EQ(r, REC_STEP_WRITE_FAILED) << mode;
        EXPECT_EQ(s.state, REC_IDLE);
        EXPECT_EQ(f.written.size(), 2u);
        // In limited mode count is the number of data sets still to go: 10 - 2 = 8. In the other
        // modes it counts the ones written, which is 2.
        EXPECT_EQ(s.count, mode == REC_AUTO_LIMITED ? 8u : 2u) << "only written data sets are counted";
    }
}

TEST(RecTiming, AutotriggeredCountsFramesUpToTheMaximum) {
    rec_session s;
    rec_session_reset(&s);
    fake_file f;
    // In this mode shown starts at 0, whatever interval is given.
    ASSERT_EQ(rec_session_start(&s, REC_AUTOTRIGGERED, 7, 9, 0.0), 0);
    EXPECT_EQ(s.state, REC_STATE_AUTOTRIGGERED);
    EXPECT_EQ(time_record_seconds(&s.shown), 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(rec_autosend_step(&s, fake_write, &f), REC_STEP_INFO);
    // Polling in this mode writes nothing and reports REC_STEP_NONE, however far the clock has
    // advanced.
    EXPECT_EQ(rec_poll_step(&s, 100.0, fake_write, &f), REC_STEP_NONE) << "polls do not record here";
    EXPECT_EQ(f.written, (std::vector<int>{0, 1, 2}));
    // Setting count to the maximum puts the session at its limit without sending that many frames.
    s.count = s.maximum;
    EXPECT_EQ(rec_autosend_step(&s, fake_write, &f), REC_STEP_MAX_REACHED);
    EXPECT_EQ(s.state, REC_IDLE);
    // Manual mode cannot be started as a session. The call returns -1 and the state stays idle.
    EXPECT_EQ(rec_session_start(&s, REC_MANUAL, 1, 1, 0.0), -1) << "manual has no running state";
    EXPECT_EQ(s.state, REC_IDLE);
}
