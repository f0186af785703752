/*
 * Parameter files in their document form: the round trip of a block with
 * every field distinct, the exact bytes of the first sections, limit keys,
 * the conversions and what reading does with missing or bad entries. Pure:
 * no panel, no Qt.
 */
#include "params/para_file.h"

#include <gtest/gtest.h>

#include <string>

#include "params/conditions.h"
#include "tests/params/para_file_helpers.h"

namespace {

/* ---- round trip ---- */

TEST(ParaFile, RoundTripThroughAFileWithAndWithoutLimits) {
    // Blocks with different seeds, so any value read back can be traced to the block it came from.
    const para_block source = distinct_block(11, 1);
    const para_block max = distinct_block(23, 0), min = distinct_block(37, 0);
    fs::path dir = scratch_dir();
    struct {
        const para_block *max, *min;
        // Number of the 100 sections expected to carry each limit key: none without limits, 63
        // when limits are given.
        int limit_sections;
    } cases[] = {{nullptr, nullptr, 0}, {&max, &min, 63}, {&max, nullptr, 63}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit_sections);
        doc_holder d;
        ASSERT_EQ(para_doc_save(d.doc, &source, c.max, c.min, nullptr), PARA_FILE_OK);
        EXPECT_EQ(count_sections_with_key(d.doc, "Max. value"), c.limit_sections);
        // Min. value keys appear only when a min block is passed. Max alone still writes its 63
        // keys.
        EXPECT_EQ(count_sections_with_key(d.doc, "Min. value"), c.min ? c.limit_sections : 0);
        fs::path file = dir / "roundtrip.ini";
        ASSERT_EQ(ini_write_to_file(d.doc, file.c_str()), 0);

        doc_holder back;
        ASSERT_EQ(ini_read_from_file(back.doc, file.c_str()), 0);
        EXPECT_EQ(ini_section_count(back.doc), PARA_FILE_SECTIONS);
        // Target differs from source in every field and has its unfiled words dirtied.
        // expected_after_read can then tell the fields the file restores from those that keep
        // target's previous values.
        para_block target = distinct_block(53, 0); /* every field different from source */
        dirty_unfiled_words(target);
        const para_block previous = target;
        ASSERT_EQ(para_doc_load(back.doc, &target, nullptr), PARA_FILE_OK);
        expect_same_fields(target, expected_after_read(source, previous));
    }
    fs::remove_all(dir);
}

// A whole file has all sections complete and names no gap. Each damaged copy must lose at least
// one section, except two. Cutting the final byte only drops the last line end, and garbage
// appended after the last section still leaves all 100 complete.
TEST(ParaFile, DamagedFilesAreCountedAsIncomplete) {
    doc_holder whole;
    const para_block source = distinct_block(11, 1);
    ASSERT_EQ(para_doc_save(whole.doc, &source, nullptr, nullptr, nullptr), PARA_FILE_OK);
    char *text = nullptr;
    size_t size = 0;
    ASSERT_EQ(ini_write_to_memory(whole.doc, &text, &size), 0);
    const std::string full(text, size);
    ini_free_text(text);
    char first[128];
    ASSERT_EQ(para_doc_complete_sections(whole.doc, first, sizeof first), PARA_FILE_SECTIONS);
    EXPECT_STREQ(first, "");

    // The first "Value" line of the file, to damage in place.
    const size_t value_at = full.find("Value = ");
    ASSERT_NE(value_at, std::string::npos);
    // value_end points at the CRLF, so with_value replaces only the number and keeps the line end.
    // The "key removed" case skips those two bytes as well.
    const size_t value_end = full.find("\r\n", value_at);
    auto with_value = [&](const std::string &v) {
        return full.substr(0, value_at) + "Value = " + v + full.substr(value_end);
    };
    // Most cases give an upper bound only. A damaged value may spoil one section or, by upsetting
    // the parse, several.
    struct {
        const char *what;
        std::string text;
        int most; // at most this many sections complete
    } cases[] = {
        {"cut at 1540 bytes", full.substr(0, 1540), 99},
        {"cut in half", full.substr(0, full.size() / 2), 99},
        {"cut one byte short", full.substr(0, full.size() - 1), 100}, // only the last line end is lost
        {"cut inside the last line", full.substr(0, full.rfind("Value = ") + 7), 99},
        {"cut inside a condition section", full.substr(0, full.find("= ", full.find("Combine")) - 1), 99},
        {"garbage instead of a value", with_value("xyz"), 99},
        {"a huge number", with_value(std::string(300, '9')), 99},
        {"an empty value", with_value(""), 99},
        {"the key removed", full.substr(0, value_at) + full.substr(value_end + 2), 99},
        {"garbage appended", full + "\x01\x02[[[\r\nnot a line\r\n", 100},
    };
    for (auto &c : cases) {
        doc_holder d;
        ASSERT_EQ(ini_read_from_memory(d.doc, c.text.data(), c.text.size()), 0) << c.what;
        const int complete = para_doc_complete_sections(d.doc, first, sizeof first);
        EXPECT_LE(complete, c.most) << c.what;
        // When most is 100 the count must be exactly 100; otherwise only the upper bound applies.
        EXPECT_GE(complete, c.most == 100 ? 100 : 0) << c.what;
        if (complete < PARA_FILE_SECTIONS) EXPECT_STRNE(first, "") << c.what << ": the first gap is named";
    }
}

// Limit keys go through the same conversion as values. Scan interval 1200 writes 20, max 32767
// writes 546 (546.1 cut) and min 59 writes 0 (0.98 cut). The 32-bit reference keeps its full range
// in every key.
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
    para_doc_save(d.doc, &block, &max, &min, nullptr);
    // rc is what ini_get_int returns: 1 when the key exists and 0 when it is absent, where the
    // expected value is just the initial 0.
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
    // Timer sections also carry an Option string describing what the value means.
    char option[64];
    ini_get_string(d.doc, "ChanA Timer", "Option", option, sizeof option);
    EXPECT_STREQ(option, "0: timer deactivated, x: timer activated");
}

// The fields are set a2 first to match their word order, a2 in word 61 and a1 in 62. The file
// still lists a1 before a2 inside the filter section.
TEST(ParaFile, SectionsInFileOrderAndFilterKeysA1BeforeA2) {
    para_block block = {};
    block.iir_s0_a2_a = 222; /* word 61 */
    block.iir_s0_a1_a = 111; /* word 62 */
    doc_holder d;
    para_doc_save(d.doc, &block, nullptr, nullptr, nullptr);
    // 100 sections in a fixed order; the spots check indices across both channels and the shared
    // sections at the end.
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
    // ini_item_tag counts from 1, so item 1 is the gain, followed by the stage-0 coefficients.
    for (int i = 0; i < 4; i++) {
        ini_item_tag(d.doc, "ChanA IIR Filter", i + 1, tag, sizeof tag);
        EXPECT_STREQ(tag, filter_tags[i]);
    }
    // Item counts pin the layout of the two sections: 18 keys per filter section and 23 items in
    // the evaluation mode section.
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

// Pins the first seven sections byte for byte: spaces around '=', a blank line after each section,
// and limit lines from the max and min blocks, 0 where unset. Booleans are spelled True/False, and
// the Timer Option value is quoted.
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

    // In the timer condition section the keys come in falling/rising pairs from bit 0 up. 0x0002
    // in word 0 is bit 1, IN0 rising. 0x0081 in word 1 sets bit 0, CH A1 falling, and bit 7, CH B2
    // rising.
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
    // Scan interval 1200 writes 20, and max 32760 writes 546 exactly (32760/60).
    const std::string scanrate =
        crlf({"[Scanrate (\xB5s)]", "Value = 20", "Max. value = 546", "Min. value = 0", ""});

    fs::path dir = scratch_dir();
    fs::path file = dir / "fixture.ini";
    doc_holder d;
    ASSERT_EQ(para_doc_save(d.doc, &block, &max, &min, nullptr), PARA_FILE_OK);
    ASSERT_EQ(ini_write_to_file(d.doc, file.c_str()), 0);
    std::string bytes = slurp(file);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // Offset 11 is just past "[Scanrate (", where the micro sign sits.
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
        // A parse failure only marks the test as failed; the load still runs and its result is
        // returned.
        doc_holder d;
        EXPECT_EQ(ini_read_from_memory(d.doc, text.data(), text.size()), 0);
        return para_doc_load(d.doc, &block, nullptr);
    }
};

// Each case starts from the same distinct block. The expected block clears the conditions first,
// then applies the case's change. Empty lambdas show that a bad, empty or limit-only entry leaves
// the field as it was. Power 70000 keeps its low 16 bits, 4464 (70000-65536). Scan value 600 gives
// 36000, which wraps to -29536 as int16. "Value = 1" is not taken as a boolean.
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
        // Clearing first, then applying the change, lets a case set a field that clear_conditions
        // also touches.
        para_block want = start;
        clear_conditions(want);
        c.expect(want);
        para_block block = start;
        EXPECT_EQ(read(text, block), PARA_FILE_OK);
        expect_same_fields(block, want);
    }
}

// One section is enough for the text to count as a parameter file. Every condition it lacks is
// then cleared, while all other fields keep start's values.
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
    // Empty text and a document with only unrelated sections both return PARA_FILE_NOT_PARAMETERS
    // and leave every field, conditions included, as they were.
    const para_block start = distinct_block(3, 1);
    for (const char *text : {"", "[Directory history]\nLast = \"/tmp/\"\n"}) {
        para_block block = start;
        EXPECT_EQ(read(text, block), PARA_FILE_NOT_PARAMETERS);
        expect_same_fields(block, start);
    }
}

} // namespace
