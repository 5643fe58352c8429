#include "devices/Arduino.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/CommunicationsThread.h"
#include "devices/LowLevelTransmitter.h"
#include "devices/Serial.h"
#include "devices/SerialPortManager.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/win/CommPorts.h"
#include "platform/win/Files.h"
#include "platform/win/Time.h"

namespace
{
// The ports the settings name, as patterns whose last component may hold wildcards.
CString ProbedPortPatterns()
{
    if (CIniFile* pIni = GetIniFile())
    {
        if (pIni->HasKey(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY))
            return pIni->CParametersFile::GetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY);
        if (pIni->HasDefault(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY))
            return pIni->GetDefaultValue(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, "String", false, false);
    }
    return ARDUINO_DEFAULT_PORTS;
}

bool ParseVersion(const CString& version, int* piNumbers)
{
    return std::sscanf(version.GetString(), "%d.%d.%d", &piNumbers[0], &piNumbers[1], &piNumbers[2]) == 3;
}
} // namespace

CArduino::CArduino() : m_pComm(std::make_unique<CCommunicationsThread>()) {}

CArduino::~CArduino()
{
    m_pComm->CloseTransmitter();
    m_pComm->ResetQueues();
}

void CArduino::SetLogger(CArduinoLogger* pLogger)
{
    m_pComm->SetLogger(pLogger);
}

void CArduino::SetNotificationManager(CNotificationManager* pManager)
{
    m_pComm->SetNotificationManager(pManager);
}

void CArduino::EnumerateSerialPorts()
{
    m_arrPorts.RemoveAll();
    const CString patterns = ProbedPortPatterns();
    int iStart = 0;
    for (CString pattern = patterns.Tokenize(";", iStart); iStart >= 0;
         pattern = patterns.Tokenize(";", iStart))
    {
        pattern.Trim();
        const int iSlash = pattern.ReverseFind('/');
        if (pattern.IsEmpty() || iSlash < 0)
            continue;
        const CString folder = pattern.Left(iSlash + 1);
        WIN32_FIND_DATAA data;
        const HANDLE search = FindFirstFileA(pattern, &data);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            const CString path = folder + data.cFileName;
            if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0 &&
                IsCharacterDevicePath(path) && m_arrPorts.Find(path) < 0)
                m_arrPorts.Add(path);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
}

void CArduino::ClearIdentity()
{
    m_strModel.Empty();
    m_strBehavior.Empty();
    m_strVersion.Empty();
    m_iSerialNumber = 0;
}

bool CArduino::AutoConnect(const CString& expectedModel, const CString& expectedBehavior,
                           const CString& minimumVersion)
{
    m_pComm->CloseTransmitter();
    m_pComm->ResetQueues();
    m_bConnected = false;
    EnumerateSerialPorts();
    if (m_arrPorts.GetSize() == 0)
        return false;
    std::vector<std::unique_ptr<CSerial>> arrSerials;
    for (int i = 0; i < m_arrPorts.GetSize(); ++i)
    {
        auto pSerial = std::make_unique<CSerial>();
        if (!pSerial->Open(m_arrPorts[i], ARDUINO_BAUD_RATE, 0))
            pSerial.reset();
        arrSerials.push_back(std::move(pSerial));
    }
    Sleep(ARDUINO_OPEN_SETTLE_MS);
    for (int i = 0; i < m_arrPorts.GetSize() && !m_bConnected; ++i)
    {
        std::unique_ptr<CSerial>& pSerial = arrSerials[static_cast<std::size_t>(i)];
        if (!pSerial)
            continue;
        std::unique_ptr<CLowLevelTransmitter> pPrevious = m_pComm->SetTransmitter(std::move(pSerial));
        const bool bIdentified = Identify(&m_strModel, &m_strBehavior, &m_strVersion, &m_iSerialNumber);
        if (bIdentified && (expectedModel.IsEmpty() || m_strModel == expectedModel) &&
            (expectedBehavior.IsEmpty() || m_strBehavior == expectedBehavior) &&
            (minimumVersion.IsEmpty() || IsVersionCompatible(minimumVersion, m_strVersion)))
        {
            m_strPort = m_arrPorts[i];
            m_bConnected = true;
            continue;
        }
        m_pComm->CloseTransmitter();
        m_pComm->ResetQueues();
        m_pComm->SetTransmitter(std::move(pPrevious));
        ClearIdentity();
    }
    return m_bConnected;
}

bool CArduino::Connect(std::unique_ptr<CLowLevelTransmitter> pTransmitter)
{
    m_pComm->CloseTransmitter();
    m_pComm->ResetQueues();
    m_bConnected = false;
    if (pTransmitter)
        m_pComm->SetTransmitter(std::move(pTransmitter));
    if (Identify(&m_strModel, &m_strBehavior, &m_strVersion, &m_iSerialNumber))
    {
        m_bConnected = true;
        m_strPort.Empty();
        return true;
    }
    m_pComm->CloseTransmitter();
    m_pComm->ResetQueues();
    return false;
}

void CArduino::Disconnect()
{
    m_pComm->CloseTransmitter();
    m_pComm->ResetQueues();
    m_bConnected = false;
}

bool CArduino::SendCommand(const CString& command)
{
    return m_pComm->QueueFrame("->{" + command + "}");
}

bool CArduino::WaitForReply(CString& reply, DWORD dwTimeoutMs, bool* pbTimedOut)
{
    return m_pComm->WaitForReply(&reply, dwTimeoutMs, pbTimedOut);
}

bool CArduino::Ask(const CString& command, CString* pReply, bool* pbTimedOut)
{
    m_pComm->DropStaleReplies(command);
    return SendCommand(command) && m_pComm->WaitForReply(pReply, ARDUINO_REPLY_WAIT_MS, pbTimedOut);
}

bool CArduino::Identify(CString* pModel, CString* pBehavior, CString* pVersion, int* piSerialNumber)
{
    CString reply;
    if (!Ask("identify", &reply, nullptr))
        return false;
    int iStart = 0;
    CString tFields[4];
    for (CString& field : tFields)
        field = reply.Tokenize("|", iStart);
    if (tFields[0].IsEmpty() || tFields[1].IsEmpty() || tFields[2].IsEmpty())
        return false;
    if (pModel)
        *pModel = tFields[0];
    if (pBehavior)
        *pBehavior = tFields[1];
    if (pVersion)
        *pVersion = tFields[2];
    if (piSerialNumber)
        *piSerialNumber = std::atoi(tFields[3].GetString());
    return true;
}

bool CArduino::IsVersionCompatible(const CString& required, const CString& actual)
{
    int tiRequired[3] = {};
    int tiActual[3] = {};
    if (!ParseVersion(required, tiRequired) || !ParseVersion(actual, tiActual))
        return false;
    return tiRequired[0] == tiActual[0] &&
           (tiActual[1] > tiRequired[1] || (tiActual[1] == tiRequired[1] && tiActual[2] >= tiRequired[2]));
}

int CArduino::DigitalRead(int iPin)
{
    CString command;
    command.Format("digitalRead %d", iPin);
    CString reply;
    return Ask(command, &reply, nullptr) ? std::atoi(reply.GetString()) : 0;
}

void CArduino::PinMode(int iPin, const CString& mode)
{
    CString command;
    command.Format("pinMode %d %s", iPin, mode.GetString());
    SendCommand(command);
}

void CArduino::DigitalWrite(int iPin, const CString& level)
{
    CString command;
    command.Format("digitalWrite %d %s", iPin, level.GetString());
    SendCommand(command);
}

void CArduino::WritePort(int iValue0, int iValue1, int iValue2)
{
    CString command;
    command.Format("writePort %d %d %d", static_cast<BYTE>(iValue0), static_cast<BYTE>(iValue1),
                   static_cast<BYTE>(iValue2));
    SendCommand(command);
}

void CArduino::AnalogWrite(int iPin, int iValue)
{
    CString command;
    command.Format("analogWrite %d %d", static_cast<BYTE>(iPin), iValue);
    SendCommand(command);
}

void CArduino::AnalogWrite(const CString& pinName, int iValue)
{
    CString command;
    command.Format("analogWrite %s %d", pinName.GetString(), iValue);
    SendCommand(command);
}

void CArduino::SharedWrite(int iIndex, unsigned long ulValue)
{
    CString command;
    command.Format("sharedWrite %d %lu", static_cast<WORD>(iIndex),
                   static_cast<unsigned long>(static_cast<DWORD>(ulValue)));
    SendCommand(command);
}

void CArduino::SerialBegin(int iPort, int iBaudRate, const CString& endOfLine0, const CString& endOfLine1)
{
    CString command;
    command.Format("serialBegin %d %d %s %s", iPort, iBaudRate, endOfLine0.GetString(),
                   endOfLine1.GetString());
    SendCommand(command);
}

void CArduino::SerialWrite(int iPort, const CString& text)
{
    CString command;
    command.Format("serialWrite %d %s", iPort, text.GetString());
    SendCommand(command);
}

int CArduino::SerialRead(int iPort, char* pBuffer, int iSize, bool* pbTimedOut)
{
    if (!pBuffer || iSize < 0)
        return 0;
    CString command;
    command.Format("serialRead %d", iPort);
    CString reply;
    if (!Ask(command, &reply, pbTimedOut))
    {
        pBuffer[0] = '\0';
        return 0;
    }
    const int iCopied = std::min(reply.GetLength(), iSize);
    std::memcpy(pBuffer, reply.GetString(), static_cast<std::size_t>(iCopied));
    pBuffer[iCopied] = '\0';
    return reply.GetLength();
}

void CArduino::Reset()
{
    SendCommand("reset");
}
