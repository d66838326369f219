#pragma once
// What screen readers are told of our windows and of the controls that paint themselves: windows as windows or
// dialogs (or notifications) named by their titles, labels as static text named by their captions, pictures as
// graphics. Each kind of widget says how it is described, beside its own code; this is where those descriptions
// are handed to the accessibility layer.
#include <QAccessible>

namespace platform {

// Adds describe to what the accessibility layer asks about an object: it answers for the objects of its kind and
// null for any other. A description already added is not added again, so a widget's constructor may call this
// every time one is made.
void InstallAccessibility(QAccessible::InterfaceFactory describe);

}  // namespace platform
