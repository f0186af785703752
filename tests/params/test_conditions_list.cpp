/*
 * The condition and number lists on a real list control: filling, the
 * round trip of every entry, selecting, "Continuous", "Special" and "User"
 * entries, and what the lists refuse.
 */
#include "params/conditions_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "tests/params/params_fixture.h"

namespace {

using words7 = std::vector<uint16_t>;

/* The value of the "Continuous" entry of a span list. */
const char span_continuous[] = "0000*0000*0000*0000*0000*0000*0000*>00FF*00FF*00FF*0000*0000*0000*0000*";

/* ---- list operations on a loaded panel ---- */

class ConditionList : public params_panel_test {};

// List entries are indexed from 0, unlike settings items.
std::vector<std::string> labels(int panel, int control) {
    int n = 0;
    ui_list_count(panel, control, &n);
    std::vector<std::string> out;
    char buf[256];
    for (int i = 0; i < n; i++) {
        ui_list_get_label(panel, control, i, buf, sizeof buf);
        out.push_back(buf);
    }
    return out;
}

// The buffer starts empty, so a call that writes nothing yields "".
std::string value_at(int panel, int control, int index) {
    char buf[256] = "";
    ui_list_get_value_text(panel, control, index, buf, sizeof buf);
    return buf;
}

// Gives -1 when the call leaves the index unset.
int selected(int panel, int control) {
    int index = -1;
    ui_list_get_index(panel, control, &index);
    return index;
}

// Each flag set picks groups of entries, and the first and last labels show their order. 0x000F
// differs from 0x000B only by bit 2 and has one entry more, "Never", in front.
TEST_F(ConditionList, FillsTheSystemListsInGroupOrder) {
    struct {
        int flags;
        size_t count;
        std::vector<std::string> first;
        const char *last;
    } cases[] = {
        {0x0005, 13, {"Never", "IN0 rising edge", "IN0 falling edge"}, "CH B falling edge"},
        {0x000B, 25, {"Continuous", "IN0 rising edge"}, "while CH B under thres."},
        {0x000F, 26, {"Never", "Continuous", "IN0 rising edge"}, "while CH B under thres."},
        {0x21C0, 37, {"Continuous", "on IN0 falling edge"}, "while CH B under thres"},
        {0x0614, 12, {"Never", "while CH A in tol.", "while CH A out of tol"}, "single p. on CH A over tol."},
        {0x1824, 12, {"Never", "while CH B in tol."}, "single p. on CH B over tol."},
        {0x0102, 1, {"Continuous"}, "Continuous"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        ASSERT_EQ(fill_conditions(panel, LIST, c.flags), COND_OK);
        std::vector<std::string> got = labels(panel, LIST);
        ASSERT_EQ(got.size(), c.count);
        for (size_t i = 0; i < c.first.size(); i++)
            EXPECT_EQ(got[i], c.first[i]);
        EXPECT_EQ(got.back(), c.last);
    }
    /* The span "Continuous" carries the span value; the single one the mask. */
    fill_conditions(panel, LIST, 0x21C0);
    EXPECT_EQ(value_at(panel, LIST, 0), span_continuous);
    fill_conditions(panel, LIST, 0x0102);
    EXPECT_EQ(value_at(panel, LIST, 0), "00FF*00FF*00FF*0000*0000*0000*0000*");
}

/* Every generated entry must be shown as itself: its value parses, and the
 * text rebuilt from the parsed words is the value again. Otherwise a
 * condition read from the unit would land in a "Special" entry. */
TEST_F(ConditionList, EveryEntryValueRoundTripsThroughTheTextForm) {
    // All fourteen flag bits are set; the terms of the expected sum add up to 84 entries.
    ASSERT_EQ(fill_conditions(panel, LIST, 0x3FFF), COND_OK);
    int n = 0;
    ui_list_count(panel, LIST, &n);
    EXPECT_EQ(n, 12 + 1 + 1 + 12 + 4 + 4 + 3 + 3 + 4 + 4 + 12 + 12 + 12);
    for (int i = 0; i < n; i++) {
        std::string value = value_at(panel, LIST, i);
        SCOPED_TRACE(value);
        char rebuilt[COND_TEXT_SIZE];
        // An entry whose value contains ">" is a span, read back as its start and evaluation
        // parts. Any other entry is read as COND_COMBINED_R2, so all seven words of its mask come
        // back.
        if (value.find('>') != std::string::npos) {
            uint16_t start[3] = {}, eval[7] = {};
            ASSERT_EQ(string2cond(start, nullptr, COND_SPAN_START, panel, LIST, i), COND_OK);
            ASSERT_EQ(string2cond(eval, nullptr, COND_SPAN_EVAL, panel, LIST, i), COND_OK);
            cond_span_text(start, eval, rebuilt);
        } else {
            uint16_t cond[7] = {};
            ASSERT_EQ(string2cond(cond, nullptr, COND_COMBINED_R2, panel, LIST, i), COND_OK);
            cond_text(cond, COND_COMBINED_R2, rebuilt);
        }
        EXPECT_EQ(value, rebuilt);
    }
}

TEST_F(ConditionList, SelectsTheEntryThatCarriesTheCondition) {
    fill_conditions(panel, LIST, 0x0005);
    const uint16_t ch_a_rising[3] = {0, 0x0002, 0};
    char text[COND_TEXT_SIZE];
    // The call returns the index of the entry it selects and writes the text as well. {0, 2, 0} is
    // bit 1 of word 1, the "CH A rising edge" entry.
    int index = cond2string(ch_a_rising, text, COND_EVENT, panel, LIST);
    EXPECT_STREQ(text, "0000*0000*0000*0000*0002*0000*0000*");
    ASSERT_GE(index, 0);
    EXPECT_EQ(labels(panel, LIST)[index], "CH A rising edge");
    EXPECT_EQ(selected(panel, LIST), index);

    const uint16_t never[3] = {0, 0, 0};
    // All-zero words select index 0, the "Never" entry that 0x0005 puts first, and the text
    // pointer may be null.
    EXPECT_EQ(cond2string(never, nullptr, COND_EVENT, panel, LIST), 0);
}

TEST_F(ConditionList, AlwaysTrueSelectsContinuousOtherwiseSpecial) {
    // The 12 entries of 0x0614 hold no "Continuous". An always-true condition therefore appends
    // one at index 12, carrying the single-mask continuous value.
    fill_conditions(panel, LIST, 0x0614); /* output list: no "Continuous" */
    const uint16_t in0_both_or[7] = {0x0003, 0, 0, 0, 0, 0, 0};
    int index = cond2string(in0_both_or, nullptr, COND_COMBINED_R2, panel, LIST);
    std::vector<std::string> got = labels(panel, LIST);
    ASSERT_EQ(got.size(), 13u);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(got[12], "Continuous");
    EXPECT_EQ(value_at(panel, LIST, 12), "00FF*00FF*00FF*0000*0000*0000*0000*");
    EXPECT_EQ(selected(panel, LIST), 12);

    /* The same states combined by AND are a real condition: "Special". */
    const uint16_t in0_both_and[7] = {0x0003, 0, 0, 0, 0, 0, 1};
    // Under AND the same bits are not always true, so a "Special" entry with the exact text is
    // appended after "Continuous", giving 14 entries.
    index = cond2string(in0_both_and, nullptr, COND_COMBINED_R2, panel, LIST);
    got = labels(panel, LIST);
    ASSERT_EQ(got.size(), 14u);
    EXPECT_EQ(got[index], "Special");
    EXPECT_EQ(value_at(panel, LIST, index), "0003*0000*0000*0000*0000*0000*0001*");

    /* Back to always true: "Continuous" again and the "Special" entry goes. */
    index = cond2string(in0_both_or, nullptr, COND_COMBINED_R2, panel, LIST);
    got = labels(panel, LIST);
    EXPECT_EQ(got.size(), 13u);
    EXPECT_EQ(got[index], "Continuous");
    EXPECT_EQ(selected(panel, LIST), index);

    /* "Special" first, then an always-true condition: "Continuous" is
     * appended after it, and its index moves up when "Special" goes. */
    fill_conditions(panel, LIST, 0x0614);
    // This leaves "Special" at 12. The next call appends "Continuous" at 13 and then drops
    // "Special", so the returned index is 12.
    cond2string(in0_both_and, nullptr, COND_COMBINED_R2, panel, LIST);
    index = cond2string(in0_both_or, nullptr, COND_COMBINED_R2, panel, LIST);
    got = labels(panel, LIST);
    ASSERT_EQ(got.size(), 13u);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(got[12], "Continuous");
    EXPECT_EQ(selected(panel, LIST), 12);
}

TEST_F(ConditionList, KeepsAtMostOneSpecialEntry) {
    fill_conditions(panel, LIST, 0x000F);
    /* a "Special" entry with its own label, before "Continuous" */
    ui_list_insert_text(panel, LIST, 0, "Special (user)", "0000*0000*0000*00F0*0000*0000*0000*");
    const uint16_t first[7] = {0, 0, 0, 0x0101, 0, 0, 2};
    const uint16_t second[7] = {0, 0, 0, 0x0202, 0, 0, 3};
    // Neither condition is always true, so both calls go to the one "Special" entry. Afterwards it
    // sits last in the list, holds the second value and keeps its own label.
    cond2string(first, nullptr, COND_COMBINED, panel, LIST);
    int index = cond2string(second, nullptr, COND_COMBINED, panel, LIST);
    std::vector<std::string> got = labels(panel, LIST);
    int specials = 0;
    for (const std::string &l : got)
        specials += l.find("Special") != std::string::npos;
    EXPECT_EQ(specials, 1);
    EXPECT_EQ(got[index], "Special (user)"); /* the label is kept */
    EXPECT_EQ(value_at(panel, LIST, index), "0000*0000*0000*0202*0000*0000*0003*");
    EXPECT_EQ(index, static_cast<int>(got.size()) - 1);

    /* Always true: "Continuous" is selected at its index after the removal. */
    const uint16_t always[7] = {0, 0x000C, 0, 0, 0, 0, 0};
    // Once "Special" has left the front, the list starts "Never", "Continuous" again. Removing the
    // "Special" entry from the end then leaves "Continuous" at 1.
    index = cond2string(always, nullptr, COND_COMBINED, panel, LIST);
    got = labels(panel, LIST);
    EXPECT_EQ(got[index], "Continuous");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(selected(panel, LIST), 1);
    for (const std::string &l : got)
        EXPECT_EQ(l.find("Special"), std::string::npos);
}

TEST_F(ConditionList, SpanListShowsStartAndEvaluationTogether) {
    // 0x21C0 fills a span list whose entries join a start and an evaluation condition.
    fill_conditions(panel, SPAN, 0x21C0);
    const uint16_t start[3] = {0x0002, 0, 0};
    const uint16_t eval[7] = {0, 0, 0, 0x0001, 0, 0, 0};
    int index = span2string(start, eval, nullptr, panel, SPAN);
    EXPECT_EQ(labels(panel, SPAN)[index], "IN0 rising edge --> IN0 falling edge");

    const uint16_t none[3] = {0, 0, 0};
    const uint16_t always[7] = {0, 0x0003, 0, 0, 0, 0, 0};
    // The evaluation {0, 0x0003} is always true, so the "Continuous" entry at 0 is selected even
    // though its value is not these words.
    index = span2string(none, always, nullptr, panel, SPAN);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(labels(panel, SPAN)[0], "Continuous");

    /* Taking the selected entry back gives both conditions. */
    uint16_t s[3] = {9, 9, 9}, e[7] = {9, 9, 9, 9, 9, 9, 9};
    // The read gives back the selected entry's value and not the words passed in: 0x0003 in word 1
    // comes back as 00FF in words 0 to 2.
    EXPECT_EQ(string2cond(s, nullptr, COND_SPAN_START, panel, SPAN, 0), COND_OK);
    EXPECT_EQ(string2cond(e, nullptr, COND_SPAN_EVAL, panel, SPAN, 0), COND_OK);
    EXPECT_EQ(words7(s, s + 3), words7({0, 0, 0}));
    EXPECT_EQ(words7(e, e + 7), words7({0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST_F(ConditionList, RefusesWhatItCannotShowOrTake) {
    fill_conditions(panel, LIST, 0x0005);
    const uint16_t cond[7] = {0, 0, 0, 1, 0, 0, 0};
    char text[COND_TEXT_SIZE] = "";
    // Panel 0 gives COND_ERR_NO_LIST.
    EXPECT_EQ(cond2string(cond, text, COND_COMBINED, 0, LIST), COND_ERR_NO_LIST);
    EXPECT_STREQ(text, "0000*0000*0000*0001*0000*0000*0000*"); /* the text is still built */

    std::string long_label(COND_LABEL_MAX + 1, 'L');
    // A label one character over COND_LABEL_MAX makes cond2string refuse the whole list, and the
    // count shows that no "Special" entry was added.
    ui_list_insert_text(panel, LIST, -1, long_label.c_str(), "0000*");
    int before = 0, after = 0;
    ui_list_count(panel, LIST, &before);
    EXPECT_EQ(cond2string(cond, nullptr, COND_COMBINED, panel, LIST), COND_ERR_NO_LIST);
    ui_list_count(panel, LIST, &after);
    EXPECT_EQ(after, before);

    uint16_t w[3] = {4, 4, 4};
    // An index of -1, panel 0 and an index past the end are each refused, and the words stay at 4.
    EXPECT_EQ(string2cond(w, nullptr, COND_EVENT, panel, LIST, -1), COND_ERR_NO_LIST);
    EXPECT_EQ(string2cond(w, nullptr, COND_EVENT, 0, LIST, 0), COND_ERR_NO_LIST);
    EXPECT_EQ(string2cond(w, nullptr, COND_EVENT, panel, LIST, 999), COND_ERR_NO_LIST);
    std::string long_value(COND_LABEL_MAX + 1, '0');
    ui_list_insert_text(panel, LIST, -1, "long value", long_value.c_str());
    // The list held after entries before the insert, so after is the index of the long-value
    // entry; a value over COND_LABEL_MAX is refused too.
    EXPECT_EQ(string2cond(w, nullptr, COND_EVENT, panel, LIST, after), COND_ERR_NO_LIST);
    EXPECT_EQ(words7(w, w + 3), words7({4, 4, 4}));
}

TEST_F(ConditionList, NumberListGetsOneUserEntry) {
    struct {
        int value;
        std::vector<std::string> labels;
        int selected;
    } steps[] = {
        {20, {"10", "20", "50"}, 1},        {7, {"10", "20", "50", "User"}, 3},
        {9, {"10", "20", "50", "User"}, 3}, {50, {"10", "20", "50", "User"}, 2},
        {9, {"10", "20", "50", "User"}, 3},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.value);
        // A value that has its own label selects that entry. Any other value goes to a single
        // "User" entry at the end, which later values reuse; 7 and then 9 both select index 3, and
        // 50 selects its own entry while "User" stays.
        EXPECT_EQ(enlist_short_with_test(panel, NUMBERS, s.value), s.selected);
        EXPECT_EQ(labels(panel, NUMBERS), s.labels);
        int value = 0;
        ui_get_int(panel, NUMBERS, &value);
        // After 9 follows 50, the value reads back as 9, so the "User" entry carries the latest
        // value it was given.
        EXPECT_EQ(value, s.value); /* the list reads back what it shows */
    }
}

} // namespace
