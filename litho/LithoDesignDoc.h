#pragma once

#include <memory>

#include "platform/ui/RuntimeClass.h"
#include "view/STMDoc.h"

class CLithoInstBlock;
class CLithoInstruction;

// The document of the design window: an image document whose graph is the background image, with
// the selection (a list of the compiled program's top-level figures, which it never owns) and the
// clipboard (copies of figures, which it owns) that the design tools share with the code manager.
class CLithoDesignDoc : public CSTMDoc
{
    DECLARE_DYNCREATE(CLithoDesignDoc)

public:
    CLithoDesignDoc() = default;
    // The selection lets go of its figures first: they stay the program's.
    ~CLithoDesignDoc() override;

    // Every listed figure loses its selected mark, then the list empties.
    void ClearSelection();
    // The list empties; the marks stay.
    void EmptySelectionList();
    void MarkSelectionSelected();
    // Appended, the list made when needed; neither marked nor tested for a second entry.
    void AddToSelection(CLithoInstruction* pInstruction);
    // A figure listed twice (a toggling click) goes from the list with its mark cleared; one
    // listed three times keeps one entry.
    void RemoveToggledPairs();
    void ClearClipboard();
    void AddCopyToClipboard(const CLithoInstruction* pInstruction);
    // A new copy of the clipboard's entry, the caller's; null out of range or without a clipboard.
    CLithoInstruction* GetClipboardCopy(int iIndex) const;
    CLithoInstBlock* GetSelection() const { return m_pSelection.get(); }
    CLithoInstBlock* GetClipboard() const { return m_pClipboard.get(); }

    // Closing never asks about saving: the background image is a copy of the user's.
    BOOL SaveModified() override { return TRUE; }

private:
    std::unique_ptr<CLithoInstBlock> m_pSelection;
    std::unique_ptr<CLithoInstBlock> m_pClipboard;
};
