#pragma once

#include <memory>

#include "acquisition/IVSettings.h"
#include "platform/ui/Dialog.h"

// The EFM panel, as far as the EFM data use it yet: the I(V) settings of its bias sweep, whose
// output channel scales the Kelvin-probe loop's output limit.
class CDialogEFM : public CDialog
{
public:
    // The I(V) settings "IV Acquisition" on the output channel at index 3.
    CDialogEFM();

    CIVSettings* GetIVSettings() const { return m_pIVSettings.get(); }

private:
    std::unique_ptr<CIVSettings> m_pIVSettings;
};
