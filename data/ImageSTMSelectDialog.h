#pragma once

#include <array>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

class CDocTemplate;
class CGraph;
class CView;

// "SPM IMAGE Selection": the candidates a command gathered, ten previews a page with a toggle
// under each that carries the candidate's title, paged by a vertical scroll bar. In multiple mode
// the ticked candidates become the result on OK; in single mode a click on a toggle chooses its
// candidate and closes the dialog. With the reference flag candidate 0 is the image the command
// started from: always part of the result, never unticked. The dialog shows copies of the
// candidates, which it deletes itself; the candidates stay the caller's and must outlive the
// dialog. GUI thread only.
class CImageSTMSelectDialog : public CDialogResizing
{
public:
    static constexpr int MAX_CANDIDATES = 1000;
    static constexpr int SLOTS = 10;
    static constexpr const char* NO_MEMORY_TEXT = "No enough memory for STM image!";
    static constexpr const char* NOT_ENOUGH_IMAGES_TEXT =
        "There are not enough images to complete this process.\nTo run it, open another image with the "
        "same characteristics.";

    // Takes the first MAX_CANDIDATES candidates and fills the first page's previews.
    CImageSTMSelectDialog(const CArray<CGraph*>& candidates, CWnd* pParentWnd, BOOL bMultiple,
                          BOOL bFirstIsReference);
    ~CImageSTMSelectDialog() override;
    CImageSTMSelectDialog(const CImageSTMSelectDialog&) = delete;
    CImageSTMSelectDialog& operator=(const CImageSTMSelectDialog&) = delete;

    const char* GetRuntimeClassName() const override { return "CImageSTMSelectDialog"; }

    // The number of candidates; below 2 the text (or NOT_ENOUGH_IMAGES_TEXT when it is empty) is
    // shown with the stop icon first.
    int CheckEnoughImages(CString text);
    // The chosen candidates, in candidate order; they stay the caller's.
    const CArray<CGraph*>& GetSelectedImages() const { return m_arrSelected; }
    // The first chosen candidate; null when nothing was chosen.
    CGraph* GetFirstSelectedImage() const;
    // -1 in multiple mode, else the index of the candidate clicked (-1 before a click).
    int GetSelectedIndex() const { return m_bMultiple ? -1 : m_iSelectedIndex; }
    // For each chosen candidate, in result order, the first view of a document of the template
    // that shows it; candidates without one are skipped. The array is the dialog's and is built
    // anew on each call.
    const std::vector<CView*>& GetViewsOfSelectedImages(CDocTemplate* pTemplate);

    int GetPage() const { return m_iPage; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnSelectAll();
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Puts copies of the page's candidates into the previews, slot by slot, from the first; with
    // bShow the toggles take their titles and checks and the previews are redrawn. FALSE after the
    // message and with every preview emptied when a copy could not be made.
    BOOL FillPreviews(BOOL bShow);
    void EmptyPreviews();
    // OK is enabled exactly when a candidate is ticked.
    void UpdateOK();
    // The slot of a toggle's control id, or -1.
    static int SlotOfToggle(UINT nID);

    std::array<CButton, SLOTS> m_ctrlToggle;
    CButton m_btnOK;
    CScrollBar m_ctrlScroll;
    std::array<CButtonPreview, SLOTS> m_ctrlPreview;
    int m_iCount = 0;
    CArray<CGraph*> m_arrSelected;
    std::vector<CGraph*> m_arrCandidates;
    int m_iPage = 0;
    BOOL m_bMultiple = FALSE;
    // One per candidate in multiple mode: 1 when ticked.
    std::vector<int> m_pTicked;
    std::vector<CView*> m_pViews;
    BOOL m_bFirstIsReference = FALSE;
    int m_iSelectedIndex = -1;
};
