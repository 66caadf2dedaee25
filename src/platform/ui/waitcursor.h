#pragma once

namespace ui {

// The wait cursor over every window of the program while it lives: the person sees that the
// program is busy rather than stuck. Ends as its scope closes, a throw included, so before any
// question the waiting leads to.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Whether one is showing now; may be asked from another thread while this one waits.
    static bool showing();
};

} // namespace ui
