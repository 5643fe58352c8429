#pragma once

#include "platform/ui/Document.h"
#include "platform/ui/RuntimeClass.h"

// The document of the source-code window: plain text, kept by its view, of which the view uses
// only the modified flag and the title. Closing it never asks about saving: the view's own
// commands save the text.
class CLithoCodeDoc : public CDocument
{
    DECLARE_DYNCREATE(CLithoCodeDoc)

public:
    CLithoCodeDoc() = default;

    BOOL SaveModified() override { return TRUE; }
};
