#include "platform/ui/DockState.h"

#include <algorithm>
#include <new>

#include "platform/ui/ControlBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WinApp.h"
#include "platform/win/LogSink.h"
#include "platform/win/String.h"

namespace
{
constexpr const char* SUMMARY_SECTION = "%s-Summary";
constexpr const char* BAR_SECTION = "%s-Bar%d";
constexpr const char* KEY_BARS = "Bars";
constexpr const char* KEY_SCREEN_CX = "ScreenCX";
constexpr const char* KEY_SCREEN_CY = "ScreenCY";
constexpr const char* KEY_BAR_ID = "BarID";
constexpr const char* KEY_VISIBLE = "Visible";
constexpr const char* KEY_FLOATING = "Floating";
constexpr const char* KEY_HORZ = "Horz";
constexpr const char* KEY_X_POS = "XPos";
constexpr const char* KEY_Y_POS = "YPos";
constexpr const char* KEY_MRU_DOCK_ID = "MRUDockID";
constexpr const char* KEY_BAR_ELEMENT = "Bar#%d";

CString Section(const char* pszFormat, LPCTSTR lpszProfileName)
{
    CString strSection;
    strSection.Format(pszFormat, lpszProfileName ? lpszProfileName : "");
    return strSection;
}

CString BarSection(LPCTSTR lpszProfileName, int nIndex)
{
    CString strSection;
    strSection.Format(BAR_SECTION, lpszProfileName ? lpszProfileName : "", nIndex);
    return strSection;
}

int ReadInt(const CWinApp& app, const CString& strSection, const char* pszKey, int nDefault)
{
    return static_cast<int>(app.GetProfileInt(strSection, pszKey, nDefault));
}

BOOL ReadBool(const CWinApp& app, const CString& strSection, const char* pszKey, BOOL bDefault)
{
    return ReadInt(app, strSection, pszKey, bDefault ? 1 : 0) != 0 ? TRUE : FALSE;
}
} // namespace

BOOL IsDockBarID(UINT nID)
{
    return nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM || nID == AFX_IDW_DOCKBAR_LEFT ||
                   nID == AFX_IDW_DOCKBAR_RIGHT
               ? TRUE
               : FALSE;
}

BOOL CControlBarInfo::SaveState(LPCTSTR lpszProfileName, int nIndex) const
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    const CString strSection = BarSection(lpszProfileName, nIndex);
    pApp->WriteProfileString(strSection, nullptr, nullptr);
    if (m_bDockBar && m_bVisible && !m_bFloating && m_pointPos.x == -1 && m_pointPos.y == -1 &&
        m_arrBarID.GetSize() <= 1)
        return FALSE;
    pApp->WriteProfileInt(strSection, KEY_BAR_ID, static_cast<int>(m_nBarID));
    if (!m_bVisible)
        pApp->WriteProfileInt(strSection, KEY_VISIBLE, 0);
    if (m_bFloating)
    {
        pApp->WriteProfileInt(strSection, KEY_HORZ, m_bHorz ? 1 : 0);
        pApp->WriteProfileInt(strSection, KEY_FLOATING, 1);
    }
    if (m_pointPos.x != -1)
        pApp->WriteProfileInt(strSection, KEY_X_POS, m_pointPos.x);
    if (m_pointPos.y != -1)
        pApp->WriteProfileInt(strSection, KEY_Y_POS, m_pointPos.y);
    if (m_uMRUDockID != 0)
        pApp->WriteProfileInt(strSection, KEY_MRU_DOCK_ID, static_cast<int>(m_uMRUDockID));
    if (m_arrBarID.GetSize() > 1)
    {
        pApp->WriteProfileInt(strSection, KEY_BARS, m_arrBarID.GetSize());
        for (int i = 0; i < m_arrBarID.GetSize(); ++i)
        {
            CString strKey;
            strKey.Format(KEY_BAR_ELEMENT, i);
            pApp->WriteProfileInt(strSection, strKey, static_cast<int>(m_arrBarID[i]));
        }
    }
    return TRUE;
}

BOOL CControlBarInfo::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    const CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    const CString strSection = BarSection(lpszProfileName, nIndex);
    const int nBarID = ReadInt(*pApp, strSection, KEY_BAR_ID, 0);
    m_nBarID = nBarID > 0 ? static_cast<UINT>(nBarID) : 0;
    m_bVisible = ReadBool(*pApp, strSection, KEY_VISIBLE, TRUE);
    m_bHorz = ReadBool(*pApp, strSection, KEY_HORZ, TRUE);
    m_bFloating = ReadBool(*pApp, strSection, KEY_FLOATING, FALSE);
    m_bDockBar = IsDockBarID(m_nBarID);
    const auto Position = [&](const char* pszKey)
    {
        const int nValue = ReadInt(*pApp, strSection, pszKey, -1);
        return nValue > -CDockState::MAX_POSITION && nValue < CDockState::MAX_POSITION ? nValue : -1;
    };
    m_pointPos = CPoint(Position(KEY_X_POS), Position(KEY_Y_POS));
    const int nMRUDockID = ReadInt(*pApp, strSection, KEY_MRU_DOCK_ID, 0);
    m_uMRUDockID = IsDockBarID(static_cast<UINT>(nMRUDockID)) ? static_cast<UINT>(nMRUDockID) : 0;
    m_arrBarID.RemoveAll();
    const int nBars = std::clamp(ReadInt(*pApp, strSection, KEY_BARS, 0), 0, CDockState::MAX_BAR_LIST);
    for (int i = 0; i < nBars; ++i)
    {
        CString strKey;
        strKey.Format(KEY_BAR_ELEMENT, i);
        const int nElement = ReadInt(*pApp, strSection, strKey, 0);
        m_arrBarID.Add(nElement > 0 ? static_cast<UINT>(nElement) : 0);
    }
    return m_nBarID != 0 ? TRUE : FALSE;
}

CDockState::~CDockState()
{
    Clear();
}

void CDockState::Clear()
{
    for (CControlBarInfo* pInfo : m_arrBarInfo)
        delete pInfo;
    m_arrBarInfo.RemoveAll();
}

CControlBarInfo* CDockState::AddBarInfo()
{
    auto* pInfo = new (std::nothrow) CControlBarInfo;
    if (!pInfo)
    {
        LogMessage("[CDockState::AddBarInfo] Out of memory");
        return nullptr;
    }
    m_arrBarInfo.Add(pInfo);
    return pInfo;
}

void CDockState::SaveState(LPCTSTR lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    int nIndex = 0;
    for (const CControlBarInfo* pInfo : m_arrBarInfo)
        if (pInfo->SaveState(lpszProfileName, nIndex))
            ++nIndex;
    const CString strSummary = Section(SUMMARY_SECTION, lpszProfileName);
    pApp->WriteProfileInt(strSummary, KEY_BARS, nIndex);
    pApp->WriteProfileInt(strSummary, KEY_SCREEN_CX, GetSystemMetrics(SM_CXSCREEN));
    pApp->WriteProfileInt(strSummary, KEY_SCREEN_CY, GetSystemMetrics(SM_CYSCREEN));
}

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    Clear();
    const CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    const CString strSummary = Section(SUMMARY_SECTION, lpszProfileName);
    const int nBars = std::clamp(ReadInt(*pApp, strSummary, KEY_BARS, 0), 0, MAX_BARS);
    m_sizeScreen =
        CSize(ReadInt(*pApp, strSummary, KEY_SCREEN_CX, 0), ReadInt(*pApp, strSummary, KEY_SCREEN_CY, 0));
    for (int i = 0; i < nBars; ++i)
    {
        CControlBarInfo* pInfo = AddBarInfo();
        if (!pInfo)
            return;
        // A record without a bar names nothing to lay out.
        if (!pInfo->LoadState(lpszProfileName, i))
        {
            delete pInfo;
            m_arrBarInfo.RemoveAt(m_arrBarInfo.GetUpperBound());
        }
    }
}
