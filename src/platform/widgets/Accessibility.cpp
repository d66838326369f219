#include "platform/widgets/Accessibility.h"

#include <algorithm>
#include <vector>

namespace platform {

void InstallAccessibility(QAccessible::InterfaceFactory describe) {
    // A handful of kinds, each added once: the list stays as short as the number of kinds.
    static std::vector<QAccessible::InterfaceFactory> installed;
    if (std::find(installed.begin(), installed.end(), describe) != installed.end()) return;
    installed.push_back(describe);
    QAccessible::installFactory(describe);
}

}  // namespace platform
