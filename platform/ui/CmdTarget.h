#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

class CCmdTarget;
class CCmdUI;

// The notification codes of a routed command: the command itself, and the question an update
// handler answers through its CCmdUI (enabled, checked, text) before the item is shown.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// What a handler of a message map receives: the message with its parameters, and for commands
// the command id and the CCmdUI of an update.
struct MessageCall_t
{
    UINT uMessage;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    void* pExtra;
};
using MessageHandler_t = LRESULT (*)(CCmdTarget* pTarget, const MessageCall_t& call);

// One line of a message map. For WM_COMMAND the line holds the notification code (CN_COMMAND,
// CN_UPDATE_COMMAND_UI or a control's notification) and the range of command ids it serves.
struct MessageMapEntry_t
{
    UINT uMessage;
    int nCode;
    UINT nFirstID;
    UINT nLastID;
    MessageHandler_t pfnHandler;
};

// A class's map, chained to the map of its base; the entries end with a null handler.
struct MessageMap_t
{
    const MessageMap_t* (*pfnGetBaseMap)();
    const MessageMapEntry_t* pEntries;
};

// Filled by OnCmdMsg when the caller only asks whether a handler exists: the target that has it.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
};

// An object that handles commands through its message map: windows, the application, and later
// documents and templates to which frames route commands.
class CCmdTarget
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler of the command in this object's map: for CN_COMMAND the command handler,
    // for CN_UPDATE_COMMAND_UI the update handler with pExtra the CCmdUI. With pHandlerInfo the
    // handler is only looked for, not run. TRUE when a handler was found (an update handler that
    // asks for routing to go on answers FALSE). Overrides route to further targets.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first line of the map chain, most derived class first, that serves the message; for
    // WM_COMMAND the line of the code and id.
    static const MessageMapEntry_t* FindMessageEntry(const MessageMap_t* pMap, UINT uMessage, int nCode,
                                                     UINT nID);

protected:
    static const MessageMap_t* GetThisMessageMap();
    virtual const MessageMap_t* GetMessageMap() const;
};

// In the class declaration.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const MessageMap_t* GetThisMessageMap();                                                          \
    const MessageMap_t* GetMessageMap() const override;

// In the source file: BEGIN_MESSAGE_MAP(CClass, CBase), the lines, END_MESSAGE_MAP().
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const MessageMap_t* theClass::GetMessageMap() const                                                      \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const MessageMap_t* theClass::GetThisMessageMap()                                                        \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const MessageMapEntry_t s_entries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, nullptr                                                                                  \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const MessageMap_t s_map = {&TheBaseClass::GetThisMessageMap, s_entries};                         \
    return &s_map;                                                                                           \
    }

// The body of a map line's handler: pThis is the object, call the message.
#define ZOLT_MAP_HANDLER(body)                                                                               \
    [](CCmdTarget* pTarget_, [[maybe_unused]] const MessageCall_t& call) -> LRESULT                          \
    {                                                                                                        \
        [[maybe_unused]] ThisClass* pThis = static_cast<ThisClass*>(pTarget_);                               \
        body                                                                                                 \
    }

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                                                            \
    {                                                                                                        \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),                                \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(); return 0;)                                             \
    }                                                                                                        \
    ,
// void memberFxn(UINT nID)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                                         \
    {                                                                                                        \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),                       \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(call.nID); return 0;)                                     \
    }                                                                                                        \
    ,
// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {                                                                                                        \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),                      \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return 0;)            \
    }                                                                                                        \
    ,
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)                                               \
    {                                                                                                        \
        WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),             \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(static_cast<CCmdUI*>(call.pExtra)); return 0;)            \
    }                                                                                                        \
    ,
// A control's notification in WM_COMMAND: void memberFxn() and void memberFxn(UINT nID).
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {                                                                                                        \
        WM_COMMAND, static_cast<int>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id),             \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(); return 0;)                                             \
    }                                                                                                        \
    ,
#define ON_CONTROL_RANGE(wNotifyCode, idFirst, idLast, memberFxn)                                            \
    {                                                                                                        \
        WM_COMMAND, static_cast<int>(wNotifyCode), static_cast<UINT>(idFirst), static_cast<UINT>(idLast),    \
            ZOLT_MAP_HANDLER((pThis->*(memberFxn))(call.nID); return 0;)                                     \
    }                                                                                                        \
    ,
// Any message, the program's WM_APP + n among them: LRESULT memberFxn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {                                                                                                        \
        static_cast<UINT>(message), 0, 0, 0,                                                                 \
            ZOLT_MAP_HANDLER(return (pThis->*(memberFxn))(call.wParam, call.lParam);)                        \
    }                                                                                                        \
    ,
