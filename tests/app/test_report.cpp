/*
 * The statistics report against the simulated unit through the real link:
 * a histogram the test predicts on its own, the report's texts and chart
 * unscaled and scaled, a failed read, no histogram at all, and the report's
 * outputs (PDF, print, PNG) with their failure.
 */
#include "tests/app/app_fixture.h"

#include "app/main.h"
#include "app/userif.h"
#include "display/report.h"
#include "link/result_codes.h"
#include "link/serial_com.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

/* What the simulated unit's "histogram 0x7FF4,MEAN,SIGMA,PEAK" holds, summed
 * directly over the digit values 1791..2302 against the windows the test
 * sets on the application panel. */
struct expected_report {
    double total = 0, peak = 0, mean = 0, deviation = 0;
    double inside1 = 0, outside1 = 0, inside2 = 0, outside2 = 0;
};

// Builds 512 bins of a Gaussian of height peak over digits 1791..2302, each rounded half up to a
// whole count. One pass sums the total, the peak, the first moment and the window splits. With
// mean 2047, sigma 6 and peak 500, bin 2047 holds 500 and bin 2053, one sigma off, holds floor(500
// * exp(-0.5) + 0.5) = 303.
expected_report predict(double mean, double sigma, double peak, int reference, int tol1, int tol2) {
    expected_report e;
    // The counts are kept so the second loop can sum the variance around the mean, which is known
    // only after the first pass.
    double counts[512], sum = 0;
    for (int i = 0; i < 512; i++) {
        const double x = 1791 + i;
        counts[i] = std::floor(peak * std::exp(-(x - mean) * (x - mean) / (2 * sigma * sigma)) + 0.5);
        e.total += counts[i];
        e.peak = std::max(e.peak, counts[i]);
        sum += counts[i] * x;
        // Window ends count as inside because the test is "at most". Reference 2047 with tolerance
        // 5 takes 2042..2052, eleven bins; with tolerance 10 it takes 2037..2057.
        const bool in1 = std::fabs(x - reference) <= tol1, in2 = std::fabs(x - reference) <= tol2;
        (in1 ? e.inside1 : e.outside1) += counts[i];
        (in2 ? e.inside2 : e.outside2) += counts[i];
    }
    // A positive total is needed here. With peak 500, the bin at the mean alone holds 500.
    e.mean = sum / e.total;
    double var = 0;
    for (int i = 0; i < 512; i++)
        var += counts[i] * (1791 + i - e.mean) * (1791 + i - e.mean);
    // Population deviation: the squared distances are divided by the total, not by the total minus
    // one.
    e.deviation = std::sqrt(var / e.total);
    return e;
}

// Renders a count with no decimals and its share with two, as the report shows it. For example, 25
// of 1000 gives "25 (2.50 %)".
std::string share(double count, double total) {
    char t[64];
    std::snprintf(t, sizeof t, "%.0f (%.2f %%)", count, 100.0 * count / total);
    return t;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, so the size
// and prefix checks that follow fail instead of throwing.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class ReportTest : public AppTest {
  protected:
    // The histogram buffer and its setup word are cleared before the base fixture starts. This
    // keeps a histogram from an earlier test out of this test's report.
    void SetUp() override {
        std::memset(histogram_bins, 0, sizeof histogram_bins);
        histogram_setup = 0;
        AppTest::SetUp();
    }

    // Starts the simulator over TCP with the given command-line arguments, selects its port,
    // connects and confirms. A failed ASSERT here leaves only this helper, so the calling test
    // goes on.
    void pair_with(const std::vector<std::string> &args) {
        start_sim_tcp(args);
        choose_tcp(sim.tcp_port);
        press(tab1, TAB1_TRY_CONNECT);
        ASSERT_EQ(connect.status, 1) << status_line();
        ui_script_confirm(1);
        press(tab1, TAB1_CONFIRM);
    }
    // Reference 2047, first window +-5, second window +-10 on the application panel.
    void set_windows() {
        // Each window gets the same tolerance on both edges. The windows are therefore symmetric:
        // 2042..2052 and 2037..2057, which the report texts check.
        ui_set_int(tab12, TAB12_REFERENCE, 2047);
        for (int c : {TAB12_LOW_TOL_A, TAB12_HIGH_TOL_A})
            ui_set_int(tab12, c, 5);
        for (int c : {TAB12_LOW_TOL_B, TAB12_HIGH_TOL_B})
            ui_set_int(tab12, c, 10);
    }
    std::string report(int control) {
        char t[160] = "";
        ui_get_text(popup3, control, t, sizeof t);
        return t;
    }
    // Reads the count after " 109:" in the simulator's order tally; a missing entry counts as
    // zero. One full histogram read raises it by 4, a refresh by 4 more, and a read that fails on
    // its first block by 1.
    int histogram_requests() {
        std::string answer;
        sim_command(&sim, "orders", &answer);
        const size_t at = answer.find(" 109:");
        return at == std::string::npos ? 0 : std::atoi(answer.c_str() + at + 5);
    }
    // Returns the newest logged popup as "title / text", or " / " when the log is empty.
    std::string last_popup() {
        int n = ui_popup_log_count(), kind = 0;
        char title[64] = "", text[512] = "";
        if (n > 0) ui_popup_log_entry(n - 1, &kind, title, sizeof title, text, sizeof text);
        return std::string(title) + " / " + text;
    }
};

// Tests compare status lines against this text rather than spelling out each message.
std::string status_text_of(int code) {
    char t[256] = "";
    switch_status(code, t, sizeof t);
    return t;
}

} // namespace

TEST_F(ReportTest, ReportOfAPredictableHistogramUnscaledAndScaled) {
    pair_with({});
    // The same mean, sigma and peak go to predict below, so the expected values come from an
    // independent summation.
    ASSERT_TRUE(sim_command(&sim, "histogram 0x7FF4,2047,6,500"));
    set_windows();
    // The reference and tolerances must match those set by set_windows.
    const expected_report e = predict(2047, 6, 500, 2047, 5, 10);

    press(tab13, TAB13_PRINT_REPORT);
    EXPECT_EQ(ui_panel_visible(popup3), 1);
    EXPECT_EQ(status_line(), "Read histogram data .... Done. ");
    EXPECT_EQ(histogram_requests(), 4);
    EXPECT_EQ(visible(popup3, POPUP3_READ_WARNING), 0);
    EXPECT_EQ(report(POPUP3_SCALE_NAME), "UNKNOWN");
    EXPECT_EQ(report(POPUP3_UNIT_VERSION), connect.unit_id);
    EXPECT_NE(report(POPUP3_DATE_TIME).find("; "), std::string::npos);
    EXPECT_EQ(report(POPUP3_REFERENCE), "2047 dig");
    EXPECT_EQ(report(POPUP3_WIN2_LOW), "2037 dig");
    EXPECT_EQ(report(POPUP3_WIN2_HIGH), "2057 dig");
    EXPECT_EQ(report(POPUP3_WIN1_LOW), "2042 dig");
    EXPECT_EQ(report(POPUP3_WIN1_HIGH), "2052 dig");
    // The report rounds mean and deviation to whole digits, so lround on the prediction matches
    // it.
    EXPECT_EQ(report(POPUP3_MEAN), std::to_string(std::lround(e.mean)) + " dig");
    EXPECT_EQ(report(POPUP3_STD_DEV), std::to_string(std::lround(e.deviation)) + " dig");
    char total[32];
    std::snprintf(total, sizeof total, "%.0f", e.total);
    EXPECT_EQ(report(POPUP3_TOTAL), total);
    EXPECT_EQ(report(POPUP3_INSIDE_WIN2), share(e.inside2, e.total));
    EXPECT_EQ(report(POPUP3_OUTSIDE_WIN2), share(e.outside2, e.total));
    EXPECT_EQ(report(POPUP3_INSIDE_WIN1), share(e.inside1, e.total));
    EXPECT_EQ(report(POPUP3_OUTSIDE_WIN1), share(e.outside1, e.total));
    double lo = 0, hi = 0;
    ui_graph_get_axis_range(popup3, POPUP3_HISTOGRAM, UI_AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, 1791);
    // The upper end is 2303, one past the last digit 2302 that holds a bin.
    EXPECT_EQ(hi, 2303);
    ui_graph_get_axis_range(popup3, POPUP3_HISTOGRAM, UI_AXIS_Y, &lo, &hi);
    // The Y axis tops out 10 % above the highest bin: a peak of 500 gives 550.
    EXPECT_DOUBLE_EQ(hi, 1.1 * e.peak);
    int plots = 0;
    ui_graph_plot_count(popup3, POPUP3_HISTOGRAM, &plots);
    EXPECT_EQ(plots, 4) << "two window bands, the reference line, the bars";

    // A manual scale of 10 mm, half of it in use; refreshed in grey.
    ui_set_int(tab13, TAB13_SCALED_OUTPUT, 1);
    // Setting a control's value fires nothing by itself. The press runs its callback, and the same
    // pattern recurs throughout these tests.
    press(tab13, TAB13_SCALED_OUTPUT);
    ui_list_set_index(tab13, TAB13_SCALE_LIST, 1);
    ui_set_double(tab13, TAB13_SCALE, 10.0);
    ui_set_double(tab13, TAB13_PERCENTAGE, 50.0);
    ui_set_int(popup3, POPUP3_COLOUR, 0);
    press(popup3, POPUP3_REFRESH);
    EXPECT_EQ(histogram_requests(), 8) << "refresh reads the histogram again";
    EXPECT_EQ(report(POPUP3_SCALE_NAME), "MANUAL SET");
    // The scaled text is the digit value as a share of 4096 on a 10 mm scale: 2047 gives 4.998 mm,
    // shown in brackets. The percentage then halves it to 2.499 mm. Likewise, 2042 gives 4.985 mm
    // and half of it is 2.493 mm.
    EXPECT_EQ(report(POPUP3_REFERENCE), "2.499 mm (4.998 mm, 2047 dig)");
    EXPECT_EQ(report(POPUP3_PERCENTAGE), "50.000 %");
    EXPECT_EQ(report(POPUP3_WIN1_LOW), "2.493 mm (4.985 mm, 2042 dig)");
    ui_graph_plot_count(popup3, POPUP3_HISTOGRAM, &plots);
    // The count is still 4 after the refresh, so the old plots were removed before the new ones
    // were drawn.
    EXPECT_EQ(plots, 4) << "the old plots are gone";

    press(popup3, POPUP3_CLOSE);
    EXPECT_EQ(ui_panel_visible(popup3), 0);
}

TEST_F(ReportTest, AFailedBlockLeavesItsTextAndThePreviousHistogramWhole) {
    pair_with({});
    ASSERT_TRUE(sim_command(&sim, "histogram 0x7FF4,2047,6,500"));
    set_windows();
    press(tab13, TAB13_PRINT_REPORT);
    ASSERT_EQ(report(POPUP3_MEAN), "2047 dig");

    ASSERT_TRUE(sim_command(&sim, "histogram 0x7FF4,2100,6,500"));
    // The injected CRC fault hits the refresh's first block. The tally goes from 4 to only 5, and
    // no further blocks are requested.
    ASSERT_TRUE(sim_command(&sim, "fault payload-crc 1"));
    press(popup3, POPUP3_REFRESH);
    EXPECT_EQ(status_line(), status_text_of(LINK_ERR_CRC));
    EXPECT_EQ(histogram_requests(), 5) << "the read stops at the failed block";
    // The unit now holds a histogram centred on 2100, yet the mean still shows the previous
    // complete read.
    EXPECT_EQ(report(POPUP3_MEAN), "2047 dig") << "filled from the last complete histogram";
    EXPECT_EQ(visible(popup3, POPUP3_READ_WARNING), 1);
    EXPECT_EQ(report(POPUP3_READ_WARNING), "Histogram not read: " + status_text_of(LINK_ERR_CRC));
    EXPECT_EQ(report(POPUP3_REFERENCE), "2047 dig");

    // A second refresh succeeds, so the fault affected one read only and the warning clears.
    press(popup3, POPUP3_REFRESH);
    EXPECT_EQ(report(POPUP3_MEAN), "2100 dig");
    EXPECT_EQ(visible(popup3, POPUP3_READ_WARNING), 0);
    press(popup3, POPUP3_CLOSE);
}

TEST_F(ReportTest, WithoutAHistogramTheReportCountsNothing) {
    // No link at all: the report opens, says why in the status line and shows zeros.
    press(tab13, TAB13_PRINT_REPORT);
    EXPECT_EQ(ui_panel_visible(popup3), 1);
    EXPECT_EQ(status_line(), status_text_of(LINK_ERR_NO_CONNECTION));
    EXPECT_EQ(report(POPUP3_TOTAL), "0");
    EXPECT_EQ(report(POPUP3_MEAN), "0 dig");
    EXPECT_EQ(report(POPUP3_INSIDE_WIN2), "0 (0.00 %)");
    ui_simulate_event(popup3, 0, UI_EVENT_CLOSE, 0, 0);
    EXPECT_EQ(ui_panel_visible(popup3), 0) << "closing the window closes the report";

    // A unit whose setup word says "no histogram" (set on its command line).
    pair_with({"--histogram", "0"});
    set_windows();
    press(tab13, TAB13_PRINT_REPORT);
    // A unit with no histogram is not an error: the read reports Done and every count stays zero.
    EXPECT_EQ(status_line(), "Read histogram data .... Done. ");
    EXPECT_EQ(report(POPUP3_TOTAL), "0");
    EXPECT_EQ(report(POPUP3_OUTSIDE_WIN1), "0 (0.00 %)");
    // The reference still comes from the application panel, not from the unit.
    EXPECT_EQ(report(POPUP3_REFERENCE), "2047 dig");
    press(popup3, POPUP3_CLOSE);
}

TEST_F(ReportTest, PdfPrintAndPngOutputs) {
    pair_with({});
    ASSERT_TRUE(sim_command(&sim, "histogram 0x7FF4,2047,6,500"));
    set_windows();
    press(tab13, TAB13_PRINT_REPORT);

    const std::string pdf = dir + "/report.pdf", printed = dir + "/printed.pdf", png = dir + "/chart.png";
    // The path is set before each save, and the checks below read the written file from that path.
    ui_script_file(pdf.c_str());
    press(popup3, POPUP3_SAVE_PDF);
    const std::string bytes = slurp(pdf);
    // More than 1000 bytes rules out an empty or stub file; the header and end-of-file markers are
    // checked next.
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(bytes.rfind("%%EOF"), std::string::npos);
    // The text checks run only where pdftotext is found on the path. Otherwise the test rests on
    // the byte checks alone.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string txt = dir + "/report.txt";
        ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0)
            << "a PDF a reader accepts";
        const std::string text = slurp(txt);
        EXPECT_NE(text.find("KORVEX-MX4 STATISTICS REPORT"), std::string::npos) << text;
        EXPECT_NE(text.find("2047 dig"), std::string::npos) << "texts are text, not a picture";
        EXPECT_NE(text.find("results"), std::string::npos)
            << "the chart's axis name is text: drawn as vectors";
        EXPECT_EQ(text.find("CLOSE"), std::string::npos) << "buttons stay off the page";
    }

    // Printing goes to a file here, and that file must also be a PDF.
    ui_script_print(printed.c_str());
    press(popup3, POPUP3_PRINT);
    EXPECT_EQ(slurp(printed).compare(0, 5, "%PDF-"), 0);

    ui_script_file(png.c_str());
    press(popup3, POPUP3_SAVE_PNG);
    // These are the first four bytes of the PNG file signature.
    EXPECT_EQ(slurp(png).compare(0, 4, "\x89PNG"), 0);

    // A folder that does not exist: a clear message, nothing else changes.
    const std::string nowhere = dir + "/missing/report.pdf";
    ui_script_file(nowhere.c_str());
    // Set up before the press so the error message the failed save raises is logged, where
    // last_popup reads it.
    ui_script_message();
    press(popup3, POPUP3_SAVE_PDF);
    EXPECT_EQ(last_popup(), "File error! / The report could not be written to\n" + nowhere);
    EXPECT_EQ(ui_panel_visible(popup3), 1);
    press(popup3, POPUP3_CLOSE);
}

// The shown value is 99 minus the counter before the call, held at zero from 99 upward: 0 gives
// 99, 1 gives 98, and 150 gives 0. Every call also raises the counter by one.
TEST_F(ReportTest, ProgressBarCountsDownFrom99) {
    const struct {
        int counter;
        double shown;
    } cases[] = {{0, 99.0}, {1, 98.0}, {99, 0.0}, {150, 0.0}};
    for (const auto &c : cases) {
        int counter = c.counter;
        prog_bar(&counter);
        EXPECT_EQ(counter, c.counter + 1);
        EXPECT_EQ(value(graph1, GRAPH1_PROGRESS), c.shown);
    }
}
