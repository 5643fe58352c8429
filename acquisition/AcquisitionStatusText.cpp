#include "acquisition/AcquisitionStatusText.h"

#include <new>

#include "dsp/DspWindowMessages.h"
#include "foundation/ZoltMessages.h"

void PostAcquisitionStatusText(int iPane, const CString& strText)
{
    auto* pText = new (std::nothrow) CString(strText);
    if (pText && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SET_STATUS_TEXT,
                                  static_cast<WPARAM>(iPane), reinterpret_cast<LPARAM>(pText)))
        delete pText;
}
