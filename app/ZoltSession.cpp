#include "app/ZoltSession.h"

#include <map>
#include <memory>
#include <set>

#include "app/DocumentHelpers.h"
#include "app/ZoltApp.h"
#include "controls/WindowSnapshot.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "files/ZoltSessionFile.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/WindowPlacementText.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Files.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
constexpr const char* SAVE_LOG = "[CZoltSession::OnSaveDocument] ";
constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
// The representation settings a session carries from and back into the user's settings.
constexpr const char* REPRESENTATION_KEYS[] = {"Interpolate method", "Profile width lines on image",
                                               "Profile Measuring Width Cross On Image",
                                               "Profile Measuring Size Cross On Image"};

void CopyRepresentationSettings(CParametersFile* pFrom, CParametersFile* pTo)
{
    if (!pFrom || !pTo)
        return;
    for (const char* pszKey : REPRESENTATION_KEYS)
        if (pFrom->HasKey(SECTION_REPRESENTATION, pszKey))
            pTo->SetString(SECTION_REPRESENTATION, pszKey, pFrom->GetString(SECTION_REPRESENTATION, pszKey));
}

void LogSave(const CString& strText)
{
    LogMessage("%s%s", SAVE_LOG, strText.GetString());
}

CFrameWnd* FrameOf(const CDocument* pDoc)
{
    CView* pView = pDoc ? pDoc->GetFirstView() : nullptr;
    return pView ? pView->GetParentFrame() : nullptr;
}

// The document's base name in the folder: its file's name, or its title's base name.
CString DocumentBaseName(CSTMDoc* pDoc)
{
    // A document without a file of its own goes by its title, which can hold its source's whole
    // path: only the name is kept, so that no folder's name ends up in the session's file names.
    const CString strPath = pDoc->GetPathName();
    const CString strName = GetFileNameWithExtension(
        strPath.IsEmpty() ? GetDocumentBaseName(pDoc->GetTitle(), false, true) : strPath);
    const int iDot = strName.Find('.');
    return iDot > 0 ? strName.Left(iDot) : strName;
}

// The graph keeps its view settings in the session's file.
void SetSessionFlags(CGraph* pGraph)
{
    if (auto* pImage = dynamic_cast<CImageSTM*>(pGraph))
        pImage->SetSaveViewSettings(true);
    else if (auto* pCurve = dynamic_cast<CCurve*>(pGraph))
        pCurve->SetSaveViewSettings(true);
}
// The profile layers of the documents' image views that belong to a group, by group number (the
// groups in that order); each member names its document's file and the layer's index.
std::vector<_MultipleProfileInfo> CollectProfileGroups(const CArray<CDocument*>& documents)
{
    std::map<int, _MultipleProfileInfo> groups;
    for (int i = 0; i < documents.GetSize(); ++i)
    {
        CDocument* pDoc = documents.GetAt(i);
        auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        const CString strName = pView ? GetFileNameWithExtension(pDoc->GetPathName()) : CString();
        if (strName.IsEmpty())
            continue;
        for (int k = 0; k < pView->GetLayerCount(); ++k)
            if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(k)))
                if (pLayer->GetGroupNumber() >= 0)
                    groups[pLayer->GetGroupNumber()].arrMembers.push_back({strName, k, nullptr});
    }
    std::vector<_MultipleProfileInfo> arrGroups;
    for (const auto& [iGroup, group] : groups)
        arrGroups.push_back(group);
    return arrGroups;
}

// The members of the groups that name the document's file find their layers in its image view.
void FindGroupLayers(std::vector<_MultipleProfileInfo>& arrGroups, const CString& strName, CDocument* pDoc)
{
    auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
    if (!pView)
        return;
    for (_MultipleProfileInfo& group : arrGroups)
        for (_SimpleProfileInfo& member : group.arrMembers)
            if (member.strFileName == strName)
                member.pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(member.iLayer));
}

// Each group's found layers take its number again; the profile window of the first becomes the
// group's main window, and the others' windows follow it.
void LinkProfileGroups(const std::vector<_MultipleProfileInfo>& arrGroups)
{
    for (size_t i = 0; i < arrGroups.size(); ++i)
    {
        CCurveView* pMain = nullptr;
        for (const _SimpleProfileInfo& member : arrGroups[i].arrMembers)
        {
            if (!member.pLayer)
                continue;
            member.pLayer->SetGroupNumber(static_cast<int>(i));
            auto* pWindow = dynamic_cast<CCurveView*>(member.pLayer->GetProfileWindow());
            if (!pWindow)
                continue;
            if (!pMain)
            {
                pMain = pWindow;
                pMain->SetLinked(true);
            }
            pMain->AddLinkedView(pWindow);
        }
    }
}
} // namespace

BOOL CZoltSession::OnSaveDocument(const CString& strPath, double lfPreviewQuality,
                                  std::vector<CString>& arrFailedFiles)
{
    LogSave("Saving session " + strPath);
    const CString strFolder = GetSessionFilesFolder(strPath, false);
    if (strFolder.IsEmpty())
        return FALSE;
    // Only the session's own folder is written and cleaned, whatever an old file names.
    std::set<CString> oldNames;
    if (FileExists(strPath))
    {
        CZoltSessionFile oldSession(strPath);
        if (oldSession.ReadFromSessionFile(strPath) == 0)
            oldNames = oldSession.GetPlainNames();
    }
    LogSave("Creating directory " + strFolder);
    if (!CreateDirectoryA(strFolder, nullptr) && GetFileAttributesA(strFolder) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    std::unique_ptr<CArray<CDocument*>> pDocuments(GetAllDocuments());
    if (!pDocuments)
        return FALSE;
    CString strLine;
    strLine.Format("Number of documents: %d", static_cast<int>(pDocuments->GetSize()));
    LogSave(strLine);

    CZoltSessionFile session(strPath);
    std::set<CString> newNames;
    const auto inUse = [&](const CString& strName)
    {
        return newNames.count(strName) > 0 ||
               (oldNames.count(strName) == 0 && FileExists(strFolder + "/" + strName));
    };
    for (int i = 0; i < pDocuments->GetSize(); ++i)
    {
        auto* pDoc = dynamic_cast<CSTMDoc*>(pDocuments->GetAt(i));
        CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
        if (!pGraph)
            continue;
        const CString strName =
            MakeSessionDocumentName(DocumentBaseName(pDoc), CGraph::GetDefaultExtension(pGraph), inUse);
        strLine.Format("Document %d: Name=%s", i, strName.GetString());
        LogSave(strLine);
        if (strName.IsEmpty())
        {
            arrFailedFiles.push_back(pDoc->GetTitle());
            continue;
        }
        SetSessionFlags(pGraph);
        const CString strFull = strFolder + "/" + strName;
        strLine.Format("Document %d: Saving %s", i, strFull.GetString());
        LogSave(strLine);
        if (!pDoc->SaveToFileWithView(strFull, true))
        {
            LogSave("Exception saving file");
            ShowMessageBox("Can not save the file " + strName, MB_OK | MB_ICONEXCLAMATION);
            arrFailedFiles.push_back(strName);
            continue;
        }
        pDoc->SetPathName(strFull, FALSE);
        pDoc->UpdateTitleFromGraph();
        newNames.insert(strName);
        CString strKey;
        strKey.Format("View %d name", i);
        session.SetString(CZoltSessionFile::SECTION_IMAGES, strKey, strName);
        if (CFrameWnd* pFrame = FrameOf(pDoc))
        {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof(placement);
            if (pFrame->GetWindowPlacement(&placement))
            {
                strKey.Format("View %d placement", i);
                session.SetString(CZoltSessionFile::SECTION_IMAGES, strKey, FormatWindowPlacement(placement));
            }
        }
    }
    session.SetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_DIRECTORY,
                      GetSessionFilesFolder(strPath, true) + "\\");
    session.SetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_COMMENTS, m_strComments);
    session.SetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_VERSION,
                      CZoltSessionFile::VERSION);
    LogSave("Saving screenshot");
    session.SetString(CZoltSessionFile::SECTION_PREVIEW, CZoltSessionFile::KEY_PREVIEW_FORMAT,
                      CZoltSessionFile::PREVIEW_FORMAT_JPEG);
    session.SetString(CZoltSessionFile::SECTION_PREVIEW, CZoltSessionFile::KEY_PREVIEW_DATA,
                      CaptureWindowAsJpegBase64(lfPreviewQuality, nullptr));
    LogSave("Saving settings");
    if (CZoltApp* pApp = GetZoltApp())
        CopyRepresentationSettings(pApp->GetIniFile(), &session);
    LogSave("Saving multiple profiles");
    session.SetProfileGroups(CollectProfileGroups(*pDocuments));
    LogSave("Writting file");
    if (!session.WriteToFile())
        return FALSE;
    // The new session is complete: the old files it does not list go.
    LogSave("Deleting old files");
    for (const CString& strOld : oldNames)
        if (newNames.count(strOld) == 0 && FileExists(strFolder + "/" + strOld))
        {
            LogSave("Deleting " + strOld);
            DeleteFileA(strFolder + "/" + strOld);
        }
    return TRUE;
}

BOOL CZoltSession::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? lpszPathName : "";
    CString strLower = strPath;
    strLower.MakeLower();
    if (!FileExists(strPath) || strLower.Right(5) != ".zolt")
        return FALSE;
    CZoltSessionFile session(strPath);
    if (session.ReadFromSessionFile(strPath) != 0)
    {
        LogMessage("[CZoltSession::OnOpenDocument] %s is no session file", strPath.GetString());
        return FALSE;
    }
    CZoltApp* pApp = GetZoltApp();
    if (!m_iKeepOpenDocuments && pApp)
        pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    const CString strFolder = session.GetDocumentFolder();
    if (pApp)
        CopyRepresentationSettings(&session, pApp->GetIniFile());
    m_strComments = session.GetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_COMMENTS);
    m_strComments.Trim();
    std::vector<_MultipleProfileInfo> arrGroups = session.GetProfileGroups();
    std::vector<CString> arrMissing;
    for (const CZoltSessionFile::Entry_t& entry : session.GetEntries())
    {
        if (!entry.bPlacement)
            continue;
        const CString strFull = strFolder + "/" + entry.strName;
        if (strFolder.IsEmpty() || !IsPlainSessionName(entry.strName) || !FileExists(strFull))
        {
            arrMissing.push_back(entry.strName);
            continue;
        }
        auto* pDoc = pApp ? dynamic_cast<CSTMDoc*>(pApp->OpenDocumentFile(strFull)) : nullptr;
        if (!pDoc)
        {
            ShowMessageBox(MESSAGE_CANNOT_OPEN + entry.strName, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The document refers to its file in the folder, as after a save, so that the next save
        // keeps its name.
        pDoc->SetPathName(strFull, FALSE);
        pDoc->UpdateTitleFromGraph();
        if (CFrameWnd* pFrame = FrameOf(pDoc))
        {
            pFrame->SetWindowPlacement(&entry.placement);
            pFrame->RedrawWindow();
        }
        FindGroupLayers(arrGroups, entry.strName, pDoc);
    }
    LinkProfileGroups(arrGroups);
    if (!arrMissing.empty())
    {
        CString strMessage = MESSAGE_MISSING;
        for (const CString& strName : arrMissing)
            strMessage += strName + "\n";
        ShowMessage(strMessage);
    }
    if (session.IsCutShort())
    {
        LogMessage("[CZoltSession::OnOpenDocument] %s is cut short", strPath.GetString());
        ShowMessageBox(MESSAGE_CUT_SHORT + strPath, MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

CxImage* CZoltSession::LoadPreview(CCommonStreamInterface* pStream)
{
    CZoltStream* pFileStream = dynamic_cast<CZoltStream*>(pStream);
    CZoltSessionFile session(pFileStream ? pFileStream->GetFileName() : CString());
    if (session.ReadFromSessionStream(pStream) != 0)
        return nullptr;
    return session.CreatePreview();
}
