/*
 * Parameter block: the field table against the layout, and the conversion
 * to and from the 228 wire words.
 */
#include "params/para_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

/* The field table must describe the layout exactly: in block order, without
 * gaps or overlaps, with the sizes its kinds imply. The wire conversion and
 * the file tests walk this table, so a wrong row would hide a field. */
TEST(ParaBlock, FieldTableCoversEveryByteOnce) {
    int next = 0;
    std::set<std::string> names;
    for (int f = 0; f < para_field_count; f++) {
        const para_field &field = para_fields[f];
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.offset, next);
        int expected_size = field.kind == PF_S32          ? 4
                            : field.kind == PF_EVENT_COND ? 6
                            : field.kind == PF_COMB_COND  ? 14
                                                          : 2;
        EXPECT_EQ(field.size, expected_size);
        EXPECT_TRUE(names.insert(field.name).second) << "duplicate name";
        next = field.offset + field.size;
    }
    EXPECT_EQ(next, 456);
    EXPECT_EQ(para_field_count, 146);
}

/* Spot checks of words that are easy to get wrong: filter a2 before a1, the
 * reserved words, the 32-bit fields low word first. */
TEST(ParaBlock, WireWordsOfSelectedFields) {
    para_block b;
    std::memset(&b, 0, sizeof b);
    b.iir_s0_a2_a = 0x0A02;
    b.iir_s0_a1_a = 0x0A01;
    b.reference0_a = 0x12345678;
    b.anaout3_offset = -2;
    b.input_source_b = -1;
    b.reserved_212 = 0xBEEF;
    b.reserved_454 = 0xCAFE;
    b.output2_cond[6] = 3;
    uint16_t w[PARA_WORDS];
    para_to_words(&b, w);
    EXPECT_EQ(w[61], 0x0A02);
    EXPECT_EQ(w[62], 0x0A01);
    EXPECT_EQ(w[36], 0x5678);
    EXPECT_EQ(w[37], 0x1234);
    EXPECT_EQ(w[212], 0xFFFE);
    EXPECT_EQ(w[213], 0xFFFF);
    EXPECT_EQ(w[153], 0xFFFF);
    EXPECT_EQ(w[106], 0xBEEF);
    EXPECT_EQ(w[227], 0xCAFE);
    EXPECT_EQ(w[182], 3);
}

/* Every word distinct: words -> block -> words is the identity, and the
 * block's 16-bit fields and 32-bit halves land where the table says. */
TEST(ParaBlock, WireRoundTripWithDistinctWords) {
    uint16_t in[PARA_WORDS], out[PARA_WORDS];
    for (int i = 0; i < PARA_WORDS; i++)
        in[i] = static_cast<uint16_t>(0x8000 + 7 * i);
    para_block b;
    para_from_words(&b, in);
    para_to_words(&b, out);
    for (int i = 0; i < PARA_WORDS; i++)
        EXPECT_EQ(out[i], in[i]) << "word " << i;

    EXPECT_EQ(static_cast<uint16_t>(b.power_a), in[0]);
    EXPECT_EQ(b.reserved_448, in[224]);
    EXPECT_EQ(static_cast<uint32_t>(b.high_tol3_b), in[132] | (static_cast<uint32_t>(in[133]) << 16));
    EXPECT_EQ(b.norm_cond[0], in[183]);
    EXPECT_EQ(b.autosend_cond[2], in[218]);
}

TEST(ParaBlock, GlobalsStartZeroWithoutLimits) {
    para_block zero;
    std::memset(&zero, 0, sizeof zero);
    for (const para_block *b : {&para_pc, &para_rd, &para_min, &para_max, &para_qdx})
        EXPECT_EQ(std::memcmp(b, &zero, sizeof zero), 0);
    EXPECT_EQ(pt_para_min, nullptr);
    EXPECT_EQ(pt_para_max, nullptr);
}

} // namespace
