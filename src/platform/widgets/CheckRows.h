#pragma once
// What a job timetable needs of a list whose rows carry check boxes: how many rows, and whether a row is ticked.
// Widget-free, so the timetables can be tested without a display.
#include <cstdint>

namespace platform {

class CheckRows {
  public:
    virtual ~CheckRows() = default;
    virtual int32_t ListCount() const = 0;
    // The row's check box (rows counted from 0).
    virtual bool Selected(int32_t row) const = 0;
};

}  // namespace platform
