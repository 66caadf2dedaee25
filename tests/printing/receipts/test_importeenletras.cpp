#include "printing/receipts/importeenletras.h"

#include <gtest/gtest.h>

TEST(ImporteEnLetras, WordsAndCents)
{
    const struct
    {
        const char *importe;
        int ancho;
        const char *moneda;
        const char *letras;
    } casos[] = {
        {"1234,5", 0, "Pesos", "mil doscientos treinta y cuatro Pesos con 50/100"},
        {"1234", 0, "Pesos", "mil doscientos treinta y cuatro Pesos con 00/100"},
        {"1234,00", 0, "Pesos", "mil doscientos treinta y cuatro Pesos"},
        {"0,07", 0, "Pesos", "cero Pesos con 07/100"},
        {"-1234,50", 0, "Pesos", "menos mil doscientos treinta y cuatro Pesos con 50/100"},
        {"-0,50", 0, "Pesos", "cero Pesos con 50/100"},
        {"1 234,50", 0, "Pesos", "mil doscientos treinta y cuatro Pesos con 50/100"},
        {"200,50", 0, nullptr, "doscientos con 50/100"},
        {"115", 0, nullptr, "ciento quince con 00/100"},
        {"21000", 0, nullptr, "veintiun mil con 00/100"},
        {"100000", 0, nullptr, "cien mil con 00/100"},
        {"1500000", 0, nullptr, "un millón quinientos mil con 00/100"},
        {"1001000", 0, nullptr, "un millón un mil con 00/100"},
        {"2000001", 0, nullptr, "dos millones un con 00/100"},
        {"1000000", 0, nullptr, "un millón con 00/100"},
        {"1500,5", 0, " Pesos ", "mil quinientos Pesos con 50/100"},
        {"1000", 20, nullptr, "mil                  con 00/100"},   // 20 + 11
    };
    for (const auto &c : casos) {
        const QString moneda = c.moneda ? QString::fromUtf8(c.moneda) : QString();
        EXPECT_EQ(letras::NumeroALetras(QString::fromUtf8(c.importe), c.ancho, moneda),
                  QString::fromUtf8(c.letras))
            << c.importe;
    }
}
