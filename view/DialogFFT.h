#pragma once

#include "controls/DialogResizing.h"

// The base of the dialogs that own a spectrum picking control (CButton2dfft): what the control
// asks of the dialog while the user marks or measures on the spectrum.
class CDialogFFT : public CDialogResizing
{
public:
    explicit CDialogFFT(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogFFT"; }

    // A marking run ended (right click or the last mark): apply the marks.
    virtual void ApplySelection() = 0;
    // The dialog's controls into its members; then its "Calculate maximum" check.
    virtual BOOL IsMaximumSearch() = 0;
    // The size of the spectrum the control shows, before zoom.
    virtual int GetSpectrumRows() = 0;
    // Seconds that the spectrum's column range stands for; 0 without an X frequency.
    virtual double GetLineDuration() = 0;
    // Real-space extents in Å that the spectrum's columns and rows stand for.
    virtual double GetSpectrumSizeX() = 0;
    virtual double GetSpectrumSizeY() = 0;
    // Edge in pixels of the maximum-search window.
    virtual int GetSearchWindowSize() = 0;
    virtual int GetSpectrumColumns() = 0;
    // A measuring run ended.
    virtual void EndMeasuring() = 0;
};
