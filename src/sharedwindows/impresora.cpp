#include "sharedwindows/impresora.h"

#include "platform/ado/exception.h"

#include <QPrinter>
#include <QPrinterInfo>

ImpresoraPredeterminada::ImpresoraPredeterminada() = default;
ImpresoraPredeterminada::~ImpresoraPredeterminada() = default;

QPagedPaintDevice *ImpresoraPredeterminada::comienzaDocumento()
{
    const QString nombre = QPrinterInfo::defaultPrinterName();
    if (nombre.isEmpty())
        throw ado::Exception(482, QStringLiteral("Printer error"));
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPrinterName(nombre);
    return m_printer.get();
}

void ImpresoraPredeterminada::terminaDocumento()
{
    m_printer.reset();
}
