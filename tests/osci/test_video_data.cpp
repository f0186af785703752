/*
 * The recording arithmetic without a panel or a link: block arguments and
 * counts, merging and rotating fetched blocks, evaluation marks and their
 * labels, plot lists, the oscillograph window and cursor arithmetic, and
 * the CSV form of a recording.
 */
#include "osci/video_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A unit's ring as blocks arrive: the block read with argument 2c+phase*2
// (c = channel) holds ring samples 4i + phase.
std::vector<uint16_t> fetch_blocks(const std::vector<uint16_t> &ring, int channel, int blocks) {
    // 0xEEEE fills the buffer so that any word a block fails to write stays recognisable.
    std::vector<uint16_t> buffer(VIDEO_SAMPLES, 0xEEEE);
    for (int n = 0; n < blocks; n++) {
        int arg = video_block_argument(channel, blocks, n);
        // Below 8 the phase is arg / 2, so the channel bit drops out: 6 and 7 both give phase 3; 8
        // and 9 give phase 0, and 10 and above give phase 2.
        int phase = arg >= 8 ? (arg >= 10 ? 2 : 0) : arg / 2;
        // Block n fills buffer words 256n onward with every fourth ring sample, starting at its
        // phase.
        for (int i = 0; i < VIDEO_BLOCK_WORDS; i++)
            buffer[(size_t)(VIDEO_BLOCK_WORDS * n + i)] = ring[(size_t)(4 * i + phase)];
    }
    return buffer;
}

// A ramp of 4k (at most 4092) with the IN0 bit on every seventh sample, so the flag bits must also
// survive merging.
std::vector<uint16_t> ramp() {
    std::vector<uint16_t> r(VIDEO_SAMPLES);
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        r[(size_t)k] = (uint16_t)(k * 4 % 4096 | (k % 7 == 0 ? VIDEO_BIT_IN0 : 0));
    return r;
}

} // namespace

TEST(VideoBlocks, CountFromZoomAndArgumentsInTheOrderSent) {
    // Of the zooms tried, only 128 and 256 ask for four blocks and 512 for two; 1024, 64, 0 and
    // 300 each give one.
    const int zooms[][2] = {{128, 4}, {256, 4}, {512, 2}, {1024, 1}, {64, 1}, {0, 1}, {300, 1}};
    for (const auto &z : zooms)
        EXPECT_EQ(video_block_count(z[0]), z[1]) << "zoom " << z[0];
    // Four blocks are requested as phases 1, 3, 2, 0 with 2 * phase + channel: channel 0 gets 2,
    // 6, 4, 0 and channel 1 gets 3, 7, 5, 1.
    const int expected[][4] = {{2, 6, 4, 0}, {3, 7, 5, 1}};
    for (int c = 0; c < 2; c++)
        for (int n = 0; n < 4; n++)
            EXPECT_EQ(video_block_argument(c, 4, n), expected[c][n]);
    // Two-block and one-block requests use arguments from 8 up: 10 for channel 0's first of two, 9
    // for channel 1's second of two and also for its single block.
    EXPECT_EQ(video_block_argument(0, 2, 0), 10);
    EXPECT_EQ(video_block_argument(1, 2, 1), 9);
    EXPECT_EQ(video_block_argument(1, 1, 0), 9);
    // -1 marks a request outside the plan: a block index past the count, a count of 3, or channel
    // 2.
    EXPECT_EQ(video_block_argument(0, 1, 1), -1);
    EXPECT_EQ(video_block_argument(0, 3, 0), -1);
    EXPECT_EQ(video_block_argument(2, 4, 0), -1);
}

// After merging and rotating, dest[k] must equal ring[(wi + k) % 1024] for each channel and each
// write index tried.
TEST(VideoInterleave, FourBlocksRotatedByTheWriteIndex) {
    const std::vector<uint16_t> ring = ramp();
    for (int channel = 0; channel < 2; channel++) {
        const std::vector<uint16_t> buffer = fetch_blocks(ring, channel, 4);
        for (int wi : {0, 1, 1000, 1023}) {
            std::vector<uint16_t> dest(VIDEO_SAMPLES, 0);
            ASSERT_EQ(interleave_data(4, buffer.data(), dest.data(), VIDEO_SAMPLES, wi), VIDEO_SAMPLES);
            for (int k = 0; k < VIDEO_SAMPLES; k++)
                ASSERT_EQ(dest[(size_t)k], ring[(size_t)((wi + k) % VIDEO_SAMPLES)])
                    << "channel " << channel << " write index " << wi << " sample " << k;
        }
    }
    // Write index 1000: merged samples 1000..1023 come first.
    std::vector<uint16_t> dest(VIDEO_SAMPLES);
    interleave_data(4, fetch_blocks(ring, 0, 4).data(), dest.data(), VIDEO_SAMPLES, 1000);
    EXPECT_EQ(dest[0], ring[1000]);
    // 1024 - 1000 = 24 samples come before the wrap, so dest[23] is ring[1023] and dest[24] is
    // ring[0].
    EXPECT_EQ(dest[23], ring[1023]);
    EXPECT_EQ(dest[24], ring[0]);
}

TEST(VideoInterleave, FewerBlocksRepeatSamples) {
    // The buffer holds its own indexes, so the output shows which block word lands where.
    std::vector<uint16_t> buffer(VIDEO_SAMPLES);
    for (int i = 0; i < VIDEO_SAMPLES; i++)
        buffer[(size_t)i] = (uint16_t)i;
    std::vector<uint16_t> dest(VIDEO_SAMPLES);
    // One block: each of its samples four times in a row.
    ASSERT_EQ(interleave_data(1, buffer.data(), dest.data(), VIDEO_SAMPLES, 0), VIDEO_SAMPLES);
    for (int k = 0; k < VIDEO_SAMPLES; k++)
        ASSERT_EQ(dest[(size_t)k], k / 4) << k;
    // Two blocks: block 1's sample twice, then block 0's sample twice.
    ASSERT_EQ(interleave_data(2, buffer.data(), dest.data(), VIDEO_SAMPLES, 0), VIDEO_SAMPLES);
    for (int i = 0; i < VIDEO_BLOCK_WORDS; i++) {
        // For i = 3, samples 12 to 15 read 259, 259, 3, 3.
        const uint16_t want[4] = {(uint16_t)(256 + i), (uint16_t)(256 + i), (uint16_t)i, (uint16_t)i};
        for (int k = 0; k < 4; k++)
            ASSERT_EQ(dest[(size_t)(4 * i + k)], want[k]) << i;
    }
}

// Each refused case returns -1 and leaves dest untouched; a count below VIDEO_SAMPLES returns that
// count, yet nothing is copied.
TEST(VideoInterleave, InvalidRecordingsLeaveTheBufferAlone) {
    std::vector<uint16_t> buffer(VIDEO_SAMPLES, 7);
    std::vector<uint16_t> dest(VIDEO_SAMPLES, 0x1234);
    struct {
        int blocks, count, write_index, result;
    } cases[] = {
        {4, VIDEO_SAMPLES, 1024, -1},  // write index beyond the ring
        {4, VIDEO_SAMPLES, 40000, -1}, // a wild value from a damaged reply
        {4, VIDEO_SAMPLES, -1, -1},    // negative
        {3, VIDEO_SAMPLES, 0, -1},     // block count not 1, 2 or 4
        {4, 1000, 0, 1000},            // fewer samples than a recording: counted, not copied
    };
    for (const auto &c : cases) {
        EXPECT_EQ(interleave_data(c.blocks, buffer.data(), dest.data(), c.count, c.write_index), c.result)
            << c.blocks << " " << c.count << " " << c.write_index;
        EXPECT_EQ(dest[0], 0x1234);
        EXPECT_EQ(dest[1023], 0x1234);
    }
    // A null source buffer is refused with -1 as well.
    EXPECT_EQ(interleave_data(4, nullptr, dest.data(), VIDEO_SAMPLES, 0), -1);
    // 1023 is the last valid write index and 1024 the first refused one.
    EXPECT_EQ(video_write_index_valid(1023), 1);
    EXPECT_EQ(video_write_index_valid(1024), 0);
}

// Of the counts tried, 9 and 63 end marks are planned as marks, 64 to 255 give neither marks nor
// continuous text, and 256 and 300 set the continuous flag with no marks.
TEST(VideoMarks, EndMarkCountDecidesBetweenMarksAndContinuousText) {
    struct {
        int ends;
        int continuous;
        int marks;
    } cases[] = {{9, 0, 9}, {63, 0, 63}, {64, 0, 0}, {100, 0, 0}, {255, 0, 0}, {256, 1, 0}, {300, 1, 0}};
    static video_mark_plan plan;
    for (const auto &c : cases) {
        std::vector<uint16_t> rec(VIDEO_SAMPLES, 2000);
        // End marks every third sample from 0 keep even 300 marks inside the recording, the last
        // at 3 * 299 = 897.
        for (int i = 0; i < c.ends; i++)
            rec[(size_t)(3 * i)] |= VIDEO_BIT_END;
        video_plan_marks(rec.data(), VIDEO_SAMPLES, &plan);
        EXPECT_EQ(plan.end_marks, c.ends);
        EXPECT_EQ(plan.continuous, c.continuous) << c.ends;
        EXPECT_EQ(plan.count, c.marks) << c.ends;
    }
}

// Nine samples each carry both marks; the plan lists each sample's end mark before its begin mark,
// which gives 18 entries.
TEST(VideoMarks, LabelHeightsStepDownForEndsAndUpForBegins) {
    std::vector<uint16_t> rec(VIDEO_SAMPLES, 0);
    for (int i = 0; i < 9; i++)
        rec[(size_t)(100 * i + 50)] |= VIDEO_BIT_END | VIDEO_BIT_BEGIN;
    static video_mark_plan plan;
    video_plan_marks(rec.data(), VIDEO_SAMPLES, &plan);
    ASSERT_EQ(plan.count, 18);
    for (int i = 0; i < 9; i++) {
        const video_mark &e = plan.mark[2 * i], &b = plan.mark[2 * i + 1];
        EXPECT_EQ(e.end, 1);
        EXPECT_EQ(b.end, 0);
        EXPECT_EQ(e.index, 100 * i + 50);
        EXPECT_EQ(b.index, 100 * i + 50);
        // 4095, 3583, ... 511; the ninth end mark gets a line but no label.
        EXPECT_EQ(e.labelled, i < 8 ? 1 : 0) << i;
        if (i < 8) {
            // End labels step down by 512 from the top: i = 3 gives 4095 - 1536 = 2559.
            EXPECT_EQ(e.label_y, 4095 - 512 * i);
        }
        // 0, 512, ... 3584; the ninth begin mark has no label either.
        EXPECT_EQ(b.labelled, i < 8 ? 1 : 0) << i;
        if (i < 8) {
            // Begin labels step up by 512 from 0: i = 7 gives 3584.
            EXPECT_EQ(b.label_y, 512 * i);
        }
    }
    double value[3], in0[3], in1[3];
    // The flag bits are removed from the value series and turned into one series per input.
    const uint16_t words[3] = {0x0FFF, VIDEO_BIT_IN0 | 5, VIDEO_BIT_IN1 | VIDEO_BIT_END | 4000};
    video_split_series(words, 3, value, in0, in1);
    EXPECT_EQ(value[0], 4095);
    EXPECT_EQ(value[1], 5);
    EXPECT_EQ(value[2], 4000);
    // Each input maps to its own pair of LOW and HIGH levels instead of 0 and 1.
    EXPECT_EQ(in0[0], VIDEO_IN0_LOW);
    EXPECT_EQ(in0[1], VIDEO_IN0_HIGH);
    EXPECT_EQ(in1[1], VIDEO_IN1_LOW);
    EXPECT_EQ(in1[2], VIDEO_IN1_HIGH);
}

// Entry 0 holds the count and entries 1 to 63 the handles; a 64th add fails with 0 and turns the
// list into the whole-graph marker, and further adds keep failing until plot_list_clear.
TEST(PlotList, A64thEntryStandsForTheWholeGraph) {
    int list[PLOT_LIST_SIZE];
    plot_list_clear(list);
    for (int h = 1; h <= 63; h++)
        ASSERT_EQ(plot_list_add(list, 100 + h), 1);
    EXPECT_EQ(list[0], 63);
    EXPECT_EQ(list[63], 163);
    EXPECT_EQ(plot_list_add(list, 999), 0);
    EXPECT_TRUE(plot_list_is_all(list));
    EXPECT_EQ(plot_list_add(list, 1000), 0) << "nothing more of that drawing is recorded";
    EXPECT_TRUE(plot_list_is_all(list));
    plot_list_clear(list);
    EXPECT_FALSE(plot_list_is_all(list));
    EXPECT_EQ(plot_list_add(list, 5), 1);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 5);
}

TEST(OsciWindow, WindowsStayInsideTheRecord) {
    struct {
        bool horizontal;
        double start;
        int zoom;
        double want_start, want_end, lo, hi;
    } cases[] = {
        {true, 90, 256, 75, 100, 767.25, 1023}, {true, 0, 1024, 0, 100, 0, 1023},
        {true, 10, 512, 10, 60, 102.3, 613.8},  {false, 80, 1024, 75, 100, 3071.25, 4095},
        {false, 0, 4096, 0, 100, 0, 4095},      {false, 50, 64, 50, 51.5625, 2047.5, 4095 * 0.515625},
    };
    // Worked case: 512 of 1024 is 50 %, so a start of 10 % runs to 60 % and x goes from 0.1 * 1023
    // = 102.3 to 0.6 * 1023 = 613.8; vertically, 64 of 4096 is 1.5625 %, so 50 % runs to 51.5625 %
    // from 0.5 * 4095 = 2047.5.
    for (const auto &c : cases) {
        osci_window w =
            c.horizontal ? osci_horizontal_window(c.start, c.zoom) : osci_vertical_window(c.start, c.zoom);
        EXPECT_DOUBLE_EQ(w.start, c.want_start) << c.start << " " << c.zoom;
        EXPECT_DOUBLE_EQ(w.end, c.want_end);
        EXPECT_NEAR(w.lo, c.lo, 1e-9);
        EXPECT_NEAR(w.hi, c.hi, 1e-9);
    }
}

TEST(OsciCursors, PretriggerAndMeasuringArithmetic) {
    // Pretrigger and cursor x mirror each other around 1023: 900.7 gives 123 by way of sample 900,
    // and positions below 0 or above 1023 clamp to pretriggers 1023 and 0.
    EXPECT_EQ(osci_pretrigger_x(100), 923);
    EXPECT_EQ(osci_pretrigger_from_x(900.7), 123);
    EXPECT_EQ(osci_pretrigger_from_x(923.0), 100);
    EXPECT_EQ(osci_pretrigger_from_x(-3.0), 1023) << "dragged off the start: the largest pretrigger";
    EXPECT_EQ(osci_pretrigger_from_x(1500.0), 0);
    // The window check includes its lower bound: 767.25 is inside, 767.0 is not.
    EXPECT_TRUE(osci_in_window(767.25, 767.25, 1023));
    EXPECT_FALSE(osci_in_window(767.0, 767.25, 1023));

    // With the millisecond flag 1, the x values are multiplied by the gain (100 gives 5 and 300
    // gives 15), while dy stays in counts: 1500 - 1000 = 500.
    osci_readout ms = osci_cursor_readout(100, 1000, 300, 1500, 1, 0.05);
    EXPECT_DOUBLE_EQ(ms.x1, 5.0);
    EXPECT_DOUBLE_EQ(ms.x2, 15.0);
    EXPECT_DOUBLE_EQ(ms.dx, 10.0);
    EXPECT_DOUBLE_EQ(ms.dy, 500.0);
    osci_readout samples = osci_cursor_readout(100, 1000, 300, 1500, 0, 0.05);
    EXPECT_DOUBLE_EQ(samples.dx, 200.0);

    // Rounds to the nearest sample with halves going up, clamps to 0 through count - 1, and
    // returns -1 for NaN.
    EXPECT_EQ(video_nearest_sample(10.49, 1024), 10);
    EXPECT_EQ(video_nearest_sample(10.5, 1024), 11);
    EXPECT_EQ(video_nearest_sample(-4.0, 1024), 0);
    EXPECT_EQ(video_nearest_sample(5000.0, 1024), 1023);
    EXPECT_EQ(video_nearest_sample(NAN, 1024), -1);
}

TEST(VideoCsv, HeadingAndOneLinePerSample) {
    uint16_t a[3] = {100, VIDEO_BIT_IN0 | VIDEO_BIT_BEGIN | 200, VIDEO_BIT_IN1 | VIDEO_BIT_END | 4095};
    uint16_t b[3] = {1, 2, 3};
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Channel A's five columns come before B's five, with a time column when the millisecond flag
    // is 1: sample 2 at 0.05 ms reads 0.1, and each flag becomes its own 0 or 1 column and leaves
    // the value.
    ASSERT_EQ(video_csv_write(f, a, b, 3, 1, 0.05), 0);
    std::rewind(f);
    std::string text;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        text += line;
    std::fclose(f);
    EXPECT_EQ(text, "Sample;Time (ms);A value;A IN0;A IN1;A eval. begin;A eval. end;B value;B IN0;B IN1;"
                    "B eval. begin;B eval. end\n"
                    "0;0;100;0;0;0;0;1;0;0;0;0\n"
                    "1;0.05;200;1;0;1;0;2;0;0;0;0\n"
                    "2;0.1;4095;0;1;0;1;3;0;0;0;0\n");
    // A null file, or null in place of both recordings, returns -1.
    EXPECT_EQ(video_csv_write(nullptr, a, b, 3, 0, 1), -1);
    EXPECT_EQ(video_csv_write(stdout, nullptr, nullptr, 3, 0, 1), -1);
}
