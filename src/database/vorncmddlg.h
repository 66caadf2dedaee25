#pragma once

#include <QString>

// The family utility library's common dialog: an open-file dialog with title and filter.
class VornCmdDlg
{
public:
    QString DialogTitle;
    QString Filter;          // "Description |*.MDB" as the Windows dialog takes it
    QString FileName;        // the chosen path
    bool Cancelado = false;

    void ShowOpen();
};
