#include "controls/grid/progresspacer.h"

bool ProgressPacer::toca()
{
    if (m_reloj.isValid() && (++m_llamadas % 256 != 0 || m_reloj.elapsed() < m_intervalo))
        return false;
    m_reloj.start();
    return true;
}
