#pragma once

#include "shell/ZoltDialog.h"

// "Filtering Rotation": asks which direction a line the user is about to draw over the image is
// to take, horizontal or vertical; the view turns the drawn line into the free rotation angle.
// Each button stores its choice and closes the dialog with OK. GUI thread only.
class CDialogRotating : public CZoltDialog
{
public:
    static constexpr int ROTATION_HORIZONTAL = 0;
    static constexpr int ROTATION_VERTICAL = 1;

    explicit CDialogRotating(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogRotating"; }
    BOOL OnInitDialog() override;

    // ROTATION_HORIZONTAL or ROTATION_VERTICAL: the button pressed last (horizontal before any).
    int GetRotationType() const { return m_iRotationType; }

    void OnHorizontal();
    void OnVertical();

protected:
    DECLARE_MESSAGE_MAP()

private:
    int m_iRotationType = ROTATION_HORIZONTAL;
};
