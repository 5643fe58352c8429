#pragma once

#include <vector>

class CDADoc;
class CString;

// What the acquisition asks of the remote control, which stands on a floor above it and defines
// these functions (remote/RemoteControlServices.cpp).

// The document's remote-control settings and notification manager, made and registered by its
// constructor, which then enables the servers the settings allow. GUI thread.
void CreateRemoteControlObjects(CDADoc* pDoc);
// Both servers disabled, then the settings and the manager written back, unregistered and deleted.
void DeleteRemoteControlObjects(CDADoc* pDoc);
// The commands (notifications) server of the document made and started, or stopped within its
// bound and deleted. GUI thread.
void EnableRemoteCommandsServer(CDADoc* pDoc, bool bEnable);
void EnableRemoteNotificationsServer(CDADoc* pDoc, bool bEnable);

// The notices of the acquisition; nothing while a notice is off or no notifications server runs.
// Any thread.
void NotifyRemoteImageSaved(const std::vector<CString>& arrPaths);
void NotifyRemoteCurveSaved(const std::vector<CString>& arrPaths);
// Also ends a wait_image of the commands server.
void NotifyRemoteImageFinished();
// The line of every channel the live windows show for saving, read under the document's lock of
// its images.
void NotifyRemoteLinesAcquired(int iLine, int iPoints);
