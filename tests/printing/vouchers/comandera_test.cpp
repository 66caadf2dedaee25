// The order-printer file and the order tickets, written to one end of a socat pty pair and
// read back byte for byte from the other.
#include "voucherfixture.h"

#include "printing/vouchers/comanderas.h"
#include "printing/vouchers/imprimeencomandera.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QThread>

namespace {

RegComandera registro(const QString &clave, const QString &impresora, const QString &puerto)
{
    RegComandera r;
    r.Clave = clave;
    r.Impresora = impresora;
    r.Puerto = puerto;
    return r;
}

class ComanderaTest : public VoucherTest
{
protected:
    void writeConfig(const QList<RegComandera> &registros, const QByteArray &cola = {})
    {
        QFile f(folder.filePath(QStringLiteral("Comanderas.cfg")));
        f.open(QIODevice::WriteOnly);
        for (const RegComandera &r : registros)
            f.write(r.aBytes());
        f.write(cola);
    }
};

// Two linked pseudo-terminals: the program writes to `impresora`, the test reads `lector`.
class PtyPair
{
public:
    explicit PtyPair(const QString &dir)
        : impresora(dir + QStringLiteral("/impresora"))
        , lector(dir + QStringLiteral("/lector"))
    {
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + impresora,
                     QStringLiteral("pty,raw,echo=0,link=") + lector});
        QElapsedTimer t;
        t.start();
        while (!(QFile::exists(impresora) && QFile::exists(lector)) && t.elapsed() < 5000)
            QThread::msleep(20);
        port.setPortName(lector);
        port.open(QIODevice::ReadOnly);
    }
    ~PtyPair()
    {
        port.close();
        socat.terminate();
        socat.waitForFinished(2000);
    }
    // What arrived, once nothing more has come for a while.
    QByteArray received(int quietMs = 400)
    {
        QByteArray all;
        while (port.waitForReadyRead(quietMs))
            all += port.readAll();
        return all + port.readAll();
    }

    QString impresora, lector;
    QProcess socat;
    QSerialPort port;
};

QByteArray S(int n, int j)
{
    return QByteArray("\x1b!") + char(n) + "\r\x1b" "a" + char(j);
}

QByteArray L(const QByteArray &text = {})
{
    return text + '\n';
}

// The date and time line as a fixed text, after checking it is now's.
QByteArray sinHora(QByteArray bytes)
{
    static const QRegularExpression linea(QStringLiteral("\\n(\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d)\\n"));
    const auto m = linea.match(QString::fromLatin1(bytes));
    if (!m.hasMatch())
        return bytes;
    const QDateTime leida = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yy HH:mm"))
                                .addYears(100);
    EXPECT_LT(qAbs(leida.secsTo(QDateTime::currentDateTime())), 120);
    return bytes.replace(m.captured(1).toLatin1(), "FECHA HORA");
}

} // namespace

TEST_F(ComanderaTest, SearchTakesThisWorkstationsFirstRecordOfThePrinter)
{
    writeConfig({registro("otra|pc", "Cocina", "COM1"), registro("CAJA01|VENDEDOR", "", "COM1"),
                 registro("caja01|vendedor", "COCINA", "COM2"),
                 registro("Caja01|vendedor", "Barra 1", "COM3"),
                 registro("Caja01|vendedor", "cocina", "COM4")},
                QByteArray(90, 'x'));
    const struct
    {
        const char *nombre;
        bool encontrada;
        const char *puerto;
    } casos[] = {{"", true, "COM2 "}, {"cocina", true, "COM2 "}, {"BARRA 1", true, "COM3 "},
                 {"Salon", false, ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        gRegComandera = RegComandera();
        bool encontrada = false;
        BuscaComandera(encontrada, QString::fromUtf8(c.nombre));
        EXPECT_EQ(encontrada, c.encontrada);
        if (c.encontrada) {
            EXPECT_EQ(gRegComandera.Puerto, QString::fromLatin1(c.puerto));
        }
    }
    // A short piece at the end is no record, and a missing file chooses nothing.
    writeConfig({registro("Caja01|vendedor", "Barra 1", "COM3")},
                registro("Caja01|vendedor", "Salon", "COM5").aBytes().left(909));
    bool encontrada = true;
    BuscaComandera(encontrada, QStringLiteral("Salon"));
    EXPECT_TRUE(encontrada);    // left as the caller gave it
    encontrada = false;
    BuscaComandera(encontrada, QStringLiteral("Salon"));
    EXPECT_FALSE(encontrada);
    QFile::remove(folder.filePath(QStringLiteral("Comanderas.cfg")));
    BuscaComandera(encontrada, QString());
    EXPECT_FALSE(encontrada);
}

TEST_F(ComanderaTest, KitchenTicketCarriesWhatIsStillToPrepare)
{
    PtyPair pty(tempDir.path());
    ASSERT_TRUE(pty.port.isOpen());
    installation(QStringLiteral("[Impresion]\nCOM3=") + pty.impresora + u'\n');
    RegComandera r = registro("Caja01|vendedor", "Cocina", "com3 ");
    r.ImprimeTexto1 = QStringLiteral("S");
    r.ImprimeComprobante = QStringLiteral("s");
    r.ImprimePie = QStringLiteral("S");
    r.TextoPie = QStringLiteral("Nunca en cocina");
    writeConfig({r});
    setting(QStringLiteral("NOMBRE"), QStringLiteral("Bar D'Angelo"));
    const QString largo = QStringLiteral("Milanesa con papas fritas y ensalada mixta de la casa");
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, transporte, IdVendedor, nombre, Importe) "
        "VALUES ('PE', '000100000020A', ' 12 ', ' 3', 'Mesa', 150);"
        "INSERT INTO V_TA_VENDEDORES VALUES ('3', 'Juan Carlos Pérez Rodríguez');"
        "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, talledefault, Pesable) VALUES "
        "('M1', 'Milanesa', 'C', 0), ('F1', 'Flan', 'c', 0), ('C1', 'Cerveza', 'B', 0), "
        "('P1', 'Pollo', 'CB', 1);"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdArticulo, Descripcion, Cantidad, "
        "Cantidadpreparada, Importe) VALUES "
        "('PE', '000100000020A', 'M1', '%1', 2.5, NULL, 10),"
        "('PE', '000100000020A', 'F1', 'Flan', 1, 1, 5),"
        "('PE', '000100000020A', 'C1', 'Cerveza', 2, 0, 3),"
        "('PE', '000100000020A', 'P1', 'Pollo', 0.75, 0, 20),"
        "('PE', '000100000020A', 'X9', 'Sin artículo', 1, 0, 1)")
                 .arg(largo));
    ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000020A"),
                       QStringLiteral("Comandera : cocina"), true, false);
    const QByteArray esperado = S(32, 1) + L("Bar D'Angelo") + S(0, 2) + L() + L("FECHA HORA")
        + L("MESA:12  Mozo:Juan Carlos P\xe9r") + S(0, 2) + L("PE 000100000020A")
        + L("2,50  " + largo.left(27).toLatin1()) + L("      " + largo.mid(27, 27).toLatin1())
        + L("0,75  Pollo") + L() + L() + S(32, 2) + L() + L() + L("** COCINA **") + L() + L()
        + L() + L() + L() + QByteArray("\x1dV\0", 3);
    EXPECT_EQ(sinHora(pty.received()), esperado);
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(ComanderaTest, PlainTicketWithPricesRoundsHalfToEven)
{
    PtyPair pty(tempDir.path());
    ASSERT_TRUE(pty.port.isOpen());
    installation(QStringLiteral("[Impresion]\nCOM12=") + pty.impresora + u'\n');
    RegComandera r = registro("Caja01|vendedor", "", "COM12");
    r.ImprimeCliente = QStringLiteral("S");
    r.ImprimePie = QStringLiteral("S");
    r.TextoPie = QStringLiteral(" Gracias ");
    r.CantidadAparte = QStringLiteral("S");
    writeConfig({r});
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, transporte, nombre, Importe) "
        "VALUES ('NP', '000100000021A', '4', ' Ana ', 1.245);"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, Descripcion, Cantidad, Importe) VALUES "
        "('NP', '000100000021A', 'Café', 1, 0.125), ('NP', '000100000021A', 'Medialuna', 3, 0.375)"));
    // The bare word asks for a printer of that name.
    r.Impresora = QStringLiteral("Comandera");
    writeConfig({r});
    const QByteArray esperado = S(0, 2) + L() + L("FECHA HORA") + L("MESA:4  Mozo:")
        + S(0, 0) + L("Ana") + L() + L() + S(0, 0) + L("[1,00 X $ 0,12]")
        + L("Caf\xe9                    $    0,12") + S(0, 0) + L("[3,00 X $ 0,38]")
        + L("Medialuna               $    1,12") + L() + L() + S(32, 2)
        + L("TOTAL $     1,24") + L() + L() + L() + S(0, 1) + L("Gracias") + L() + L() + L()
        + QByteArray("\x1dV\0", 3);
    ImprimeEnComandera(QStringLiteral("NP"), QStringLiteral("000100000021A"),
                       QStringLiteral("Comandera"), false, false);
    EXPECT_EQ(sinHora(pty.received()), esperado);
}

TEST_F(ComanderaTest, WithoutARecordOnlyTheMessage)
{
    PtyPair pty(tempDir.path());
    installation(QStringLiteral("[Impresion]\nCOM1=") + pty.impresora + u'\n');
    writeConfig({registro("otra|pc", "Barra 1", "COM1")});
    dialogs.answer(1);
    ImprimeEnComandera(QStringLiteral("NP"), QStringLiteral("000100000021A"),
                       QStringLiteral("Comandera : Barra 1"), false, true);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Aviso al operador!!! - 7"));
    EXPECT_TRUE(pty.received(200).isEmpty());
}

TEST(FmtImporteComandera, FitsTextAndAmount)
{
    EXPECT_EQ(FmtImporteComandera(QStringLiteral("Tornillo"), text::Currency::fromInteger(12), 33),
              QStringLiteral("Tornillo                $   12,00"));
    EXPECT_EQ(FmtImporteComandera(QStringLiteral("Una descripción muy larga que no entra"),
                                  text::Currency::fromString(QStringLiteral("1234.5")), 33),
              QStringLiteral("Una descripción muy larg$ 1234,50"));
}
