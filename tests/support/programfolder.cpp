#include "tests/support/programfolder.h"

#include "platform/shell/shell.h"

TempProgramFolder::TempProgramFolder()
    : m_previous(shell::programFolder())
{
    shell::setProgramFolder(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    shell::setProgramFolder(m_previous);
}
