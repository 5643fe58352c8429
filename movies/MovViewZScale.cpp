#include <memory>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "movies/MovView.h"
#include "platform/ui/MessageBox.h"
#include "view/AutoZScaleFitting.h"
#include "view/DialogZScaleControl.h"

namespace
{
constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
constexpr const char* KEY_FIT_TO_MOVIE = "Fit palette to the movie max/min values";
} // namespace

void CMovView::OnScreenZScaleControl()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (!pMovie->IsFitPaletteToMovie())
    {
        MessageBoxParams_t params;
        params.hOwner = GetSafeHwnd();
        params.strText = QUESTION_FIT_TO_MOVIE;
        params.uType = MB_YESNO | MB_ICONQUESTION | MB_CHECKBOX;
        params.strCheckBoxName = CHECK_ALL_MOVIES;
        bool bChecked = false;
        const int iAnswer =
            MessageBoxIndirect(params, nullptr, &bChecked) & ~static_cast<int>(MB_CHECKBOXCHECKED);
        if (iAnswer != IDYES)
            return;
        pMovie->SetFitPaletteToMovie(true);
        if (CIniFile* pIni = bChecked ? GetIniFile() : nullptr)
            pIni->SetBool(SECTION_REPRESENTATION, KEY_FIT_TO_MOVIE, true);
    }
    std::unique_ptr<CImageSTM> pFrame = pMovie->GetCurrentFrameImage();
    if (!pFrame)
        return;
    CDialogZScaleControl dialog(this, pFrame.get(), pMovie->GetMinimum());
    dialog.DoModal();
}

void CMovView::OnScreenAutoZScaleControl()
{
    if (!GetMovie())
        return;
    AutoZScaleFitting(this);
    InvalidateMovie(nullptr, TRUE);
}
