/*
 * Comparing parameter blocks: which parameters are listed, how their values
 * read, the summary used by verified sends, and the CSV file. Pure: no
 * panel, no Qt.
 */
#include "params/para_compare.h"

#include "params/conditions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

para_block zero_block() {
    para_block b;
    std::memset(&b, 0, sizeof b);
    return b;
}

// Identical blocks give zero entries even with non-zero fields, and the summary writes an empty
// string over the buffer's earlier "x", so a caller can print the text without first checking the
// count.
TEST(ParaCompare, EqualBlocksListNothing) {
    para_block a = zero_block();
    a.power_a = 300;
    a.eval_cond_b[COND_COMB] = 1;
    para_block b = a;
    para_diff d[4];
    EXPECT_EQ(para_compare(&a, &b, d, 4), 0);
    char text[64] = "x";
    EXPECT_EQ(para_compare_summary(&a, &b, 3, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

// Each case changes one field of the second block and pins the shown texts. 98304 reads 1.5 and
// -65536*3-16384 reads -3.25, which is 16.16 fixed point. Scan interval 600 reads 10 and 90 reads
// 1.5, so it is divided by 60. Flags read Off/On. Fields without a table name read as "Word n" in
// four-digit hex.
TEST(ParaCompare, EachKindOfParameterReadsAsThePanelsShowIt) {
    const struct {
        // Applied only to the second block, so value_a always comes from the all-zero first block.
        void (*change)(para_block *); // makes the second block differ
        const char *name;
        const char *value_a;
        const char *value_b;
    } cases[] = {
        {[](para_block *b) { b->power_a = -12; }, "ChanA Power", "0", "-12"},
        {[](para_block *b) { b->reference0_b = 98304; }, "ChanB Reference 0", "0", "1.5"},
        {[](para_block *b) { b->low_tol1_a = -65536 * 3 - 16384; }, "ChanA Low tolerance 1", "0", "-3.25"},
        {[](para_block *b) { b->scan_interval = 600; }, "Scanrate (\xB5s)", "0", "10"},
        {[](para_block *b) { b->scan_interval = 90; }, "Scanrate (\xB5s)", "0", "1.5"},
        {[](para_block *b) { b->normalisation_b = 1; }, "ChanB Normalisation", "Off", "On"},
        {[](para_block *b) { b->timer_mode_a = 1; }, "ChanA Timer Mode", "Off", "On"},
        {[](para_block *b) { b->eval_mode_a = 2; }, "ChanA Evaluation mode", "0: NULL", nullptr},
        {[](para_block *b) { b->eval_mode_b = 99; }, "ChanB Evaluation mode", "0: NULL", "99"},
        {[](para_block *b) { b->counter_cond_a[0] = 0x0010; }, "ChanA Counter condition",
         "0000*0000*0000*0000*0000*0000*0000*", "0000*0000*0000*0010*0000*0000*0000*"},
        {[](para_block *b) { b->output1_cond[COND_COMB] = 1; }, "Output 1 condition",
         "0000*0000*0000*0000*0000*0000*0000*", "0000*0000*0000*0000*0000*0000*0001*"},
        {[](para_block *b) { b->iir_s0_a1_a = -5; }, "ChanA IIR Filter: Stage 0: coeff. a1", "0", "-5"},
        {[](para_block *b) { b->iir_use_filtered_b = 1; },
         "ChanB IIR Filter: Use filtered value instead of value", "Off", "On"},
        {[](para_block *b) { b->anaout2_offset = 70000; }, "Analog output scaling 2: Offset", "0", "70000"},
        {[](para_block *b) { b->anaout3_shift = 3; }, "Analog output scaling 3: Shift", "0", "3"},
        {[](para_block *b) { b->reserved_454 = 0xBEEF; }, "Word 227", "0x0000", "0xBEEF"},
        {[](para_block *b) { b->qdx_word = 0x0123; }, "Word 32", "0x0000", "0x0123"},
    };
    // Two entries of room: d[0] takes the forward comparison and d[1] the swapped one. A count of
    // exactly 1 proves each change touches a single listed parameter.
    for (const auto &c : cases) {
        para_block a = zero_block(), b = zero_block();
        c.change(&b);
        para_diff d[2];
        ASSERT_EQ(para_compare(&a, &b, d, 2), 1) << c.name;
        EXPECT_STREQ(d[0].name, c.name);
        EXPECT_STREQ(d[0].value_a, c.value_a) << c.name;
        // A null value_b leaves the second text unchecked, as for evaluation mode 2.
        if (c.value_b) {
            EXPECT_STREQ(d[0].value_b, c.value_b) << c.name;
        }
        // Swapped, the values swap and nothing else changes.
        ASSERT_EQ(para_compare(&b, &a, d + 1, 1), 1);
        // After the swap only value_b is checked; it must equal the text the first block gave
        // before.
        EXPECT_STREQ(d[1].value_b, c.value_a) << c.name;
    }
}

// The return value counts every difference, five here, while d holds only the first three in file
// order. A null array with zero room still yields the full count.
TEST(ParaCompare, ListsInFileOrderAndCountsBeyondTheRoomGiven) {
    para_block a = zero_block(), b = zero_block();
    b.potentiometer_usage = 1; // last section
    b.power_b = 2;             // "ChanB Power", after all of channel A
    b.trigger1_a = 3;          // second section
    b.iir_gain_a = 4;
    b.iir_shift_a = 5; // two words of one filter: two entries
    para_diff d[3];
    ASSERT_EQ(para_compare(&a, &b, d, 3), 5);
    EXPECT_STREQ(d[0].name, "ChanA Trigger 1");
    EXPECT_STREQ(d[1].name, "ChanA IIR Filter: Initial gain");
    EXPECT_STREQ(d[2].name, "ChanA IIR Filter: Final shift value");
    EXPECT_EQ(para_compare(&a, &b, nullptr, 0), 5);

    // With a limit of 2, the summary names the first two differences and folds the other three
    // into "and 3 more". It still returns all five.
    char text[256];
    EXPECT_EQ(para_compare_summary(&a, &b, 2, text, sizeof text), 5);
    EXPECT_STREQ(text, "ChanA Trigger 1, ChanA IIR Filter: Initial gain and 3 more");
    // A 12-byte buffer holds 11 characters plus the terminator, so the name is cut partway.
    char small[12];
    para_compare_summary(&a, &b, 2, small, sizeof small);
    EXPECT_STREQ(small, "ChanA Trigg") << "cut, always terminated";
}

// Rows end in CRLF under a header built from the two column labels. A field holding a comma or
// quote is wrapped in quotes with its inner quotes doubled. The last member of each para_diff is
// not written.
TEST(ParaCompare, CsvQuotesWhatNeedsItAndRefusesAnUnwritablePath) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string path = dir + "/para_compare_test.csv";
    para_diff d[2] = {{"ChanA Power", "1", "2", 0}, {"Say \"x\", y", "a,b", "c", 1}};
    ASSERT_EQ(para_diff_write_csv(path.c_str(), d, 2, "Panels", "Unit RAM"), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Parameter,Panels,Unit RAM\r\nChanA Power,1,2\r\n\"Say \"\"x\"\", y\",\"a,b\",c\r\n");
    std::remove(path.c_str());

    // Both failures return -1: a folder that does not exist, and a null diff array with a non-zero
    // count. The second call must not recreate the file removed above.
    EXPECT_EQ(para_diff_write_csv((dir + "/no/such/folder/x.csv").c_str(), d, 2, "a", "b"), -1);
    EXPECT_EQ(para_diff_write_csv(path.c_str(), nullptr, 1, "a", "b"), -1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
