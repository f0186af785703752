/*
 * Condition words: text form (build, parse, always-true test, kinds) and
 * the settings-file form. Pure: no panel, no Qt.
 */
#include "params/conditions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using words7 = std::vector<uint16_t>;

/* ---- text form ---- */

TEST(ConditionText, BuildsMasksByKind) {
    // Each case gives a kind, its words and the text expected. The text always has seven
    // four-digit upper-case hex groups, each closed by "*". For COND_EVENT the three words land in
    // groups 4 to 6: {0, 2, 0} puts 0002 in group 5 and leaves the other groups at 0000.
    struct {
        int kind;
        words7 cond;
        const char *text;
    } cases[] = {
        {COND_EVENT, {0, 2, 0}, "0000*0000*0000*0000*0002*0000*0000*"},
        {COND_EVENT, {0x00FF, 0x0001, 0x0300}, "0000*0000*0000*00FF*0001*0300*0000*"},
        {COND_COMBINED, {3, 0, 0, 0, 0, 0, 0}, "0003*0000*0000*0000*0000*0000*0000*"},
        {COND_COMBINED_R2, {0xABCD, 0x10, 0x3FF, 1, 2, 0x100, 3}, "ABCD*0010*03FF*0001*0002*0100*0003*"},
    };
    // Each case gets a fresh buffer, and cond_text must both return COND_OK and write the whole
    // string.
    for (const auto &c : cases) {
        char text[COND_TEXT_SIZE];
        EXPECT_EQ(cond_text(c.cond.data(), c.kind, text), COND_OK);
        EXPECT_STREQ(text, c.text);
    }
    // The buffer starts as "x" so the check below shows that a kind cond_text refuses (here
    // COND_SPAN_START) empties the buffer rather than leaving it as it was.
    char text[COND_TEXT_SIZE] = "x";
    const uint16_t zero[7] = {};
    EXPECT_EQ(cond_text(zero, COND_SPAN_START, text), COND_ERR_KIND);
    EXPECT_STREQ(text, "");
}

// The start words fill groups 4 to 6 of the first mask and the evaluation words fill the whole
// second mask, with ">" between the two. That gives 35 + 1 + 35 = 71 characters, which the length
// check pins to COND_TEXT_SIZE - 1, so a span text exactly fills the buffer.
TEST(ConditionText, BuildsSpanOfStartEventsAndEvaluationMask) {
    const uint16_t start[3] = {0x0002, 0, 0};
    const uint16_t eval[7] = {0, 0, 0, 0x0001, 0, 0, 0};
    char text[COND_TEXT_SIZE];
    cond_span_text(start, eval, text);
    EXPECT_STREQ(text, "0000*0000*0000*0002*0000*0000*0000*>0000*0000*0000*0001*0000*0000*0000*");
    EXPECT_EQ(std::strlen(text), static_cast<size_t>(COND_TEXT_SIZE - 1));
}

// Accepted texts have one to seven groups of one to four hex digits in either case, with the final
// "*" optional. Rejected are an empty text, an empty group, a leading "*", five digits, a non-hex
// digit, a leading space and an eighth group.
TEST(ConditionText, ParsesMasksAndRejectsMalformedOnes) {
    struct {
        const char *text;
        int rc;
        words7 words;
    } cases[] = {
        {"0001*0002*0003*0004*0005*0006*0007*", COND_OK, {1, 2, 3, 4, 5, 6, 7}},
        {"0001*0002*0003*0004*0005*0006*0007", COND_OK, {1, 2, 3, 4, 5, 6, 7}},
        {"00ff*AbCd*", COND_OK, {0xFF, 0xABCD, 0, 0, 0, 0, 0}},
        {"1*2*3", COND_OK, {1, 2, 3, 0, 0, 0, 0}},
        {"FFFF", COND_OK, {0xFFFF, 0, 0, 0, 0, 0, 0}},
        {"", COND_ERR_SYNTAX, {}},
        {"0001**0002*", COND_ERR_SYNTAX, {}},
        {"*0001*", COND_ERR_SYNTAX, {}},
        {"10000*", COND_ERR_SYNTAX, {}},
        {"00G0*", COND_ERR_SYNTAX, {}},
        {" 0001*", COND_ERR_SYNTAX, {}},
        {"0001*0002*0003*0004*0005*0006*0007*0008*", COND_ERR_SYNTAX, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The words start at 9. A rejected parse must leave all seven untouched, and an accepted
        // one must zero the words its text does not reach ("1*2*3" leaves words 3 to 6 at 0).
        uint16_t w[7] = {9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(cond_parse_mask(c.text, static_cast<int>(std::strlen(c.text)), w), c.rc);
        words7 expected = c.rc == COND_OK ? c.words : words7(7, 9);
        EXPECT_EQ(words7(w, w + 7), expected);
    }
}

// Only OR (word 6 = 0) can be always true, and only through state words 0 to 2. Either a pair of
// complementary bits is set, or, in word 2, under, over and an in-tolerance state of one channel
// are all set. For example 0x000B is bits 0, 1 and 3 of channel A.
TEST(ConditionText, AlwaysTrueTest) {
    struct {
        words7 w;
        int always;
    } cases[] = {
        {{0x0003, 0, 0, 0, 0, 0, 0}, 1},      /* IN0 low and high */
        {{0x00C0, 0, 0, 0, 0, 0, 0}, 1},      /* TMR1 idle and running */
        {{0, 0x0030, 0, 0, 0, 0, 0}, 1},      /* CH B1 under and over */
        {{0x0006, 0x0006, 0, 0, 0, 0, 0}, 0}, /* bits 1 and 2 are not a pair */
        {{0x0003, 0, 0, 0, 0, 0, 1}, 0},      /* AND is never always true */
        {{0x00FF, 0x00FF, 0x00FF, 0, 0, 0, 0}, 1},
        {{0, 0, 0x000B, 0, 0, 0, 0}, 1},           /* A: under, over, in tol - */
        {{0, 0, 0x000D, 0, 0, 0, 0}, 1},           /* A: under, over, in tol + */
        {{0, 0, 0x0009, 0, 0, 0, 0}, 0},           /* A: under and over only */
        {{0, 0, 0x0006, 0, 0, 0, 0}, 0},           /* A: in tol only */
        {{0, 0, 0x00B0, 0, 0, 0, 0}, 1},           /* B: under, over, in tol - */
        {{0, 0, 0x0019, 0, 0, 0, 0}, 0},           /* A under and over, B under: no in-tol state */
        {{0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0}, 0}, /* events never make it always true */
    };
    // On a failure, the case's words are printed next to the result.
    for (const auto &c : cases)
        EXPECT_EQ(cond_always_true(c.w.data()), c.always) << ::testing::PrintToString(c.w);
}

// Start IN0 rising edge (0002 in group 4 of the first mask) and evaluation IN0 falling edge (0001
// in group 4 of the second), as the case label below names it.
const char span_edges[] = "0000*0000*0000*0002*0000*0000*0000*>0000*0000*0000*0001*0000*0000*0000*";
// No start events; the evaluation holds 00FF in each of the three state words.
const char span_continuous[] = "0000*0000*0000*0000*0000*0000*0000*>00FF*00FF*00FF*0000*0000*0000*0000*";

// Words start at 7 so it shows which words each kind writes. Span start takes groups 4 to 6 before
// ">", span evaluation all seven groups after it, event groups 4 to 6 of the first mask, and the
// combined kinds all seven groups of the first mask.
TEST(ConditionText, TakesTheWordsEachKindUses) {
    struct {
        const char *text;
        int kind;
        words7 before;
        int rc;
        words7 after;
    } cases[] = {
        /* "IN0 rising edge --> IN0 falling edge" */
        {span_edges, COND_SPAN_START, {7, 7, 7}, COND_OK, {2, 0, 0}},
        {span_edges, COND_SPAN_EVAL, {7, 7, 7, 7, 7, 7, 7}, COND_OK, {0, 0, 0, 1, 0, 0, 0}},
        /* the span "Continuous" */
        {span_continuous, COND_SPAN_START, {7, 7, 7}, COND_OK, {0, 0, 0}},
        {span_continuous, COND_SPAN_EVAL, {7, 7, 7, 7, 7, 7, 7}, COND_OK, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        /* kind 0 reads both parts; the part before ">" wins */
        {span_edges, COND_EVENT, {7, 7, 7}, COND_OK, {2, 0, 0}},
        /* kinds 6 and 7 likewise take all 7 words of the first mask */
        {span_edges, COND_COMBINED, {7, 7, 7, 7, 7, 7, 7}, COND_OK, {0, 0, 0, 2, 0, 0, 0}},
        {"0000*0000*0006*0000*0000*0100*0001*",
         COND_COMBINED_R2,
         {7, 7, 7, 7, 7, 7, 7},
         COND_OK,
         {0, 0, 6, 0, 0, 0x100, 1}},
        /* a span entry without ">" leaves the evaluation condition alone */
        {"0000*0000*0000*0002*0000*0000*0000*",
         COND_SPAN_EVAL,
         {7, 7, 7, 7, 7, 7, 7},
         COND_OK,
         {7, 7, 7, 7, 7, 7, 7}},
        {"0000*0000*0000*0020*0000*0000*0000*", COND_EVENT, {7, 7, 7}, COND_OK, {0x20, 0, 0}},
        /* malformed text changes nothing */
        {"0000*00X0*0000*0002*", COND_EVENT, {7, 7, 7}, COND_ERR_SYNTAX, {7, 7, 7}},
        {"0000*0000*0000*0002*0000*0000*0000*>zz",
         COND_SPAN_EVAL,
         {7, 7, 7, 7, 7, 7, 7},
         COND_ERR_SYNTAX,
         {7, 7, 7, 7, 7, 7, 7}},
        {"0000*0000*0000*0002*", 4, {7, 7, 7}, COND_ERR_KIND, {7, 7, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        words7 w = c.before;
        // The kind decides how many words are written: three for event and span start, seven
        // otherwise.
        EXPECT_EQ(cond_from_text(w.data(), c.text, c.kind), c.rc);
        EXPECT_EQ(w, c.after);
    }
    // Text one character over COND_LABEL_MAX is refused as a syntax error even though every digit
    // is valid, and no word changes.
    std::string too_long(COND_LABEL_MAX + 1, '0');
    uint16_t w[3] = {5, 5, 5};
    EXPECT_EQ(cond_from_text(w, too_long.c_str(), COND_EVENT), COND_ERR_SYNTAX);
    EXPECT_EQ(w[0], 5);
}

/* ---- settings-file form ---- */

struct doc_holder {
    // Each case gets its own settings document, disposed when the case ends.
    ini_doc *doc = ini_new(0);
    ~doc_holder() { ini_dispose(doc); }
};

// Settings items are numbered from 1, so the loop runs up to and including the count.
std::vector<std::string> tags(ini_doc *doc, const char *section) {
    std::vector<std::string> out;
    char tag[128];
    for (int i = 1; i <= ini_item_count(doc, section); i++) {
        ini_item_tag(doc, section, i, tag, sizeof tag);
        out.push_back(tag);
    }
    return out;
}

TEST(ConditionFile, RoundTripKeepsTheWordsEachKindCarries) {
    // These words set bits in all seven words, including register 2 (words 2 and 5) and
    // combination code 2. Each kind reads back only what its keys carry: event keeps words 0 and 1
    // and gives word 2 as 0, combined zeroes words 2 and 5, and the R2 kind keeps all seven.
    const uint16_t full[7] = {0x00A5, 0x005A, 0x03C3, 0x00F0, 0x000F, 0x0281, 2};
    struct {
        int kind;
        size_t keys;
        const char *first;
        words7 back;
    } cases[] = {
        {COND_EVENT, 16, "IN0 falling edge", {0x00A5, 0x005A, 0}},
        {COND_COMBINED, 33, "IN0 low state", {0x00A5, 0x005A, 0, 0x00F0, 0x000F, 0, 2}},
        {COND_COMBINED_R2, 53, "IN0 low state", {0x00A5, 0x005A, 0x03C3, 0x00F0, 0x000F, 0x0281, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        doc_holder d;
        ASSERT_EQ(cond2inifile(full, c.kind, d.doc, "Cond"), COND_OK);
        std::vector<std::string> t = tags(d.doc, "Cond");
        ASSERT_EQ(t.size(), c.keys);
        EXPECT_EQ(t.front(), c.first);
        // For the combined kinds the keys begin with 16 state keys, and the combination key comes
        // last.
        if (c.kind != COND_EVENT) {
            EXPECT_EQ(t.back(), "Combine conditions by:");
            EXPECT_EQ(t[16], "IN0 falling edge"); /* register 0 events follow the two state blocks */
        }
        // The R2 kind has 20 keys more than COND_COMBINED. Index 32, which holds the combination
        // key in the 33-key form, holds a channel A tolerance key here.
        if (c.kind == COND_COMBINED_R2) {
            EXPECT_EQ(t[32], "RES A under tol");
        }
        // Every word starts at 0xEEEE so that each compared word must be written by the read.
        uint16_t back[7] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
        ASSERT_EQ(inifile2cond(back, c.kind, d.doc, "Cond"), COND_OK);
        // Only the words the kind uses are compared: three for COND_EVENT, seven for the others.
        EXPECT_EQ(words7(back, back + c.back.size()), c.back);
    }
}

// Of the combination texts, "OR", "AND", "NOR" and "NAND" give 0 to 3. Unknown text, empty text
// and a missing key all give 0.
TEST(ConditionFile, CombinationTextsAndMissingKeys) {
    struct {
        const char *text; /* null: key missing */
        uint16_t comb;
    } cases[] = {{"OR", 0}, {"AND", 1}, {"NOR", 2}, {"NAND", 3}, {"XOR", 0}, {"", 0}, {nullptr, 0}};
    for (const auto &c : cases) {
        doc_holder d;
        // "IN0 high state" is bit 1 of word 0, hence the 0x0002 expected below.
        ini_put_bool(d.doc, "Cond", "IN0 high state", 1);
        ini_put_string(d.doc, "Cond", "IN1 low state", "maybe"); /* not a boolean: bit stays 0 */
        if (c.text) ini_put_string(d.doc, "Cond", "Combine conditions by:", c.text);
        // The words start at 1 to show that the read zeroes every word not set by a key.
        uint16_t w[7] = {1, 1, 1, 1, 1, 1, 1};
        inifile2cond(w, COND_COMBINED, d.doc, "Cond");
        EXPECT_EQ(words7(w, w + 7), words7({0x0002, 0, 0, 0, 0, 0, c.comb})) << (c.text ? c.text : "(none)");
    }
    /* Codes outside 1..3 are written as "OR". */
    doc_holder d;
    // Combination code 9 lies outside 1..3.
    const uint16_t odd[7] = {0, 0, 0, 0, 0, 0, 9};
    cond2inifile(odd, COND_COMBINED, d.doc, "Cond");
    char text[8];
    ini_get_string(d.doc, "Cond", "Combine conditions by:", text, sizeof text);
    EXPECT_STREQ(text, "OR");
    /* A missing section clears the condition. */
    uint16_t w[7] = {1, 2, 3, 4, 5, 6, 7};
    inifile2cond(w, COND_COMBINED_R2, d.doc, "No such section");
    EXPECT_EQ(words7(w, w + 7), words7(7, 0));
}

// The list has 22 options, tagged "Option 0:" to "Option 21:", and each value is the option's
// name.
TEST(ConditionFile, EvaluationModeOptions) {
    doc_holder d;
    ASSERT_EQ(enlist_evalmode_to_inifile(d.doc, "Mode"), COND_OK);
    std::vector<std::string> t = tags(d.doc, "Mode");
    ASSERT_EQ(t.size(), 22u);
    EXPECT_EQ(t[0], "Option 0:");
    EXPECT_EQ(t[21], "Option 21:");
    char name[32];
    ini_get_string(d.doc, "Mode", "Option 8:", name, sizeof name);
    EXPECT_STREQ(name, "(4095 * A) / (A + B)");
    ini_get_string(d.doc, "Mode", "Option 21:", name, sizeof name);
    EXPECT_STREQ(name, "raw diff. (wire mode 2)");
}

} // namespace
