/*
 * Every text of the context help and of the tooltips, in one place to
 * review: the panel texts (descr_ texts), the binding of each panel and
 * control to its panel text, its own control text and its demonstration,
 * and the tooltip tables. Control numbers are the resource file's
 * (app/userif.h, plain enums). Data only; the look-ups are in
 * help_table.cpp.
 *
 * When a control changes what it does, its text here changes with it.
 */
#include "panels/userif.h"
#include "help/help_table.h"

// ---- panel texts ----

const char descr_panel_main[] =
    "MAIN PANEL:\n\n"
    "This panel contains the control buttons to start and stop data exchange with the KORVEX-MX4 control "
    "unit.\n\n"
    "RUN polls the unit for live data and shows it on the numerics panel; VIDEO fetches the unit's "
    "oscillograph recordings; STOP ends either mode. SEND and GET move the whole parameter set between "
    "this program and the storage target chosen with RAM, ROM or FILE. The buttons on the left select "
    "the settings panel shown below them. RUN, VIDEO, STOP, SEND and GET are dimmed until a unit is "
    "connected (FILE works without a unit).";

// Returned for HELP_TEXT_PANELSELECTOR. It is the upper text of every selector-button row, whose
// lower text is the chosen panel's own panel text, so one right click shows both.
const char descr_panelselector[] =
    "PANEL SELECTOR:\n\n"
    "<LEFT CLICK> on one of the buttons to select a panel.\n\n"
    "The selected panel is shown below the selector and its button is drawn darker. Selecting a panel "
    "changes nothing on the unit: the values on the panels are sent only with SEND.";

// Returned for HELP_TEXT_CHAN_A and HELP_TEXT_CHANNEL. It is the upper text of the TAB2 background
// and of every channel row on TAB2, and the lower text of the channel A selector row, so it has to
// describe the whole panel.
const char descr_panel_chanA[] =
    "CHANNEL A PARAMETER:\n\n"
    "This panel contains parameter concerning only CHANNEL A.\n\n"
    "Here you set how the control unit evaluates the sensor on input CHAN A: laser power, normalisation, "
    "trigger level and hysteresis, the delay timer, the event counter, the digital output and the "
    "evaluation (averaging and evaluation mode). Values on this panel take effect on the unit only after "
    "SEND; with the target RAM they are lost when the unit is switched off, with ROM they are kept.";

// Reached only through HELP_TEXT_CHAN_B, which help_lookup chooses for channel rows on TAB3. The
// TAB3 background row swallows the click, so this text shows only for TAB3's controls and for the
// channel B selector row.
const char descr_panel_chanB[] =
    "CHANNEL B PARAMETER:\n\n"
    "This panel contains parameter concerning only CHANNEL B.\n\n"
    "Here you set how the control unit evaluates the sensor on input CHAN B: laser power, normalisation, "
    "trigger level and hysteresis, the delay timer, the event counter, the digital output and the "
    "evaluation. With the source set to OFF channel B is not used and its controls are dimmed. Values on "
    "this panel take effect on the unit only after SEND; with the target RAM they are lost when the unit "
    "is switched off.";

// Returned for HELP_TEXT_TEACHTABLE. It is also the upper text of the TAB12 teach button, so the
// reduced view's teach button explains the full tables.
const char descr_panel_teachtable[] =
    "TEACHTABLES:\n\n"
    "This panel contains two teachtables - one for each of the channels A and B.\n\n"
    "Each table holds the reference value of the channel's IO/NIO (good/bad) area and its tolerances. "
    "TEACH copies the channel's last evaluated result (RESULT on the numerics panel, so RUN must have "
    "delivered data) into the reference. Teaching changes only the table; the unit learns the new "
    "reference with the next SEND.";

// Upper text of every TAB5 row and lower text of the recorder selector row; the modes named here
// must match the ones listed for the mode control.
const char descr_panel_recorder[] =
    "DATA RECORDER:\n\n"
    "The data recorder feature is designed to store the measurement values of the KORVEX-MX4 to a data "
    "file on the local hard disk.\n\n"
    "Choose a file, a mode and (for the automatic modes) the interval and the number of data sets, then "
    "press START. Recording needs RUN mode: START starts RUN mode itself. Every data set becomes one "
    "semicolon-separated line of the record file (*.csv), which spreadsheet programs open directly. The "
    "modes: AUTO LIMITED (one data set per interval, a given number), AUTO UNLIMITED (one per interval "
    "until STOP or 32767 data sets), MANUAL (one per press of the store button) and AUTOTRIGGERED (one "
    "per data frame the unit sends on its own condition).";

// Shared by the TAB6 settings rows and the OSCI1 window rows, so it covers both the settings and
// the drawing in VIDEO mode.
const char descr_panel_oscillograph[] =
    "OSCILLOGRAPH:\n\n"
    "The oscillograph is a feature implemented within the KORVEX-MX4.\n\n"
    "The unit records 1024 samples of each channel's input signal together with the digital input "
    "states, started by a trigger condition, and the program fetches and draws these recordings in VIDEO "
    "mode. Here you set per channel how often a sample is kept (skip count), where the trigger lies in "
    "the record (pretrigger), the trigger condition and whether recording repeats (Auto) or stops after "
    "one record (Once). Skip count, pretrigger and condition travel with the parameter set (SEND); the "
    "mode is read when VIDEO starts.";

// Upper text of the TAB7 rows and also of the channel reset, TAB13 reset and TAB13 norm-now rows,
// which is why it describes the buttons that order the unit at once.
const char descr_panel_concernall[] =
    "GENERAL SETTINGS:\n\n"
    "Contains parameter concerning both CHANNEL A and CHANNEL B and/or the operation of the "
    "KORVEX-MX4.\n\n"
    "Sampling: how often the inputs are sampled. Normalisation: when and how the unit renews the norm "
    "factor that scales the raw values. Outputs: the dirt accumulation output and the analog output with "
    "its source and transfer characteristic. The settings reach the unit with SEND; the buttons that "
    "order the unit directly (reset, norm now) act at once and only while no other exchange runs.";

// Upper text of TAB8 and of the TAB10 and TAB11 control rows, and lower text of all three hidden
// selector rows; the TAB10 and TAB11 backgrounds only swallow the click.
const char descr_panel_hidden[] =
    "HIDDEN SETTINGS:\n\n"
    "Contains parameter that not available for normal operation: dirt accumulation levels and times, the "
    "analog output switching by the external inputs, filter settings and counter effects.\n\n"
    "These panels appear only after the extended-settings password has been entered on the connection "
    "panel. Wrong values here can make the unit evaluate in unexpected ways; change them only when you "
    "know what they do. They reach the unit with SEND like every other parameter.";

// Upper text of every TAB9 row; the CHECK, SEND and READ steps here must match the texts of those
// buttons.
const char descr_panel_linearinfo[] =
    "LINEARISATION:\n\n"
    "Displays the current linearisation data saved in the control unit or in the currently loaded "
    "linearisation data file.\n\n"
    "A linearisation table corrects the sensor's non-linear characteristic; one table per channel is "
    "kept in the unit's non-volatile storage. Load a file per channel, press CHECK to test the files and "
    "build the tables (the checked tables are drawn on the numerics panel), then SEND to store them with "
    "their info texts in the unit. READ shows the info texts stored in the unit. Whether the unit "
    "applies the tables is switched per channel with the enable boxes, which travel with the parameter "
    "set.";

// Upper text of every TAB1 row and lower text of the connection selector row.
const char descr_panel_connect[] =
    "CONNECT:\n\n"
    "Data is exchanged between the KORVEX-MX4-QDX Scope software and the control unit via a digital "
    "serial communication protocol.\n\n"
    "The link is either an RS-232 port (9600 to 115200 bit/s, 8 data bits, no parity, 1 stop bit) or a "
    "TCP connection to a network bridge. Choose the interface and the port or server, press TRY to pair "
    "with the unit, then CONFIRM to accept the connection; confirming reads the unit's limits, its "
    "parameter set and its linearisation info. The log window reports each step.";

// Upper text of the TAB12 rows except the teach button, which takes the teach table text.
const char descr_panel_qdxpara[] =
    "QDX PARAMETER:\n\n"
    "The application parameters of the reduced view: the reference and the tolerances of both channels, "
    "laser power, the application selection and the output hold time.\n\n"
    "TEACH takes the current result as the reference. The values reach the unit with SEND; with the "
    "target RAM they are lost when the unit is switched off.";

// Upper text of the TAB13 rows except reset and norm-now, and of the TAB14 unlock row.
const char descr_panel_qdxconfig[] =
    "QDX CONFIGURATION:\n\n"
    "The configuration of the reduced view: screen lock, statistics report, the scale of the shown "
    "values and the direct orders reset and norm now.\n\n"
    "The lock protects the settings panels with a password until it is entered again.";

// Upper text of the GRAPH1 rows except the lamps and the analog output level.
const char descr_help_on_traces[] =
    "While active, the KORVEX-MX4 continuously gathers different information and measurement data.\n\n"
    "In RUN mode the program polls this data and shows it here: the numeric displays show the latest "
    "values of both channels, the check boxes choose which of them the stripchart draws, and the status "
    "line reports what the program is doing and the frame rate. All measurement values are on the 12-bit "
    "scale 0 to 4095 unless scaled.";

// Upper text of the GRAPH1 lamp rows and of the analog output level row.
const char descr_help_on_interface[] =
    "The KORVEX-MX4 control unit can communicate with a PLC (Programmable Logic Controller) via two "
    "digital inputs, three digital and one analouge output.\n\n"
    "The lamps show the states of the inputs IN0 and IN1 and of the outputs A, B and the dirt "
    "accumulation output as the last live data frame reported them; the number shows the analog output "
    "level. They are refreshed only in RUN mode.";

// Lower text of every background row that gives help, and the fallback help_lookup uses for a row
// with a null control text; swallowing rows never reach it.
const char descr_click_on_panel[] =
    "You performed a <RIGHT CLICK> on the panel background or no help is available the selected control "
    "input.\n\n"
    "Do <RIGHT CLICK> on a control to gain further information!";

// ---- control texts ----

namespace {

// Main panel
const char t_run[] =
    "RUN starts RUN mode: the program polls the unit for live data as fast as the link allows and shows "
    "every frame on the numerics panel; the status line shows the frame rate every 2 seconds. SEND, GET, "
    "the recorder, reset and norm buttons keep working during RUN. RUN is dimmed without a connection.";
// Lower text of the VIDEO row on the main panel.
const char t_video[] =
    "VIDEO starts VIDEO mode: the program waits for the unit's oscillograph recordings (set up on the "
    "OSCILLOGRAPH panel) and draws them in the oscillograph window. Channels whose mode is Off are not "
    "fetched. VIDEO is dimmed without a connection.";
// Lower text of the STOP row; the status text quoted here must match what STOP actually shows.
const char t_stop[] =
    "STOP ends RUN or VIDEO mode after the exchange under way; a running recording ends with it (what "
    "was recorded stays in the file). The status line shows \"Stopped.\". STOP also reacts to a key "
    "press while it has the focus.";
// Shared by the SEND and GET rows, so it explains both directions and all three targets.
const char t_exchange[] =
    "SEND writes the parameter set shown on the panels to the chosen target, GET reads it from there "
    "into the panels.\n\n"
    "RAM: the unit uses the parameters at once, but loses them at power-off. ROM: they are also stored "
    "in the unit's non-volatile storage and survive a power cycle. FILE: a parameter file (*.ini) on "
    "this PC; no unit is needed. The status line reports the result; when the unit finds values it "
    "cannot accept it reports \"n plausibility check errors!\" - check the values against their ranges.";
// Shared by the RAM, ROM and FILE target rows.
const char t_memory[] =
    "Select the target to store the parameteric data to or load the data from. You can choose between "
    "three targets: \n\n"
    "RAM: store/load the parameter to/from the volatile storage on the control unit. The parameter will "
    "be lost if you power-cycle the control unit. \n\n"
    "ROM: store/load the parameter to/from the non-volatile storage on the control unit. The parameter "
    "are preserved and reloaded if a power-cycle occurs on the control unit. \n\n"
    "FILE: store/load the parameter to/from the local hard drive. Use this function to import/export "
    "parameter sets or templates from/to the PC.";
// Lower text of the HELP row; this button's tooltip is in help_extra_tooltips, not in the 150
// installed ones.
const char t_help_button[] =
    "HELP switches the tooltips on and off: while it is pressed (grey), resting the mouse on a control "
    "shows a short note on it. <RIGHT CLICK> on any control always gives this fuller help, with or "
    "without tooltips; F1 gives the help of the control that has the keyboard focus. CLOSE, Esc or a "
    "<RIGHT CLICK> on the help brings the numerics back.";
// Lower text of the view switch row, whose tooltip is likewise only in help_extra_tooltips.
const char t_view_switch[] =
    "Switches the panel selector between the full panel set (channels, teach tables, oscillograph, "
    "general settings, linearisation) and the reduced application panels (QDX PARAMETER and QDX "
    "CONFIGURATION). It also decides whether SEND asks to keep the parameters as the application's "
    "default base. Nothing is sent to the unit.";

// Channel panels
const char t_source[] =
    "Activates the channel and selects the analog input it evaluates (\"1\" or \"2\"). On channel B, OFF "
    "switches the channel off: all channel B controls and displays are dimmed and its delay timer is "
    "cleared. Takes effect on the unit with SEND.";
// A CHAN row, so one text serves both channel panels; it must name no channel.
const char t_power[] =
    "Laser intensity of the analog sensor on this channel (unit counts). Raise it for dark or distant "
    "targets, lower it when the raw value saturates at 4095. Takes effect with SEND.";
// Shared by both channel panels through the CHAN row.
const char t_hyst[] =
    "Hysteresis around the trigger level, on the 0..4095 scale: the value must fall this far below the "
    "level before a new rise counts as a new crossing. Prevents chattering outputs and double counts on "
    "noisy signals. Takes effect with SEND.";
// Shared by both channel panels through the CHAN row.
const char t_trigger[] =
    "Trigger level threshold of this channel, 0..4095 on the normalised value scale. Crossing it "
    "switches the trigger state used by the counter, the timer and the output conditions. Takes effect "
    "with SEND.";
// Shared by both channel panels; the interval of 1 named here must match what switching the timer
// on sets.
const char t_timer_on[] =
    "Switches the channel's delay timer on or off. Off clears the timer interval and condition at once "
    "and dims the timer controls; on sets the interval to 1 and enables them.";
// Shared by both channel panels through the CHAN row.
const char t_timer_interval[] =
    "Delay timer interval of this channel, in the unit's own time steps (0 switches the timer off). The "
    "timer starts on the condition selected below it and delays the channel's output by this interval.";
// Shared by both channel panels through the CHAN row.
const char t_timer_cond[] =
    "Condition that starts the delay timer, built from the unit's status bits. Choosing \"Never\" "
    "switches the timer off and clears it.";
// Shared by both channel panels; it names CNTR, the display on the numerics panel.
const char t_counter_cond[] =
    "Type of event counted by this channel's counter (shown as CNTR on the numerics panel), for example "
    "rising crossings of the trigger level. The counter restarts from 0 with a reset.";
// Shared by both channel panels; it refers to the general settings panel for the renewal of the
// factor.
const char t_norm[] =
    "Enables normalisation for this channel: the unit scales the raw value by a norm factor so that the "
    "normalised value (VAL) uses the full 0..4095 range. When and how the factor is renewed is set on "
    "the GENERAL SETTINGS panel.";
// Shared by both channel panels through the CHAN row.
const char t_output_cond[] =
    "Enables, disables and selects the use of the channel's digital output: the condition of status bits "
    "on which the output switches on. The output state is shown by the lamps on the numerics panel.";
// Used by the CHAN row and also by the TAB12 output row, where the upper text is the application
// parameter text.
const char t_output_min_on[] =
    "Minimal time the digital output is kept high once it switches on (in the unit's own time steps), so "
    "that a short event still gives a pulse a PLC can read.";
// Shared by both channel panels through the CHAN row.
const char t_eval_span[] =
    "When the evaluation starts and stops: continuously, or between the start and stop conditions. The "
    "result is computed over this span.";
// Shared by both channel panels through the CHAN row.
const char t_averaging[] =
    "Depth of averaging of the result value: the number of values averaged. Larger values give a calmer "
    "result that follows changes more slowly.";
// Shared by both channel panels; it names RESULT, which TEACH takes.
const char t_eval_mode[] =
    "Operation performed on the data to get the result value, for example A, min{ A }, max{ A } or (A + "
    "B) / 2. The result is shown as RESULT on the numerics panel and can drive the analog output.";
// Shared by both channel panels through the CHAN row.
const char t_eval_start[] = "Condition of status bits that starts an evaluation span.";
// Shared by both channel panels through the CHAN row.
const char t_eval_stop[] = "Condition of status bits that ends an evaluation span.";
// Shared by both channel panels through the CHAN row.
const char t_timer_mode[] =
    "Timer without retriggering: when checked, a new start condition during a running delay does not "
    "restart the timer.";
// Bound to the CHAN reset row with the general settings text as upper text, not the channel text.
const char t_reset_chan[] =
    "Orders the unit at once to reset this channel: minimum, maximum and counter start again. Works only "
    "while no other exchange runs; the status line shows the unit's answer. Nothing else is changed.";

// Teach tables
const char t_table[] =
    "The channel's teach table: the reference value of the IO/NIO area and its tolerances, on the result "
    "scale. Values outside the tolerance band are NIO (not OK). The table reaches the unit with SEND.";
// Shared by the TEACH A and TEACH B rows.
const char t_teach[] =
    "Copies the channel's last evaluated result (RESULT, from the last live data in RUN mode) into the "
    "table's reference. Only the table changes; send it with SEND.";
// Shared by both external teach rows.
const char t_ext_teach[] =
    "Enables, disables and selects the external teach: the unit takes the reference itself when its "
    "teach input is set.";

// Recorder
const char t_rec_mode[] =
    "Operation method of the recorder: AUTO LIMITED (one data set every interval, the given number of "
    "data sets), AUTO UNLIMITED (one every interval until STOP or 32767 data sets), MANUAL (one per "
    "press of the store button) or AUTOTRIGGERED (one per data frame the unit sends on its autosend "
    "condition). The panel enables the fields the mode uses.";
// For the TAB5 interval row; the range here must match the control's limits.
const char t_rec_interval[] =
    "Time between two recorded data sets in seconds (0..65535), for the automatic modes.";
// For the TAB5 count row, used only in AUTO LIMITED mode.
const char t_rec_count[] =
    "Number of data sets to record in AUTO LIMITED mode (1..65535). The recording ends by itself when "
    "they are written.";
// For the TAB5 autosend condition row, used by AUTOTRIGGERED recording.
const char t_rec_autosend[] =
    "Condition on which the unit sends a data frame by itself, used by AUTOTRIGGERED recording.";
// For the TAB5 START row.
const char t_rec_start[] =
    "Starts recording into the selected file (and RUN mode with it). The file gets a header with the "
    "connection, the mode and the interval. Without a selected file nothing is recorded and a message "
    "says so.";
// For the TAB5 STOP row; it separates ending the recording from ending RUN mode.
const char t_rec_stop[] =
    "Stops the recording (\"Stopped by user.\"); RUN mode goes on polling until STOP on the main panel. "
    "What was recorded stays in the file.";
// For the TAB5 manual store row.
const char t_rec_manual[] =
    "Stores the current data set as one line of the record file (MANUAL mode). Works only in RUN mode; "
    "the first store after RUN starts writes the file's header. Without a selected file nothing is "
    "stored and a message says so.";
// For the TAB5 file selection row; it warns that an existing file is emptied.
const char t_rec_file[] =
    "Selects the record file (*.csv) and starts it with its title line. Caution: selecting an existing "
    "file empties it, so choose a new name to keep earlier recordings. Recordings started later into the "
    "same file are appended after the data already in it.";
// For the TAB5 graph row.
const char t_rec_graph[] = "Opens a graph of a record file: any column over the data-set index.";
// For the TAB5 description row, which the connection panel fills.
const char t_rec_panel_id[] =
    "The description of the current connection (entered on the CONNECT panel); it is written into the "
    "record file's header to identify the sensor.";
// For the TAB5 file name row.
const char t_rec_file_name[] = "The record file that data is written to.";
// For the TAB5 count display row.
const char t_rec_count_text[] = "Number of data sets recorded, or remaining in AUTO LIMITED mode.";
// For the TAB5 time display row.
const char t_rec_time_text[] =
    "Remaining time until an AUTO LIMITED recording completes, or the time elapsed in the other modes, "
    "and the recorder's messages.";

// Oscillograph settings
const char t_osci_master_a[] =
    "A = master: copies channel A's oscillograph settings (skip count, pretrigger, record condition) to "
    "channel B. The mode rings stay as they are.";
// For the TAB6 B-master row, the mirror image of the A-master text.
const char t_osci_master_b[] =
    "B = master: copies channel B's oscillograph settings (skip count, pretrigger, record condition) to "
    "channel A. The mode rings stay as they are.";
// Shared by both pretrigger rows. Example: pretrigger 100 puts the cursor at sample 1023 - 100 =
// 923.
const char t_osci_pretrigger[] =
    "Trigger position within the 1024-sample record (0..1023): the number of samples kept before the "
    "trigger event. The pretrigger cursor of the oscillograph sits at sample 1023 minus this value.";
// Shared by both skip rows.
const char t_osci_skip[] =
    "Recording time span: the unit keeps only every n-th sample (0..20), stretching the 1024-sample "
    "window up to 20 times. 0 disables recording on this channel.";
// Shared by both record-condition rows.
const char t_osci_cond[] = "Condition of status bits on which the unit triggers a recording.";
// Shared by both mode rows.
const char t_osci_mode[] =
    "Oscilloscope mode of this channel: Off (not recorded), Auto (a new record after each trigger) or "
    "Once (one record, then the channel waits). VIDEO reads it when it starts. Channel B is forced Off "
    "while its source is OFF.";

// Oscillograph window
const char t_osci_cursor[] =
    "The recorded signals of both channels (A blue, B green) with the begin and end marks of the "
    "evaluation. Drag the pretrigger cursors to set a channel's pretrigger; drag the two measuring "
    "cursors to read positions, shown with their differences below the graph.";
// For the OSCI1 vertical window row.
const char t_osci_vslide[] =
    "Start of the vertical window in percent of full scale. The window's height follows the vertical "
    "zoom; the end is shown beside.";
// For the OSCI1 horizontal window row.
const char t_osci_hslide[] =
    "Start of the horizontal window in percent of the record. The window's width follows the horizontal "
    "zoom; the end is shown beside.";
// For the OSCI1 time-axis row.
const char t_osci_scalex[] =
    "Time axis in samples or in milliseconds. Milliseconds need identical oscillograph settings on both "
    "channels (use A = master or B = master, send them and restart VIDEO); otherwise a message explains "
    "and the switch returns to samples.";
// Shared by both cursor switch rows.
const char t_osci_cursor_en[] =
    "Shows or hides a measuring cursor and its readouts; the differences are shown while both cursors "
    "are on.";
// For the TAB13 verify row, with the application configuration text above it.
const char t_verify_sends[] =
    "When ticked (the default), every SEND to RAM or ROM is followed by a read-back of the unit's RAM "
    "(after loading the non-volatile memory for ROM), compared word by word with the block that was sent. "
    "The status line ends \"Verified.\" when they are equal and names the first parameters that differ "
    "when they are not. Untick it to send with the bare orders only; the setting is kept in the scope "
    "settings file.";
// Shared by both TAB13 compare source rows.
const char t_compare_sources[] =
    "The two parameter sets to compare: the panels as they are now, the unit's RAM, the unit's ROM, a "
    "parameter file (chosen when COMPARE is pressed) or the basic-parameter file. Reading the unit's ROM "
    "loads it into the unit's RAM for the read and writes the RAM block back afterwards, so unsaved RAM "
    "settings are kept.";
// For the TAB13 COMPARE row.
const char t_compare[] =
    "Reads both chosen parameter sets and lists only the parameters that differ, by their parameter-file "
    "names, with both values as the panels show them. The list can then be saved as a semicolon-separated "
    "CSV file. Nothing is changed on the unit or on the panels. Not available while RUN, VIDEO or another "
    "transfer runs.";
// Shared by the SAVE CSV and SAVE PNG rows, so it describes both.
const char t_osci_save[] =
    "SAVE CSV writes the recordings drawn in this window to a semicolon-separated file: sample index, the "
    "time in ms when the time axis is in milliseconds, and per drawn channel its 12-bit value and its four "
    "status bits (IN0, IN1, evaluation begin, evaluation end). Only channels whose trace is on and that "
    "have been fetched are written. SAVE PNG saves the analog graph as it is shown, cursors included. Both "
    "ask for the file name first; nothing is written when the dialog is cancelled.";
// Shared by ten trace rows and both zoom rows of the oscillograph window.
const char t_osci_traces[] =
    "Chooses which channels' recordings are drawn and the zoom of the oscillograph graph. A channel "
    "switched off again appears after its next recording.";

// General settings
const char t_scan_mode[] =
    "Select if to run at MAXIMUM scanrate. When running as fast as possible, a constant scanrate can not "
    "be guaranteed. The averaged frequency can be monitored on the 'Freq.:kHz' display.";
// For the TAB7 scan interval row.
const char t_scan_interval[] =
    "The interval at which new analog data is to be sampled from the analog inputs CHAN A and CHAN B. "
    "Given in microseconds: with one channel in use the minimum is 20 \xB5s, with two channels 30 \xB5s. "
    "Dimmed (showing 20) while sampling as fast as possible.";
// The only TAB7 row that has a demonstration, HELP_RECORD_RAW_NORM, which the last sentence refers
// to.
const char t_norm_time[] =
    "Define the norming time constant. The unit keeps the maximum of the raw value and lets it decay "
    "step by step; the norm factor scales the raw value so that this maximum becomes 4095. This time "
    "base (seconds) sets how fast the maximum decays, that is how fast the normalisation follows a "
    "signal that gets weaker. The demonstration shows it.";
// For the TAB7 norm condition row.
const char t_norm_cond[] = "Condition of status bits on which the unit takes a normalisation step.";
// Used by the TAB7 norm-now row and by the TAB13 norm-now row, both with the general settings text
// above.
const char t_norm_now[] =
    "Orders the unit at once to acquire the norm factor now from the current signal. Works only while no "
    "other exchange runs; the status line shows the answer.";
// For the TAB7 dirt output row.
const char t_dirt_output[] =
    "Enables or disables the \"Dirt accumulation\" output: digital output 2 signals that the signal has "
    "stayed below the dirt accumulation level for the set time (window or lens getting dirty).";
// For the TAB7 source row; the list must keep the order used by the switching text of the hidden
// settings.
const char t_anaout_source[] =
    "Data source of the analog output (0 to 10 V from 0..4095): OFF, RESULT A, RESULT B, RESULT (A+B)/2, "
    "CNTR A, CNTR B, RAW A, RAW B, VAL A, VAL B, DERIV A or DERIV B.";
// For the TAB7 transfer row.
const char t_anaout_transfer[] =
    "Transfer function of the analog output: NO SCALE (output = source), ZOOM TOLERANCE (the tolerance "
    "band fills the output range), or the reference at 5 V with gain 1, 2 or 4, straight or inverted. "
    "Press SHOW CHARACTERISTIC to see the curve or to enter it by two end points.";
// For the TAB7 transfer graph row.
const char t_anaout_graph[] =
    "The analog output transfer characteristic: output voltage over the source value 0..4095.";
// Shared by the four end-point rows, start and end input and voltage.
const char t_manu_scale[] =
    "End point of a manually entered characteristic: source value (0..4095) and output voltage (0..10 "
    "V). The curve through both end points becomes the transfer function.";
// Shared by the open and close rows of the transfer window.
const char t_xfer_window[] = "Opens or closes the window with the analog output transfer characteristic.";
// For the TAB7 frequency display row.
const char t_sample_freq[] =
    "Current sampling frequency of the unit in kHz, as the unit measures it; refreshed in RUN mode.";
// For the TAB7 A/D time display row.
const char t_ad_time[] =
    "Duration of the unit's A/D routine in microseconds, as the unit measures it; refreshed in RUN mode. "
    "The scan interval cannot usefully be shorter.";

// Hidden settings
const char t_dirt_level[] =
    "Dirt accumulation threshold level of this channel (0..4095): below it the signal counts as dirty.";
// Shared by both dirt timeout rows.
const char t_dirt_timeout[] =
    "Dirt accumulation mean time of this channel: how long the signal must stay below the level before "
    "the dirt accumulation output switches.";
// For the TAB8 potentiometer row.
const char t_potentiometer[] = "Use of the unit's potentiometer.";
// For the TAB8 switching row; the source order here must match the source list text. Example: with
// IN0 high, source RESULT A advances by 1 to RESULT B.
const char t_anaout_switch[] =
    "Select which/if external input switches between analog output sources.\n\n"
    "Analog sources, in order: OFF, RESULT A, RESULT B, RESULT (A+B)/2, CNTR A, CNTR B, RAW A, RAW B, "
    "VAL A, VAL B, DERIV A, DERIV B.\n\n"
    "With switching enabled, input IN0 high advances the selected source by 1, IN1 high by 2 and both "
    "high by 3; each of these sources has its own transfer characteristic.";
// Shared by both TAB10 filter rows.
const char t_filter[] =
    "The IIR filter of this channel: keep the unit's setting, off, or one of three presets. The filtered "
    "value can replace the normalised value.";
// Shared by both TAB10 previous-samples rows.
const char t_prev_samples[] = "Number of previous data points the unit keeps when the channel is reset.";
// Shared by both TAB10 use-filtered rows.
const char t_use_filtered[] = "Uses the filtered value in place of the normalised value of this channel.";
// Shared by both TAB10 derivation rows.
const char t_use_derivation[] = "Uses the derivation value in place of the normalised value of this channel.";
// Shared by both TAB11 counter effect rows.
const char t_counter_effect[] = "How this channel's counter acts on the other channel.";

// Linearisation
const char t_lin_info[] =
    "The info text of the channel's linearisation data: from the loaded file, or as stored in the unit "
    "after READ.";
// Shared by both TAB9 file rows.
const char t_lin_file[] = "The currently selected linearisation data file of this channel.";
// Shared by both TAB9 enable rows.
const char t_lin_on[] =
    "Enables or disables linearisation for this channel on the unit. Travels with the parameter set "
    "(SEND).";
// Shared by both TAB9 load rows.
const char t_lin_load[] = "Load linearisation data from file display the information stored within the data.";
// Shared by both TAB9 clear rows.
const char t_lin_clear[] = "Clear selected linearisation data file.";
// For the TAB9 READ row.
const char t_lin_refresh[] =
    "Load linearisation info from the control unit and display data on the user interface.";
// For the TAB9 CHECK row.
const char t_lin_check[] =
    "Tests the selected linearisation files of both channels for integrity and builds the tables from "
    "them; each table is drawn on its channel's analog data screen of the numerics panel. SEND is "
    "enabled only when both channels are good, and any other button of this panel dims it again. Like "
    "all buttons of this panel it does nothing while RUN mode is active.";
// For the TAB9 SEND row.
const char t_lin_send[] =
    "Send the linearisation data and info to the non-volatile storage on the control unit.";

// Connection panel
const char t_commode[] =
    "Physical communication: RS-232 (a serial port of this PC) or TCP/IP (a network bridge). The fields "
    "below change with the choice.";
// For the TAB1 port list row. Example: typing 3 or COM3 selects the same port.
const char t_selport[] =
    "The serial port the unit is connected to. Type a number, \"COM3\" or \"com3\" (at most COM255) and "
    "press Enter: the port moves to the top of the list, which keeps the last 8 ports. A text that is no "
    "port is replaced by the previous one.";
// For the TAB1 address list row.
const char t_ipaddress[] =
    "Address of the network bridge (TCP/IP), as a name or a numeric address. Press Enter to move it to "
    "the top of the list, which keeps the last 8 addresses.";
// For the TAB1 baud rate row.
const char t_baud[] =
    "RS-232 bit rate of this PC's port: 9600 to 115200 bit/s. It must match the unit's rate for TRY to "
    "succeed.";
// For the TAB1 TCP port row.
const char t_tcp_port[] = "TCP port number of the network bridge (1..65535, 50000 by default).";
// For the TAB1 TRY row.
const char t_try[] =
    "Tries to pair with the unit using the current settings: opens the port or the TCP connection, "
    "searches for the unit and asks for its version. If the unit's firmware version differs from this "
    "program's, you are asked whether to go on. On success the unit's name appears and CONFIRM can be "
    "pressed; every step is reported in the log window. Enter on this button does the same.";
// For the TAB1 CONFIRM row.
const char t_accept[] =
    "Confirms the connection: reads the unit's parameter limits, its parameter set (you are asked "
    "whether to load the unit's RAM parameters into the panels) and its linearisation info. RUN, VIDEO, "
    "SEND and GET become usable. An error ends the procedure and is reported in the status line and the "
    "log.";
// For the TAB1 change-baud row; the quoted status text must match what the status line shows.
const char t_change_baud[] =
    "Changes the RS-232 bit rate of the unit to the rate selected above and then pairs again at that "
    "rate, so that this PC and the unit go on together. The status line shows the new setting, for "
    "example \"Connection reset: b:115200, d:8, s:1, p:None\".";
// For the TAB1 description row, which the recorder's description row also refers to.
const char t_panel_id[] =
    "Description or label of the current connection (up to 63 characters); it is kept with the "
    "connection data and written into record files.";
// For the TAB1 password row.
const char t_password[] = "Password that unlocks the extended (HIDDEN SETTINGS) panels.";
// For the TAB1 health row.
const char t_link_health[] =
    "Link health while paired, refreshed every second: frames per second, the round-trip time of an "
    "exchange (median of the last second), and since pairing the count of link reopenings, CRC errors, "
    "time-outs and stray bytes discarded before a reply. Rising CRC errors or stray bytes point to a noisy "
    "cable or a wrong baud rate; time-outs to a unit that is off or a broken line. The counts start again "
    "at every pairing.";
// For the TAB1 log row.
const char t_log[] =
    "Log window: every step and result of opening the link, pairing and confirming. <LEFT DOUBLE CLICK> "
    "clears it.";

// Numerics panel
const char t_raw_a[] =
    "The <RAW A> data displays the unnormalized digital representation of the analouge sensor connected "
    "to the input socket marked CHAN A, on the scale 0 to 4095. A raw value stuck at 4095 means the "
    "sensor saturates (lower the laser power).";
// For the GRAPH1 RAW B row, which shows the raw and normalised demonstration.
const char t_raw_b[] =
    "The <RAW B> data displays the unnormalized digital representation of the analouge sensor connected "
    "to the input socket marked CHAN B, on the scale 0 to 4095.";
// For the MAX A row, with the raw and normalised demonstration that the text refers to.
const char t_max_a[] =
    "The <MAX A> data displays the maximum unnormalized digital representation of channel A: the peak of "
    "RAW A that the normalisation uses; it decays step by step as the demonstration shows.";
// For the MAX B row, with the same demonstration.
const char t_max_b[] =
    "The <MAX B> data displays the maximum unnormalized digital representation of channel B: the peak of "
    "RAW B that the normalisation uses.";
// For the VAL A row. Example: RAW A 2000 with MAX A 4000 gives about 2047.
const char t_val_a[] =
    "The <VAL A> data displays the normalized digital representation of channel A: RAW A scaled by 4095 "
    "/ MAX A, 0 to 4095.";
// For the VAL B row, with the raw and normalised demonstration.
const char t_val_b[] =
    "The <VAL B> data displays the normalized digital representation of channel B: RAW B scaled by 4095 "
    "/ MAX B, 0 to 4095.";
// For the MIN VAL A row, which shows the minimum and maximum demonstration.
const char t_min_val_a[] =
    "The <MIN VAL A> data displays the minimal value of the <VAL A> data. It restarts from the current "
    "value with a reset.";
// For the MIN VAL B row, with the minimum and maximum demonstration.
const char t_min_val_b[] =
    "The <MIN VAL B> data displays the minimal value of the <VAL B> data. It restarts from the current "
    "value with a reset.";
// For the MAX VAL A row, with the minimum and maximum demonstration.
const char t_max_val_a[] =
    "The <MAX VAL A> data displays the maximal value of the <VAL A> data. It restarts from the current "
    "value with a reset.";
// For the MAX VAL B row, with the minimum and maximum demonstration.
const char t_max_val_b[] =
    "The <MAX VAL B> data displays the maximal value of the <VAL B> data. It restarts from the current "
    "value with a reset.";
// For the CNTR A row, which shows the trigger and count demonstration.
const char t_cntr_a[] =
    "The <CNTR A> data displays the number of specified events counted by the KORVEX-MX4 since the last "
    "reset event. Which events count is set by the counter condition of channel A.";
// For the CNTR B row, with the trigger and count demonstration.
const char t_cntr_b[] =
    "The <CNTR B> data displays the number of specified events counted by the KORVEX-MX4 since the last "
    "reset event. Which events count is set by the counter condition of channel B.";
// For the RESULT A row, which has no demonstration.
const char t_result_a[] =
    "The <RESULT A> data is the result of the application of the operation/selection specified with the "
    "<EVALMODE A> parameter. It is averaged as set on the channel panel and is the value TEACH takes.";
// For the RESULT B row, which has no demonstration.
const char t_result_b[] =
    "The <RESULT B> data is the result of the application of the operation/selection specified with the "
    "<EVALMODE B> parameter. It is averaged as set on the channel panel and is the value TEACH takes.";
// Shared by both filtered-value rows.
const char t_filtered[] = "The filtered value of the channel (shown while the filtered value is in use).";
// Shared by both derivation-value rows.
const char t_derivated[] =
    "The derivation value of the channel (shown while the derivation value is in use).";
// Shared by both smoothed-value rows.
const char t_smoothed[] = "The smoothed value of the channel as the unit reports it.";
// For the GRAPH1 status row.
const char t_status[] =
    "Status line: what the program is doing, the result of the last exchange with the unit and, in RUN "
    "mode, the frame rate.";
// Shared by ten trace rows and both zoom rows of the numerics panel.
const char t_trace_select[] =
    "Chooses which values the stripchart draws (raw, normalised, minimum and maximum, counter, result, "
    "per channel) and the stripchart's vertical and horizontal zoom.";
// For the GRAPH1 stripchart row.
const char t_stripchart[] =
    "Stripchart of the values chosen with the check boxes, newest on the right, in RUN mode.";
// Shared by both analog data screen rows; the mouse actions must match the screen tooltip.
const char t_osci_screen[] =
    "Analog data screen of the channel: the oscillograph recording in VIDEO mode, or the checked "
    "linearisation table. <CTRL> + <LEFT CLICK> zooms in, <CTRL> + <RIGHT CLICK> zooms out, <CTRL> + "
    "<SHIFT> + drag moves the view, <LEFT DOUBLE CLICK> restores it.";
// For the GRAPH1 row that opens the oscillograph window.
const char t_acvideo[] =
    "Opens the oscillograph window: both channels' recordings fetched in VIDEO mode on one graph, with "
    "the digital inputs, a movable window and measuring cursors.";
// Shared by both input lamp rows, with the interface text above.
const char t_led_in[] = "State of a digital input of the unit (lit = high).";
// Shared by the three output lamp rows.
const char t_led_out[] = "State of a digital output of the unit (lit = on).";
// For the analog output level row.
const char t_anaout_level[] = "Current analog output level (0..4095 for 0..10 V).";

// Application panels
const char t_qdx_teach[] =
    "Takes the current result of channel A as reference for both teach tables and this panel's reference.";
// For the TAB12 reference row.
const char t_qdx_reference[] = "Reference value (0..4095) of the application.";
// Shared by the four TAB12 tolerance rows of both channels.
const char t_qdx_tol[] = "Tolerance (digits) around the reference; outside it the result is NIO.";
// For the TAB12 laser power row.
const char t_qdx_power[] = "Laser power of the sensor.";
// For the TAB12 selection row.
const char t_qdx_selection[] = "Application selection (0..7).";
// For the TAB13 lock row.
const char t_lock[] =
    "Locks the settings panels with the password typed into the two fields (the same text twice, 5 to 10 "
    "characters; a shorter one is refused); a \"SOFTWARE LOCKED\" panel stays in front until it is "
    "entered again. The password is not stored and is lost when the program ends.";
// For the TAB14 unlock row, the only control row of that panel.
const char t_unlock[] = "Unlocks the settings panels with the password given when locking.";
// For the TAB13 report row; it should name what fill_print_report shows.
const char t_report[] =
    "Reads the histogram of evaluated results that the unit keeps and opens the statistics report: the "
    "histogram, mean, standard deviation and the counts inside and outside the tolerance windows, with the "
    "scale, the unit's version and the date. The report can be printed in colour or grey.";
// For the TAB13 scaled output row.
const char t_scaled[] = "Shows the values scaled to the selected sensor's measuring range instead of digits.";
// For the TAB13 scale row.
const char t_scale[] = "Measuring range (mm) used for scaling with MANUAL SET.";
// For the TAB13 percentage row.
const char t_percentage[] = "Percentage used by the report's windows.";
// For the TAB13 scale list row.
const char t_scale_list[] = "Scale: none, MANUAL SET or a sensor from the sensor list.";
// For the TAB13 reset row, with the general settings text above.
const char t_reset_both[] = "Orders the unit at once to reset channels A and B.";

} // namespace

// Adds the HELP_PANEL_ prefix to the panel and lists the fields in help_binding's order: panel,
// control, panel text, control text, record.
#define ROW(p, c, text_id, ctext, rec)                                                                       \
    { HELP_PANEL_##p, c, text_id, ctext, rec }
// Rows without a demonstration; help_record maps this id to std_helpscr_noVisual.
#define NOVIS HELP_RECORD_NONE

// find_row scans this table in order and takes the first match, so each panel and control pair
// belongs in it once. CHAN rows serve TAB2 and TAB3 only after their own rows miss. Rows with
// HELP_TEXT_NONE swallow the click, and panels without rows, such as POPUP3, get HELP_PASS.
const help_binding help_bindings[] = {
    // main panel
    ROW(MPANEL, 0, HELP_TEXT_MAIN, descr_click_on_panel, NOVIS),
    ROW(MPANEL, MPANEL_RUN, HELP_TEXT_MAIN, t_run, NOVIS),
    ROW(MPANEL, MPANEL_VIDEO, HELP_TEXT_MAIN, t_video, NOVIS),
    ROW(MPANEL, MPANEL_STOP, HELP_TEXT_MAIN, t_stop, NOVIS),
    ROW(MPANEL, MPANEL_SEND, HELP_TEXT_MAIN, t_exchange, NOVIS),
    ROW(MPANEL, MPANEL_GET, HELP_TEXT_MAIN, t_exchange, NOVIS),
    ROW(MPANEL, MPANEL_TARGET_RAM, HELP_TEXT_MAIN, t_memory, NOVIS),
    ROW(MPANEL, MPANEL_TARGET_ROM, HELP_TEXT_MAIN, t_memory, NOVIS),
    ROW(MPANEL, MPANEL_TARGET_FILE, HELP_TEXT_MAIN, t_memory, NOVIS),
    ROW(MPANEL, MPANEL_HELP, HELP_TEXT_MAIN, t_help_button, NOVIS),
    ROW(MPANEL, MPANEL_VIEW_SWITCH, HELP_TEXT_MAIN, t_view_switch, NOVIS),
    // panel selector: the chosen panel's text
    ROW(MPANEL, MPANEL_SELECT_CONNECTION, HELP_TEXT_PANELSELECTOR, descr_panel_connect, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_CHAN_A, HELP_TEXT_PANELSELECTOR, descr_panel_chanA, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_CHAN_B, HELP_TEXT_PANELSELECTOR, descr_panel_chanB, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_TEACH, HELP_TEXT_PANELSELECTOR, descr_panel_teachtable, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_RECORDER, HELP_TEXT_PANELSELECTOR, descr_panel_recorder, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_OSCI, HELP_TEXT_PANELSELECTOR, descr_panel_oscillograph, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_GENERAL, HELP_TEXT_PANELSELECTOR, descr_panel_concernall, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_LINEARISATION, HELP_TEXT_PANELSELECTOR, descr_panel_linearinfo, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_QDX_PARAM, HELP_TEXT_PANELSELECTOR, descr_panel_qdxpara, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_QDX_CONFIG, HELP_TEXT_PANELSELECTOR, descr_panel_qdxconfig, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_HIDDEN1, HELP_TEXT_PANELSELECTOR, descr_panel_hidden, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_HIDDEN2, HELP_TEXT_PANELSELECTOR, descr_panel_hidden, NOVIS),
    ROW(MPANEL, MPANEL_SELECT_HIDDEN3, HELP_TEXT_PANELSELECTOR, descr_panel_hidden, NOVIS),

    // connection panel
    ROW(TAB1, 0, HELP_TEXT_CONNECT, descr_click_on_panel, NOVIS),
    ROW(TAB1, TAB1_TRANSPORT, HELP_TEXT_CONNECT, t_commode, NOVIS),
    ROW(TAB1, TAB1_PORT_LIST, HELP_TEXT_CONNECT, t_selport, NOVIS),
    ROW(TAB1, TAB1_ADDRESS_LIST, HELP_TEXT_CONNECT, t_ipaddress, NOVIS),
    ROW(TAB1, TAB1_BAUD_RATE, HELP_TEXT_CONNECT, t_baud, NOVIS),
    ROW(TAB1, TAB1_TCP_PORT, HELP_TEXT_CONNECT, t_tcp_port, NOVIS),
    ROW(TAB1, TAB1_TRY_CONNECT, HELP_TEXT_CONNECT, t_try, NOVIS),
    ROW(TAB1, TAB1_CONFIRM, HELP_TEXT_CONNECT, t_accept, NOVIS),
    ROW(TAB1, TAB1_CHANGE_BAUD, HELP_TEXT_CONNECT, t_change_baud, NOVIS),
    ROW(TAB1, TAB1_DESCRIPTION, HELP_TEXT_CONNECT, t_panel_id, NOVIS),
    ROW(TAB1, TAB1_PASSWORD, HELP_TEXT_CONNECT, t_password, NOVIS),
    ROW(TAB1, TAB1_LOG, HELP_TEXT_CONNECT, t_log, NOVIS),
    ROW(TAB1, TAB1_HEALTH, HELP_TEXT_CONNECT, t_link_health, NOVIS),

    // channel panels: channel A background helps, channel B background only swallows the click
    ROW(TAB2, 0, HELP_TEXT_CHAN_A, descr_click_on_panel, NOVIS),
    ROW(TAB3, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(CHAN, CHAN_SOURCE, HELP_TEXT_CHANNEL, t_source, NOVIS),
    ROW(CHAN, CHAN_POWER, HELP_TEXT_CHANNEL, t_power, NOVIS),
    ROW(CHAN, CHAN_TRIGGER_HYST, HELP_TEXT_CHANNEL, t_hyst, NOVIS),
    ROW(CHAN, CHAN_TRIGGER, HELP_TEXT_CHANNEL, t_trigger, NOVIS),
    ROW(CHAN, CHAN_TIMER_ON, HELP_TEXT_CHANNEL, t_timer_on, NOVIS),
    ROW(CHAN, CHAN_TIMER_INTERVAL, HELP_TEXT_CHANNEL, t_timer_interval, NOVIS),
    ROW(CHAN, CHAN_TIMER_COND, HELP_TEXT_CHANNEL, t_timer_cond, NOVIS),
    ROW(CHAN, CHAN_COUNTER_COND, HELP_TEXT_CHANNEL, t_counter_cond, NOVIS),
    ROW(CHAN, CHAN_NORMALISATION, HELP_TEXT_CHANNEL, t_norm, NOVIS),
    ROW(CHAN, CHAN_OUTPUT_COND, HELP_TEXT_CHANNEL, t_output_cond, NOVIS),
    ROW(CHAN, CHAN_OUTPUT_MIN_ON, HELP_TEXT_CHANNEL, t_output_min_on, NOVIS),
    ROW(CHAN, CHAN_EVAL_SPAN, HELP_TEXT_CHANNEL, t_eval_span, NOVIS),
    ROW(CHAN, CHAN_AVERAGING, HELP_TEXT_CHANNEL, t_averaging, NOVIS),
    ROW(CHAN, CHAN_EVAL_MODE, HELP_TEXT_CHANNEL, t_eval_mode, NOVIS),
    ROW(CHAN, CHAN_EVAL_START_COND, HELP_TEXT_CHANNEL, t_eval_start, NOVIS),
    ROW(CHAN, CHAN_EVAL_STOP_COND, HELP_TEXT_CHANNEL, t_eval_stop, NOVIS),
    ROW(CHAN, CHAN_TIMER_MODE, HELP_TEXT_CHANNEL, t_timer_mode, NOVIS),
    ROW(CHAN, CHAN_RESET, HELP_TEXT_CONCERNALL, t_reset_chan, NOVIS),

    // teach tables
    ROW(TAB4, 0, HELP_TEXT_TEACHTABLE, descr_click_on_panel, NOVIS),
    ROW(TAB4, TAB4_TABLE_A, HELP_TEXT_TEACHTABLE, t_table, NOVIS),
    ROW(TAB4, TAB4_TABLE_B, HELP_TEXT_TEACHTABLE, t_table, NOVIS),
    ROW(TAB4, TAB4_TEACH_A, HELP_TEXT_TEACHTABLE, t_teach, NOVIS),
    ROW(TAB4, TAB4_TEACH_B, HELP_TEXT_TEACHTABLE, t_teach, NOVIS),
    ROW(TAB4, TAB4_EXT_TEACH_A, HELP_TEXT_TEACHTABLE, t_ext_teach, NOVIS),
    ROW(TAB4, TAB4_EXT_TEACH_B, HELP_TEXT_TEACHTABLE, t_ext_teach, NOVIS),

    // data recorder
    ROW(TAB5, 0, HELP_TEXT_RECORDER, descr_click_on_panel, NOVIS),
    ROW(TAB5, TAB5_MODE, HELP_TEXT_RECORDER, t_rec_mode, NOVIS),
    ROW(TAB5, TAB5_INTERVAL, HELP_TEXT_RECORDER, t_rec_interval, NOVIS),
    ROW(TAB5, TAB5_COUNT, HELP_TEXT_RECORDER, t_rec_count, NOVIS),
    ROW(TAB5, TAB5_AUTOSEND_COND, HELP_TEXT_RECORDER, t_rec_autosend, NOVIS),
    ROW(TAB5, TAB5_START, HELP_TEXT_RECORDER, t_rec_start, NOVIS),
    ROW(TAB5, TAB5_STOP, HELP_TEXT_RECORDER, t_rec_stop, NOVIS),
    ROW(TAB5, TAB5_MANUAL_STORE, HELP_TEXT_RECORDER, t_rec_manual, NOVIS),
    ROW(TAB5, TAB5_SELECT_FILE, HELP_TEXT_RECORDER, t_rec_file, NOVIS),
    ROW(TAB5, TAB5_SHOW_GRAPH, HELP_TEXT_RECORDER, t_rec_graph, NOVIS),
    ROW(TAB5, TAB5_PANEL_ID, HELP_TEXT_RECORDER, t_rec_panel_id, NOVIS),
    ROW(TAB5, TAB5_FILE_NAME, HELP_TEXT_RECORDER, t_rec_file_name, NOVIS),
    ROW(TAB5, TAB5_COUNT_TEXT, HELP_TEXT_RECORDER, t_rec_count_text, NOVIS),
    ROW(TAB5, TAB5_TIME_TEXT, HELP_TEXT_RECORDER, t_rec_time_text, NOVIS),

    // oscillograph settings
    ROW(TAB6, 0, HELP_TEXT_OSCILLOGRAPH, descr_click_on_panel, NOVIS),
    ROW(TAB6, TAB6_A_MASTER, HELP_TEXT_OSCILLOGRAPH, t_osci_master_a, NOVIS),
    ROW(TAB6, TAB6_B_MASTER, HELP_TEXT_OSCILLOGRAPH, t_osci_master_b, NOVIS),
    ROW(TAB6, TAB6_PRETRIGGER_A, HELP_TEXT_OSCILLOGRAPH, t_osci_pretrigger, NOVIS),
    ROW(TAB6, TAB6_PRETRIGGER_B, HELP_TEXT_OSCILLOGRAPH, t_osci_pretrigger, NOVIS),
    ROW(TAB6, TAB6_SKIP_A, HELP_TEXT_OSCILLOGRAPH, t_osci_skip, NOVIS),
    ROW(TAB6, TAB6_SKIP_B, HELP_TEXT_OSCILLOGRAPH, t_osci_skip, NOVIS),
    ROW(TAB6, TAB6_RECORD_COND_A, HELP_TEXT_OSCILLOGRAPH, t_osci_cond, NOVIS),
    ROW(TAB6, TAB6_RECORD_COND_B, HELP_TEXT_OSCILLOGRAPH, t_osci_cond, NOVIS),
    ROW(TAB6, TAB6_MODE_A, HELP_TEXT_OSCILLOGRAPH, t_osci_mode, NOVIS),
    ROW(TAB6, TAB6_MODE_B, HELP_TEXT_OSCILLOGRAPH, t_osci_mode, NOVIS),

    // oscillograph window
    ROW(OSCI1, 0, HELP_TEXT_OSCILLOGRAPH, descr_click_on_panel, NOVIS),
    ROW(OSCI1, OSCI1_ANALOG_GRAPH, HELP_TEXT_OSCILLOGRAPH, t_osci_cursor, NOVIS),
    ROW(OSCI1, OSCI1_VWIN_START, HELP_TEXT_OSCILLOGRAPH, t_osci_vslide, NOVIS),
    ROW(OSCI1, OSCI1_HWIN_START, HELP_TEXT_OSCILLOGRAPH, t_osci_hslide, NOVIS),
    ROW(OSCI1, OSCI1_TIME_AXIS_MS, HELP_TEXT_OSCILLOGRAPH, t_osci_scalex, NOVIS),
    ROW(OSCI1, OSCI1_CURSOR1_ON, HELP_TEXT_OSCILLOGRAPH, t_osci_cursor_en, NOVIS),
    ROW(OSCI1, OSCI1_CURSOR2_ON, HELP_TEXT_OSCILLOGRAPH, t_osci_cursor_en, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_A_RAW, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_A_VALUE, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_A_MINMAX, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_A_COUNTER, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_A_RESULT, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_B_RAW, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_B_VALUE, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_B_MINMAX, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_B_COUNTER, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_TRACE_B_RESULT, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_ZOOM_V, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_ZOOM_H, HELP_TEXT_OSCILLOGRAPH, t_osci_traces, NOVIS),
    ROW(OSCI1, OSCI1_SAVE_CSV, HELP_TEXT_OSCILLOGRAPH, t_osci_save, NOVIS),
    ROW(OSCI1, OSCI1_SAVE_PNG, HELP_TEXT_OSCILLOGRAPH, t_osci_save, NOVIS),

    // general settings
    ROW(TAB7, 0, HELP_TEXT_CONCERNALL, descr_click_on_panel, NOVIS),
    ROW(TAB7, TAB7_SCAN_MODE, HELP_TEXT_CONCERNALL, t_scan_mode, NOVIS),
    ROW(TAB7, TAB7_SCAN_INTERVAL, HELP_TEXT_CONCERNALL, t_scan_interval, NOVIS),
    ROW(TAB7, TAB7_NORM_TIMEBASE, HELP_TEXT_CONCERNALL, t_norm_time, HELP_RECORD_RAW_NORM),
    ROW(TAB7, TAB7_NORM_COND, HELP_TEXT_CONCERNALL, t_norm_cond, NOVIS),
    ROW(TAB7, TAB7_NORM_NOW, HELP_TEXT_CONCERNALL, t_norm_now, NOVIS),
    ROW(TAB7, TAB7_DIRT_OUTPUT, HELP_TEXT_CONCERNALL, t_dirt_output, NOVIS),
    ROW(TAB7, TAB7_ANAOUT_SOURCE, HELP_TEXT_CONCERNALL, t_anaout_source, NOVIS),
    ROW(TAB7, TAB7_ANAOUT_TRANSFER, HELP_TEXT_CONCERNALL, t_anaout_transfer, NOVIS),
    ROW(TAB7, TAB7_TRANSFER_GRAPH, HELP_TEXT_CONCERNALL, t_anaout_graph, NOVIS),
    ROW(TAB7, TAB7_XFER_START_INPUT, HELP_TEXT_CONCERNALL, t_manu_scale, NOVIS),
    ROW(TAB7, TAB7_XFER_START_VOLT, HELP_TEXT_CONCERNALL, t_manu_scale, NOVIS),
    ROW(TAB7, TAB7_XFER_END_INPUT, HELP_TEXT_CONCERNALL, t_manu_scale, NOVIS),
    ROW(TAB7, TAB7_XFER_END_VOLT, HELP_TEXT_CONCERNALL, t_manu_scale, NOVIS),
    ROW(TAB7, TAB7_XFER_OPEN, HELP_TEXT_CONCERNALL, t_xfer_window, NOVIS),
    ROW(TAB7, TAB7_XFER_CLOSE, HELP_TEXT_CONCERNALL, t_xfer_window, NOVIS),
    ROW(TAB7, TAB7_SAMPLE_FREQ, HELP_TEXT_CONCERNALL, t_sample_freq, NOVIS),
    ROW(TAB7, TAB7_AD_TIME, HELP_TEXT_CONCERNALL, t_ad_time, NOVIS),

    // hidden settings 1
    ROW(TAB8, 0, HELP_TEXT_HIDDEN, descr_click_on_panel, NOVIS),
    ROW(TAB8, TAB8_DIRT_LEVEL_A, HELP_TEXT_HIDDEN, t_dirt_level, NOVIS),
    ROW(TAB8, TAB8_DIRT_LEVEL_B, HELP_TEXT_HIDDEN, t_dirt_level, NOVIS),
    ROW(TAB8, TAB8_DIRT_TIMEOUT_A, HELP_TEXT_HIDDEN, t_dirt_timeout, NOVIS),
    ROW(TAB8, TAB8_DIRT_TIMEOUT_B, HELP_TEXT_HIDDEN, t_dirt_timeout, NOVIS),
    ROW(TAB8, TAB8_POTENTIOMETER, HELP_TEXT_HIDDEN, t_potentiometer, NOVIS),
    ROW(TAB8, TAB8_ANAOUT_SWITCH, HELP_TEXT_HIDDEN, t_anaout_switch, NOVIS),

    // linearisation
    ROW(TAB9, 0, HELP_TEXT_LINEARINFO, descr_click_on_panel, NOVIS),
    ROW(TAB9, TAB9_INFO_A, HELP_TEXT_LINEARINFO, t_lin_info, NOVIS),
    ROW(TAB9, TAB9_INFO_B, HELP_TEXT_LINEARINFO, t_lin_info, NOVIS),
    ROW(TAB9, TAB9_FILE_A, HELP_TEXT_LINEARINFO, t_lin_file, NOVIS),
    ROW(TAB9, TAB9_FILE_B, HELP_TEXT_LINEARINFO, t_lin_file, NOVIS),
    ROW(TAB9, TAB9_LIN_ON_A, HELP_TEXT_LINEARINFO, t_lin_on, NOVIS),
    ROW(TAB9, TAB9_LIN_ON_B, HELP_TEXT_LINEARINFO, t_lin_on, NOVIS),
    ROW(TAB9, TAB9_LOAD_A, HELP_TEXT_LINEARINFO, t_lin_load, NOVIS),
    ROW(TAB9, TAB9_LOAD_B, HELP_TEXT_LINEARINFO, t_lin_load, NOVIS),
    ROW(TAB9, TAB9_CLEAR_A, HELP_TEXT_LINEARINFO, t_lin_clear, NOVIS),
    ROW(TAB9, TAB9_CLEAR_B, HELP_TEXT_LINEARINFO, t_lin_clear, NOVIS),
    ROW(TAB9, TAB9_READ, HELP_TEXT_LINEARINFO, t_lin_refresh, NOVIS),
    ROW(TAB9, TAB9_SEND, HELP_TEXT_LINEARINFO, t_lin_send, NOVIS),
    ROW(TAB9, TAB9_CHECK, HELP_TEXT_LINEARINFO, t_lin_check, NOVIS),

    // hidden settings 2 and 3: backgrounds only swallow the click; the controls help
    ROW(TAB10, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(TAB10, TAB10_FILTER_A, HELP_TEXT_HIDDEN, t_filter, NOVIS),
    ROW(TAB10, TAB10_FILTER_B, HELP_TEXT_HIDDEN, t_filter, NOVIS),
    ROW(TAB10, TAB10_PREV_SAMPLES_A, HELP_TEXT_HIDDEN, t_prev_samples, NOVIS),
    ROW(TAB10, TAB10_PREV_SAMPLES_B, HELP_TEXT_HIDDEN, t_prev_samples, NOVIS),
    ROW(TAB10, TAB10_USE_FILTERED_A, HELP_TEXT_HIDDEN, t_use_filtered, NOVIS),
    ROW(TAB10, TAB10_USE_FILTERED_B, HELP_TEXT_HIDDEN, t_use_filtered, NOVIS),
    ROW(TAB10, TAB10_DERIVATION_A, HELP_TEXT_HIDDEN, t_use_derivation, NOVIS),
    ROW(TAB10, TAB10_DERIVATION_B, HELP_TEXT_HIDDEN, t_use_derivation, NOVIS),
    ROW(TAB11, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(TAB11, TAB11_COUNTER_EFFECT_A, HELP_TEXT_HIDDEN, t_counter_effect, NOVIS),
    ROW(TAB11, TAB11_COUNTER_EFFECT_B, HELP_TEXT_HIDDEN, t_counter_effect, NOVIS),

    // application panels and the lock panel
    ROW(TAB12, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(TAB12, TAB12_TEACH, HELP_TEXT_TEACHTABLE, t_qdx_teach, NOVIS),
    ROW(TAB12, TAB12_REFERENCE, HELP_TEXT_QDX_PARAM, t_qdx_reference, NOVIS),
    ROW(TAB12, TAB12_HIGH_TOL_A, HELP_TEXT_QDX_PARAM, t_qdx_tol, NOVIS),
    ROW(TAB12, TAB12_LOW_TOL_A, HELP_TEXT_QDX_PARAM, t_qdx_tol, NOVIS),
    ROW(TAB12, TAB12_HIGH_TOL_B, HELP_TEXT_QDX_PARAM, t_qdx_tol, NOVIS),
    ROW(TAB12, TAB12_LOW_TOL_B, HELP_TEXT_QDX_PARAM, t_qdx_tol, NOVIS),
    ROW(TAB12, TAB12_POWER_A, HELP_TEXT_QDX_PARAM, t_qdx_power, NOVIS),
    ROW(TAB12, TAB12_SELECTION, HELP_TEXT_QDX_PARAM, t_qdx_selection, NOVIS),
    ROW(TAB12, TAB12_OUTPUT_MIN_ON, HELP_TEXT_QDX_PARAM, t_output_min_on, NOVIS),
    ROW(TAB13, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(TAB13, TAB13_LOCK, HELP_TEXT_QDX_CONFIG, t_lock, NOVIS),
    ROW(TAB13, TAB13_PRINT_REPORT, HELP_TEXT_QDX_CONFIG, t_report, NOVIS),
    ROW(TAB13, TAB13_SCALED_OUTPUT, HELP_TEXT_QDX_CONFIG, t_scaled, NOVIS),
    ROW(TAB13, TAB13_SCALE, HELP_TEXT_QDX_CONFIG, t_scale, NOVIS),
    ROW(TAB13, TAB13_PERCENTAGE, HELP_TEXT_QDX_CONFIG, t_percentage, NOVIS),
    ROW(TAB13, TAB13_SCALE_LIST, HELP_TEXT_QDX_CONFIG, t_scale_list, NOVIS),
    ROW(TAB13, TAB13_RESET, HELP_TEXT_CONCERNALL, t_reset_both, NOVIS),
    ROW(TAB13, TAB13_NORM_NOW, HELP_TEXT_CONCERNALL, t_norm_now, NOVIS),
    ROW(TAB13, TAB13_VERIFY_SENDS, HELP_TEXT_QDX_CONFIG, t_verify_sends, NOVIS),
    ROW(TAB13, TAB13_COMPARE_FIRST, HELP_TEXT_QDX_CONFIG, t_compare_sources, NOVIS),
    ROW(TAB13, TAB13_COMPARE_SECOND, HELP_TEXT_QDX_CONFIG, t_compare_sources, NOVIS),
    ROW(TAB13, TAB13_COMPARE, HELP_TEXT_QDX_CONFIG, t_compare, NOVIS),
    ROW(TAB14, 0, HELP_TEXT_NONE, nullptr, NOVIS),
    ROW(TAB14, TAB14_UNLOCK, HELP_TEXT_QDX_CONFIG, t_unlock, NOVIS),

    // numerics panel
    ROW(GRAPH1, 0, HELP_TEXT_TRACES, descr_click_on_panel, NOVIS),
    ROW(GRAPH1, GRAPH1_RAW_A, HELP_TEXT_TRACES, t_raw_a, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_RAW_B, HELP_TEXT_TRACES, t_raw_b, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_MAX_RAW_A, HELP_TEXT_TRACES, t_max_a, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_MAX_RAW_B, HELP_TEXT_TRACES, t_max_b, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_VAL_A, HELP_TEXT_TRACES, t_val_a, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_VAL_B, HELP_TEXT_TRACES, t_val_b, HELP_RECORD_RAW_NORM),
    ROW(GRAPH1, GRAPH1_MIN_VAL_A, HELP_TEXT_TRACES, t_min_val_a, HELP_RECORD_MIN_MAX),
    ROW(GRAPH1, GRAPH1_MIN_VAL_B, HELP_TEXT_TRACES, t_min_val_b, HELP_RECORD_MIN_MAX),
    ROW(GRAPH1, GRAPH1_MAX_VAL_A, HELP_TEXT_TRACES, t_max_val_a, HELP_RECORD_MIN_MAX),
    ROW(GRAPH1, GRAPH1_MAX_VAL_B, HELP_TEXT_TRACES, t_max_val_b, HELP_RECORD_MIN_MAX),
    ROW(GRAPH1, GRAPH1_COUNTER_A, HELP_TEXT_TRACES, t_cntr_a, HELP_RECORD_TRIGG_COUNT),
    ROW(GRAPH1, GRAPH1_COUNTER_B, HELP_TEXT_TRACES, t_cntr_b, HELP_RECORD_TRIGG_COUNT),
    ROW(GRAPH1, GRAPH1_RESULT_A, HELP_TEXT_TRACES, t_result_a, NOVIS),
    ROW(GRAPH1, GRAPH1_RESULT_B, HELP_TEXT_TRACES, t_result_b, NOVIS),
    ROW(GRAPH1, GRAPH1_FILTERED_A, HELP_TEXT_TRACES, t_filtered, NOVIS),
    ROW(GRAPH1, GRAPH1_FILTERED_B, HELP_TEXT_TRACES, t_filtered, NOVIS),
    ROW(GRAPH1, GRAPH1_DERIVATED_A, HELP_TEXT_TRACES, t_derivated, NOVIS),
    ROW(GRAPH1, GRAPH1_DERIVATED_B, HELP_TEXT_TRACES, t_derivated, NOVIS),
    ROW(GRAPH1, GRAPH1_SMOOTHED_A, HELP_TEXT_TRACES, t_smoothed, NOVIS),
    ROW(GRAPH1, GRAPH1_SMOOTHED_B, HELP_TEXT_TRACES, t_smoothed, NOVIS),
    ROW(GRAPH1, GRAPH1_STATUS, HELP_TEXT_TRACES, t_status, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_A_RAW, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_A_VALUE, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_A_MINMAX, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_A_COUNTER, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_A_RESULT, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_B_RAW, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_B_VALUE, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_B_MINMAX, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_B_COUNTER, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_TRACE_B_RESULT, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_ZOOM_V, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_ZOOM_H, HELP_TEXT_TRACES, t_trace_select, NOVIS),
    ROW(GRAPH1, GRAPH1_STRIPCHART, HELP_TEXT_TRACES, t_stripchart, NOVIS),
    ROW(GRAPH1, GRAPH1_SHOW_OSCI, HELP_TEXT_TRACES, t_acvideo, NOVIS),
    ROW(GRAPH1, GRAPH1_OSCI_A, HELP_TEXT_TRACES, t_osci_screen, NOVIS),
    ROW(GRAPH1, GRAPH1_OSCI_B, HELP_TEXT_TRACES, t_osci_screen, NOVIS),
    ROW(GRAPH1, GRAPH1_LED_IN0, HELP_TEXT_INTERFACE, t_led_in, NOVIS),
    ROW(GRAPH1, GRAPH1_LED_IN1, HELP_TEXT_INTERFACE, t_led_in, NOVIS),
    ROW(GRAPH1, GRAPH1_LED_OUT0, HELP_TEXT_INTERFACE, t_led_out, NOVIS),
    ROW(GRAPH1, GRAPH1_LED_OUT1, HELP_TEXT_INTERFACE, t_led_out, NOVIS),
    ROW(GRAPH1, GRAPH1_LED_OUT2, HELP_TEXT_INTERFACE, t_led_out, NOVIS),
    ROW(GRAPH1, GRAPH1_ANAOUT_LEVEL, HELP_TEXT_INTERFACE, t_anaout_level, NOVIS),
};
// Computed from the array, so adding or removing rows needs no other change.
const int help_binding_count = sizeof help_bindings / sizeof help_bindings[0];

#undef ROW
// Adds the HELP_PANEL_ prefix and lists the fields in help_tooltip's order: panel, control, text,
// ending.
#define TIP(p, c, text, ending)                                                                              \
    { HELP_PANEL_##p, c, text, ending }
// NL: help_tooltip_text puts the right-click hint on a new line.
#define NL    TIP_NEW_LINE
// SL: the hint follows on the same line.
#define SL    TIP_SAME_LINE
// WHOLE: no hint is added, for texts that stand complete.
#define WHOLE TIP_WHOLE

// The channel panel's 16 tooltips, once for each instance.
#define CHAN_TIPS(p)                                                                                         \
    TIP(p, CHAN_SOURCE, "Activate/deactivate channel and select analog source.", NL),                        \
        TIP(p, CHAN_POWER, "Configure laser intensity of analog sensor.", NL),                               \
        TIP(p, CHAN_NORMALISATION, "Enable/disable normalisation for this channel.", NL),                    \
        TIP(p, CHAN_TRIGGER, "Set trigger level threshold for this channel.", NL),                           \
        TIP(p, CHAN_TIMER_COND, "Specify the condition that starts the timer.", NL),                         \
        TIP(p, CHAN_TIMER_ON, "Enable/disable delay timer.", NL),                                            \
        TIP(p, CHAN_TIMER_INTERVAL, "Set delay timer interval.", NL),                                        \
        TIP(p, CHAN_TRIGGER_HYST, "Select a hysteresis value to use with \nthe current trigger level.", NL), \
        TIP(p, CHAN_OUTPUT_COND, "Enable, disable and select usage of \ndigital output with this channel.",  \
            NL),                                                                                             \
        TIP(p, CHAN_OUTPUT_MIN_ON,                                                                           \
            "Specify the minimal time the digital \noutput is kept high when switching on.", NL),            \
        TIP(p, CHAN_COUNTER_COND, "Specifiy the type of event to be counted.", NL),                          \
        TIP(p, CHAN_AVERAGING, "Select depth of averaging of result value.", NL),                            \
        TIP(p, CHAN_EVAL_MODE, "Select operation to perform on data \nto get result value.", NL),            \
        TIP(p, CHAN_EVAL_SPAN, "Specify when to start and stopp evaluation.", NL),                           \
        TIP(p, CHAN_EVAL_START_COND, "Select start condition for evaluation.", NL),                          \
        TIP(p, CHAN_EVAL_STOP_COND, "Select stopp condition for evaluation.", NL)

// The channel letter must be a string literal, because adjacent literals are joined at compile
// time into one text. Used with WHOLE, so the text keeps its own ending.
#define SCREEN_TIP(ch)                                                                                       \
    "Analog data screen for channel " ch                                                                     \
    " data.\n\n<CTRL> + <LEFT CLICK and HOLD> to zoom in\n<CTRL> + <RIGHT "                                  \
    "CLICK and HOLD> to zoom out\n<CTRL> + <SHIFT> + <LEFT CLICK and DRAG> to move view\n<LEFT DOUBLE "      \
    "CLICK> to "                                                                                             \
    "restore view\n"

// Each panel is named by its own id, because tooltips have no CHAN fallback; that is why CHAN_TIPS
// is expanded once for TAB2 and once for TAB3. The section counts add up to 150. The transfer
// graph text carries its hint in the middle, so it uses WHOLE.
const help_tooltip help_tooltips[] = {
    // main panel (15)
    TIP(MPANEL, MPANEL_RUN, "Enter \"RUN\"-mode.", SL),
    TIP(MPANEL, MPANEL_VIDEO, "Enter \"VIDEO\"-mode.", SL),
    TIP(MPANEL, MPANEL_STOP, "Exit \"RUN\"-mode.", SL),
    TIP(MPANEL, MPANEL_SEND, "Send parameter to control unit.", SL),
    TIP(MPANEL, MPANEL_GET, "Read parameter from control unit.", SL),
    TIP(MPANEL, MPANEL_TARGET_RAM, "Select volatile storage.", SL),
    TIP(MPANEL, MPANEL_TARGET_ROM, "Select non-volatile storage.", SL),
    TIP(MPANEL, MPANEL_TARGET_FILE, "Select local hard disk storage.", SL),
    TIP(MPANEL, MPANEL_SELECT_CONNECTION, "Display connection dialog panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_CHAN_A, "Display channel A parameter panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_CHAN_B, "Display channel B parameter panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_TEACH, "Display teach table panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_RECORDER, "Display data recorder panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_OSCI, "Display oscillograph configuration panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_GENERAL, "Display general parameter panel.", SL),
    // connection panel (9)
    TIP(TAB1, TAB1_TRANSPORT, "Select physical communication protocol.", NL),
    TIP(TAB1, TAB1_BAUD_RATE, "Select RS232 communication baudrate.", NL),
    TIP(TAB1, TAB1_TCP_PORT, "Enter TCP connection port number.", NL),
    TIP(TAB1, TAB1_TRY_CONNECT, "Try pairing with analog sensor \nusing current settings.", NL),
    TIP(TAB1, TAB1_LOG, "Log window.", NL),
    TIP(TAB1, TAB1_CONFIRM, "Confirm connection to sensor \nwith current settings.", NL),
    TIP(TAB1, TAB1_CHANGE_BAUD, "Change RS232 baudrate for current \nsensor <--> PC connection.", NL),
    TIP(TAB1, TAB1_DESCRIPTION, "Enter description/lable for \ncurrent sensor <--> PC connection.", NL),
    TIP(TAB1, TAB1_PASSWORD, "Enter the password to unlock \nthe extended settings.", NL),
    // channel panels (16 + 16)
    CHAN_TIPS(TAB2),
    CHAN_TIPS(TAB3),
    // teach tables (6)
    TIP(TAB4, TAB4_TABLE_A, "Configure IO/NIO settings for channel A.", NL),
    TIP(TAB4, TAB4_TABLE_B, "Configure IO/NIO settings for channel B.", NL),
    TIP(TAB4, TAB4_TEACH_A, "Set reference value of IO/NIO area for channel A.", NL),
    TIP(TAB4, TAB4_TEACH_B, "Set reference value of IO/NIO area for channel B.", NL),
    TIP(TAB4, TAB4_EXT_TEACH_A, "Enable, disable and select external \nteach for this channel.", NL),
    TIP(TAB4, TAB4_EXT_TEACH_B, "Enable, disable and select external \nteach for this channel.", NL),
    // data recorder (13)
    TIP(TAB5, TAB5_MODE, "Select operation method of data recorder.", NL),
    TIP(TAB5, TAB5_INTERVAL, "Set time between two recorded data points. \n(Only for automatic modes.)", NL),
    TIP(TAB5, TAB5_COUNT, "Set number of data points to poll. \n(Only for <AUTO LIMITED> mode.)", NL),
    TIP(TAB5, TAB5_TIME_TEXT, "Remaining time until automatic recording completes.", NL),
    TIP(TAB5, TAB5_COUNT_TEXT, "Number of data points recorded/remaining.", NL),
    TIP(TAB5, TAB5_AUTOSEND_COND, "Specify the condition on which\nthe control unit sends a data frame.", NL),
    TIP(TAB5, TAB5_START, "Start automatic recording.", NL),
    TIP(TAB5, TAB5_STOP, "Stopp automatic recording.", NL),
    TIP(TAB5, TAB5_PANEL_ID, "Identifies sensor.", NL),
    TIP(TAB5, TAB5_MANUAL_STORE, "Manually store the current data set.", NL),
    TIP(TAB5, TAB5_SELECT_FILE, "Select the destination file to store data to.", NL),
    TIP(TAB5, TAB5_SHOW_GRAPH, "Display overview over recorded data.", NL),
    TIP(TAB5, TAB5_FILE_NAME, "The destination file to store data to.", NL),
    // oscillograph settings (10)
    TIP(TAB6, TAB6_SKIP_A, "Adjust recording time span by skipping \na specified number of samples.", NL),
    TIP(TAB6, TAB6_SKIP_B, "Adjust recording time span by skipping \na specified number of samples.", NL),
    TIP(TAB6, TAB6_PRETRIGGER_A, "Define trigger position within recorded \ndata field.", NL),
    TIP(TAB6, TAB6_PRETRIGGER_B, "Define trigger position within recorded \ndata field.", NL),
    TIP(TAB6, TAB6_RECORD_COND_A, "Define conditon on which to trigger recording.", NL),
    TIP(TAB6, TAB6_RECORD_COND_B, "Define conditon on which to trigger recording.", NL),
    TIP(TAB6, TAB6_MODE_A, "Define operational mode of oscilloscope.", NL),
    TIP(TAB6, TAB6_MODE_B, "Define operational mode of oscilloscope.", NL),
    TIP(TAB6, TAB6_A_MASTER, "Syncronize settings of chan. B with chan. A.", NL),
    TIP(TAB6, TAB6_B_MASTER, "Syncronize settings of chan. A with chan. B.", NL),
    // general settings (11)
    TIP(TAB7, TAB7_SCAN_INTERVAL, "Interval between two samples.", NL),
    TIP(TAB7, TAB7_SAMPLE_FREQ, "Current frequency of sample-taking.", NL),
    TIP(TAB7, TAB7_AD_TIME, "Duration of A/D routine in \xB5s.", NL),
    TIP(TAB7, TAB7_SCAN_MODE, "Sample at defined intervals or \nas fast as possible.", NL),
    TIP(TAB7, TAB7_NORM_TIMEBASE, "Interval between two normalisation steps.", NL),
    TIP(TAB7, TAB7_NORM_COND, "Condition 1 for normalisation step.", NL),
    TIP(TAB7, TAB7_NORM_NOW, "Order control unit to set norm. factor now.", NL),
    TIP(TAB7, TAB7_DIRT_OUTPUT, "Enable/disable \"Dirt accumulation\" output.", NL),
    TIP(TAB7, TAB7_ANAOUT_SOURCE, "Select data source for analog output.", NL),
    TIP(TAB7, TAB7_ANAOUT_TRANSFER, "Define transfer function for the analog output.", NL),
    TIP(TAB7, TAB7_TRANSFER_GRAPH,
        "Analog output transfer characteristic. \n<RIGHT CLICK> for help!\n<LEFT CLICK> to zoom in on the "
        "output range.",
        WHOLE),
    // hidden settings 1 (5)
    TIP(TAB8, TAB8_DIRT_LEVEL_A, "Configure the dirt accumulation threshold level.", NL),
    TIP(TAB8, TAB8_DIRT_LEVEL_B, "Configure the dirt accumulation threshold level.", NL),
    TIP(TAB8, TAB8_DIRT_TIMEOUT_A, "Configure the dirt accumulation mean time.", NL),
    TIP(TAB8, TAB8_DIRT_TIMEOUT_B, "Configure the dirt accumulation mean time.", NL),
    TIP(TAB8, TAB8_ANAOUT_SWITCH, "Select external input to switch\nbetween analog output sources.", NL),
    // linearisation (11)
    TIP(TAB9, TAB9_LIN_ON_A, "Enable/Disable linearisation on the control unit.", NL),
    TIP(TAB9, TAB9_LIN_ON_B, "Enable/Disable linearisation on the control unit.", NL),
    TIP(TAB9, TAB9_INFO_A, "Displays linearisation data from file or control unit.", NL),
    TIP(TAB9, TAB9_FILE_A, "Displays the currently selected lin. data file.", NL),
    TIP(TAB9, TAB9_LOAD_A, "Load a lin. data file for this channel.", NL),
    TIP(TAB9, TAB9_INFO_B, "Display linearisation data from file or control unit.", NL),
    TIP(TAB9, TAB9_FILE_B, "Display the currently selected linearisation data file.", NL),
    TIP(TAB9, TAB9_LOAD_B, "Load a lin. data file for this channel.", NL),
    TIP(TAB9, TAB9_READ, "Read current lin. data form control unit.", NL),
    TIP(TAB9, TAB9_SEND, "Send selected linearisation data\nto non-volatile storage on control unit.", NL),
    TIP(TAB9, TAB9_CHECK, "Test the selected lin. data files for integrity.", NL),
    // hidden settings 2 (4)
    TIP(TAB10, TAB10_FILTER_A, "Read/Set the current IIR filter setting.", NL),
    TIP(TAB10, TAB10_FILTER_B, "Read/Set the current IIR filter setting.", NL),
    TIP(TAB10, TAB10_PREV_SAMPLES_A, "Select number of prev. data points to keep when resetting.", NL),
    TIP(TAB10, TAB10_PREV_SAMPLES_B, "Select number of prev. data points to keep when resetting.", NL),
    // numerics panel (34)
    TIP(GRAPH1, GRAPH1_RAW_A, "Channel A raw value.", NL),
    TIP(GRAPH1, GRAPH1_MAX_RAW_A, "Channel A maximum raw value.", NL),
    TIP(GRAPH1, GRAPH1_VAL_A, "Channel A normalized value.", NL),
    TIP(GRAPH1, GRAPH1_MIN_VAL_A, "Channel A mimimum normalized value.", NL),
    TIP(GRAPH1, GRAPH1_MAX_VAL_A, "Channel A maximum normalized value.", NL),
    TIP(GRAPH1, GRAPH1_COUNTER_A, "Channel A number of counted events.", SL),
    TIP(GRAPH1, GRAPH1_RAW_B, "Channel B raw value.", NL),
    TIP(GRAPH1, GRAPH1_MAX_RAW_B, "Channel B maximum raw value.", NL),
    TIP(GRAPH1, GRAPH1_VAL_B, "Channel B normalized value.", NL),
    TIP(GRAPH1, GRAPH1_MIN_VAL_B, "Channel B minimum normalized value.", NL),
    TIP(GRAPH1, GRAPH1_MAX_VAL_B, "Channel B maximum normalized value.", NL),
    TIP(GRAPH1, GRAPH1_COUNTER_B, "Channel B number of counted events.", SL),
    TIP(GRAPH1, GRAPH1_RESULT_A, "Evaluated result of channel A.", NL),
    TIP(GRAPH1, GRAPH1_RESULT_B, "Evaluated result of channel B.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_A_RAW, "Enable channel A raw value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_A_VALUE, "Enable channel A normalized value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_A_MINMAX, "Enable channel A minimum and maximum \nnormalized value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_A_COUNTER, "Enable channel A number of \ncounted events trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_A_RESULT, "Enable channel A evaluated result trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_B_RAW, "Enable channel B raw value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_B_VALUE, "Enable channel B normalized value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_B_MINMAX, "Enable channel B minimum and maximum \nnormalized value trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_B_COUNTER, "Enable channel B number of \ncounted events trace.", NL),
    TIP(GRAPH1, GRAPH1_TRACE_B_RESULT, "Enable channel B evaluated result trace.", NL),
    TIP(GRAPH1, GRAPH1_STATUS, "Status line for operational status information.", SL),
    TIP(GRAPH1, GRAPH1_STRIPCHART, "Stripchart for numeric results.", NL),
    TIP(GRAPH1, GRAPH1_OSCI_A, SCREEN_TIP("A"), WHOLE),
    TIP(GRAPH1, GRAPH1_OSCI_B, SCREEN_TIP("B"), WHOLE),
    TIP(GRAPH1, GRAPH1_LED_IN0, "Status of digital input 0.", SL),
    TIP(GRAPH1, GRAPH1_LED_IN1, "Status of digital input 1.", NL),
    TIP(GRAPH1, GRAPH1_LED_OUT0, "Status of digital output 0/output A.", SL),
    TIP(GRAPH1, GRAPH1_LED_OUT1, "Status of digital output 1/output B.", NL),
    TIP(GRAPH1, GRAPH1_LED_OUT2, "Status of digital output 2/dirt \naccumulation output.", SL),
    TIP(GRAPH1, GRAPH1_ANAOUT_LEVEL, "Current analog output voltage level.", NL),
};
// Computed from the array; it must stay 150 for the header's count to hold.
const int help_tooltip_count = sizeof help_tooltips / sizeof help_tooltips[0];

// Tooltips for controls outside the 150. The report's own tooltips use WHOLE, so no right-click
// hint is added; POPUP3 has no binding rows, so help_lookup passes right clicks there. The reset
// entries name their channel, which the shared CHAN row cannot.
const help_tooltip help_extra_tooltips[] = {
    // main panel buttons the table leaves out
    TIP(MPANEL, MPANEL_HELP, "Show/hide the tooltips of all controls.", SL),
    TIP(MPANEL, MPANEL_VIEW_SWITCH, "Switch between the full and \nthe reduced panel set.", NL),
    TIP(MPANEL, MPANEL_SELECT_LINEARISATION, "Display linearisation panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_QDX_PARAM, "Display application parameter panel.", SL),
    TIP(MPANEL, MPANEL_SELECT_QDX_CONFIG, "Display application configuration panel.", SL),
    // connection panel
    TIP(TAB1, TAB1_PORT_LIST, "Select the serial port of the unit.", NL),
    TIP(TAB1, TAB1_ADDRESS_LIST, "Enter the address of the network bridge.", NL),
    // channel panels
    TIP(TAB2, CHAN_RESET, "Order control unit to reset channel A now.", NL),
    TIP(TAB3, CHAN_RESET, "Order control unit to reset channel B now.", NL),
    // linearisation
    TIP(TAB9, TAB9_CLEAR_A, "Clear the selected lin. data file.", NL),
    TIP(TAB9, TAB9_CLEAR_B, "Clear the selected lin. data file.", NL),
    // oscillograph window
    TIP(OSCI1, OSCI1_ANALOG_GRAPH, "Recorded analog data. \nDrag the cursors to measure.", NL),
    TIP(OSCI1, OSCI1_TIME_AXIS_MS, "Time axis in samples or milliseconds.", NL),
    TIP(OSCI1, OSCI1_CURSOR1_ON, "Show/hide measuring cursor 1.", NL),
    TIP(OSCI1, OSCI1_CURSOR2_ON, "Show/hide measuring cursor 2.", NL),
    TIP(OSCI1, OSCI1_TRACE_A_RAW, "Enable channel A raw value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_A_VALUE, "Enable channel A normalized value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_A_MINMAX, "Enable channel A minimum and maximum \nnormalized value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_A_COUNTER, "Enable channel A number of \ncounted events trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_A_RESULT, "Enable channel A evaluated result trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_B_RAW, "Enable channel B raw value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_B_VALUE, "Enable channel B normalized value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_B_MINMAX, "Enable channel B minimum and maximum \nnormalized value trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_B_COUNTER, "Enable channel B number of \ncounted events trace.", NL),
    TIP(OSCI1, OSCI1_TRACE_B_RESULT, "Enable channel B evaluated result trace.", NL),
    TIP(OSCI1, OSCI1_ZOOM_V, "Select the vertical zoom.", NL),
    TIP(OSCI1, OSCI1_ZOOM_H, "Select the horizontal zoom.", NL),
    TIP(OSCI1, OSCI1_SAVE_CSV, "Save the shown recordings as a CSV file.", NL),
    TIP(OSCI1, OSCI1_SAVE_PNG, "Save the analog graph as a PNG picture.", NL),
    // statistics report
    TIP(POPUP3, POPUP3_HISTOGRAM, "Frequency of occurrence of the recorded values.", WHOLE),
    TIP(POPUP3, POPUP3_COLOUR, "Print in colour or in grey.", WHOLE),
    TIP(POPUP3, POPUP3_PRINT, "Print the report.", WHOLE),
    TIP(POPUP3, POPUP3_REFRESH, "Rebuild the report with the colour setting.", WHOLE),
    TIP(POPUP3, POPUP3_CLOSE, "Close the report.", WHOLE),
    TIP(POPUP3, POPUP3_SAVE_PDF, "Save the report as a PDF file (no printer needed).", WHOLE),
    TIP(POPUP3, POPUP3_SAVE_PNG, "Save the chart as a PNG picture.", WHOLE),
};
// Computed from the array, like the other counts.
const int help_extra_tooltip_count = sizeof help_extra_tooltips / sizeof help_extra_tooltips[0];
