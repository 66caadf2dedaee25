#include "tests/support/unprivileged.h"

#include <cstdlib>

#include <unistd.h>

Unprivileged::Unprivileged()
{
    m_changed = geteuid() == 0 && seteuid(65534) == 0;
}

Unprivileged::~Unprivileged()
{
    if (m_changed && seteuid(0) != 0)
        std::abort();
}
