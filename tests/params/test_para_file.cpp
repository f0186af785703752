/*
 * Parameter files: the round trip of a block with every field distinct,
 * the exact bytes of the first sections, limit keys, the conversions and
 * what reading does with missing or bad entries, and the file dialog with
 * its failure handling.
 */
#include "params/para_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/main.h"
#include "params/conditions.h"
#include "tests/params/params_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct doc_holder {
    ini_doc *doc = ini_new(0);
    ~doc_holder() { ini_dispose(doc); }
};

fs::path scratch_dir() {
    fs::path dir = fs::temp_directory_path() / ("korvex_params_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

/* What the file form carries of each field, from the field's meaning. */
const std::set<std::string> boolean_fields = {"normalisation_a",    "normalisation_b",   "linearisation_a",
                                              "linearisation_b",    "dirt_output",       "timer_mode_a",
                                              "timer_mode_b",       "derivation_a",      "derivation_b",
                                              "iir_use_filtered_a", "iir_use_filtered_b"};
const std::set<std::string> not_in_file = {"qdx_word", "reserved_212", "reserved_448", "reserved_454"};
const std::set<std::string> combined_without_r2 = {"eval_cond_a", "eval_cond_b", "norm_cond"};

void set16(para_block *b, int offset, uint16_t v) {
    std::memcpy(reinterpret_cast<char *>(b) + offset, &v, 2);
}
void set32(para_block *b, int offset, int32_t v) {
    std::memcpy(reinterpret_cast<char *>(b) + offset, &v, 4);
}

/* A block in which every field that a file carries holds its own value,
 * within what the file form can hold: booleans 0/1 (alternating, starting
 * with `flag`), the scan interval a multiple of 60, condition bits only in
 * the registers the section keeps. `seed` shifts every value. */
para_block distinct_block(int seed, int flag) {
    para_block b;
    std::memset(&b, 0, sizeof b);
    int n = 0;
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        std::string name = field.name;
        n++;
        if (field.kind == PF_S32) {
            set32(&b, field.offset, (seed + n) * 65536 * ((n % 2) ? 1 : -1) + n);
        } else if (field.kind == PF_EVENT_COND) {
            set16(&b, field.offset, static_cast<uint16_t>((seed + n) & 0xFF));
            set16(&b, field.offset + 2, static_cast<uint16_t>((seed + 3 * n) & 0xFF));
        } else if (field.kind == PF_COMB_COND) {
            bool r2 = !combined_without_r2.count(name);
            uint16_t w[7] = {static_cast<uint16_t>((seed + n) & 0xFF),
                             static_cast<uint16_t>((seed + 2 * n) & 0xFF),
                             static_cast<uint16_t>(r2 ? (seed + 5 * n) & 0x3FF : 0),
                             static_cast<uint16_t>((seed + 3 * n) & 0xFF),
                             static_cast<uint16_t>((seed + 4 * n) & 0xFF),
                             static_cast<uint16_t>(r2 ? (seed + 7 * n) & 0x3FF : 0),
                             static_cast<uint16_t>((seed + n) % 4)};
            std::memcpy(reinterpret_cast<char *>(&b) + field.offset, w, sizeof w);
        } else if (boolean_fields.count(name)) {
            set16(&b, field.offset, static_cast<uint16_t>((n + flag) % 2));
        } else if (name == "scan_interval") {
            set16(&b, field.offset, static_cast<uint16_t>(60 * (seed + 100)));
        } else {
            set16(&b, field.offset,
                  static_cast<uint16_t>(static_cast<int16_t>((n % 2 ? 1 : -1) * (seed * 7 + n * 13))));
        }
    }
    return b;
}

/* Field-by-field comparison with the field's name in the message. */
void expect_same_fields(const para_block &got, const para_block &want) {
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        const unsigned char *g = reinterpret_cast<const unsigned char *>(&got) + field.offset;
        const unsigned char *w = reinterpret_cast<const unsigned char *>(&want) + field.offset;
        EXPECT_EQ(std::vector<unsigned char>(g, g + field.size),
                  std::vector<unsigned char>(w, w + field.size))
            << "field " << field.name;
    }
}

/* What a block read from a file holds: the written fields, and where the
 * file carries nothing the target's previous content. */
para_block expected_after_read(const para_block &written, const para_block &previous) {
    para_block want = written;
    for (int f = 0; f < para_field_count; f++) {
        if (!not_in_file.count(para_fields[f].name)) continue;
        std::memcpy(reinterpret_cast<char *>(&want) + para_fields[f].offset,
                    reinterpret_cast<const char *>(&previous) + para_fields[f].offset, para_fields[f].size);
    }
    return want;
}

void clear_conditions(para_block &b) {
    for (const para_field *f = para_fields; f < para_fields + para_field_count; f++)
        if (f->kind == PF_EVENT_COND || f->kind == PF_COMB_COND)
            std::memset(reinterpret_cast<char *>(&b) + f->offset, 0, f->size);
}

/* Puts bits into the condition words that a file does not carry (register 2
 * of event conditions and of the evaluation and normalisation conditions),
 * so that a read must clear them. */
void dirty_unfiled_words(para_block &b) {
    for (const para_field *f = para_fields; f < para_fields + para_field_count; f++) {
        uint16_t *w = reinterpret_cast<uint16_t *>(reinterpret_cast<char *>(&b) + f->offset);
        if (f->kind == PF_EVENT_COND) w[2] = 0x0155;
        if (f->kind == PF_COMB_COND && combined_without_r2.count(f->name)) w[2] = w[5] = 0x02AA;
    }
}

std::vector<std::string> section_names(ini_doc *doc) {
    std::vector<std::string> out;
    char name[128];
    for (int s = 1; s <= ini_section_count(doc); s++) {
        ini_section_name(doc, s, name, sizeof name);
        out.push_back(name);
    }
    return out;
}

int count_sections_with_key(ini_doc *doc, const char *key) {
    int n = 0, value = 0;
    for (const std::string &s : section_names(doc))
        n += ini_get_int(doc, s.c_str(), key, &value) > 0;
    return n;
}

/* ---- round trip ---- */

TEST(ParaFile, RoundTripThroughAFileWithAndWithoutLimits) {
    const para_block source = distinct_block(11, 1);
    const para_block max = distinct_block(23, 0), min = distinct_block(37, 0);
    fs::path dir = scratch_dir();
    struct {
        const para_block *max, *min;
        int limit_sections;
    } cases[] = {{nullptr, nullptr, 0}, {&max, &min, 63}, {&max, nullptr, 63}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit_sections);
        doc_holder d;
        ASSERT_EQ(parameter_save2file(d.doc, &source, c.max, c.min), PARA_FILE_OK);
        EXPECT_EQ(count_sections_with_key(d.doc, "Max. value"), c.limit_sections);
        EXPECT_EQ(count_sections_with_key(d.doc, "Min. value"), c.min ? c.limit_sections : 0);
        fs::path file = dir / "roundtrip.ini";
        ASSERT_EQ(ini_write_to_file(d.doc, file.c_str()), 0);

        doc_holder back;
        ASSERT_EQ(ini_read_from_file(back.doc, file.c_str()), 0);
        EXPECT_EQ(ini_section_count(back.doc), PARA_FILE_SECTIONS);
        para_block target = distinct_block(53, 0); /* every field different from source */
        dirty_unfiled_words(target);
        const para_block previous = target;
        ASSERT_EQ(parameter_file2para(back.doc, &target), PARA_FILE_OK);
        expect_same_fields(target, expected_after_read(source, previous));
    }
    fs::remove_all(dir);
}

TEST(ParaFile, LimitKeysHoldTheLimitFieldsWithTheSameConversion) {
    para_block block = {}, max = {}, min = {};
    block.scan_interval = 1200;
    max.scan_interval = 32767;
    min.scan_interval = 59;
    block.reference0_b = -98304;
    max.reference0_b = 0x7FFFFFFF;
    min.reference0_b = -0x7FFFFFFF - 1;
    max.timer_b = 1000;
    max.averaging_a = 99;
    max.eval_mode_a = 21;
    doc_holder d;
    parameter_save2file(d.doc, &block, &max, &min);
    struct {
        const char *section, *key;
        int rc;
        int value;
    } cases[] = {
        {"Scanrate (\xB5s)", "Value", 1, 20},
        {"Scanrate (\xB5s)", "Max. value", 1, 546},
        {"Scanrate (\xB5s)", "Min. value", 1, 0},
        {"ChanB Reference 0", "Value", 1, -98304},
        {"ChanB Reference 0", "Max. value", 1, 0x7FFFFFFF},
        {"ChanB Reference 0", "Min. value", 1, -0x7FFFFFFF - 1},
        {"ChanB Timer", "Max. value", 1, 1000},
        {"ChanA averaging", "Max. value", 0, 0},       /* kind V: no limits */
        {"ChanA Evaluation mode", "Max. value", 0, 0}, /* kind M: no limits */
        {"ChanA IIR Filter", "Max. value", 0, 0},      /* kind F: no limits */
    };
    for (const auto &c : cases) {
        int value = 0;
        EXPECT_EQ(ini_get_int(d.doc, c.section, c.key, &value), c.rc) << c.section << " / " << c.key;
        EXPECT_EQ(value, c.value) << c.section << " / " << c.key;
    }
    char option[64];
    ini_get_string(d.doc, "ChanA Timer", "Option", option, sizeof option);
    EXPECT_STREQ(option, "0: timer deactivated, x: timer activated");
}

TEST(ParaFile, SectionsInFileOrderAndFilterKeysA1BeforeA2) {
    para_block block = {};
    block.iir_s0_a2_a = 222; /* word 61 */
    block.iir_s0_a1_a = 111; /* word 62 */
    doc_holder d;
    parameter_save2file(d.doc, &block, nullptr, nullptr);
    std::vector<std::string> names = section_names(d.doc);
    ASSERT_EQ(names.size(), 100u);
    struct {
        int index;
        const char *name;
    } spots[] = {{0, "ChanA Power"},         {7, "ChanA Timer Mode"},       {15, "ChanA Evaluation mode"},
                 {35, "ChanA IIR Filter"},   {42, "ChanB Input source"},    {85, "Scanrate (\xB5s)"},
                 {94, "Autosend condition"}, {99, "Usage of Potentiometer"}};
    for (const auto &s : spots)
        EXPECT_EQ(names[s.index], s.name) << s.index;

    char tag[64];
    const char *filter_tags[] = {"Initial gain", "Stage 0: coeff. a1", "Stage 0: coeff. a2",
                                 "Stage 0: coeff. b0"};
    for (int i = 0; i < 4; i++) {
        ini_item_tag(d.doc, "ChanA IIR Filter", i + 1, tag, sizeof tag);
        EXPECT_STREQ(tag, filter_tags[i]);
    }
    EXPECT_EQ(ini_item_count(d.doc, "ChanA IIR Filter"), 18);
    int a1 = 0, a2 = 0;
    ini_get_int(d.doc, "ChanA IIR Filter", "Stage 0: coeff. a1", &a1);
    ini_get_int(d.doc, "ChanA IIR Filter", "Stage 0: coeff. a2", &a2);
    EXPECT_EQ(a1, 111);
    EXPECT_EQ(a2, 222);
    EXPECT_EQ(ini_item_count(d.doc, "ChanA Evaluation mode"), 23);
}

/* ---- exact bytes ---- */

std::string crlf(const std::vector<std::string> &lines) {
    std::string out;
    for (const std::string &l : lines)
        out += l + "\r\n";
    return out;
}

TEST(ParaFile, FirstSectionsAndScanrateAreWrittenByteForByte) {
    para_block block = {}, max = {}, min = {};
    block.power_a = 50;
    max.power_a = 255;
    block.trigger1_a = 2048;
    max.trigger1_a = 4095;
    block.trigger1_hyst_a = -10;
    max.trigger1_hyst_a = 500;
    min.trigger1_hyst_a = -500;
    block.timer_a = 100;
    max.timer_a = 32767;
    min.timer_a = -32768;
    block.timer_cond_a[0] = 0x0002; /* IN0 rising edge */
    block.timer_cond_a[1] = 0x0081; /* CH A1 falling edge, CH B2 rising edge */
    block.timer_cond_a[2] = 0x0100; /* register 2: not in the file */
    block.timer_mode_a = 7;         /* any non-zero value is True */
    block.scan_interval = 1200;
    max.scan_interval = 32760;
    min.scan_interval = 0;

    const std::string expected = crlf({
        "[ChanA Power]",
        "Value = 50",
        "Max. value = 255",
        "Min. value = 0",
        "",
        "[ChanA Trigger 1]",
        "Value = 2048",
        "Max. value = 4095",
        "Min. value = 0",
        "",
        "[ChanA Trigger 1 hysteresis]",
        "Value = -10",
        "Max. value = 500",
        "Min. value = -500",
        "",
        "[ChanA Trigger 2]",
        "Value = 0",
        "Max. value = 0",
        "Min. value = 0",
        "",
        "[ChanA Trigger 2 hysteresis]",
        "Value = 0",
        "Max. value = 0",
        "Min. value = 0",
        "",
        "[ChanA Timer]",
        "Value = 100",
        "Max. value = 32767",
        "Min. value = -32768",
        "Option = \"0: timer deactivated, x: timer activated\"",
        "",
        "[ChanA Timer condition]",
        "IN0 falling edge = False",
        "IN0 rising edge = True",
        "IN1 falling edge = False",
        "IN1 rising edge = False",
        "TMR0 stopping = False",
        "TMR0 starting = False",
        "TMR1 stopping = False",
        "TMR1 starting = False",
        "CH A1 falling edge = True",
        "CH A1 rising edge = False",
        "CH A2 falling edge = False",
        "CH A2 rising edge = False",
        "CH B1 falling edge = False",
        "CH B1 rising edge = False",
        "CH B2 falling edge = False",
        "CH B2 rising edge = True",
        "",
        "[ChanA Timer Mode]",
        "Run Timer without retriggering = True",
        "",
    });
    const std::string scanrate =
        crlf({"[Scanrate (\xB5s)]", "Value = 20", "Max. value = 546", "Min. value = 0", ""});

    fs::path dir = scratch_dir();
    fs::path file = dir / "fixture.ini";
    doc_holder d;
    ASSERT_EQ(parameter_save2file(d.doc, &block, &max, &min), PARA_FILE_OK);
    ASSERT_EQ(ini_write_to_file(d.doc, file.c_str()), 0);
    std::string bytes = slurp(file);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    size_t at = bytes.find(scanrate);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 11]), 0xB5); /* the micro sign, one byte */
    EXPECT_EQ(bytes.find("\xC2\xB5"), std::string::npos);        /* and never as UTF-8 */
    fs::remove_all(dir);
}

/* ---- reading: conversions, missing and bad entries ---- */

class ParaFileRead : public ::testing::Test {
  protected:
    /* Reads text as a parameter file into a copy of start. */
    int read(const std::string &text, para_block &block) {
        doc_holder d;
        EXPECT_EQ(ini_read_from_memory(d.doc, text.data(), text.size()), 0);
        return parameter_file2para(d.doc, &block);
    }
};

TEST_F(ParaFileRead, ConvertsValuesAndKeepsFieldsWhoseKeysAreMissingOrBad) {
    const para_block start = distinct_block(5, 1);
    struct {
        const char *what;
        std::string text;
        void (*expect)(para_block &want);
    } cases[] = {
        {"scan interval in us", "[Scanrate (\xB5s)]\nValue = 20\n",
         [](para_block &w) { w.scan_interval = 1200; }},
        {"scan interval keeps the low 16 bits", "[Scanrate (\xB5s)]\nValue = 600\n",
         [](para_block &w) { w.scan_interval = static_cast<int16_t>(36000 - 65536); }},
        {"low 16 bits", "[ChanA Power]\nValue = 70000\n", [](para_block &w) { w.power_a = 4464; }},
        {"negative", "[ChanB Input source]\nValue = -1\n", [](para_block &w) { w.input_source_b = -1; }},
        {"not a number", "[ChanA Power]\nValue = fifty\n", [](para_block &) {}},
        {"empty value", "[ChanA Power]\nValue = \n", [](para_block &) {}},
        {"limits are not read", "[ChanA Power]\nMax. value = 1\nMin. value = 1\n", [](para_block &) {}},
        {"teach value, all 32 bits", "[ChanA Reference 0]\nValue = 98304\n",
         [](para_block &w) { w.reference0_a = 98304; }},
        {"analog offset, all 32 bits", "[Analog output scaling 2]\nOffset = -100000\n",
         [](para_block &w) { w.anaout2_offset = -100000; }},
        {"boolean True", "[ChanB Normalisation]\nValue = True\n",
         [](para_block &w) { w.normalisation_b = 1; }},
        {"boolean false", "[ChanA Timer Mode]\nRun Timer without retriggering = false\n",
         [](para_block &w) { w.timer_mode_a = 0; }},
        {"not a boolean", "[Dirt accumulation output]\nValue = 1\n", [](para_block &) {}},
        {"filter a1 and a2 by name", "[ChanB IIR Filter]\nStage 2: coeff. a1 = 31\nStage 2: coeff. a2 = 32\n",
         [](para_block &w) {
             w.iir_s2_a1_b = 31;
             w.iir_s2_a2_b = 32;
         }},
        {"evaluation mode, options ignored", "[ChanB Evaluation mode]\nValue = 9\nOption 0: = \"x\"\n",
         [](para_block &w) { w.eval_mode_b = 9; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        /* The text holds no condition section, so every condition reads as
         * zero; nothing else may move but the field under test. */
        std::string text = c.text;
        para_block want = start;
        clear_conditions(want);
        c.expect(want);
        para_block block = start;
        EXPECT_EQ(read(text, block), PARA_FILE_OK);
        expect_same_fields(block, want);
    }
}

TEST_F(ParaFileRead, OnlyChanAPowerChangesPowerAndClearsEveryCondition) {
    const para_block start = distinct_block(9, 0);
    para_block block = start;
    ASSERT_EQ(read("[ChanA Power]\r\nValue = 50\r\n", block), PARA_FILE_OK);
    para_block want = start;
    want.power_a = 50;
    clear_conditions(want);
    expect_same_fields(block, want);
}

/* A document with none of the sections is not a parameter set: reading it
 * must not wipe the conditions and report success. */
TEST_F(ParaFileRead, DocumentWithoutParameterSectionsChangesNothing) {
    const para_block start = distinct_block(3, 1);
    for (const char *text : {"", "[Directory history]\nLast = \"/tmp/\"\n"}) {
        para_block block = start;
        EXPECT_EQ(read(text, block), PARA_FILE_NOT_PARAMETERS);
        expect_same_fields(block, start);
    }
}

/* ---- the file dialog and its failures ---- */

class ParaFileDialog : public params_panel_test {
  protected:
    fs::path dir;
    void SetUp() override {
        params_panel_test::SetUp();
        dir = scratch_dir();
        graph1 = panel; /* the progress display lives on this panel as control 34 */
        std::strcpy(last_directory, "");
    }
    void TearDown() override {
        graph1 = 0;
        fs::remove_all(dir);
        params_panel_test::TearDown();
    }
    int message_popups() {
        int n = 0, kind = 0;
        char title[64], text[128];
        for (int i = 0; i < ui_popup_log_count(); i++)
            if (ui_popup_log_entry(i, &kind, title, sizeof title, text, sizeof text) == 0 &&
                kind == UI_POPUP_MESSAGE)
                n++;
        return n;
    }
    std::string last_popup() {
        int n = ui_popup_log_count(), kind = 0;
        char title[64] = "", text[128] = "";
        if (n > 0) ui_popup_log_entry(n - 1, &kind, title, sizeof title, text, sizeof text);
        return std::string(title) + " / " + text;
    }
};

TEST_F(ParaFileDialog, SaveThenLoadThroughTheDialog) {
    const para_block source = distinct_block(17, 1);
    fs::path file = dir / "set.ini";
    ui_set_double(panel, PROGRESS, 100.0);
    ui_script_file(file.c_str());
    ASSERT_EQ(parameter_save2file(nullptr, &source, nullptr, nullptr), PARA_FILE_OK);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_STREQ(para_pathname, file.c_str());
    EXPECT_EQ(std::string(last_directory), dir.string() + "/");
    EXPECT_STREQ(work_dirname, last_directory);
    double progress = -1;
    ui_get_double(panel, PROGRESS, &progress);
    EXPECT_EQ(progress, 0.0);
    EXPECT_EQ(slurp(file).find("Max. value"), std::string::npos);

    para_block target = distinct_block(29, 0);
    const para_block previous = target;
    ui_set_double(panel, PROGRESS, 100.0);
    ui_script_file(file.c_str());
    ASSERT_EQ(parameter_file2para(nullptr, &target), PARA_FILE_OK);
    expect_same_fields(target, expected_after_read(source, previous));
    ui_get_double(panel, PROGRESS, &progress);
    EXPECT_EQ(progress, 0.0);
}

TEST_F(ParaFileDialog, CancelChangesNothing) {
    std::strcpy(para_pathname, "/previous/choice.ini");
    std::strcpy(last_directory, "/previous/");
    para_block block = distinct_block(1, 0);
    const para_block start = block;
    ui_script_file(nullptr);
    EXPECT_EQ(parameter_save2file(nullptr, &block, nullptr, nullptr), PARA_FILE_CANCELLED);
    ui_script_file(nullptr);
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_CANCELLED);
    expect_same_fields(block, start);
    EXPECT_STREQ(para_pathname, "/previous/choice.ini");
    EXPECT_STREQ(last_directory, "/previous/");
    EXPECT_EQ(message_popups(), 0);
}

TEST_F(ParaFileDialog, UnreadableFileShowsTheErrorAndKeepsTheBlock) {
    para_block block = distinct_block(2, 1);
    const para_block start = block;
    ui_script_file((dir / "missing.ini").c_str());
    ui_script_message();
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_UNREADABLE);
    EXPECT_EQ(last_popup(), "Error / Error while reading ini-file");
    expect_same_fields(block, start);
}

TEST_F(ParaFileDialog, FileWithoutParametersShowsAnErrorAndKeepsTheBlock) {
    fs::path file = dir / "other.ini";
    std::ofstream(file, std::ios::binary) << "[Something else]\r\nValue = 1\r\n";
    para_block block = distinct_block(4, 1);
    const para_block start = block;
    ui_script_file(file.c_str());
    ui_script_message();
    EXPECT_EQ(parameter_file2para(nullptr, &block), PARA_FILE_NOT_PARAMETERS);
    EXPECT_EQ(last_popup(), "Error / No parameter data in ini-file");
    expect_same_fields(block, start);
}

/* A save that cannot be written must not be reported as done. */
TEST_F(ParaFileDialog, FailedWriteIsReportedAsFailure) {
    para_block block = distinct_block(6, 0);
    fs::path file = dir / "no" / "such" / "folder" / "set.ini";
    ui_script_file(file.c_str());
    EXPECT_EQ(parameter_save2file(nullptr, &block, nullptr, nullptr), PARA_FILE_WRITE_FAILED);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_STREQ(para_file_strerror(PARA_FILE_WRITE_FAILED), "Error while writing ini-file");
}

} // namespace
