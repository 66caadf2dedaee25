#include "services/vorncmddlg.h"

#include "platform/ui/dialogs.h"

void VornCmdDlg::ShowOpen()
{
    // The Windows filter "Text |*.MDB" becomes Qt's "Text (*.MDB)".
    QString filter = Filter;
    const int bar = filter.indexOf(u'|');
    if (bar >= 0)
        filter = filter.left(bar).trimmed() + QStringLiteral(" (") + filter.mid(bar + 1).trimmed()
            + u')';
    const QString chosen = ui::dialogs().openFileName(DialogTitle, filter, QString());
    Cancelado = chosen.isEmpty();
    if (!Cancelado)
        FileName = chosen;
}
