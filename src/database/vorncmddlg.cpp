#include "database/vorncmddlg.h"

#include "platform/ui/dialogs.h"

void VornCmdDlg::ShowOpen()
{
    const QString chosen = ui::dialogs().openFileName(DialogTitle, Filter, QString());
    Cancelado = chosen.isEmpty();
    if (!Cancelado)
        FileName = chosen;
}
