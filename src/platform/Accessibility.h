#pragma once
// What screen readers are told of our windows and of the controls that paint themselves: windows as windows or
// dialogs (or notifications) named by their titles, labels as static text named by their captions, pictures as
// graphics.
namespace platform {

// Teaches the accessibility layer to describe our windows and controls. The first call does it; later calls do
// nothing. Windows and labels call it when they are made.
void InstallAccessibility();

}  // namespace platform
