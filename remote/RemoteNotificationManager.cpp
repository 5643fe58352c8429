#include "remote/RemoteNotificationManager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "acquisition/ChannelInput.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/IniFile.h"
#include "remote/RemoteControlThreadNotifications.h"

namespace
{
constexpr char SECTION[] = "Remote Notifications";
constexpr const char* TYPE_NAMES[REMOTE_NOTIFICATION_TYPES] = {
    "Command ACK", "Line Acquired", "Image Finished", "Image Saved", "Curve Saved"};
constexpr char INFO[] = "[info]";
constexpr int SIGNIFICANT_DIGITS = 6;

CString EnabledKey(int iType)
{
    CString strKey;
    strKey.Format("%s %s", TYPE_NAMES[iType], "Enabled");
    return strKey;
}

void AppendLineValue(std::string* pText, double lfValue)
{
    if (std::isnan(lfValue))
    {
        *pText += "nan";
        return;
    }
    if (std::isinf(lfValue))
    {
        *pText += lfValue > 0 ? "inf" : "-inf";
        return;
    }
    const int iDecimals =
        lfValue == 0.0 ? 0
                       : std::max(0, SIGNIFICANT_DIGITS -
                                         static_cast<int>(std::floor(std::log10(std::fabs(lfValue)))) - 1);
    // The longest fixed text of a double: 309 digits before the point and the decimals after it.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, lfValue, std::chars_format::fixed, iDecimals);
    pText->append(buffer, result.ptr);
}

// The channel's name, its unit and the physical value of a raw sample, all the line notice asks
// of a channel.
struct LineChannel_t
{
    explicit LineChannel_t(const CChannel& channel)
        : strName(channel.GetName()), strUnit(channel.GetUnitName()), pChannel(&channel)
    {
    }
    double ToPhysical(short sSample) const { return pChannel->DACToPhysical(sSample); }

    CString strName;
    CString strUnit;
    const CChannel* pChannel;
};
} // namespace

CRemoteNotificationManager::CRemoteNotificationManager()
{
    CIniFile* pIni = GetIniFile();
    for (int i = 0; i < REMOTE_NOTIFICATION_TYPES; ++i)
        m_abEnabled[i] = pIni && pIni->GetBool(SECTION, EnabledKey(i));
}

CRemoteNotificationManager::~CRemoteNotificationManager()
{
    if (CIniFile* pIni = GetIniFile())
        for (int i = 0; i < REMOTE_NOTIFICATION_TYPES; ++i)
            pIni->SetBool(SECTION, EnabledKey(i), m_abEnabled[i]);
}

void CRemoteNotificationManager::GetTypeNames(std::vector<CString>* pNames)
{
    if (!pNames)
        return;
    pNames->assign(std::begin(TYPE_NAMES), std::end(TYPE_NAMES));
}

void CRemoteNotificationManager::SetEnabled(int iType, bool bEnabled)
{
    if (iType >= 0 && iType < REMOTE_NOTIFICATION_TYPES)
        m_abEnabled[iType] = bEnabled;
}

bool CRemoteNotificationManager::IsEnabled(int iType) const
{
    return iType >= 0 && iType < REMOTE_NOTIFICATION_TYPES && m_abEnabled[iType];
}

void CRemoteNotificationManager::AttachServer(CRemoteControlThreadNotifications* pServer)
{
    EnterCriticalSection(&m_csServer);
    m_pServer = pServer;
    LeaveCriticalSection(&m_csServer);
}

BOOL CRemoteNotificationManager::Post(const CString& strText)
{
    EnterCriticalSection(&m_csServer);
    const BOOL bPosted = m_pServer && m_pServer->Post(strText);
    LeaveCriticalSection(&m_csServer);
    return bPosted;
}

void CRemoteNotificationManager::EmptyQueue()
{
    EnterCriticalSection(&m_csServer);
    if (m_pServer)
        m_pServer->EmptyQueue();
    LeaveCriticalSection(&m_csServer);
}

bool CRemoteNotificationManager::CanTakeAnswer() const
{
    EnterCriticalSection(&m_csServer);
    const bool bCan = !m_pServer || !IsEnabled(REMOTE_NOTIFICATION_COMMAND_ACK) ||
                      !m_pServer->IsConnected() || !m_pServer->IsQueueFull();
    LeaveCriticalSection(&m_csServer);
    return bCan;
}

void CRemoteNotificationManager::NotifyCommandAck(const CString& strAnswer)
{
    if (!IsEnabled(REMOTE_NOTIFICATION_COMMAND_ACK))
        return;
    CString strText;
    strText.Format("%s %s", "[ack]", strAnswer.GetString());
    Post(strText);
}

void CRemoteNotificationManager::NotifyImageFinished()
{
    if (!IsEnabled(REMOTE_NOTIFICATION_IMAGE_FINISHED))
        return;
    CString strText;
    strText.Format("%s Image finished.", INFO);
    Post(strText);
}

void CRemoteNotificationManager::NotifyLinesAcquired(const std::vector<CImageSTMAcquired*>& arrImages,
                                                     const std::vector<CChannelInput*>& arrChannels,
                                                     int iLine, int iPoints)
{
    if (!IsEnabled(REMOTE_NOTIFICATION_LINE_ACQUIRED))
        return;
    for (std::size_t i = 0; i < arrImages.size() && i < arrChannels.size(); ++i)
        if (arrImages[i] && arrChannels[i])
            NotifyLineAcquired(arrChannels[i], iPoints, arrImages[i], iLine);
}

void CRemoteNotificationManager::NotifyLineAcquired(const CChannel* pChannel, int iPoints,
                                                    const CImageSTMAcquired* pImage, int iLine)
{
    if (!IsEnabled(REMOTE_NOTIFICATION_LINE_ACQUIRED) || !pChannel || !pImage || iLine < 0 ||
        iLine >= pImage->GetRows())
        return;
    const int nPoints = std::max(0, std::min(iPoints, pImage->GetColumns()));
    const LineChannel_t channel(*pChannel);
    const bool bForward = pImage->m_bMirrorX != 0;
    CString strHead;
    strHead.Format("%s Line acquired.Channel: \"%s\";Unit: \"%s\";Direction:%s;Index:%d;Points:%d;Data:\"",
                   INFO, channel.strName.GetString(), channel.strUnit.GetString(),
                   bForward ? "forward" : "backward", iLine, nPoints);
    std::string text = strHead.StdString();
    text.reserve(text.size() + static_cast<std::size_t>(nPoints) * 16 + 1);
    const short* psRow = pImage->m_mxData[iLine];
    for (int i = 0; i < nPoints; ++i)
    {
        if (i > 0)
            text += ' ';
        AppendLineValue(&text, channel.ToPhysical(psRow[bForward ? i : nPoints - 1 - i]));
    }
    text += '"';
    Post(CString(std::string_view(text)));
}

void CRemoteNotificationManager::NotifyImageSaved(const std::vector<CString>& arrNames)
{
    if (!IsEnabled(REMOTE_NOTIFICATION_IMAGE_SAVED))
        return;
    CString strText;
    strText.Format("%s Image saved.", INFO);
    Post(strText + FormatFileList(&arrNames));
}

void CRemoteNotificationManager::NotifyCurveSaved(const std::vector<CString>& arrNames)
{
    if (!IsEnabled(REMOTE_NOTIFICATION_CURVE_SAVED))
        return;
    CString strText;
    strText.Format("%s Curve saved.", INFO);
    Post(strText + FormatFileList(&arrNames));
}

CString CRemoteNotificationManager::FormatFileList(const std::vector<CString>* pNames)
{
    CString strList;
    if (pNames)
        for (const CString& strName : *pNames)
            strList += " \"" + strName + "\"";
    return strList;
}
