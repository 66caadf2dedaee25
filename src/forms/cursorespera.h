#pragma once

// The wait cursor over every window of the program while it lives: the person sees that the
// program is busy (a write waiting for another user's lock) rather than stuck. Ends before any
// question the waiting leads to, as its scope closes.
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();

    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

    // Whether one is showing now; may be asked from another thread while this one waits.
    static bool activo();
};
