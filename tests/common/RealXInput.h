#pragma once

#include <QPoint>
#include <QWidget>

#include <initializer_list>

// Input that the X server makes as if from its own pointer and keyboard (its XTEST extension), for
// the tests run on a real X server: it reaches the program the way a user's does, through the
// window under the server's pointer and the server's keyboard focus, with no window manager to
// help. Off X, or without the extension, nothing is available and every call answers false.
namespace RealXInput
{
bool IsAvailable();
// The pointer moves to the point of the screen.
bool MovePointer(QPoint ptGlobal);
// The left button is pressed and released at the point of the screen.
bool Click(QPoint ptGlobal);
// The keys of the X key symbols are pressed in their order and released in the reverse one, where
// the server's focus is: {Alt_L, f} is Alt+F.
bool PressKeys(std::initializer_list<unsigned int> keySyms);
// The window's top-level window is shown on the server, within the bound.
bool WaitUntilExposed(QWidget* pWidget, int iMilliseconds);
} // namespace RealXInput
