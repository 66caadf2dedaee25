#pragma once

// File permissions do not bind root: while it lives, the process acts as an unprivileged user
// (the effective id only, so that it can come back). Files it must reach need permissions for
// others.
class Unprivileged
{
public:
    Unprivileged();
    ~Unprivileged();

    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

private:
    bool m_changed = false;
};
