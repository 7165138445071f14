/* The result codes of q9ixatdx.cpl.
 *
 * 0 is success. Other codes below 8000 are Windows' own, with their usual meaning; the common ones
 * are ERROR_FILE_NOT_FOUND (no such value), ERROR_INVALID_HANDLE (the connection to the server is
 * closed), ERROR_INVALID_PARAMETER, ERROR_BUFFER_OVERFLOW (a text does not fit a message) and
 * WAIT_TIMEOUT or WAIT_ABANDONED (a lock was not obtained). A status of the configuration server is
 * passed on unchanged. */
#pragma once

#define WQSP_NOT_LOCKED 0L
#define WQSP_ACCESS_DENIED 5L
#define WQSP_ERR_BUFFER_TOO_SHORT 234L /* the caller's size now holds the text's length */
#define WQSP_ERR_NO_MORE_ITEMS 259L    /* also: the configuration server cannot be reached */
#define WQSP_ERR_FAILED (-1L)

/* Talking to the servers */
#define WQSP_ERR_NO_REPLY_STATUS 1000L
#define WQSP_ERR_BAD_REPLY_MARKER 1001L
#define WQSP_INVALID_RESPONSE 8621L
#define WQSP_ERR_NO_FREE_PIPE 16656L

/* The panel */
#define WQSP_ERR_ONE_INSTANCE_ACTIVE 8001L

/* Keys and objects */
#define WQSP_ERR_KEY_EXISTS 8010L
#define WQSP_ERR_KEY_NOT_FOUND 8012L
#define WQSP_ERR_NOT_AVAILABLE 8018L
#define WQSP_ERR_NO_LOG_DEVICE_ASSIGNED 8020L
#define WQSP_ERR_LOG_NAME_NOT_DELETABLE 8022L
#define WQSP_ERR_NO_DEFAULT_DEFINITION 8031L
#define WQSP_ERR_VALUE_NOT_FOUND 8040L
#define WQSP_ERR_LINK_NOT_FOUND 8042L
#define WQSP_ERR_PARAMETER_DESC_NOT_FOUND 8044L
#define WQSP_ERR_NO_FREE_TEMP_NAME 8120L
#define WQSP_ERR_OUTSIDE_ROOT 9000L

/* Checking a value against its description */
#define WQSP_SET_VAL_NOT_IN_LIST 8050L
#define WQSP_SET_VAL_NOT_BOOLEAN 8052L
#define WQSP_SET_VAL_LESS_THAN_MIN 8054L
#define WQSP_SET_VAL_BIGGER_THAN_MAX 8056L
#define WQSP_NOT_IN_STEP 8058L
#define WQSP_PROFILE_NO_VALUE 8062L

/* Other libraries and programs */
#define WQSP_ERR_NO_DLL_NAME 8100L
#define WQSP_ERR_CANT_FIND_DLL 8102L
#define WQSP_ERR_CANT_START_DLL 8104L
#define WQSP_ERR_CANT_START_PROGRAM 8306L

/* Locks */
#define WQSP_ERR_LOG_DEVICE_LOCKED_BY_YOURSELF 8201L
#define WQSP_ERR_LOG_NAME_LOCKED_BY_YOURSELF 8202L
#define WQSP_ERR_LOG_DEVICE_LOCKED 8203L
#define WQSP_ERR_LOG_NAME_LOCKED 8204L

/* Boards */
#define WQSP_NO_NEW_BOARD_FOUND 8308L
#define WQSP_RESTART_NEEDED 8344L
#define WQSP_ERR_LOG_DEVICE_INCOMPLETE 8400L
#define WQSP_ERR_NO_BOARD 8404L
#define WQSP_ERR_NO_MPI_BOARD 8406L /* WQSP_ERR_NO_BOARD for the network types MPI and K6 */
