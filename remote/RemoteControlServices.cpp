#include "acquisition/RemoteControlServices.h"

#include <new>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"
#include "remote/RemoteNotificationManager.h"

namespace
{
// How long a line notice may wait for the images, which a resize holds only briefly.
constexpr DWORD LINE_NOTICE_LOCK_MS = 1000;

// Started, or deleted when it cannot start; the server or null.
template <class TServer> TServer* StartServer(const char* pszWhat)
{
    auto* pServer = new (std::nothrow) TServer;
    if (pServer && pServer->Start())
        return pServer;
    LogMessage("[CDADoc::SetRemote%sEnabled] The server could not start", pszWhat);
    delete pServer;
    return nullptr;
}
} // namespace

void CreateRemoteControlObjects(CDADoc* pDoc)
{
    if (!pDoc || pDoc->m_pRemoteControlSettings)
        return;
    pDoc->m_pRemoteControlSettings = new (std::nothrow) CRemoteControlSettings;
    SetRemoteControlSettings(pDoc->m_pRemoteControlSettings);
    pDoc->m_pRemoteNotificationManager = new (std::nothrow) CRemoteNotificationManager;
    SetRemoteNotificationManager(pDoc->m_pRemoteNotificationManager);
    if (!pDoc->m_pRemoteControlSettings || !pDoc->m_pRemoteNotificationManager)
    {
        LogMessage("[CDADoc::CDADoc] Out of memory for the remote control");
        return;
    }
    if (pDoc->m_pRemoteControlSettings->IsNotificationsAllowed())
        EnableRemoteNotificationsServer(pDoc, true);
    if (pDoc->m_pRemoteControlSettings->IsCommandsAllowed())
        EnableRemoteCommandsServer(pDoc, true);
}

void DeleteRemoteControlObjects(CDADoc* pDoc)
{
    if (!pDoc)
        return;
    EnableRemoteCommandsServer(pDoc, false);
    EnableRemoteNotificationsServer(pDoc, false);
    UnregisterAndDelete(pDoc->m_pRemoteControlSettings, GetRemoteControlSettings, SetRemoteControlSettings);
    UnregisterAndDelete(pDoc->m_pRemoteNotificationManager, GetRemoteNotificationManager,
                        SetRemoteNotificationManager);
}

void EnableRemoteCommandsServer(CDADoc* pDoc, bool bEnable)
{
    if (!pDoc || bEnable == (pDoc->m_pRemoteControlThreadCommands != nullptr))
        return;
    if (bEnable)
    {
        pDoc->m_pRemoteControlThreadCommands = StartServer<CRemoteControlThreadCommands>("Commands");
        if (pDoc->m_pRemoteControlThreadCommands)
            SetRemoteControlThreadCommands(pDoc->m_pRemoteControlThreadCommands);
        return;
    }
    CRemoteControlThreadCommands* pServer = pDoc->m_pRemoteControlThreadCommands;
    pDoc->m_pRemoteControlThreadCommands = nullptr;
    ClearRegistration(pServer, GetRemoteControlThreadCommands, SetRemoteControlThreadCommands);
    CCommonThread::EndAndDelete(pServer);
}

void EnableRemoteNotificationsServer(CDADoc* pDoc, bool bEnable)
{
    if (!pDoc || bEnable == (pDoc->m_pRemoteControlThreadNotifications != nullptr))
        return;
    CRemoteNotificationManager* pManager = pDoc->m_pRemoteNotificationManager;
    if (bEnable)
    {
        pDoc->m_pRemoteControlThreadNotifications =
            StartServer<CRemoteControlThreadNotifications>("Notifications");
        if (pManager)
            pManager->AttachServer(pDoc->m_pRemoteControlThreadNotifications);
        return;
    }
    CRemoteControlThreadNotifications* pServer = pDoc->m_pRemoteControlThreadNotifications;
    pDoc->m_pRemoteControlThreadNotifications = nullptr;
    if (pManager)
        pManager->AttachServer(nullptr);
    CCommonThread::EndAndDelete(pServer);
}

void NotifyRemoteImageSaved(const std::vector<CString>& arrPaths)
{
    if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
        pManager->NotifyImageSaved(arrPaths);
}

void NotifyRemoteCurveSaved(const std::vector<CString>& arrPaths)
{
    if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
        pManager->NotifyCurveSaved(arrPaths);
}

void NotifyRemoteImageFinished()
{
    if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
        pManager->NotifyImageFinished();
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
        pServer->SetWaitingForImage(false);
}

void NotifyRemoteLinesAcquired(int iLine, int iPoints)
{
    CRemoteNotificationManager* pManager = GetRemoteNotificationManager();
    CDADoc* pDoc = GetDADoc();
    if (!pManager || !pDoc || !pDoc->m_pChannelsViewerManager ||
        !pManager->IsEnabled(REMOTE_NOTIFICATION_LINE_ACQUIRED))
        return;
    if (const int iWait = pDoc->WaitMutex(DADOC_MUTEX_RESIZE, LINE_NOTICE_LOCK_MS);
        iWait != static_cast<int>(WAIT_OBJECT_0) && iWait != static_cast<int>(WAIT_ABANDONED))
    {
        LogMessage(
            "[CRemoteNotificationManager::NotifyLinesAcquired] The images stayed busy: line %d not sent",
            iLine);
        return;
    }
    std::vector<CImageSTMAcquired*> arrImages;
    std::vector<CChannelInput*> arrChannels;
    pDoc->m_pChannelsViewerManager->GetDisplayedImages(arrImages, arrChannels);
    pManager->NotifyLinesAcquired(arrImages, arrChannels, iLine, iPoints);
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
}
