#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "shell/StateInterface.h"

class CPPToolTip;
class CToolBar;
class CWnd;

// A window's own HTML tooltip (CPPToolTip): tools registered by control id, and the per-item
// information the tooltip asks for (header, enabled state, the conditions an item needs), so
// that a disabled control lists what it waits for. GUI thread only.
class CToolTipInterface : public CStateInterface
{
public:
    explicit CToolTipInterface(CWnd* pOwner);
    ~CToolTipInterface() override;

    virtual CString GetToolTipHeader(UINT nID);
    virtual BOOL IsItemEnabled(HWND hParent, UINT nUnused, UINT nID);
    virtual BOOL CanShowToolTip(UINT nID);

    void CreateToolTip();
    void RelayEvent(MSG* pMsg);
    CWnd* GetToolWindow(UINT nID) const;
    void AddToolTipCore(CWnd* pWnd, UINT nID, const CString& strText, int nDisplayMs, int nMaxWidth,
                        const RECT* pRect, UINT nStyle);
    void AddToolTip(UINT nID, const CString& strText);
    void AddToolTipNoText(UINT nID);
    void AddToolTipForRect(RECT rect, UINT nID, const CString& strText);
    void AddToolTipWithDuration(UINT nID, const CString& strText, int nDisplayMs);
    void AddToolTipWithWidth(UINT nID, const CString& strText, int nDisplayMs, int nMaxWidth);
    void AddToolTipWithStyle(UINT nID, const CString& strText, int nDisplayMs, UINT nStyle);
    void AddToolTipForWindow(CWnd* pWnd, UINT nID, const CString& strText, int nDisplayMs, int nMaxWidth,
                             const RECT* pRect, UINT nStyle);
    void UpdateTipText(CWnd* pWnd, UINT nID, const CString& strText);
    void UpdateToolTip(UINT nID, const CString& strText);
    void RemoveToolTip(CWnd* pWnd);
    void RemoveAllToolTips();
    // The bar's buttons become tools of the tooltip (once); the bar shows no tips of its own.
    void AddToolTipWindow(CToolBar* pBar);
    void ClearToolTipWindows();
    BOOL IsToolTipVisible() const;
    void ShowHelpToolTip(const CString& strText, UINT nToolID, UINT nStyle);
    CString GetConditionsHeader() const;
    CString FormatConditionLine(const CString& strText, BOOL bMet) const;

    CPPToolTip* GetToolTip() const { return m_pToolTip; }

protected:
    CWnd* m_pOwnerWnd;
    CPPToolTip* m_pToolTip;
};
