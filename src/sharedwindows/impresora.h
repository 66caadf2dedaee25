#pragma once

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

// The printer a window prints on: its number of copies and one document at a time. Starting
// a document that cannot be printed raises the printer error 482.
class Impresora
{
public:
    virtual ~Impresora() = default;

    virtual int Copies() const = 0;
    // The device of a new document; it stays valid until terminaDocumento.
    virtual QPagedPaintDevice *comienzaDocumento() = 0;
    // Sends the document to the printer.
    virtual void terminaDocumento() = 0;
};

// The desktop's default printer.
class ImpresoraPredeterminada : public Impresora
{
public:
    ImpresoraPredeterminada();
    ~ImpresoraPredeterminada() override;

    int Copies() const override { return m_copias; }
    void setCopies(int copias) { m_copias = copias; }
    QPagedPaintDevice *comienzaDocumento() override;
    void terminaDocumento() override;

private:
    int m_copias = 1;
    std::unique_ptr<QPrinter> m_printer;
};
