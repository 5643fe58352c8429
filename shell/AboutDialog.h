#pragma once

#include <memory>

#include "controls/HyperLink.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Size.h"
#include "shell/ZoltDialog.h"

// The about box: a borderless picture six tenths of the screen wide in the proportions of the
// start-up picture (SPM1.BMP of the Ini folder), zooming in at its first paint, with the version
// and its date, the program's web and contact links and the article to cite. A click outside the
// links closes it. GUI thread only.
class CAboutDialog : public CZoltDialog
{
public:
    explicit CAboutDialog(CWnd* pParentWnd = nullptr);
    ~CAboutDialog() override;

    const char* GetRuntimeClassName() const override { return "CAboutDialog"; }

    // The size of the box on a screen of the resolution.
    static CSize GetBoxSize(int iScreenWidth, int iScreenHeight);
    // The background's pixel buffer, in bytes.
    static constexpr std::size_t BACKGROUND_BYTES = 0x4B0000;
    bool HasBackground() const { return m_hDrawDib != nullptr; }
    bool IsFirstPaint() const { return m_bFirstPaint; }

protected:
    BOOL OnInitDialog() override;
    BOOL IsCentredAtStart() const override { return FALSE; }

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void LoadBackground();
    void FreeBackground();
    void DrawBackground(CDC* pDC, int iWidth, int iHeight) const;
    void SetUpLink(CHyperLink& link, int nID, const CString& strUrl, const CString& strToolTip);
    // The links over the texts the paint draws, at the client size of the box.
    void PlaceLinks();

    std::unique_ptr<BITMAPINFOHEADER> m_pHeader;
    std::unique_ptr<BYTE[]> m_pPixels;
    HDRAWDIB m_hDrawDib = nullptr;
    bool m_bFirstPaint = true;
    int m_iScreenWidth = 0;
    int m_iScreenHeight = 0;
    CSize m_sizeBox;
    CHyperLink m_linkWeb;
    CHyperLink m_linkEmail;
    CHyperLink m_linkCite;
};
