#pragma once

#include "controls/PropertyPageResizing.h"

// The acquisition settings' "Movie Advanced Settings" page: what a movie acquisition does when the
// drift correction between two frames exceeds its maximum, nothing or a search for the local
// maximum. It edits the acquisition document's movie acquisition data. GUI thread only.
class CPageMovieAdvancedSettings : public CPropertyPageResizing
{
public:
    CPageMovieAdvancedSettings();
    const char* GetRuntimeClassName() const override { return "CPageMovieAdvancedSettings"; }

    // "Find local maximum" when the data's option is on, else "No action".
    BOOL OnInitDialog() override;
    // The option takes the state of "Find local maximum".
    void OnOK() override;
};
