#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "shell/ZoltDialog.h"

class CImageMovie;

// "Remove Movie Frames": the current frame alone, it and all after it, or all frames up to it
// leave the movie at each Apply; the dialog keeps a copy of the movie that shows what the movie
// has become. The edit holds the current frame's position among the enabled frames. The small
// preview plays the movie; the one beside the edit shows the copy at the current frame. GUI thread.
class CDialogMovieRemoveFrames : public CZoltDialog
{
public:
    static constexpr const char* MESSAGE_EMPTY_MOVIE = "Empty movies not allowed. ";

    // The movie is changed in place; it stays the caller's.
    CDialogMovieRemoveFrames(CImageMovie* pMovie, CWnd* pParent);
    ~CDialogMovieRemoveFrames() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieRemoveFrames"; }
    BOOL OnInitDialog() override;

    const CImageMovie* GetCopy() const { return m_pMovieCopy.get(); }
    int GetMode() const { return m_iMode; }

protected:
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnApply();

    DECLARE_MESSAGE_MAP()

private:
    // The edit's limits from the copy's enabled frames; Apply and the modes disabled with one left.
    void UpdateLimits(int iPosition);
    // Both previews drawn again.
    void RefreshPreviews();

    CImageMovie* m_pMovie;
    std::unique_ptr<CImageMovie> m_pMovieCopy;
    std::unique_ptr<CNumericEdit> m_pEditFrame;
    CButtonPreview m_previewMovie;
    CButtonPreview m_previewCopy;
    int m_iMode = 0;
};
