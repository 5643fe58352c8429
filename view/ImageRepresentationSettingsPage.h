#pragma once

#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"

// "Image && Movie Settings" of the representation settings: interpolation, the scale bar and the
// palette of new windows, relative Z, flooding, the movie palette range and the multiple-file
// action. Read when the page is first shown, written and saved on OK; a page never shown writes
// nothing. GUI thread only.
class CImageRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CImageRepresentationSettingsPage)

public:
    CImageRepresentationSettingsPage();
    ~CImageRepresentationSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CImageRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

    // The default palette as the page will store it: a name inside the palette folder is kept
    // relative to it, any other path whole.
    static CString StoredPaletteName(const CString& text, const CString& paletteFolder);
    // The application's default palette for the stored name: the name itself when it holds a
    // separator, else inside the palette folder.
    static CString DefaultPalettePath(const CString& stored, const CString& paletteFolder);

    // Whether OnOK ran: the open images are redrawn with the new choices afterwards.
    bool WasConfirmed() const { return m_bConfirmed; }

protected:
    // Browse: the palette file dialog over the palette folder, starting from the default palette.
    void OnBrowsePalette();

    DECLARE_MESSAGE_MAP()

private:
    // The radio of the group whose value equals the text exactly; none for another text.
    void CheckRadioOfValue(const int* pIDs, const char* const* pValues, int count, const CString& text);

    CString m_strDefaultPalette;
    bool m_bConfirmed = false;
};
