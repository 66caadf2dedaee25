// The grid's print preview (`kqdbgridapreview.cpp`) writes the page as Windows-1252 CR LF into
// the temporary folder, loads it into the hidden `QTextBrowser` `WebBrowser1` and shows Qt's
// print preview dialog (`printpreview::mostrar`, replaceable in tests). Alternate rows are
// recognised by the control's button-face colour, which the fill paints them with. The page has
// the columns a person sees: column 0, hidden (width 0) columns and the key column the grid
// appends, bare, at the end of its select list are left out; the query's own last column is
// kept.

#pragma once

class QTextDocument;
class QWidget;

// The print preview of an HTML document: Qt's print preview dialog, from which the user
// prints. Tests replace the viewer (`printpreview_seam.h`).
namespace printpreview {

void mostrar(QTextDocument &documento, QWidget *padre);

} // namespace printpreview
