// Times the code-search box from a keystroke in its text to the list on screen, typing search
// words one key at a time over 100,000 articles and 20,000 customers, against the same search
// statements opened bare through the database layer. Each word is typed in three rounds and
// each keystroke counts with its median, so one slow round on a busy machine does not decide.
#include "bench/support/benchdb.h"
#include "controls/codesearch/busquedacodigo.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdio>

namespace {

const char *const Palabras[] = {
    "TORNILLO", "TUERCA", "ARANDELA", "BULON", "CLAVO", "MECHA", "PINTURA", "LATEX",
    "ESMALTE", "CAÑO", "CODO", "CUPLA", "LLAVE", "CABLE", "TOMA", "FICHA", "LAMPARA",
    "CINTA", "SILICONA", "ADHESIVO", "LIJA", "PINCEL", "RODILLO", "MANGUERA", "CANILLA",
    "PERFIL", "CHAPA", "MALLA", "ALAMBRE", "BISAGRA"};
const char *const Atributos[] = {
    "GALVANIZADO", "ZINCADO", "NEGRO", "BLANCO", "ACERO", "BRONCE", "PVC", "HIERRO",
    "ALUMINIO", "INOXIDABLE", "MATE", "BRILLANTE", "REFORZADO", "FINO", "GRUESO"};
const char *const Nombres[] = {"JUAN", "MARIA", "CARLOS", "ANA", "JOSE", "LAURA", "PEDRO",
                               "SOFIA", "LUIS", "ELENA", "MIGUEL", "CLARA", "DIEGO", "ROSA"};
const char *const Apellidos[] = {"PEREZ", "GOMEZ", "RODRIGUEZ", "FERNANDEZ", "LOPEZ",
                                 "MARTINEZ", "GARCIA", "SANCHEZ", "ROMERO", "DIAZ", "ALVAREZ",
                                 "TORRES", "RUIZ", "SUAREZ", "CASTRO", "VARELA"};

template <size_t N>
const char *de(const char *const (&lista)[N], unsigned n)
{
    return lista[n % N];
}

void fill(const QString &file)
{
    unsigned semilla = 12345;
    const auto azar = [&semilla] {
        semilla = semilla * 1103515245u + 12345u;
        return semilla >> 8;
    };
    bench::insertRows(file, nullptr,
                      "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (?, ?)", 100000,
                      [&](sqlite3_stmt *art, int i) {
                          bench::bindText(art, 1, QByteArray::number(i).rightJustified(25, ' '));
                          bench::bindText(art, 2, QByteArray(de(Palabras, azar())) + ' '
                                                      + de(Atributos, azar()) + ' '
                                                      + QByteArray::number(azar() % 200) + " X "
                                                      + QByteArray::number(azar() % 90));
                      });
    bench::insertRows(file, nullptr,
                      "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES (?, ?)", 20000,
                      [&](sqlite3_stmt *cli, int i) {
                          bench::bindText(cli, 1, QByteArray::number(i).rightJustified(15, ' '));
                          bench::bindText(cli, 2, QByteArray(de(Apellidos, azar())) + ' '
                                                      + de(Nombres, azar()) + ' '
                                                      + de(Apellidos, azar()));
                      });
}

struct Medida
{
    QList<double> caja;
    QList<double> bare;
};

constexpr int Rondas = 3;

// Types each word one key at a time into a freshly opened box; for each keystroke the same
// statement the box ran is also opened bare.
Medida medir(const QString &conexion, const QString &tag, const QStringList &palabras)
{
    Medida m;
    QWidget form;
    form.resize(900, 600);
    auto *box = new BusquedaCodigo(&form);
    form.show();
    box->setGConnString(conexion);
    QString nombre = tag;
    box->BusquedaDisponible(nombre);
    box->show();
    for (const QString &palabra : palabras) {
        QList<QList<double>> caja(palabra.size());
        QList<QList<double>> bare(palabra.size());
        for (int ronda = 0; ronda < Rondas; ++ronda) {
            box->TxtBusqueda->clear();
            for (int i = 0; i < palabra.size(); ++i) {
                QElapsedTimer reloj;
                reloj.start();
                QTest::keyClick(box->TxtBusqueda, palabra.at(i).toLatin1());
                QCoreApplication::processEvents();
                caja[i] << bench::msSince(reloj);

                // The same statement, bare.
                QString x = box->TxtBusqueda->text();
                x.replace(u' ', u'%');
                const QString patron = DB_Dll::textLiteral(u'%' + x + u'%');
                const QString sql = QStringLiteral("SELECT TOP 100 ") + box->campoDescripcion()
                    + QStringLiteral(", ") + box->campoCodigo() + QStringLiteral(" FROM ")
                    + box->Tabla() + QStringLiteral(" WHERE (") + box->campoDescripcion()
                    + QStringLiteral(" LIKE ") + patron + QStringLiteral(" OR ")
                    + box->campoCodigo() + QStringLiteral(" LIKE ") + patron
                    + QStringLiteral(") ") + box->filtroTabla() + QStringLiteral(" ORDER BY ")
                    + box->campoDescripcion();
                bare[i] << bench::bareQueryMs(sql);
            }
        }
        for (int i = 0; i < palabra.size(); ++i) {
            m.caja << bench::median(caja[i]);
            m.bare << bench::median(bare[i]);
        }
    }
    return m;
}

void informar(const char *que, const Medida &m)
{
    const double p95 = bench::percentile(m.caja, 0.95);
    const double bare95 = bench::percentile(m.bare, 0.95);
    std::printf("%-34s keystrokes %3lld  p50 %6.1f  p95 %6.1f ms  (target p95 < 100)  "
                "bare statement p95 %6.1f  ratio %.2f\n",
                que, qlonglong(m.caja.size()), bench::percentile(m.caja, 0.5), p95, bare95,
                p95 / bare95);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    fill(file);
    if (!bench::openMainDatabase(file))
        return 1;
    const QString conexion = bench::connectionText(file);
    informar("100,000 articles (V_MA_ARTICULOS)",
             medir(conexion, QStringLiteral("V_MA_ARTICULOS"),
                   {QStringLiteral("tornillo zinc"), QStringLiteral("cano pvc"),
                    QStringLiteral("12 x 4"), QStringLiteral("latex blanco"),
                    QStringLiteral("9999")}));
    informar("20,000 customers (VT_CLIENTES)",
             medir(conexion, QStringLiteral("VT_CLIENTES"),
                   {QStringLiteral("perez juan"), QStringLiteral("garcia"),
                    QStringLiteral("sofia diaz"), QStringLiteral("1234"),
                    QStringLiteral("varela rosa")}));
    return 0;
}
