#pragma once

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CLithoInstBlock;

// "Info": a lithography pattern file shown before it is loaded: a drawing of the compiled pattern,
// its source text and its extent. Load takes it into the lithography face's code window (or opens
// it as a document); Cancel leaves everything as it was. GUI thread only.
class CLithoPreviewDialog : public CDialogResizing
{
public:
    // The pattern (not owned; may be null), its text, its name (the file's path), the parent, the
    // open-as-document flag and the file's folder.
    CLithoPreviewDialog(CLithoInstBlock* pPattern, const CString& strSource, const CString& strName,
                        CWnd* pParent, bool bOpenAsDocument, const CString& strFolder);
    ~CLithoPreviewDialog() override;

    const char* GetRuntimeClassName() const override { return "CLithoPreviewDialog"; }
    const CString& GetHeightText() const { return m_strHeight; }
    const CString& GetWidthText() const { return m_strWidth; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CLithoInstBlock* m_pPattern;
    CString m_strSource;
    CString m_strName;
    bool m_bOpenAsDocument;
    CString m_strFolder;
    CString m_strHeight;
    CString m_strWidth;
    CButtonPreview m_preview;
};

// What the browser does with a lithography pattern file: the file read and compiled, the preview
// shown, and the result of the dialog; IDCANCEL when the file cannot be read (with a message).
INT_PTR PreviewLithographyPattern(const CString& strPath, CWnd* pParent);
