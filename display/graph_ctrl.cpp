/*
 * Stripchart trace selection: the shared trace record and its start values.
 */
#include "display/graph_ctrl.h"

trace_data traces = {
    0,      0,    1, 0, 0, 0, 0, /* channel A: only the evaluated value */
    0,      0,    1, 0, 0, 0, 0, /* channel B: only the evaluated value */
    4096,   1024,                /* stripchart vertical and horizontal zoom */
    4096,   1024,                /* oscillograph vertical and horizontal zoom */
    0.0,                         /* range bottom */
    {0, 0},
};
