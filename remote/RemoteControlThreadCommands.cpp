#include "remote/RemoteControlThreadCommands.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteInstructionPrototypeList.h"
#include "acquisition/SavingOptions.h"
#include "foundation/Dump.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ProgramVersion.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Time.h"
#include "remote/DialogRemoteControlSettings.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteNotificationManager.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/RemotelyControlledUI.h"

namespace
{
// One receive at most; a line longer than this arrives in several.
constexpr int RECEIVE_CHUNK = 4096;

// The tokens of a line between its blanks (character 32 only), runs of blanks counting as one.
std::vector<CString> SplitAtBlanks(const CString& strLine)
{
    std::vector<CString> tokens;
    const int iLength = strLine.GetLength();
    for (int i = 0; i < iLength;)
    {
        while (i < iLength && strLine[i] == ' ')
            ++i;
        const int iStart = i;
        while (i < iLength && strLine[i] != ' ')
            ++i;
        if (i > iStart)
            tokens.push_back(strLine.Mid(iStart, i - iStart));
    }
    return tokens;
}

// A first token that starts with "{" and whose first "}" is its last character.
bool IsTag(const CString& strToken)
{
    return !strToken.IsEmpty() && strToken[0] == '{' && strToken.Find('}') == strToken.GetLength() - 1;
}

// What follows the tag (when there is one), the name and one blank after it.
CString RestAfterName(const CString& strLine, bool bTag)
{
    const int iLength = strLine.GetLength();
    int i = 0;
    for (int iToken = 0; iToken < (bTag ? 2 : 1); ++iToken)
    {
        while (i < iLength && strLine[i] == ' ')
            ++i;
        while (i < iLength && strLine[i] != ' ')
            ++i;
    }
    if (i < iLength)
        ++i;
    return strLine.Mid(i);
}

bool HasControlCharacter(const CString& strText)
{
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

struct SavingType_t
{
    const char* pszName;
    int iType;
};
constexpr SavingType_t SAVING_TYPES[] = {
    {"one", SAVING_TYPE_ONE}, {"continuous", SAVING_TYPE_CONTINUOUS}, {"secure", SAVING_TYPE_ONE_AND_SECURE}};

const char HELP_PAYLOAD[] = "\r\nhelp_remote_command_list: lists available remote commands.\r\n"
                            "help_remote_command cmd: shows information about the command named cmd";
} // namespace

CRemoteControlThreadCommands::CRemoteControlThreadCommands() = default;

CRemoteControlThreadCommands::~CRemoteControlThreadCommands()
{
    delete m_pPendingCommand;
}

int CRemoteControlThreadCommands::GetPort()
{
    const CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    return pSettings ? pSettings->GetCommandsPort() : 0;
}

void CRemoteControlThreadCommands::AskToEnd()
{
    CRemoteCommunicationThread::AskToEnd();
    m_waitChanged.Set();
}

CRemoteControlCommandInfo* CRemoteControlThreadCommands::GetPendingCommand() const
{
    EnterCriticalSection(&m_csPending);
    CRemoteControlCommandInfo* pCommand = m_pPendingCommand;
    LeaveCriticalSection(&m_csPending);
    return pCommand;
}

void CRemoteControlThreadCommands::SetPendingCommand(CRemoteControlCommandInfo* pCommand)
{
    EnterCriticalSection(&m_csPending);
    CRemoteControlCommandInfo* pOld = m_pPendingCommand;
    m_pPendingCommand = pCommand;
    m_iPendingCommandId = pCommand ? pCommand->GetCommandId() : -1;
    m_bHasPendingCommand = pCommand != nullptr;
    if (pCommand)
        m_commandAnswered.Reset();
    LeaveCriticalSection(&m_csPending);
    delete pOld;
}

void CRemoteControlThreadCommands::SubmitResponse(CRemoteControlResponse* pResponse)
{
    EnterCriticalSection(&m_csPending);
    const CRemoteControlCommandInfo* pCommand = m_pPendingCommand;
    const std::uint64_t uSerial = pCommand ? pCommand->GetSerial() : 0;
    if (pCommand)
        SubmitResponse(uSerial, pResponse);
    else
    {
        if (pResponse)
            pResponse->Send();
        delete pResponse;
    }
    LeaveCriticalSection(&m_csPending);
}

BOOL CRemoteControlThreadCommands::SubmitResponse(std::uint64_t uCommandSerial,
                                                  CRemoteControlResponse* pResponse)
{
    EnterCriticalSection(&m_csPending);
    CRemoteControlCommandInfo* pCommand = m_pPendingCommand;
    if (!pCommand || pCommand->GetSerial() != uCommandSerial)
    {
        LeaveCriticalSection(&m_csPending);
        LogMessage(
            "[CRemoteControlThreadCommands::SubmitResponse] The answer to command %llu came when it was "
            "no longer pending: dropped",
            static_cast<unsigned long long>(uCommandSerial));
        delete pResponse;
        return FALSE;
    }
    // Sent before the next command may start, so that the answers keep the commands' order.
    if (pResponse)
        pResponse->Send();
    m_pPendingCommand = nullptr;
    m_iPendingCommandId = -1;
    m_bHasPendingCommand = false;
    m_commandAnswered.Set();
    LeaveCriticalSection(&m_csPending);
    delete pCommand;
    delete pResponse;
    Wake();
    return TRUE;
}

BOOL CRemoteControlThreadCommands::AnswerPendingCommand(bool (*pfnAccepts)(int iCommandId), int iStatus,
                                                        const CString& strPayload)
{
    EnterCriticalSection(&m_csPending);
    const CRemoteControlCommandInfo* pCommand = m_pPendingCommand;
    BOOL bAnswered = FALSE;
    if (pCommand && pfnAccepts && pfnAccepts(pCommand->GetCommandId()))
        bAnswered = SubmitResponse(pCommand->GetSerial(),
                                   new CRemoteControlResponse(pCommand->GetTag(), iStatus, strPayload));
    LeaveCriticalSection(&m_csPending);
    return bAnswered;
}

void CRemoteControlThreadCommands::SetWaitingForImage(bool bWaiting)
{
    m_bWaitingForImage = bWaiting;
    if (!bWaiting)
        m_waitChanged.Set();
}

bool CRemoteControlThreadCommands::IsCancellableCommandRunning() const
{
    const int iId = m_iPendingCommandId.load();
    return HasPendingCommand() && (iId == REMOTE_COMMAND_WAIT || iId == REMOTE_COMMAND_WAIT_IMAGE);
}

void CRemoteControlThreadCommands::CancelCurrentCommand()
{
    // A command a window answers is answered on this very thread: waiting here would block it.
    if (!IsCancellableCommandRunning())
        return;
    m_bCancelRequested = true;
    m_waitChanged.Set();
    if (m_commandAnswered.Wait(REMOTE_CANCEL_WAIT_MS) != WAIT_OBJECT_0)
        LogMessage("[CRemoteControlThreadCommands::CancelCurrentCommand] The wait did not end within %u ms",
                   static_cast<unsigned>(REMOTE_CANCEL_WAIT_MS));
    m_bCancelRequested = false;
}

short CRemoteControlThreadCommands::GetClientEvents()
{
    // While the queue is full the bytes wait in the socket: asking for them would wake every pass.
    return m_queueTexts.GetCount() < REMOTE_MAX_WAITING_LINES ? static_cast<short>(POLLIN | POLLRDHUP) : 0;
}

void CRemoteControlThreadCommands::Communicate()
{
    if (IsConnected())
        ReadCommands();
    while (!m_bStopThread && !HasPendingCommand() && !IsQueueEmpty())
    {
        // An answer offered to a full notifications queue with a client to read it waits instead.
        if (const CRemoteNotificationManager* pManager = GetRemoteNotificationManager();
            pManager && !pManager->CanTakeAnswer())
            break;
        const CString strLine = PopText();
        if (!strLine.IsEmpty())
        {
            PostCurrentCommand(&strLine);
            ExecuteCommandLine(strLine);
            PostCurrentCommand(nullptr);
        }
        if (IsConnected() && m_queueTexts.GetCount() < REMOTE_MAX_WAITING_LINES)
            ReadCommands();
    }
}

void CRemoteControlThreadCommands::PostCurrentCommand(const CString* pstrLine)
{
    const HWND hBar = GetDialogRemoteControlSettingsWindow();
    if (!hBar)
        return;
    CString* pCopy = pstrLine ? new (std::nothrow) CString(*pstrLine) : nullptr;
    if (pstrLine && !pCopy)
        return;
    if (!::PostMessage(hBar, WM_REMOTE_CURRENT_COMMAND, pstrLine ? 1 : 0, reinterpret_cast<LPARAM>(pCopy)))
        delete pCopy;
}

void CRemoteControlThreadCommands::ReadCommands()
{
    char buffer[RECEIVE_CHUNK];
    while (IsConnected() && m_queueTexts.GetCount() < REMOTE_MAX_WAITING_LINES)
    {
        const int iCount = Receive(buffer, RECEIVE_CHUNK);
        if (iCount == 0)
        {
            CloseClient();
            return;
        }
        if (iCount < 0)
        {
            if (WSAGetLastError() != WSAEWOULDBLOCK)
                CloseClient();
            return;
        }
        // The bytes after a zero byte of a chunk are ignored.
        const void* pZero = std::memchr(buffer, 0, static_cast<std::size_t>(iCount));
        const int iKept = pZero ? static_cast<int>(static_cast<const char*>(pZero) - buffer) : iCount;
        if (!AppendReceived(buffer, iKept))
        {
            LogMessage(
                "[CRemoteControlThreadCommands::ReadCommands] More than %d bytes without \"$\": the line "
                "is dropped and the client disconnected",
                REMOTE_MAX_LINE_BYTES);
            CloseClient();
            return;
        }
        if (GetQueuedBytes() + static_cast<std::int64_t>(m_strReceived.size()) > REMOTE_MAX_QUEUED_BYTES)
        {
            LogMessage(
                "[CRemoteControlThreadCommands::ReadCommands] More than %lld bytes of commands wait: the "
                "unfinished line is dropped and the client disconnected",
                static_cast<long long>(REMOTE_MAX_QUEUED_BYTES));
            CloseClient();
            return;
        }
    }
}

bool CRemoteControlThreadCommands::AppendReceived(const char* pBytes, int iCount)
{
    std::size_t scanFrom = m_strReceived.size();
    m_strReceived.append(pBytes, static_cast<std::size_t>(iCount));
    std::size_t lineStart = 0;
    for (std::size_t end = m_strReceived.find('$', scanFrom); end != std::string::npos;
         end = m_strReceived.find('$', lineStart))
    {
        PushText(CString(std::string_view(m_strReceived).substr(lineStart, end - lineStart)));
        lineStart = end + 1;
    }
    m_strReceived.erase(0, lineStart);
    if (m_strReceived.size() <= static_cast<std::size_t>(REMOTE_MAX_LINE_BYTES))
        return true;
    m_strReceived.clear();
    m_strReceived.shrink_to_fit();
    return false;
}

void CRemoteControlThreadCommands::ExecuteCommandLine(const CString& strLine)
{
    const CRemoteInstructionPrototypeList* pTable = GetRemoteInstructionPrototypeList();
    if (!pTable)
    {
        LogMessage("[CRemoteControlThreadCommands::ExecuteCommandLine] No command table: \"%s\" dropped",
                   strLine.Left(80).GetString());
        return;
    }
    const std::vector<CString> tokens = SplitAtBlanks(strLine);
    const bool bTag = !tokens.empty() && IsTag(tokens[0]);
    const CString strTag = bTag ? tokens[0] : CString();
    const std::size_t nameIndex = bTag ? 1 : 0;
    CString strName = nameIndex < tokens.size() ? tokens[nameIndex] : CString();
    strName.MakeLower();
    ExecuteCommand(strName.IsEmpty() ? nullptr : pTable->FindByName(strName), strName, strLine, strTag);
}

void CRemoteControlThreadCommands::ExecuteCommand(const CRemoteInstructionPrototype* pPrototype,
                                                  const CString& strName, const CString& strLine,
                                                  const CString& strTag)
{
    int iStatus = REMOTE_RESPONSE_OK;
    CString strPayload;
    if (!pPrototype)
        iStatus = strName.IsEmpty() ? REMOTE_RESPONSE_BAD_SYNTAX : REMOTE_RESPONSE_UNKNOWN_COMMAND;
    else
    {
        const bool bTag = !strTag.IsEmpty();
        std::vector<CString> tokens = SplitAtBlanks(strLine);
        if (pPrototype->m_bRestOfLine)
        {
            tokens.resize(bTag ? 2 : 1);
            const CString strRest = RestAfterName(strLine, bTag);
            if (strRest.IsEmpty())
                iStatus = REMOTE_RESPONSE_BAD_SYNTAX;
            tokens.push_back(strRest);
        }
        const std::size_t firstArgument = bTag ? 2 : 1;
        if (iStatus == REMOTE_RESPONSE_OK &&
            tokens.size() != firstArgument + static_cast<std::size_t>(pPrototype->m_iArgumentCount))
            iStatus = REMOTE_RESPONSE_BAD_SYNTAX;
        if (iStatus == REMOTE_RESPONSE_OK)
        {
            auto* pCommand = new (std::nothrow) CRemoteControlCommandInfo(pPrototype->m_iId, strTag);
            if (!pCommand)
            {
                LogMessage("[CRemoteControlThreadCommands::ExecuteCommand] Out of memory for the command");
                iStatus = REMOTE_RESPONSE_INTERNAL_ERROR;
            }
            else
            {
                for (std::size_t i = firstArgument; i < tokens.size(); ++i)
                    pCommand->AddArgument(tokens[i]);
                SetPendingCommand(pCommand);
                if (!pPrototype->IsBuiltIn())
                {
                    // The frame finds the command's window when it takes the message and answers it
                    // itself when there is none.
                    const HWND hFrame = GetMainDAFrameWindow();
                    if (hFrame && PostMessage(hFrame, WM_REMOTE_EXECUTE_COMMAND, 0, 0))
                        return;
                    iStatus = REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
                }
                else
                    iStatus = RunBuiltInCommand(*pCommand, &strPayload);
            }
        }
    }
    CRemoteControlResponse* pResponse =
        new (std::nothrow) CRemoteControlResponse(strTag, iStatus, strPayload);
    if (!pResponse)
        LogMessage("[CRemoteControlThreadCommands::ExecuteCommand] Out of memory for the answer");
    if (HasPendingCommand())
        SubmitResponse(pResponse);
    else
    {
        if (pResponse)
            pResponse->Send();
        delete pResponse;
    }
}

int CRemoteControlThreadCommands::RunBuiltInCommand(const CRemoteControlCommandInfo& command,
                                                    CString* pstrPayload)
{
    switch (command.GetCommandId())
    {
    case REMOTE_COMMAND_GET_VERSION:
        pstrPayload->Format("\"Zolt %s %s\"", GetProgramVersion().GetString(),
                            GetProgramVersionDate().GetString());
        return REMOTE_RESPONSE_OK;
    case REMOTE_COMMAND_WAIT:
        return RunWait(command.GetArgument(0));
    case REMOTE_COMMAND_WAIT_IMAGE:
        return RunWaitImage();
    case REMOTE_COMMAND_SAVING_OPTIONS_SET_NAME:
        return RunSetSavingName(command.GetArgument(0));
    case REMOTE_COMMAND_SAVING_OPTIONS_SET_TYPE:
        return RunSetSavingType(command.GetArgument(0));
    case REMOTE_COMMAND_HELP:
        *pstrPayload = HELP_PAYLOAD;
        return REMOTE_RESPONSE_OK;
    case REMOTE_COMMAND_HELP_LIST:
        *pstrPayload = GetCommandList();
        return pstrPayload->IsEmpty() ? REMOTE_RESPONSE_INVALID_VALUE : REMOTE_RESPONSE_OK;
    case REMOTE_COMMAND_HELP_COMMAND:
    {
        CString strName = command.GetArgument(0);
        strName.MakeLower();
        *pstrPayload = GetCommandHelp(strName);
        return pstrPayload->IsEmpty() ? REMOTE_RESPONSE_INVALID_VALUE : REMOTE_RESPONSE_OK;
    }
    case REMOTE_COMMAND_DUMP:
    {
        LogMessage("[CRemoteControlThreadCommands::ExecuteCommand] A client asks for a state dump");
        CDump dump;
        dump.WriteDumpFile(false, CString());
        return REMOTE_RESPONSE_OK;
    }
    default:
        // A built-in entry of an id the server does not run has nothing behind it.
        return REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
    }
}

int CRemoteControlThreadCommands::RunWait(const CString& strArgument)
{
    const double lfMilliseconds = StringToDouble(strArgument);
    if (!(lfMilliseconds >= 0.0) || lfMilliseconds > static_cast<double>(INT_MAX))
        return REMOTE_RESPONSE_INVALID_VALUE;
    const ULONGLONG ulEnd = GetTickCount64() + static_cast<ULONGLONG>(static_cast<int>(lfMilliseconds));
    // Cleared before each look at the flags, so that a change made meanwhile ends the wait.
    for (;;)
    {
        m_waitChanged.Reset();
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow >= ulEnd || IsWaitInterrupted())
            break;
        m_waitChanged.Wait(static_cast<DWORD>(ulEnd - ulNow));
    }
    return REMOTE_RESPONSE_OK;
}

int CRemoteControlThreadCommands::RunWaitImage()
{
    SetWaitingForImage(true);
    for (;;)
    {
        m_waitChanged.Reset();
        if (!IsWaitingForImage() || IsWaitInterrupted())
            break;
        m_waitChanged.Wait(COMMON_THREAD_STOP_TIMEOUT_MS);
    }
    return REMOTE_RESPONSE_OK;
}

int CRemoteControlThreadCommands::RunSetSavingName(CString strName)
{
    strName.MakeLower();
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
    // A name from outside never leaves the saving folder, and the server shows no message box.
    const bool bValid = strName.Find('/') < 0 && strName.Find('\\') < 0 && strName.Find("..") < 0 &&
                        !HasControlCharacter(strName) &&
                        IsValidFileName(strName, pOptions->GetFolder(), false) && pOptions->SetName(strName);
    PostSavingNumberChanged();
    return bValid ? REMOTE_RESPONSE_OK : REMOTE_RESPONSE_INVALID_VALUE;
}

int CRemoteControlThreadCommands::RunSetSavingType(CString strType)
{
    strType.MakeLower();
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
    for (const SavingType_t& type : SAVING_TYPES)
        if (strType == type.pszName)
        {
            pOptions->SetSavingType(type.iType);
            return REMOTE_RESPONSE_OK;
        }
    return REMOTE_RESPONSE_INVALID_VALUE;
}

CString CRemoteControlThreadCommands::GetCommandList() const
{
    CString strList;
    if (const CRemoteInstructionPrototypeList* pTable = GetRemoteInstructionPrototypeList())
        for (int i = 0; i < pTable->GetCount(); ++i)
            if (const CRemoteInstructionPrototype* pPrototype = pTable->GetAt(i);
                pPrototype->m_iId != REMOTE_COMMAND_DUMP)
                strList += "\r\n" + pPrototype->m_strName;
    return strList;
}

CString CRemoteControlThreadCommands::GetCommandHelp(const CString& strName) const
{
    const CRemoteInstructionPrototypeList* pTable = GetRemoteInstructionPrototypeList();
    if (!pTable)
        return CString();
    for (int i = 0; i < pTable->GetCount(); ++i)
        if (const CRemoteInstructionPrototype* pPrototype = pTable->GetAt(i);
            pPrototype->m_strName == strName)
            return pPrototype->m_iId == REMOTE_COMMAND_DUMP || pPrototype->m_strHelp.IsEmpty()
                       ? CString()
                       : "\r\n" + pPrototype->m_strHelp;
    return CString();
}
