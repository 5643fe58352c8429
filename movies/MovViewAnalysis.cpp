#include "data/ImageMovie.h"
#include "movies/DialogMovieFFT.h"
#include "movies/DialogMovieFlooding.h"
#include "movies/MovView.h"

void CMovView::OnProcessFlooding()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogMovieFlooding dialog(this, pMovie);
    dialog.DoModal();
}

void CMovView::OnProcessFFT()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogMovieFFT dialog(pMovie, this);
    if (dialog.SetDesignFrame())
        dialog.DoModal();
}
