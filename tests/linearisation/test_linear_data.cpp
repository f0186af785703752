/*
 * Linearisation files and tables without a panel: table generation from
 * files of every shape that matters, the standard curve, the root order and
 * selection, the header reader, the info block and the transfer plan.
 * Links no Qt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "linearisation/linear_data.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty directory under the system temp path, named from the process id and
// the test name so separate tests and parallel runs never share files; TearDown deletes it again.
class LinearFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("korvex-lin-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown, so every test
        // starts from an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode writes the text byte for byte, so CR LF endings and zero bytes reach the file
    // unchanged; returns the full path for the call under test.
    std::string write(const std::string &name, const std::string &text) {
        const std::string path = (dir / name).string();
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    fs::path dir;
};

/* Data lines value(k) for k = 0..n-1, each followed by eol. */
std::string data_lines(int n, const std::function<int(int)> &value, const std::string &eol = "\n") {
    // Builds a file body of n data lines, value(k) on each, every line followed by eol, which may
    // carry trailing columns.
    std::string s;
    for (int k = 0; k < n; k++)
        s += std::to_string(value(k)) + eol;
    return s;
}

int ideal(int k) {
    return 1024 - k;
}

// Six lines, each starting with x; the reader test shows the first five displayed behind fixed
// captions and the sixth dropped.
const char header[] = "x0..10\nxSN 4711\nxLS-10\nxQA\nx2026-12-01\nxsixth field\n";

} // namespace

// Each case is written to its own file and checked for its result code. An accepted file must give
// exactly the table of the plain ideal file. A rejected one must leave the output untouched, which
// the -7 fill detects.
TEST_F(LinearFiles, TableGenerationOverFileShapes) {
    // 1024, then 260 spaces, then 77: only the first 255 characters are read, so the 77 is cut off
    // and the line counts as 1024, the ideal first reading.
    std::string long_first = std::string("1024") + std::string(260, ' ') + "77\n"; // digits beyond column 255
    // Trailing CSV columns, CR LF and a missing final line feed are accepted. A header after 1024
    // values is also ignored. An empty line ends the data early, and a header before the data,
    // text or an int overflow is rejected. All readings at or below 0 give LIN_ERR_SCALE.
    struct {
        const char *name;
        std::string text;
        int result;
    } cases[] = {
        {"exactly 1024 values, no header", data_lines(1024, ideal), LIN_OK},
        {"1024 values and the header", data_lines(1024, ideal) + header, LIN_OK},
        {"CSV lines, CR LF", data_lines(1024, ideal, ";mm;ok\r\n"), LIN_OK},
        {"1023 values", data_lines(1023, ideal), LIN_ERR_SHORT},
        {"empty line before the 1024th value", data_lines(1000, ideal) + "\n" + data_lines(24, ideal),
         LIN_ERR_SHORT},
        {"header before the data", std::string(header) + data_lines(1024, ideal), LIN_ERR_NOT_NUMBER},
        {"text among the values", data_lines(500, ideal) + "n/a\n" + data_lines(600, ideal),
         LIN_ERR_NOT_NUMBER},
        {"all readings 0", data_lines(1024, [](int) { return 0; }), LIN_ERR_SCALE},
        {"all readings negative", data_lines(1024, [](int k) { return -1 - k; }), LIN_ERR_SCALE},
        {"number too big for an int", "99999999999999999999\n" + data_lines(1023, ideal), LIN_ERR_NOT_NUMBER},
        {"last value without a line feed", data_lines(1023, ideal) + "1", LIN_OK},
        {"binary junk", std::string("\x00\xff\x55\x01\n", 5) + data_lines(1024, ideal), LIN_ERR_NOT_NUMBER},
        {"line longer than 255 characters", long_first + data_lines(1023, [](int k) { return 1023 - k; }),
         LIN_OK},
    };
    // The table of the plain ideal file, against which every accepted shape is compared entry by
    // entry.
    int16_t reference[LIN_TABLE_SIZE];
    ASSERT_EQ(lin_table_from_file(write("ideal.txt", data_lines(1024, ideal)).c_str(), LIN_FILE_LINES,
                                  LIN_FULL_SCALE, reference, LIN_TABLE_SIZE, nullptr),
              LIN_OK);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int16_t table[LIN_TABLE_SIZE];
        // Pre-filled with -7 so that a failed call which wrote anything at all is caught at
        // table[0].
        std::fill(table, table + LIN_TABLE_SIZE, int16_t(-7));
        const std::string path = write("case" + std::to_string(n++) + ".txt", c.text);
        EXPECT_EQ(
            lin_table_from_file(path.c_str(), LIN_FILE_LINES, LIN_FULL_SCALE, table, LIN_TABLE_SIZE, nullptr),
            c.result);
        if (c.result == LIN_OK) {
            // Every accepted shape above holds the ideal sensor's readings.
            EXPECT_TRUE(std::equal(table, table + LIN_TABLE_SIZE, reference));
        } else {
            EXPECT_EQ(table[0], -7) << "a failed generation must leave the table alone";
        }
    }
    int16_t table[LIN_TABLE_SIZE];
    // A path that does not exist gives LIN_ERR_OPEN here; the header reader reports the same case
    // as LIN_ERR_MISSING.
    EXPECT_EQ(lin_table_from_file((dir / "missing.txt").c_str(), LIN_FILE_LINES, LIN_FULL_SCALE, table,
                                  LIN_TABLE_SIZE, nullptr),
              LIN_ERR_OPEN);
}

// The fitted cubic is 1/1024 + x with no bend. Inverting p(x) = i / 1024 gives x = (i - 1) / 1024,
// scaled by 32767. For example, entry 513 expects 32767 * 512 / 1024 = 16383.5, truncated to
// 16383, within 1.
TEST_F(LinearFiles, IdealFileGivesTheShiftedIdentityWithinTheFitsRounding) {
    int16_t table[LIN_TABLE_SIZE];
    double c[4];
    ASSERT_EQ(lin_table_from_file(write("ideal.txt", data_lines(1024, ideal)).c_str(), LIN_FILE_LINES,
                                  LIN_FULL_SCALE, table, LIN_TABLE_SIZE, c),
              LIN_OK);
    EXPECT_NEAR(c[0], 1.0 / 1024, 1e-12);
    EXPECT_NEAR(c[1], 1.0, 1e-10);
    EXPECT_NEAR(c[2], 0.0, 1e-10);
    EXPECT_NEAR(c[3], 0.0, 1e-10);
    EXPECT_EQ(table[0], 0) << "the solution for 0 lies below 0";
    for (int i = 1; i < LIN_TABLE_SIZE; i++) {
        const int expected = (int)(32767.0 * (i - 1) / 1024);
        ASSERT_LE(std::abs(table[i] - expected), 1) << "entry " << i;
    }
}

TEST_F(LinearFiles, BentCurveIsInvertedNotCopied) {
    // A sensor that reads (x^2 + x) / 2 of full scale: the table must map
    // the reading back, entry i holding x with p(x) = i / 1024.
    const std::string path = write("bent.txt", data_lines(1024, [](int k) {
                                       const double x = (1023 - k) / 1024.0;
                                       return (int)std::lround(1024 * (x * x + x) / 2);
                                   }));
    int16_t table[LIN_TABLE_SIZE];
    ASSERT_EQ(
        lin_table_from_file(path.c_str(), LIN_FILE_LINES, LIN_FULL_SCALE, table, LIN_TABLE_SIZE, nullptr),
        LIN_OK);
    for (int i : {100, 400, 700, 1000}) {
        // vmax is the file's largest reading, on the first line where x = 1023/1024; the target i
        // / 1024 is scaled by vmax / 1024 onto the file's readings.
        const double t = i / 1024.0,
                     vmax = std::lround(1024 * (1023.0 / 1024 * 1023.0 / 1024 + 1023.0 / 1024) / 2);
        const double y = t * vmax / 1024; // target on the file's scale
        // Solves (x^2 + x) / 2 = y for its non-negative root; the tolerance of 60 out of 32767
        // allows for the cubic fit of a curve that is only quadratic.
        const double x = (-1 + std::sqrt(1 + 8 * y)) / 2;
        EXPECT_NEAR(table[i], 32767 * x, 60) << "entry " << i;
    }
}

TEST_F(LinearFiles, CurveThatTurnsBackIsAcceptedAndStaysInRange) {
    // Rises to a peak at about 0.61 of the range and falls again: the cubic
    // has three real roots for the upper targets and a slope below 0 at the
    // top. Neither ends the generation; every entry stays within 0..32767.
    const std::string path = write("peak.txt", data_lines(1024, [](int k) {
                                       const double x = (1023 - k) / 1024.0;
                                       return (int)std::lround(1000 * (2 * x - 4.0 / 3 * x * x * x / 0.75));
                                   }));
    int16_t table[LIN_TABLE_SIZE];
    double c[4];
    ASSERT_EQ(lin_table_from_file(path.c_str(), LIN_FILE_LINES, LIN_FULL_SCALE, table, LIN_TABLE_SIZE, c),
              LIN_OK);
    // c1 + 2 c2 + 3 c3 is the fitted cubic's derivative at x = 1, the slope at the top of the
    // range.
    EXPECT_LT(c[1] + 2 * c[2] + 3 * c[3], 0.0) << "the slope at the top is below 0";
    int three_roots = 0;
    for (int i = 0; i < LIN_TABLE_SIZE; i++) {
        ASSERT_GE(table[i], 0);
        ASSERT_LE(table[i], LIN_FULL_SCALE);
        // Moving the target into c0 turns p(x) = i / 1024 into a root problem; a root counts as
        // real only with an imaginary part of exactly 0, which lin_cubic_roots gives its real
        // roots.
        const double shifted[4] = {c[0] - i / 1024.0, c[1], c[2], c[3]};
        std::complex<double> r[3];
        int real = 0;
        for (int k = 0, n = lin_cubic_roots(shifted, i / 1024.0, r); k < n; k++)
            real += r[k].imag() == 0.0;
        three_roots += real == 3;
    }
    EXPECT_GT(three_roots, 0);
    EXPECT_LT(table[100], table[500]) << "the rising part is inverted upwards";
}

// Without a file, entry i is 32767 * i / 1024 truncated: 31.99 gives 31, 63.99 gives 63, and 1023
// * 32767 / 1024 = 32735.0009 gives 32735.
TEST(LinearTables, StandardCurve) {
    int16_t table[LIN_TABLE_SIZE];
    lin_default_table(LIN_FULL_SCALE, table, LIN_TABLE_SIZE);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], 31);
    EXPECT_EQ(table[2], 63);
    EXPECT_EQ(table[1023], 32735);
}

// With no root the previous solution stays, and a single root is taken. With two or three, the
// first is kept if negative or if the last root's magnitude exceeds it; otherwise the last is
// taken. For example, {0.4, -0.3} gives 0.3 <= 0.4, so -0.3.
TEST(LinearTables, RootSelectionRule) {
    struct {
        int k;
        double r[3];
        double expected;
    } cases[] = {
        {0, {}, 0.25},              // none: the previous solution stays
        {1, {-0.3}, -0.3},          // one: taken whatever its sign
        {2, {0.4, 0.5}, 0.4},       // |r1| > r0
        {2, {0.4, -0.3}, -0.3},     // |r1| <= r0
        {2, {-0.1, 0.05}, -0.1},    // r0 negative: always kept
        {3, {0.4, 0.0, 0.9}, 0.4},  // |r2| > r0; r1 is not looked at
        {3, {0.4, 2.0, -0.2}, -0.2} // |r2| <= r0
    };
    for (const auto &c : cases)
        EXPECT_EQ(lin_select_root(c.r, c.k, 0.25), c.expected) << "k " << c.k << " r0 " << c.r[0];
}

TEST(LinearTables, RootsComeNearestToTheStartFirstAndRealOnesExactlyReal) {
    // (x - 0.2)(x - 0.5)(x - 0.9) = x^3 - 1.6 x^2 + 0.73 x - 0.09
    const double c[4] = {-0.09, 0.73, -1.6, 1.0};
    std::complex<double> r[3];
    // Roots come sorted by distance from the start 0.45: 0.5 is 0.05 away, 0.2 is 0.25 away and
    // 0.9 is 0.45 away.
    ASSERT_EQ(lin_cubic_roots(c, 0.45, r), 3);
    const double order[3] = {0.5, 0.2, 0.9};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(r[k].real(), order[k], 1e-12);
        EXPECT_EQ(r[k].imag(), 0.0);
    }
    // x^3 - 1: one real root, exactly real, and a complex pair.
    const double cube[4] = {-1, 0, 0, 1};
    ASSERT_EQ(lin_cubic_roots(cube, 1.0, r), 3);
    EXPECT_NEAR(r[0].real(), 1.0, 1e-12);
    EXPECT_EQ(r[0].imag(), 0.0);
    EXPECT_NE(r[1].imag(), 0.0);
    // Leading zeros lower the degree; a constant has no root.
    const double line[4] = {-0.5, 2, 0, 0}, constant[4] = {1, 0, 0, 0};
    // A zero x^2 and x^3 leave -0.5 + 2x, whose only root is 0.25.
    ASSERT_EQ(lin_cubic_roots(line, 0, r), 1);
    EXPECT_EQ(r[0], std::complex<double>(0.25, 0));
    EXPECT_EQ(lin_cubic_roots(constant, 0, r), 0);
    const double broken[4] = {NAN, 1, 0, 0};
    // A NaN coefficient ends the search with an error code instead of a root count.
    EXPECT_EQ(lin_cubic_roots(broken, 0, r), LIN_ERR_ROOTS);
}

// The fraction is clipped to 0..1 and scaled by the full scale with truncation: 0.5 * 32767 =
// 16383.5 gives 16383, and 1.0001 stays at 32767.
TEST(LinearTables, Conversion) {
    const struct {
        double s;
        int expected;
    } cases[] = {{-0.001, 0}, {0.0, 0}, {0.5, 16383}, {1.0, 32767}, {1.0001, 32767}};
    for (const auto &c : cases)
        EXPECT_EQ(lin_convert(c.s, LIN_FULL_SCALE), c.expected) << c.s;
}

TEST_F(LinearFiles, HeaderReader) {
    int16_t x[LIN_FILE_LINES], y[LIN_FILE_LINES];
    lin_file_info info;
    ASSERT_EQ(lin_read_file_info(write("full.txt", data_lines(1024, ideal) + header).c_str(), &info, x, y),
              LIN_OK);
    ASSERT_EQ(info.line_count, 5) << "the sixth header line is not shown";
    EXPECT_STREQ(info.lines[0], "Range [mm]:    0..10");
    EXPECT_STREQ(info.lines[1], "Ser.No.:       SN 4711");
    EXPECT_STREQ(info.lines[4], "Linearized at: 2026-12-01");
    EXPECT_EQ(info.points, 1024);
    // The points are the readings times four: the first reading 1024 gives 4096 and the last
    // reading 1 gives 4; equal x and y give a linear error of exactly 0.
    EXPECT_EQ(x[0], 4096);
    EXPECT_EQ(y[0], 4096);
    EXPECT_EQ(x[1023], 4);
    EXPECT_EQ(y[1023], 4);
    EXPECT_EQ(lin_linear_error(x, y, info.points), 0.0);

    // A short file still gives the points it has; no header, no lines.
    ASSERT_EQ(
        lin_read_file_info(write("short.txt", data_lines(1000, ideal) + "\n" + data_lines(23, ideal)).c_str(),
                           &info, x, y),
        LIN_OK);
    EXPECT_EQ(info.points, 1023) << "an empty line does not stop the header reader";
    EXPECT_EQ(info.line_count, 0);

    // Without arrays only the header is read.
    ASSERT_EQ(lin_read_file_info(write("h.txt", header).c_str(), &info, nullptr, nullptr), LIN_OK);
    // Null arrays make the reader skip the data points, so the count stays 0 while the header
    // lines are still read.
    EXPECT_EQ(info.points, 0);
    EXPECT_EQ(info.line_count, 5);

    EXPECT_EQ(lin_read_file_info((dir / "missing.txt").c_str(), &info, x, y), LIN_ERR_MISSING);
    // A missing path gives LIN_ERR_MISSING, while a path that exists but cannot be read as a file,
    // here the directory, gives LIN_ERR_OPEN.
    EXPECT_EQ(lin_read_file_info(dir.c_str(), &info, x, y), LIN_ERR_OPEN);

    // The default fills placeholder captions and points on a straight line falling by 4 per point:
    // point 10 is 4096 - 40 = 4056.
    lin_default_file_info(&info, x, y);
    EXPECT_STREQ(info.lines[2], "Sensortype:    *****");
    EXPECT_EQ(x[10], 4056);
    EXPECT_EQ(y[10], 4056);
}

// The returned length is what was kept, 255 of the 302 characters; the rest of the line is skipped
// so the next call starts on the next line, and end of file gives -1.
TEST_F(LinearFiles, LongLineIsOneReadingAndCutAt255) {
    const std::string path = write("long.txt", "12" + std::string(300, '7') + "\n" + "5\n");
    std::FILE *f = std::fopen(path.c_str(), "r");
    char line[LIN_LINE_MAX + 1];
    ASSERT_EQ(lin_read_line(f, line, sizeof line), 255);
    EXPECT_EQ(std::strlen(line), 255u);
    ASSERT_EQ(lin_read_line(f, line, sizeof line), 1);
    EXPECT_STREQ(line, "5");
    EXPECT_EQ(lin_read_line(f, line, sizeof line), -1);
    std::fclose(f);
}

// The first text must fit 255 characters plus its zero; 256 are refused before any byte is
// written. The second text starts at byte 256. Words are packed low byte first, so word 128 holds
// 'B' | '\n' << 8. The bytes survive the round trip through words unchanged.
TEST(LinearTables, InfoBlock) {
    uint8_t block[LIN_INFO_BYTES];
    std::memset(block, 0xEE, sizeof block);
    const std::string fits(255, 'a'), too_long(256, 'b');
    EXPECT_EQ(lin_build_info_block(too_long.c_str(), "B\n", block), LIN_ERR_ARGUMENT);
    EXPECT_EQ(block[0], 0xEE) << "a refused text leaves the block alone";
    ASSERT_EQ(lin_build_info_block(fits.c_str(), "B\n", block), LIN_OK);
    EXPECT_EQ(block[254], 'a');
    EXPECT_EQ(block[255], 0);
    EXPECT_EQ(block[256], 'B');
    EXPECT_EQ(block[257], '\n');
    EXPECT_EQ(block[511], 0);
    uint16_t words[LIN_BLOCK_WORDS];
    lin_bytes_to_words(block, words);
    EXPECT_EQ(words[128], 'B' | ('\n' << 8));
    uint8_t back[LIN_INFO_BYTES];
    lin_words_to_bytes(words, back);
    EXPECT_EQ(std::memcmp(block, back, sizeof block), 0);

    char text[LIN_INFO_HALF + 1];
    lin_info_half_text(block + LIN_INFO_HALF, text);
    EXPECT_STREQ(text, "B\n");
    std::memset(block, 'z', LIN_INFO_HALF); // no zero byte: the whole half, nothing beyond
    // With no zero byte, the half text takes all 256 bytes of the half and stops there.
    lin_info_half_text(block, text);
    EXPECT_EQ(std::strlen(text), 256u);
}

// Table a fills the first four parts, 256 words each, so part 1 starts with a[256]. Table b fills
// the next four, ending with b[1023]. The info block goes last, to 0x1300. Each prepared bar value
// is 11 below the one before, and each written value 5.5 below its prepared one, except the last
// at 100.
TEST(LinearTables, TransferPlan) {
    int16_t a[LIN_TABLE_SIZE], b[LIN_TABLE_SIZE];
    uint16_t info[LIN_BLOCK_WORDS] = {0x4241};
    for (int i = 0; i < LIN_TABLE_SIZE; i++)
        a[i] = (int16_t)i, b[i] = (int16_t)(20000 + i);
    lin_part parts[LIN_PARTS];
    lin_transfer_plan(a, b, info, parts);
    const int addresses[LIN_PARTS] = {0x1400, 0x1500, 0x1600, 0x1700, 0x1800, 0x1900, 0x1A00, 0x1B00, 0x1300};
    const double prepared[LIN_PARTS] = {94.5, 83.5, 72.5, 61.5, 50.5, 39.5, 28.5, 17.5, 6.5};
    const double written[LIN_PARTS] = {89.0, 78.0, 67.0, 56.0, 45.0, 34.0, 23.0, 12.0, 100.0};
    for (int p = 0; p < LIN_PARTS; p++) {
        EXPECT_EQ(parts[p].address, addresses[p]);
        EXPECT_DOUBLE_EQ(parts[p].bar_prepared, prepared[p]);
        EXPECT_DOUBLE_EQ(parts[p].bar_written, written[p]);
    }
    EXPECT_EQ(parts[1].words[0], 256);
    EXPECT_EQ(parts[7].words[255], 20000 + 1023);
    EXPECT_EQ(parts[8].words[0], 0x4241);
}
