/*
 * Help screens and their animated demonstrations, without any user
 * interface: the help-screen record, its copy, the animation tick, the
 * seventeen trace generators, the timer step that runs them and the four
 * constant records the help screens start from.
 *
 * A demonstration is synthetic: each tick, every trace's generator computes
 * the trace's next value from the tick and the other traces' current values.
 * Drawing the values is the help panels' business (help/user_help); nothing
 * here touches a panel.
 */
#ifndef KORVEX_HELP_HELPSCR_H
#define KORVEX_HELP_HELPSCR_H

#define HELP_TEXT_SIZE        2048 /* panel and control text, with the terminating zero */
#define HELP_CHART_LABEL_SIZE 128  /* chart legend text, with the terminating zero */
#define HELP_VALUE_LABEL_SIZE 32   /* value display label, with the terminating zero */
#define HELP_TRACES           8    /* traces per chart and value displays */
#define HELP_TICKS            4096 /* the animation tick counts 0 .. HELP_TICKS - 1 */

/* Colours, plot styles and line styles of demonstration traces. */
#define HELP_BLUE        0x0000FF
#define HELP_RED         0xFF0000
#define HELP_TRANSPARENT (-1) /* computed and shown as a value, not drawn */
enum { HELP_PLOT_THIN = 0, HELP_PLOT_FAT = 5 };
enum { HELP_LINE_SOLID = 0, HELP_LINE_DASHED = 1 };

/* A trace generator: tick t (0..4095), trace number k (1..8), the upper
 * values U and lower values L (U[0] is trace 1). Returns the trace's new
 * value; some generators also change other values of U or L. Called with a
 * trace number outside 1..8 every generator returns 0 and changes nothing. */
typedef int (*help_generator)(int t, int k, int *upper, int *lower);

typedef struct help_screen {
    char panel_text[HELP_TEXT_SIZE];                      /* what the panel is for (upper text box) */
    char control_text[HELP_TEXT_SIZE];                    /* what the control does (lower text box) */
    int upper_values[HELP_TRACES];                        /* current value of each upper trace */
    int lower_values[HELP_TRACES];                        /* current value of each lower trace */
    help_generator upper_gen[HELP_TRACES];                /* generator of each upper trace, or null */
    help_generator lower_gen[HELP_TRACES];                /* generator of each lower trace, or null */
    int upper_count;                                      /* upper traces drawn, 0..8 */
    int upper_colour[HELP_TRACES];                        /* 0xRRGGBB or HELP_TRANSPARENT */
    int upper_plot_style[HELP_TRACES];                    /* HELP_PLOT_THIN / HELP_PLOT_FAT */
    int upper_line_style[HELP_TRACES];                    /* HELP_LINE_SOLID / HELP_LINE_DASHED */
    char upper_label[HELP_CHART_LABEL_SIZE];              /* legend above the upper chart */
    int upper_setting;                                    /* stripchart setting of the upper chart (0) */
    char value_label[HELP_TRACES][HELP_VALUE_LABEL_SIZE]; /* labels of the eight value displays */
    int lower_count;                                      /* lower traces drawn, 0..8 */
    int lower_colour[HELP_TRACES];                        /* as for the upper chart */
    int lower_plot_style[HELP_TRACES];
    int lower_line_style[HELP_TRACES];
    char lower_label[HELP_CHART_LABEL_SIZE]; /* legend above the lower chart */
    int lower_setting;                       /* stripchart setting of the lower chart (1, unused) */
} help_screen;

/* The animation tick, 0..4095. It is not reset when a help screen opens, so
 * a demonstration goes on from the phase it has reached. */
extern int tick_cntr;

/* The four constant records; their texts are empty. */
extern const help_screen std_helpscr_noVisual;
extern const help_screen helpscr_RAW_NORM;
extern const help_screen helpscr_MIN_MAX;
extern const help_screen helpscr_TRIGG_COUNT;

/* Copies src into dst field by field: texts cut at 2047 characters, value
 * labels at 31, chart labels at 127, always terminated. Null arguments do
 * nothing. */
void copy_helpscr(help_screen *dst, const help_screen *src);

/* Advances tick_cntr by one, wrapping from 4095 to 0, and returns it. */
int help_advance_tick(void);
/* Runs the upper generators 1..8 in order for tick t, each storing its
 * result in its trace's upper value. */
void help_step_upper(help_screen *r, int t);
/* Runs the lower generators 1..8 in order for tick t, each storing its
 * result in its trace's lower value. */
void help_step_lower(help_screen *r, int t);

/* The generators. */
int dummy(int t, int k, int *upper, int *lower);
int reset_2nd_3rd(int t, int k, int *upper, int *lower);
int schwebung(int t, int k, int *upper, int *lower);
int sine_of_fifth(int t, int k, int *upper, int *lower);
int raw_ramp(int t, int k, int *upper, int *lower);
int raw_sine(int t, int k, int *upper, int *lower);
int val_sine(int t, int k, int *upper, int *lower);
int max_of_1st_value(int t, int k, int *upper, int *lower);
int max_of_1st_value_step_in_third(int t, int k, int *upper, int *lower);
int min_of_1st_value(int t, int k, int *upper, int *lower);
int norm_1st_with_2nd_value(int t, int k, int *upper, int *lower);
int decr_2nd_every_16(int t, int k, int *upper, int *lower);
int reset_2nd_3rd_digital(int t, int k, int *upper, int *lower);
int trigger_lvl(int t, int k, int *upper, int *lower);
int count_trigg_low(int t, int k, int *upper, int *lower);
int compare_1st_2nd(int t, int k, int *upper, int *lower);
int reset_cntr_value(int t, int k, int *upper, int *lower);

/* The generators by name, for tables and tests. */
typedef struct help_generator_entry {
    const char *name;  /* the generator's name */
    help_generator fn; /* the generator */
} help_generator_entry;
extern const help_generator_entry help_generators[];
extern const int help_generator_count; /* 17 */

#endif
