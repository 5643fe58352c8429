#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/SimpleDIB.h"
#include "platform/win/String.h"

// "Info : <session>": a session file's stored picture, its comments and whether the windows
// already open stay when it loads; Load loads it.
class CDialogSessionPreview : public CDialogResizing
{
public:
    CDialogSessionPreview(const CString& strFileName, CWnd* pParent = nullptr);
    ~CDialogSessionPreview() override;

    const char* GetRuntimeClassName() const override { return "CDialogSessionPreview"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Kept with a trailing "/".
    void SetFolder(const CString& strFolder);
    const CString& GetFolder() const { return m_strFolder; }
    bool HasPicture() const { return m_pPicture != nullptr; }
    const CString& GetComments() const { return m_strComments; }
    void OnLoad();
    void OnComments();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strFileName;
    CString m_strFolder;
    CButtonPreview m_preview;
    std::unique_ptr<CSimpleDIB> m_pPicture;
    CString m_strComments;
    int m_iKeepWindows = 0;
};
