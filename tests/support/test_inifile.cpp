/*
 * Tests of the settings documents and file syntax: exact bytes written,
 * reading of every line-end style, typed getters and their failure codes,
 * piece splitting and joining, and the safe replacement of the target file
 * (read-only targets, unwritable folders and a full disk leave it untouched
 * and leave no temporary file behind).
 *
 * The file-permission cases run in a child process that has dropped the
 * capabilities with which root ignores file modes, so they mean the same
 * whether the tests run as root or not.
 */
#include "support/inifile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file with exactly these bytes. Binary mode keeps CR, NUL and the other line ends
// untranslated.
void spit(const fs::path &p, const std::string &bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A document that disposes of itself.
struct doc_holder {
    ini_doc *doc;
    // sorted is passed to ini_new. A sorted document keeps its sections in name order, as
    // SortedDocumentKeepsSectionsInNameOrder shows.
    explicit doc_holder(int sorted = 0) : doc(ini_new(sorted)) {}
    ~doc_holder() { ini_dispose(doc); }
    // The implicit conversion lets a holder go straight into any ini_ call.
    operator ini_doc *() const { return doc; }
};

// The explicit size lets NUL bytes inside the text reach the reader, which the NUL line-end cases
// need. A nonzero result is recorded as a test failure, but the test continues.
ini_doc *read_text(doc_holder &d, const std::string &text) {
    EXPECT_EQ(ini_read_from_memory(d, text.data(), text.size()), 0);
    return d;
}

std::string get_string(ini_doc *doc, const char *section, const char *tag, int *rc = nullptr) {
    // A 64 KiB buffer is far larger than any value in these tests, so no value is cut here. The
    // result is the text up to the first NUL.
    std::vector<char> buf(1 << 16, 'x');
    int r = ini_get_string(doc, section, tag, buf.data(), int(buf.size()));
    // rc receives the getter's return code. In these tests that is 1 for a value, 0 for an empty
    // or missing item, or an error code.
    if (rc) *rc = r;
    return buf.data();
}

// Everything a reader can see of a document, one line per section and item,
// values in string-getter form with the item's line number.
std::string dump(ini_doc *doc, bool with_lines = true) {
    std::string out;
    char name[512], tag[512];
    // Sections and items are numbered from 1 through their count inclusive.
    for (int s = 1; s <= ini_section_count(doc); s++) {
        ini_section_name(doc, s, name, sizeof name);
        out += "[" + std::string(name) + "]\n";
        for (int i = 1; i <= ini_item_count(doc, name); i++) {
            ini_item_tag(doc, name, i, tag, sizeof tag);
            // Values go through the string getter, so escapes appear decoded and piece items
            // appear joined.
            out += std::string(tag) + "=" + get_string(doc, name, tag);
            if (with_lines) out += " @" + std::to_string(ini_item_line(doc, name, tag));
            out += "\n";
        }
    }
    return out;
}

std::vector<std::string> leftover_temp_files(const fs::path &dir) {
    std::vector<std::string> found;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("ini$$", 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

// Runs fn in a child process and returns its result; INT32_MIN when the child
// died. With drop_override the child first gives up the capabilities that let
// root write to read-only files and into read-only folders.
int in_child(bool drop_override, const std::function<int()> &fn) {
    int pipefd[2];
    // A failed pipe is reported with the same INT32_MIN as a child that died.
    if (pipe(pipefd) != 0) return INT32_MIN;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        // INT32_MIN + 1 marks a child that could not drop its capabilities, kept apart from
        // INT32_MIN, which marks a child that died.
        int result = INT32_MIN + 1;
        bool ready = true;
        if (drop_override) {
            // Version 3 of the header with pid 0 addresses the calling process. Version 3 uses two
            // data words, which hold 64 capability bits.
            __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2];
            ready = syscall(SYS_capget, &hdr, data) == 0;
            // cap / 32 picks the data word and cap % 32 the bit within it. For example, CAP_FOWNER
            // is 3, which is bit 3 of data[0]. Clearing the permitted bit as well keeps the child
            // from raising the capability again.
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
                data[cap / 32].effective &= ~(1u << (cap % 32));
                data[cap / 32].permitted &= ~(1u << (cap % 32));
            }
            // capset is attempted only if capget succeeded, and fn runs only if both did.
            ready = ready && syscall(SYS_capset, &hdr, data) == 0;
        }
        if (ready) result = fn();
        // _exit ends the child without running destructors or flushing stdio buffers inherited
        // from the parent, so the parent's output is not repeated. The exit status is never read.
        if (write(pipefd[1], &result, sizeof result) != sizeof result) _exit(1);
        _exit(0);
    }
    // Closing the write end in the parent means a child that dies before writing gives a short
    // read, which yields INT32_MIN.
    close(pipefd[1]);
    int result = INT32_MIN;
    if (pid < 0 || read(pipefd[0], &result, sizeof result) != sizeof result) result = INT32_MIN;
    close(pipefd[0]);
    // Reaps the child after its result has been read. There is no child to wait for if fork
    // failed.
    if (pid > 0) waitpid(pid, nullptr, 0);
    return result;
}

// Gives each test its own fresh folder under /tmp and removes it afterwards.
class IniFile : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/test_inifile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // A test may leave the folder at mode 0555. Write permission is restored first so that
        // remove_all can delete its entries; the error_code keeps a failure from throwing.
        chmod(dir.c_str(), 0755);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const char *name) const { return (dir / name).string(); }
};

// ---------------------------------------------------------------------------
// Writing

TEST_F(IniFile, WritesExactBytes) {
    doc_holder d;
    // Every put returns 0 on success.
    ASSERT_EQ(ini_put_int(d, "General", "Count", -42), 0);
    ASSERT_EQ(ini_put_uint(d, "General", "Mask", 4294967295ul), 0);
    // Any nonzero value is written as True.
    ASSERT_EQ(ini_put_bool(d, "General", "Enabled", 7), 0);
    ASSERT_EQ(ini_put_bool(d, "General", "Hidden", 0), 0);
    ASSERT_EQ(ini_put_string(d, "General", "Name", "Unit 1"), 0);
    ASSERT_EQ(ini_put_double(d, "Numbers", "Tenth", 0.1), 0);
    // One third is written with 16 significant digits, and 0.1 in its short form.
    ASSERT_EQ(ini_put_double(d, "Numbers", "Third", 1.0 / 3.0), 0);
    ASSERT_EQ(ini_put_double(d, "Numbers", "Big", 1e20), 0);
    ASSERT_EQ(ini_put_double(d, "Numbers", "Small", -2.5e-7), 0);
    // Infinities are written as +Inf and -Inf.
    ASSERT_EQ(ini_put_double(d, "Numbers", "Up", HUGE_VAL), 0);
    ASSERT_EQ(ini_put_double(d, "Numbers", "Down", -HUGE_VAL), 0);
    ASSERT_EQ(ini_put_string(d, "Empty", "Text", ""), 0);
    ASSERT_EQ(ini_write_to_file(d, path("out.ini").c_str()), 0);

    // Each item is "tag = value" ending in CR LF. Strings are quoted, each section is followed by
    // a blank line, and an unsorted document keeps sections and items in insertion order.
    EXPECT_EQ(slurp(dir / "out.ini"), "[General]\r\n"
                                      "Count = -42\r\n"
                                      "Mask = 4294967295\r\n"
                                      "Enabled = True\r\n"
                                      "Hidden = False\r\n"
                                      "Name = \"Unit 1\"\r\n"
                                      "\r\n"
                                      "[Numbers]\r\n"
                                      "Tenth = 0.1\r\n"
                                      "Third = 0.3333333333333333\r\n"
                                      "Big = 1e+20\r\n"
                                      "Small = -2.5e-07\r\n"
                                      "Up = +Inf\r\n"
                                      "Down = -Inf\r\n"
                                      "\r\n"
                                      "[Empty]\r\n"
                                      "Text = \"\"\r\n"
                                      "\r\n");
    EXPECT_TRUE(leftover_temp_files(dir).empty());
}

TEST_F(IniFile, EscapedStringIsOneLineAndReadsBackIdentical) {
    // The value holds a quote, a backslash, tab, LF, CR, two control bytes, a byte above 0x7F and
    // a blank.
    const std::string value = "say \"hi\"\\path\tcol\nnext\rret\x01\x7f\xb5 end";
    doc_holder d;
    ASSERT_EQ(ini_put_string(d, "S", "Text", value.c_str()), 0);
    ASSERT_EQ(ini_write_to_file(d, path("e.ini").c_str()), 0);
    // Quote, backslash, tab, LF and CR get backslash escapes, and the two control bytes get \x
    // escapes. The byte above 0x7F is written as it stands, so the whole value stays on one line.
    EXPECT_EQ(slurp(dir / "e.ini"),
              "[S]\r\nText = \"say \\\"hi\\\"\\\\path\\tcol\\nnext\\rret\\x01\\x7f\xb5 end\"\r\n\r\n");

    doc_holder back;
    ASSERT_EQ(ini_read_from_file(back, path("e.ini").c_str()), 0);
    int rc = 0;
    EXPECT_EQ(get_string(back, "S", "Text", &rc), value);
    EXPECT_EQ(rc, 1);
    // The reported length is that of the unescaped value, not of the escaped text in the file.
    EXPECT_EQ(ini_get_string_length(back, "S", "Text"), int(value.size()));
}

TEST_F(IniFile, LongStringIsSplitIntoLineItemsAndJoinedOnRead) {
    // 200 characters; the backslash at 79 makes its escape straddle the first
    // piece boundary, which the join must restore.
    std::string value;
    for (int i = 0; i < 200; i++)
        value += char('a' + i % 26);
    // Doubled on write, this backslash occupies escaped positions 79 and 80. The first
    // 80-character piece therefore ends in the middle of the escape.
    value[79] = '\\';
    doc_holder d;
    ASSERT_EQ(ini_put_string(d, "S", "Before", "b"), 0);
    ASSERT_EQ(ini_put_string(d, "S", "Path", value.c_str()), 0);
    ASSERT_EQ(ini_put_string(d, "S", "After", "a"), 0);
    ASSERT_EQ(ini_write_to_file(d, path("long.ini").c_str()), 0);

    // The escaped text is 201 characters long, so the pieces hold 80, 80 and 41 characters.
    std::string escaped = value.substr(0, 79) + "\\\\" + value.substr(80);
    std::string expected = "[S]\r\nBefore = \"b\"\r\n";
    expected += "Path Line0001 = \"" + escaped.substr(0, 80) + "\"\r\n";
    expected += "Path Line0002 = \"" + escaped.substr(80, 80) + "\"\r\n";
    expected += "Path Line0003 = \"" + escaped.substr(160) + "\"\r\n";
    expected += "After = \"a\"\r\n\r\n";
    EXPECT_EQ(slurp(dir / "long.ini"), expected);

    doc_holder back;
    ASSERT_EQ(ini_read_from_file(back, path("long.ini").c_str()), 0);
    // Read back, the pieces join into one item named Path in its original place, with the escape
    // restored.
    EXPECT_EQ(dump(back, false), "[S]\nBefore=b\nPath=" + value + "\nAfter=a\n");
    EXPECT_EQ(ini_item_line(back, "S", "path"), 3);
}

TEST_F(IniFile, RoundTripsEdgesOfTheSyntax) {
    doc_holder d;
    std::string blanks = "   ";
    std::string long_text(500, ' ');
    long_text += "x";
    ASSERT_EQ(ini_put_string(d, "S", "Blanks", blanks.c_str()), 0);       // blanks inside quotes are content
    ASSERT_EQ(ini_put_string(d, "S", "LongBlank", long_text.c_str()), 0); // pieces of only blanks
    // These tags have the form of pieces. The round trip below must still keep them as two
    // separate items.
    ASSERT_EQ(ini_put_string(d, "S", "Mode Line1", "looks like a piece"), 0);
    ASSERT_EQ(ini_put_int(d, "S", "Mode Line2", 5), 0);
    // A 160-character tag is accepted, while 161 is rejected in RejectsNamesTheFileCannotHold.
    // With a 300-character value it must still fit into 255-character lines.
    std::string long_tag(160, 't');
    ASSERT_EQ(ini_put_string(d, "S", long_tag.c_str(), std::string(300, 'v').c_str()), 0);
    ASSERT_EQ(ini_put_string(d, "Scanrate (\xb5s)", "Value", "20"), 0);
    ASSERT_EQ(ini_write_to_file(d, path("edge.ini").c_str()), 0);

    std::string bytes = slurp(dir / "edge.ini");
    size_t start = 0, end;
    // Every written line, without its CR LF, is at most 255 bytes long.
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        EXPECT_LE(end - start, 255u) << "line starting at " << start;
        start = end + 2;
    }
    doc_holder back;
    ASSERT_EQ(ini_read_from_file(back, path("edge.ini").c_str()), 0);
    EXPECT_EQ(dump(back, false), dump(d, false));
    int v = 0;
    EXPECT_EQ(ini_get_int(back, "S", "mode line2", &v), 1);
    EXPECT_EQ(v, 5);
}

TEST_F(IniFile, DoublesReadBackAsWritten) {
    // The largest doubles need a 17th digit: rounded to 16 they overflow.
    const double values[] = {0.1,     1.0 / 3.0, DBL_MAX, -DBL_MAX,
                             DBL_MIN, 4.9e-324,  -0.0,    123456789012345678.0};
    doc_holder d;
    for (size_t i = 0; i < std::size(values); i++)
        ASSERT_EQ(ini_put_double(d, "D", ("v" + std::to_string(i)).c_str(), values[i]), 0);
    ASSERT_EQ(ini_write_to_file(d, path("d.ini").c_str()), 0);
    doc_holder back;
    ASSERT_EQ(ini_read_from_file(back, path("d.ini").c_str()), 0);
    for (size_t i = 0; i < std::size(values); i++) {
        double x = 0;
        ASSERT_EQ(ini_get_double(back, "D", ("v" + std::to_string(i)).c_str(), &x), 1) << values[i];
        // The tolerance is relative. For zero, negative zero and 4.9e-324 it is 0 (the product
        // underflows for the last), so those values must read back exactly.
        EXPECT_LE(std::fabs(x - values[i]), std::fabs(values[i]) * 1e-15) << values[i];
    }
    EXPECT_NE(slurp(dir / "d.ini").find("v0 = 0.1\r\n"), std::string::npos);
}

TEST_F(IniFile, ItemReadFromFileWithHugeTagIsWrittenInShorterPieces) {
    // A hand-edited file may hold a tag too long for " = " plus 80 characters
    // on one line; the writer then uses shorter pieces instead of losing text.
    std::string tag(200, 'k');
    // A 200-character tag with a 50-character value, read from hand-written text rather than put,
    // so no name-length check applies.
    std::string text = "[S]\n" + tag + "=" + std::string(50, 'v') + "\n";
    doc_holder d;
    read_text(d, text);
    ASSERT_EQ(ini_write_to_file(d, path("t.ini").c_str()), 0);
    doc_holder back;
    ASSERT_EQ(ini_read_from_file(back, path("t.ini").c_str()), 0);
    EXPECT_EQ(get_string(back, "S", tag.c_str()), std::string(50, 'v'));

    // A blank tag cannot be written as pieces: the write fails and says why.
    doc_holder blank;
    // 100 characters are more than one 80-character piece, so the value has to be split, and
    // pieces need a tag to carry their numbers.
    read_text(blank, "[S]\n=" + std::string(100, 'v') + "\n");
    EXPECT_EQ(ini_write_to_file(blank, path("t.ini").c_str()), INI_ERR_INVALID_NAME);
    doc_holder unchanged;
    // The failed write left the file from the earlier write in place.
    ASSERT_EQ(ini_read_from_file(unchanged, path("t.ini").c_str()), 0);
    EXPECT_EQ(get_string(unchanged, "S", tag.c_str()), std::string(50, 'v'));
    EXPECT_TRUE(leftover_temp_files(dir).empty());
}

// ---------------------------------------------------------------------------
// Document operations

TEST(IniDoc, PutTwiceKeepsOneItemInPlaceOfTheFirst) {
    doc_holder d;
    ini_put_int(d, "S", "A", 1);
    ini_put_int(d, "S", "B", 2);
    ini_put_int(d, "S", "C", 3);
    // " a " matches A when case and the surrounding blanks are ignored. The item keeps A's
    // position but takes the new spelling and value.
    ini_put_int(d, "S", " a ", 10);
    EXPECT_EQ(dump(d, false), "[S]\n a =10\nB=2\nC=3\n");

    // Duplicates read from a file are all replaced by the one new item.
    doc_holder f;
    // A, a and the second A all match. The put keeps the first position and drops the other two.
    read_text(f, "[S]\nA=1\nB=2\na=3\nC=4\nA=5\n");
    ASSERT_EQ(ini_put_string(f, "S", "A", "new"), 0);
    EXPECT_EQ(dump(f, false), "[S]\nA=new\nB=2\nC=4\n");
    EXPECT_EQ(ini_item_line(f, "S", "A"), 0);
    EXPECT_EQ(ini_item_line(f, "S", "C"), 5);
}

TEST(IniDoc, SectionAndTagMatchIgnoresCaseAndSurroundingBlanks) {
    doc_holder d;
    // The section name has a trailing blank and a byte above 0x7F, and the item has blanks around
    // its tag and value.
    read_text(d, "[chana timer ]\r\n  value  =  17  \r\n[Scanrate (\xb5s)]\r\nValue = 20\r\n");
    int v = 0;
    EXPECT_EQ(ini_get_int(d, "ChanA Timer", "Value", &v), 1);
    EXPECT_EQ(v, 17);
    EXPECT_EQ(ini_section_exists(d, " CHANA TIMER"), 1);
    EXPECT_EQ(ini_section_exists(d, "ChanATimer"), 0); // inner blanks count
    // The lookup matches this name with S in place of s, ignoring case.
    EXPECT_EQ(ini_get_int(d, "scanrate (\xb5S)", "VALUE", &v), 1);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(ini_item_count(d, "chana timer"), 1);

    // A put into the same section under another spelling adds no section.
    ini_put_int(d, "CHANA TIMER", "Other", 1);
    EXPECT_EQ(ini_section_count(d), 2);
}

TEST(IniDoc, SortedDocumentKeepsSectionsInNameOrder) {
    doc_holder sorted(1), plain(0);
    for (doc_holder *d : {&sorted, &plain}) {
        ini_put_int(*d, "beta", "x", 1);
        ini_put_int(*d, "Alpha", "x", 1);
        // Reading into a document that already has content merges with it: [alpha] joins Alpha,
        // and Gamma is added.
        read_text(*d, "[Gamma]\nx=1\n[alpha]\ny=2\n");
    }
    // The sorted order ignores case (Alpha, beta, Gamma). The unsorted document keeps
    // first-insertion order.
    EXPECT_EQ(dump(sorted, false), "[Alpha]\nx=1\ny=2\n[beta]\nx=1\n[Gamma]\nx=1\n");
    EXPECT_EQ(dump(plain, false), "[beta]\nx=1\n[Alpha]\nx=1\ny=2\n[Gamma]\nx=1\n");
}

TEST(IniDoc, RejectsNamesTheFileCannotHold) {
    doc_holder d;
    struct {
        const char *section, *tag;
        int rc;
    } cases[] = {
        {"S", "T", 0},
        {"S ]x", "T", INI_ERR_INVALID_NAME},
        {"S\n", "T", INI_ERR_INVALID_NAME},
        {"S", "a=b", INI_ERR_INVALID_NAME},
        {"S", " [x", INI_ERR_INVALID_NAME},
        {"S", ";x", INI_ERR_INVALID_NAME},
        {"S", "  ", INI_ERR_INVALID_NAME},
        {"S", "a\rb", INI_ERR_INVALID_NAME},
        {nullptr, "T", INI_ERR_MISSING_ARGUMENT},
        {"S", nullptr, INI_ERR_MISSING_ARGUMENT},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini_put_int(d, c.section, c.tag, 1), c.rc)
            << (c.section ? c.section : "null") << " / " << (c.tag ? c.tag : "null");
    // A 254-character section name and a 161-character tag are too long.
    EXPECT_EQ(ini_put_int(d, std::string(254, 's').c_str(), "T", 1), INI_ERR_INVALID_NAME);
    EXPECT_EQ(ini_put_int(d, "S", std::string(161, 't').c_str(), 1), INI_ERR_INVALID_NAME);
    EXPECT_EQ(ini_put_string(d, "S", "T", nullptr), INI_ERR_MISSING_ARGUMENT);
    EXPECT_EQ(ini_put_int(nullptr, "S", "T", 1), INI_ERR_MISSING_ARGUMENT);
    // Only the one valid put reached the document.
    EXPECT_EQ(dump(d, false), "[S]\nT=1\n");
}

TEST(IniDoc, NameAndTagGettersCountFromOneAndTruncate) {
    doc_holder d;
    read_text(d, "[First Section]\nTag=1\n[Second]\n");
    // Six bytes hold five characters and the NUL, so "First Section" comes back as "First" and
    // still returns 1.
    char buf[6];
    EXPECT_EQ(ini_section_name(d, 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "First");
    // Index 3 is past the last section. The call returns 0 and leaves an empty string.
    EXPECT_EQ(ini_section_name(d, 3, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // Index 0 is not valid because numbering starts at 1.
    EXPECT_EQ(ini_section_name(d, 0, buf, sizeof buf), 0);
    EXPECT_EQ(ini_item_tag(d, "first section", 1, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Tag");
    EXPECT_EQ(ini_item_tag(d, "first section", 2, buf, sizeof buf), 0);
    EXPECT_EQ(ini_item_count(d, "Second"), 0);
    EXPECT_EQ(ini_section_exists(d, "Second"), 1);
    // A zero-sized buffer is reported as a missing argument.
    EXPECT_EQ(ini_section_name(d, 1, buf, 0), INI_ERR_MISSING_ARGUMENT);
}

// ---------------------------------------------------------------------------
// Getters

TEST(IniGet, ConversionResultsAndUntouchedDestinations) {
    doc_holder d;
    read_text(d, "[V]\n"
                 "plain = 42\n"
                 "spaced = \" -17 \"\n"
                 "plus = +5\n"
                 "trailing = 12abc\n"
                 "twosigns = --5\n"
                 "inner = 1 2\n"
                 "max = 2147483647\n"
                 "over = 2147483648\n"
                 "min = -2147483648\n"
                 "under = -2147483649\n"
                 "huge = 99999999999999999999999\n"
                 "empty =\n"
                 "blank = \"   \"\n"
                 "real = 2.5e3\n"
                 "realbad = 1.5x\n"
                 "exp = 1e\n"
                 "pinf = +INF\n"
                 "minf = -inf\n"
                 "hex = 0x10\n"
                 "tiny = -1e-400\n"
                 "tinymantissa = 0.000001e-320\n"
                 "toolarge = 1e400\n"
                 "largemantissa = 1000000e303\n"
                 "yes = TRUE\n"
                 "no = false\n"
                 "maybe = yes\n");
    // Every destination starts at a known value, so the table can show that it is left untouched
    // when the result is 0 or an error.
    const int keep = 12345;
    struct {
        const char *tag;
        int rc;
        int value;
    } ints[] = {
        {"plain", 1, 42},          {"spaced", 1, -17},        {"plus", 1, 5},
        {"trailing", -5021, keep}, {"twosigns", -5021, keep}, {"inner", -5021, keep},
        {"max", 1, 2147483647},    {"over", -5021, keep},     {"min", 1, -2147483647 - 1},
        {"under", -5021, keep},    {"huge", -5021, keep},     {"empty", 0, keep},
        {"blank", 0, keep},        {"missing", 0, keep},      {"real", -5021, keep},
    };
    for (const auto &c : ints) {
        int v = keep;
        EXPECT_EQ(ini_get_int(d, "V", c.tag, &v), c.rc) << c.tag;
        EXPECT_EQ(v, c.value) << c.tag;
    }
    int v = keep;
    EXPECT_EQ(ini_get_int(d, "NoSuchSection", "plain", &v), 0);
    EXPECT_EQ(v, keep);

    struct {
        const char *tag;
        int rc;
        unsigned value;
    } uints[] = {
        {"plain", 1, 42}, {"over", 1, 2147483648u}, {"min", -5021, 7}, {"huge", -5021, 7}, {"empty", 0, 7}};
    for (const auto &c : uints) {
        unsigned u = 7;
        EXPECT_EQ(ini_get_uint(d, "V", c.tag, &u), c.rc) << c.tag;
        EXPECT_EQ(u, c.value) << c.tag;
    }

    struct {
        const char *tag;
        int rc;
        double value;
    } doubles[] = {
        {"real", 1, 2500.0},       {"plain", 1, 42.0},        {"spaced", 1, -17.0},
        {"pinf", 1, HUGE_VAL},     {"minf", 1, -HUGE_VAL},    {"realbad", -5023, 0.25},
        {"exp", -5023, 0.25},      {"hex", -5023, 0.25},      {"tiny", 1, -0.0},
        {"tinymantissa", 1, 0.0},  {"toolarge", -5023, 0.25}, {"largemantissa", -5023, 0.25},
        {"trailing", -5023, 0.25}, {"empty", 0, 0.25},        {"missing", 0, 0.25},
    };
    for (const auto &c : doubles) {
        double x = 0.25;
        EXPECT_EQ(ini_get_double(d, "V", c.tag, &x), c.rc) << c.tag;
        EXPECT_EQ(x, c.value) << c.tag;
    }

    struct {
        const char *tag;
        int rc;
        int value;
    } bools[] = {{"yes", 1, 1}, {"no", 1, 0}, {"maybe", -5024, 9}, {"plain", -5024, 9}, {"empty", 0, 9}};
    for (const auto &c : bools) {
        int b = 9;
        EXPECT_EQ(ini_get_bool(d, "V", c.tag, &b), c.rc) << c.tag;
        EXPECT_EQ(b, c.value) << c.tag;
    }
}

TEST(IniGet, StringGetterUnescapesTruncatesAndClearsOnMissing) {
    doc_holder d;
    read_text(d, "[S]\n"
                 "quoted = \"a\\x41\\q\\\\\\\"z\"\n"
                 "raw = C:\\dir\\file\n"
                 "badhex = \"\\xZ1\\x4\"\n"
                 "empty = \"\"\n"
                 "blank =    \n");
    int rc;
    EXPECT_EQ(get_string(d, "S", "quoted", &rc), "aAq\\\"z");
    EXPECT_EQ(rc, 1);
    // Backslashes in unquoted text are not escapes.
    EXPECT_EQ(get_string(d, "S", "raw", &rc), "C:\\dir\\file"); // unquoted text is taken as it stands
    // A \x without two hex digits loses only its backslash: \xZ1 becomes xZ1 and \x4 becomes x4.
    EXPECT_EQ(get_string(d, "S", "badhex", &rc), "xZ1x4");
    // An empty quoted value, a blank value and a missing item all give an empty string, result 0
    // and length 0.
    for (const char *tag : {"empty", "blank", "missing"}) {
        EXPECT_EQ(get_string(d, "S", tag, &rc), "") << tag;
        EXPECT_EQ(rc, 0) << tag;
        EXPECT_EQ(ini_get_string_length(d, "S", tag), 0) << tag;
    }
    // The value is cut to three characters plus the NUL, and the getter still returns 1.
    char small[4] = "zzz";
    EXPECT_EQ(ini_get_string(d, "S", "raw", small, sizeof small), 1);
    EXPECT_STREQ(small, "C:\\");
    // Six is the unescaped length: a, A, q, backslash, quote, z.
    EXPECT_EQ(ini_get_string_length(d, "S", "quoted"), 6);
    EXPECT_EQ(ini_get_string(d, "S", "raw", small, 0), INI_ERR_MISSING_ARGUMENT);
}

// ---------------------------------------------------------------------------
// Reading

TEST(IniRead, LineEndStylesReadTheSame) {
    const char *lines[] = {"; comment",         "[Sec]",   "A = 1", "", "  ; indented comment", "B = \"two\"",
                           "no separator here", "[Other]", "C=3"};
    std::string reference;
    // CR LF, LF, LF CR, CR, NUL, and NUL followed by LF.
    const std::string endings[] = {"\r\n", "\n", "\n\r", "\r", std::string(1, '\0'), std::string("\0\n", 2)};
    for (const std::string &ending : endings) {
        std::string text;
        for (const char *l : lines)
            text += l + ending;
        doc_holder d;
        read_text(d, text);
        std::string seen = dump(d);
        // The first ending's dump becomes the reference that every other ending must match.
        if (reference.empty()) reference = seen;
        EXPECT_EQ(seen, reference) << "line end starting with byte " << int(ending[0]);
    }
    EXPECT_EQ(reference, "[Sec]\nA=1 @3\nB=two @6\n[Other]\nC=3 @9\n");

    // Equal terminators back to back end two lines; a lone last line counts.
    doc_holder d;
    read_text(d, "[S]\r\rA=1\n\nB=2\n\r\n\rC=3");
    EXPECT_EQ(dump(d), "[S]\nA=1 @3\nB=2 @5\nC=3 @7\n");
}

TEST(IniRead, LongLinesAreCutAtTwoHundredFiftyFiveCharacters) {
    std::string text = "[S]\nlong=" + std::string(300, 'v') + "\nnext=1\nbefore section=ignored\n";
    // Lines: 1 orphan (before any section), 2 [S], 3 long, 4 next, 5 "before section", 6 a 10 MiB
    // line, 7 last without a line end.
    text = "orphan=1\n" + text + "huge=" + std::string(10 << 20, 'h') + "\nlast=2";
    doc_holder d;
    read_text(d, text);
    // The line is cut at 255 characters, and "long=" takes 5 of them, leaving 250 for the value.
    EXPECT_EQ(get_string(d, "S", "long"), std::string(255 - 5, 'v'));
    EXPECT_EQ(get_string(d, "S", "huge"), std::string(255 - 5, 'h'));
    EXPECT_EQ(ini_item_line(d, "S", "next"), 4);
    EXPECT_EQ(ini_item_line(d, "S", "last"), 7);
    EXPECT_EQ(ini_section_count(d), 1); // the item before the first section went nowhere
    // The five items are long, next, "before section", huge and last.
    EXPECT_EQ(ini_item_count(d, "S"), 5);
}

// The file reader takes 64 KiB blocks: a line, a cut line or a CR LF pair
// split between two blocks reads as it does from memory in one piece.
TEST_F(IniFile, BlockBoundaryFallsAnywhereInALine) {
    const std::string tail =
        "A=1\r\nLong=" + std::string(300, 'v') + "\r\n\r\nB Line1=\"x\"\n\rB Line2=y\rC=3";
    // Every position from the start of the tail through its end is tried, including cuts inside CR
    // LF, inside the long line and between pieces.
    for (size_t at = 0; at <= tail.size(); at++) {
        // "[S]\n;" is 5 bytes and the dashes are followed by "\n", so exactly 65536 - at bytes
        // come before the tail. The first 64 KiB block therefore ends at bytes into the tail.
        std::string text = "[S]\n;" + std::string(65536 - 6 - at, '-') + "\n" + tail;
        ASSERT_EQ(text.size() - tail.size(), 65536 - at);
        spit(path("b.ini"), text);
        doc_holder from_file, from_memory;
        ASSERT_EQ(ini_read_from_file(from_file, path("b.ini").c_str()), 0);
        read_text(from_memory, text);
        ASSERT_EQ(dump(from_file), dump(from_memory)) << "block ends " << at << " bytes into the tail";
    }
    doc_holder d;
    ASSERT_EQ(ini_read_from_file(d, path("b.ini").c_str()), 0);
    EXPECT_EQ(dump(d), "[S]\nA=1 @3\nLong=" + std::string(250, 'v') + " @4\nB=xy @6\nC=3 @8\n");
}

TEST(IniRead, JoinsOnlyRunsOfPiecesNumberedFromOne) {
    doc_holder d;
    // A's first two pieces join, matching in any case. Line0004 does not continue the run after
    // 0002, and a run must start at 1. A lone first piece (C, D) is still renamed. E's piece does
    // not continue D, and Fline0001 lacks the blank before Line.
    read_text(d, "[S]\n"
                 "A Line0001 = \"ab\"\n"
                 "a line0002 = \"cd\"\n"
                 "A Line0004 = \"skipped number ends the run\"\n"
                 "B Line0002 = \"no first piece\"\n"
                 "C Line1 = one\n"
                 "D Line0001 = \"d1\"\n"
                 "E Line0002 = \"other tag ends the run\"\n"
                 "Fline0001 = \"no blank before Line\"\n");
    EXPECT_EQ(dump(d, false), "[S]\n"
                              "A=abcd\n"
                              "A Line0004=skipped number ends the run\n"
                              "B Line0002=no first piece\n"
                              "C=one\n"
                              "D=d1\n"
                              "E Line0002=other tag ends the run\n"
                              "Fline0001=no blank before Line\n");
    // The joined A takes the line of its first piece.
    EXPECT_EQ(ini_item_line(d, "S", "A"), 2);
}

// Pieces quoted differently join into an unquoted value that may begin with
// a double quote or a blank; written as it stands, it would read back as
// another value (found by the round-trip fuzz target).
TEST(IniRead, PiecesQuotedDifferentlyReadBackAsTheyWereRead) {
    doc_holder d;
    // Q joins an empty piece with a quoted value that starts with blanks, and R joins to a value
    // that ends in blanks. Joined values like these must be written so that reading them again
    // gives the same text.
    read_text(d, "[S]\n"
                 "P Line0001 =\n"
                 "P Line0002 = \"\"\\vv\n"
                 "Q Line0001 =\n"
                 "Q Line0002 = \"  x\"\n"
                 "R Line0001 = ab\n"
                 "R Line0002 = \"cd  \"\n");
    const std::string as_read = dump(d, false);
    EXPECT_EQ(as_read, "[S]\nP=\"\\vv\nQ=  x\nR=abcd  \n");
    char *text = nullptr;
    size_t size = 0;
    // The writer allocates the text, and it is released with ini_free_text once it has been read.
    ASSERT_EQ(ini_write_to_memory(d, &text, &size), 0);
    doc_holder back;
    EXPECT_EQ(ini_read_from_memory(back, text, size), 0);
    ini_free_text(text);
    EXPECT_EQ(dump(back, false), as_read);
}

TEST_F(IniFile, ReadFailuresAreReported) {
    doc_holder d;
    // A missing file fails to open. A folder opens but cannot be read, and a null path is a
    // missing argument.
    EXPECT_EQ(ini_read_from_file(d, path("missing.ini").c_str()), INI_ERR_OPEN_FOR_READING);
    EXPECT_EQ(ini_read_from_file(d, dir.c_str()), INI_ERR_READING);
    EXPECT_EQ(ini_read_from_file(d, nullptr), INI_ERR_MISSING_ARGUMENT);
    // None of the failed reads added anything to the document.
    EXPECT_EQ(ini_section_count(d), 0);
    EXPECT_STREQ(ini_error_text(INI_ERR_OPEN_FOR_READING), "Could Not Open File For Reading");
    EXPECT_STREQ(ini_error_text(INI_ERR_INVALID_BOOLEAN), "Invalid Boolean Value");
}

// ---------------------------------------------------------------------------
// Replacing the target

TEST_F(IniFile, ReplacesTargetKeepingItsModeAndLinks) {
    spit(dir / "real.ini", "[Old]\r\nX = 1\r\n");
    chmod((dir / "real.ini").c_str(), 0640);
    // A relative link in the same folder. Writing through it must replace the linked file's
    // content and leave the link as a link.
    fs::create_symlink("real.ini", dir / "link.ini");
    doc_holder d;
    ini_put_int(d, "New", "Y", 2);
    ASSERT_EQ(ini_write_to_file(d, path("link.ini").c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(slurp(dir / "real.ini"), "[New]\r\nY = 2\r\n\r\n");
    struct stat st;
    ASSERT_EQ(stat((dir / "real.ini").c_str(), &st), 0);
    // The replaced file keeps its 0640 mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(leftover_temp_files(dir).empty());

    // A bare file name is written in the current folder.
    fs::path old_cwd = fs::current_path();
    // The working folder is changed so that a bare name is written there, then restored.
    fs::current_path(dir);
    EXPECT_EQ(ini_write_to_file(d, "bare.ini"), 0);
    fs::current_path(old_cwd);
    EXPECT_EQ(slurp(dir / "bare.ini"), "[New]\r\nY = 2\r\n\r\n");
}

TEST_F(IniFile, ReadOnlyTargetIsRefusedAndUntouched) {
    const std::string old_bytes = "[Old]\r\nX = 1\r\n";
    spit(dir / "ro.ini", old_bytes);
    chmod((dir / "ro.ini").c_str(), 0444);
    doc_holder d;
    ini_put_int(d, "New", "Y", 2);
    std::string target = path("ro.ini");

    // Check first that the child really cannot write the file, then the write.
    int can_open = in_child(true, [&] {
        FILE *f = std::fopen(target.c_str(), "r+b");
        if (f) std::fclose(f);
        return f ? 1 : 0;
    });
    ASSERT_EQ(can_open, 0) << "dropping the override capabilities did not take effect";
    // The child writes from its own copy of the document, made at the fork.
    EXPECT_EQ(in_child(true, [&] { return ini_write_to_file(d, target.c_str()); }), INI_ERR_ACCESS_DENIED);
    EXPECT_EQ(slurp(dir / "ro.ini"), old_bytes);
    EXPECT_TRUE(leftover_temp_files(dir).empty());
}

TEST_F(IniFile, UnwritableFolderLeavesTargetAndNoTemporaryFile) {
    const std::string old_bytes = "[Old]\r\nX = 1\r\n";
    spit(dir / "t.ini", old_bytes);
    // The file itself is writable, but the folder is not. The temporary file cannot be created,
    // and the target is left alone.
    chmod((dir / "t.ini").c_str(), 0666);
    chmod(dir.c_str(), 0555);
    doc_holder d;
    ini_put_int(d, "New", "Y", 2);
    std::string target = path("t.ini");
    EXPECT_EQ(in_child(true, [&] { return ini_write_to_file(d, target.c_str()); }), INI_ERR_CREATE_TEMP);
    // Write permission on the folder is restored before the later writes in this test.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(slurp(dir / "t.ini"), old_bytes);
    EXPECT_TRUE(leftover_temp_files(dir).empty());
    EXPECT_EQ(ini_write_to_file(d, path("no/such/folder.ini").c_str()), INI_ERR_CREATE_TEMP);
    // Writing to a folder path is refused with a different code than a missing folder gets.
    EXPECT_EQ(ini_write_to_file(d, dir.c_str()), INI_ERR_ACCESS_DENIED); // a folder is no file
    EXPECT_EQ(ini_write_to_file(d, ""), INI_ERR_MISSING_ARGUMENT);
}

TEST_F(IniFile, FullDiskLeavesTargetAndNoTemporaryFile) {
    // A small file system of its own in a private mount namespace; where the
    // test may not mount one, it cannot run.
    fs::path mnt = dir / "small";
    fs::create_directory(mnt);
    const std::string old_bytes = "[Old]\r\nX = 1\r\n";
    doc_holder d;
    // 2000 items make the output far larger than the space left on the filled 64 KiB file system.
    for (int i = 0; i < 2000; i++)
        ini_put_string(d, "Big", ("Item " + std::to_string(i)).c_str(), "some text that fills the disk");
    // The capabilities are not dropped here, because mounting needs them.
    int rc = in_child(false, [&]() -> int {
        // The new mount namespace with / made private keeps the tmpfs from appearing outside the
        // child, and it goes away when the child exits. Any failure here returns 1, which becomes
        // a skip.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 1;
        spit(mnt / "t.ini", old_bytes);
        FILE *fill = std::fopen((mnt / "filler").c_str(), "wb");
        char block[4096] = {};
        // 4 KiB blocks are written and flushed one by one until a write or flush fails, so the
        // disk is full before the target is replaced.
        while (fill && std::fwrite(block, 1, sizeof block, fill) == sizeof block && std::fflush(fill) == 0) {}
        if (fill) std::fclose(fill);
        int result = ini_write_to_file(d, (mnt / "t.ini").c_str());
        // The codes 2 and 3 tell the parent which check failed. Otherwise the writer's own result
        // is returned.
        if (slurp(mnt / "t.ini") != old_bytes) return 2;
        if (!leftover_temp_files(mnt).empty()) return 3;
        return result;
    });
    if (rc == 1) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(rc, INI_ERR_DISK_FULL) << "2: target changed, 3: temporary file left";
}

} // namespace
