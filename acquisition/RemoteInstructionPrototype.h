#pragma once

#include "platform/win/String.h"

// The ids of the remote commands.
enum RemoteCommandId_t
{
    REMOTE_COMMAND_GET_VERSION = 0,
    REMOTE_COMMAND_WAIT = 1,
    REMOTE_COMMAND_WAIT_IMAGE = 2,
    REMOTE_COMMAND_CONTROL_GET_X_OFFSET = 3,
    REMOTE_COMMAND_CONTROL_GET_Y_OFFSET = 4,
    REMOTE_COMMAND_CONTROL_GET_Z_OFFSET = 5,
    REMOTE_COMMAND_CONTROL_GET_SCAN_FREQ = 6,
    REMOTE_COMMAND_CONTROL_GET_POINTS = 7,
    REMOTE_COMMAND_CONTROL_GET_Z_GAIN = 8,
    REMOTE_COMMAND_CONTROL_GET_SIZE = 9,
    REMOTE_COMMAND_CONTROL_GET_ANGLE = 10,
    REMOTE_COMMAND_CONTROL_SET_X_OFFSET = 11,
    REMOTE_COMMAND_CONTROL_SET_Y_OFFSET = 12,
    REMOTE_COMMAND_CONTROL_SET_XY_OFFSET = 13,
    REMOTE_COMMAND_CONTROL_SET_Z_OFFSET = 14,
    REMOTE_COMMAND_CONTROL_SET_SCAN_FREQ = 15,
    REMOTE_COMMAND_CONTROL_SET_POINTS = 16,
    REMOTE_COMMAND_CONTROL_SET_Z_GAIN = 17,
    REMOTE_COMMAND_CONTROL_SET_SIZE = 18,
    REMOTE_COMMAND_CONTROL_SET_ANGLE = 19,
    REMOTE_COMMAND_CONTROL_CENTER_Z = 20,
    REMOTE_COMMAND_CONTROL_UP = 21,
    REMOTE_COMMAND_CONTROL_DOWN = 22,
    REMOTE_COMMAND_SCAN_PAUSE = 23,
    REMOTE_COMMAND_SCAN_RESUME = 24,
    REMOTE_COMMAND_CONTROL_SAVE_NOW = 25,
    REMOTE_COMMAND_CONTROL_SET_SAVE = 26,
    REMOTE_COMMAND_SAVING_OPTIONS_SET_NAME = 27,
    REMOTE_COMMAND_SAVING_OPTIONS_SET_TYPE = 28,
    REMOTE_COMMAND_LITHO_RUN_PROGRAM = 29,
    REMOTE_COMMAND_3DMODES_START = 30,
    REMOTE_COMMAND_3DMODES_FINISH = 31,
    REMOTE_COMMAND_3DMODES_SET_ACQ_POINT_MODE = 32,
    REMOTE_COMMAND_3DMODES_SET_ACQ_POINT = 33,
    REMOTE_COMMAND_FZ_ACQUIRE = 34,
    REMOTE_COMMAND_FZ_SAVE_ALL = 35,
    REMOTE_COMMAND_IZ_ACQUIRE = 36,
    REMOTE_COMMAND_IZ_SAVE_ALL = 37,
    REMOTE_COMMAND_IV_ACQUIRE = 38,
    REMOTE_COMMAND_IV_SAVE_ALL = 39,
    REMOTE_COMMAND_ZV_ACQUIRE = 40,
    REMOTE_COMMAND_ZV_SAVE_ALL = 41,
    REMOTE_COMMAND_GC_ACQUIRE = 42,
    REMOTE_COMMAND_GC_SAVE_ALL = 43,
    REMOTE_COMMAND_HELP = 44,
    REMOTE_COMMAND_HELP_LIST = 45,
    REMOTE_COMMAND_HELP_COMMAND = 46,
    REMOTE_COMMAND_DUMP = 47
};

// The window that runs a command of the table, found when the command runs (a window made or
// destroyed meanwhile is never called stale); none for the commands the server runs itself.
enum RemoteCommandHandler_t
{
    REMOTE_HANDLER_BUILT_IN,
    REMOTE_HANDLER_SCAN_BAR,
    REMOTE_HANDLER_3D_MODES_BAR,
    REMOTE_HANDLER_LITHOGRAPHY_BAR,
    REMOTE_HANDLER_CHANNELS_VIEWER,
    REMOTE_HANDLER_ACQUISITION_FRAME
};

// One entry of the remote command table: the command's id, its lower-case name, how many
// arguments it takes, whether its one argument is the whole rest of the line (blanks kept), the
// window that runs it and the help the client may ask for (empty: left out of the list and help).
class CRemoteInstructionPrototype
{
public:
    CRemoteInstructionPrototype(int iId, const CString& strName, int iArgumentCount, bool bRestOfLine,
                                RemoteCommandHandler_t eHandler, const CString& strHelp)
        : m_iId(iId), m_strName(strName), m_iArgumentCount(iArgumentCount), m_eHandler(eHandler),
          m_bRestOfLine(bRestOfLine), m_strHelp(strHelp)
    {
    }
    virtual ~CRemoteInstructionPrototype() = default;

    bool IsBuiltIn() const { return m_eHandler == REMOTE_HANDLER_BUILT_IN; }

    int m_iId;
    CString m_strName;
    int m_iArgumentCount;
    RemoteCommandHandler_t m_eHandler;
    bool m_bRestOfLine;
    CString m_strHelp;
};
