#include "view/STMDoc.h"

#include <algorithm>
#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/Graph.h"
#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/win/File.h"

namespace
{
const char REPRESENTATION_SETTINGS[] = "Representation Settings";
const char SHOW_QUESTIONS[] = "Show Zolt questions";

// Read without the settings file's warnings, which are not for the GUI thread.
bool ShowQuestions()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return false;
    CString strValue = pIni->GetString(REPRESENTATION_SETTINGS, SHOW_QUESTIONS, "Bool", false);
    return strValue.MakeLower() == "yes";
}
} // namespace

IMPLEMENT_DYNCREATE(CSTMDoc)

CSTMDoc::CSTMDoc() = default;

CSTMDoc::~CSTMDoc()
{
    delete m_pGraph;
}

BOOL CSTMDoc::Serialize(CFile* pFile, BOOL bStoring)
{
    if (!bStoring || !m_pGraph)
        return TRUE;
    if (m_pGraph->IsImageSTM())
    {
        auto* pImage = static_cast<CImageSTM*>(m_pGraph);
        const auto* pLayers = dynamic_cast<const CCommonSTMViewInterface*>(GetFirstView());
        if (CImageHeader* pHeader = pImage->GetHeader())
        {
            const int iCount = pLayers ? pLayers->GetLayerCount() : 0;
            for (int i = 0; i < iCount; ++i)
                if (CGraphicLayer* pLayer = pLayers->GetLayer(i))
                    pLayer->WriteToHeader(pHeader, i);
            pHeader->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, iCount);
        }
    }
    const BOOL bWritten = m_pGraph->Serialize(pFile);
    if (bWritten)
        SetModifiedFlag(FALSE);
    return bWritten;
}

void CSTMDoc::SetTitle(LPCTSTR lpszTitle)
{
    CString strTitle = lpszTitle ? lpszTitle : "";
    if (strTitle.GetLength() > MAX_TITLE_LENGTH)
        strTitle = strTitle.Left(MAX_TITLE_LENGTH) + "...";
    CDocument::SetTitle(strTitle);
}

void CSTMDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    // Saved under a name of its own: its file is that one now.
    m_strSourceFile.Empty();
    if (bAddToMRU && !m_strPathName.IsEmpty())
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
}

BOOL CSTMDoc::IsModified()
{
    return ShowQuestions() ? CDocument::IsModified() : FALSE;
}

void CSTMDoc::UpdateTitleFromGraph()
{
    SetTitle(m_pGraph ? CFormattedString(m_pGraph->GetTitle(), false).GetPlainText() : CString());
}

BOOL CSTMDoc::Save(const CString& strPath)
{
    const BOOL bWasModified = m_bModified;
    const bool bSaved = SerializeThroughTemporaryFile(strPath);
    // A failed save leaves the document as modified as it was.
    if (!bSaved)
        SetModifiedFlag(bWasModified);
    return bSaved ? TRUE : FALSE;
}

BOOL CSTMDoc::SaveToFile(const CString& strPath)
{
    if (m_pGraph && m_pGraph->IsImageSTM())
        static_cast<CImageSTM*>(m_pGraph)->SetSaveViewSettings(false);
    return Save(strPath);
}

BOOL CSTMDoc::SaveToFileWithView(const CString& strPath, bool bKeepDoublePrecision)
{
    if (m_pGraph && m_pGraph->IsImageSTM())
    {
        auto* pImage = static_cast<CImageSTM*>(m_pGraph);
        pImage->SetSaveViewSettings(true);
        pImage->SetSaveAsFloat(!bKeepDoublePrecision);
    }
    return Save(strPath);
}

void CSTMDoc::SetGraphNameFromPath(const CString& strPath)
{
    if (!m_pGraph)
        return;
    // Paths kept on the platform the program was designed on use backslashes.
    const int iSeparator = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    const CString strName = iSeparator >= 0 ? strPath.Mid(iSeparator + 1) : strPath;
    const CString strSource = m_pGraph->GetSourceName();
    const CString strTitle = m_pGraph->GetTitle();
    CString strRest;
    if (strSource.IsEmpty())
        m_pGraph->SetTitle(strName);
    else if (StartsWith(strTitle, strSource, true, &strRest))
        m_pGraph->SetTitle(strName + strRest);
    else
        m_pGraph->SetTitle(strName + strTitle);
    m_pGraph->SetSourceName(strName);
    UpdateTitleFromGraph();
}

int CompareInts(const void* a, const void* b)
{
    return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}
