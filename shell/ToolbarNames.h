#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The names under which toolbars and frame layouts are stored in the toolbar settings
// ("Toolbar.ini"), and the names of the functions that can hold an auxiliary channel. Any id or
// number not named gives "".

// The toolbar of the resource id. The acquisition frame's channel and optical-microscope bars end
// in " DAW" while the frame runs its wizard and in " DA" otherwise; its general and processes
// bars carry the name of the active head's microscope type.
CString GetToolbarName(UINT nIDResource);
// The representation of a frame or document-template resource id; the acquisition frames give
// "Acquisition - Wizard" with bWizard and "Acquisition - Advanced" without.
CString GetRepresentationName(UINT nIDResource, bool bWizard);
// The function that occupies an auxiliary input or output, by its number.
CString GetChannelUserName(int nNumber);
