#pragma once

#include <memory>
#include <vector>

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "shell/ToolTipInterface.h"

class CBrowserFilterView;
class CCmdUI;
class CCurveDrawingSettings;
class CDC;
struct CPrintInfo;
class CFileItem;
class CGraph;
class CParametersFile;
class CSTMPalette;
class CThumbnailLoader;
class CZoltDoc;
struct ThumbnailResult_t;

// The browser's right pane: the files chosen with Show as a grid of thumbnails, each with up to
// three lines of text under it. The "Browser" loader reads and draws only the visible ones, one
// after another, into pictures that this view shows as they come; the view owns every item. A
// scroll, a size change, a filter change and a new layout each start a new pass; the results of
// older passes are dropped. Each shown picture has its file name as a tooltip. Paused, the pane reads nothing
// and shows what it has.
class CBrowserDrawingView : public CScrollView, public CToolTipInterface
{
    DECLARE_DYNCREATE(CBrowserDrawingView)

public:
    // The loader's notice that results wait.
    static constexpr UINT WM_BROWSER_THUMBNAILS_READY = WM_APP + 0x5A;
    static constexpr const char* TEXT_FONT = "Times New Roman";
    static constexpr int TEXT_FONT_HEIGHT = 14;
    static constexpr COLORREF MULTIPLE_GRAPHS_COLOR = RGB(40, 252, 80);
    static constexpr const char* METAFILE_DESCRIPTION = "ZOLT";
    static constexpr const char* MESSAGE_BAD_PALETTE =
        "Error getting the palette. It was not a good palette file";

    CBrowserDrawingView();
    ~CBrowserDrawingView() override;

    CZoltDoc* GetBrowserDocument() const;
    // Character height and external leading of the text font in this view.
    int GetLineHeight();
    // Lays the files out (their names, in the folder, or their paths from it), scrolls to the top
    // left and starts a pass.
    void ShowFiles(const std::vector<CString>& arrNames, const CString& strFolder);
    // The item's file: its path from the shown folder, or the whole path of one elsewhere.
    CString GetItemFile(const CFileItem& item) const;
    int GetLayoutColumns() const { return m_iLayoutColumns; }
    const CString& GetFolder() const { return m_strFolder; }
    void UpdateScrollSizes();
    void ResetLayout();
    // The loader drops what it has not begun; what it is reading is dropped on arrival.
    void CancelPass();
    // The visible items without a graph are read anew; invisible ones give theirs up unless paused.
    void RequestPass();
    int GetPass() const;
    void SetPaused(bool bPaused);
    void TogglePaused() { SetPaused(!m_bPaused); }
    bool IsPaused() const { return m_bPaused; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    void ScrollTo(CPoint point);
    // Whether the item, with its text block, shows in the client area at the scroll position.
    bool IsItemVisible(const CFileItem& item) const;
    // Takes the graph: an image gets its size text and, from an STM head or with a current, the
    // bias line.
    static void SetItemGraph(CFileItem* pItem, CGraph* pGraph, int iGraphCount);
    // The item takes the read's graph (SetItemGraph), its picture and, for a movie, map or CITM
    // data set, the size of the frame or topography drawn.
    static void TakeThumbnail(CFileItem* pItem, ThumbnailResult_t& result);
    // 3 for an image from an STM head or with a current, 2 for another image, a CITM or a movie,
    // else 1.
    static int GetTextLineCount(const CGraph* pGraph);
    // The item's three lines centred below the picture in the text font of the height (14 on the
    // screen, scaled with the picture on a printed page); fewer lines sit lower.
    void DrawItemText(CDC* pDC, CRect rect, const CFileItem& item, int iFontHeight) const;
    // The item's picture into the rectangle, with the green frame and the count of a file of
    // several graphs; on a printed page a 2D image or a curve is drawn anew at the page's
    // resolution.
    void DrawItemPreview(CDC* pDC, const CFileItem& item, const CRect& rect, bool bPage = false) const;
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Printing: pages of the thumbnails' rows that fit under a header, scaled to the page width.
    // The thumbnails per page for the page rectangle (at least one row, at most all of them).
    int ComputeItemsPerPage(CDC* pDC, const CRect& rcPage);
    int GetItemsPerPage() const { return m_iItemsPerPage; }
    // The page that begins with the item; the message and nothing printed past the last page.
    void PrintThumbnailPage(CDC* pDC, const CRect& rcPage, int iFirstItem);
    void PrintPageHeader(CDC* pDC, CRect* pRect, int iPage, int iPages) const;
    // The printer's printable area less the page-setup margins.
    CRect GetPageRect(CDC* pDC, const CRect& rcDraw) const;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI* pCmdUI);
    // The page-setup dialog over the margins of the printed pages.
    void OnPageSetup();
    // The palette the images are shown in; null for each image's own.
    const CSTMPalette* GetThumbnailPalette() const { return m_pPalette.get(); }
    // A copy of the palette, or each image's own for null; the thumbnails are read again. The
    // browsers opened later in this run start with it.
    void SetThumbnailPalette(const CSTMPalette* pPalette);
    // The palette editor over the thumbnails' palette; OK gives them its palette.
    void OnScreenLutSetting();
    // A palette file chosen for the thumbnails; one that holds no palette is refused with a message.
    void OnLoadThumbnailPalette();
    // What every curve thumbnail is drawn with ("Drawing settings for curve in browser"); the frame
    // reads them from the main settings file when it is made and writes them when it goes.
    const CCurveDrawingSettings* GetCurveSettings() const { return m_pCurveSettings.get(); }
    void ReadCurveSettings(CParametersFile* pFile);
    void SaveCurveSettings(CParametersFile* pFile) const;
    // Screen > Curve Drawing settings...: the "Drawing Settings" sheet over them, with a row for
    // each line of the longest curve shown; the curve thumbnails are drawn again with what it
    // leaves.
    void OnScreenDrawingSettings();
    // Hundredths of a millimetre.
    CRect m_rcMargins{1000, 1000, 1000, 1000};

    // The item whose picture (right and bottom edges excluded) holds the client point; -1 for none.
    int GetItemAt(CPoint point) const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    // A click on a loaded picture previews it (the preview's OK opens the file), on a session
    // file's shows the session's preview, on a group file's opens the group; elsewhere nothing.
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnThumbnailsReady(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // FALSE when the item's graph is of a kind that is not recorded.
    static bool PlayRecordedPicture(CDC* pDC, const CFileItem& item, const CRect& rect);
    // The preview dialog of the item's kind (a lithography pattern's shows its text and extent), or
    // its file opened when the kind has none.
    void PreviewGraph(const CFileItem& item, const CString& strPath);
    // Moves the scroll position by the code along one axis.
    int ScrolledPosition(int iPosition, UINT nCode, int iThumb, int iLine, int iPage, int iRange) const;
    CSize GetRowPitch();
    void AfterScroll(CPoint ptOld);
    // The file name over a shown picture, at its place in the client area.
    void AddItemToolTip(int iIndex, const CFileItem& item);

    CThumbnailLoader* m_pLoader = nullptr;
    CPoint m_ptScroll{0, 0};
    CSize m_sizeLine{1, 1};
    bool m_bPaused = false;
    int m_iLayoutColumns = 1;
    int m_iLineHeight = 0;
    int m_iItemsPerPage = 1;
    CString m_strFolder;
    // Shared with the loader's jobs, which may outlive a change.
    std::shared_ptr<const CSTMPalette> m_pPalette;
    // Replaced whole on a change, as the palette is.
    std::shared_ptr<const CCurveDrawingSettings> m_pCurveSettings;
};
