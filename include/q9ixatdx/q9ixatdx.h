/* The C interface of q9ixatdx.cpl.
 *
 * An access point ("LogName") is the name under which a program opens a connection. A parameter set
 * ("LogDevice") is one parameterisation of one interface. Assigning a set to an access point makes
 * an access path.
 *
 * Unless a declaration says otherwise:
 * - A function returns 0 or a code of results.h, and may be called from any thread.
 * - Texts are 8-bit, in the system's code page.
 * - A text comes back in a buffer and a size. Pass the buffer's size, which must exceed the text's
 *   length; the size then holds that length. A buffer that is too small stays untouched and gives
 *   WQSP_ERR_BUFFER_TOO_SHORT. MAX_PATH characters are always enough for a name or a value. */
#pragma once

#include "api.h"
#include "results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The configuration server ---- */

/* ---- Access points, parameter sets and templates ---- */

/* ---- Definitions, language and board libraries ---- */

/* ---- Boards and maintenance ---- */

/* ---- The panel ---- */

#ifdef __cplusplus
}
#endif
