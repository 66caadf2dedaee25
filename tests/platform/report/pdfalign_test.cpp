// Where a PDF reader finds right-aligned and centred texts: at their box's edge or centre, kerned
// pairs, accents and texts beyond Latin-1 alike.
#include "tests/platform/report/reportfixture.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// The lines of the first page as pdftotext -bbox-layout sees them: text, left and right (pt).
struct Linea
{
    QString texto;
    double izquierda = 0;
    double derecha = 0;
};

QList<Linea> lineas(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression linea(QStringLiteral(
        "<line xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>(.*?)</line>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression palabra(QStringLiteral("<word[^>]*>([^<]*)</word>"));
    QList<Linea> out;
    for (auto m = linea.globalMatch(html); m.hasNext();) {
        const auto l = m.next();
        QStringList palabras;
        for (auto w = palabra.globalMatch(l.captured(3)); w.hasNext();)
            palabras << w.next().captured(1);
        out.append({palabras.join(u' '), l.captured(1).toDouble(), l.captured(2).toDouble()});
    }
    return out;
}

double pt(double mm)
{
    return mm * 72 / 25.4;
}

} // namespace

TEST_F(ReportTest, AlignedTextsStandAtTheirBoxEdgeOrCentre)
{
    // Each text on a line of its own, in a box from 20 mm to 120 mm (page margin 10 mm).
    const char *textos[] = {"Total To Wa AV Yo", "LAVA TAWA 1.234,50", "Ñandú Árbol «Tú»",
                            "Ελλάδα Т", "x"};
    QByteArray items;
    int y = 0;
    for (const char *alineacion : {"right", "center"}) {
        for (const char *texto : textos) {
            items += (items.isEmpty() ? "" : ",\n") + QByteArray("{\"text\": \"") + texto
                + "\", \"at\": [10, " + QByteArray::number(y) + ", 100, 6], \"align\": \""
                + alineacion + "\", \"font\": {\"size\": 14}}";
            y += 8;
        }
    }
    writeReport(QStringLiteral("alinea.kqr"),
                R"({"title": "Alineados", "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "data": {"from": "CLIENTES"},
  "bands": [{"band": "reportHeader", "height": 90, "items": [)" + items + "]}]}");
    renderTo(request(QStringLiteral("alinea")), 31, path(QStringLiteral("alinea.pdf")));

    const QList<Linea> vistas = lineas(path(QStringLiteral("alinea.pdf")));
    ASSERT_EQ(vistas.size(), 2 * int(std::size(textos)));
    for (int i = 0; i < vistas.size(); ++i) {
        const Linea &l = vistas[i];
        SCOPED_TRACE(l.texto.toStdString());
        EXPECT_EQ(l.texto, QString::fromUtf8(textos[i % std::size(textos)]));
        if (i < int(std::size(textos)))
            EXPECT_NEAR(l.derecha, pt(120), 0.3);
        else
            EXPECT_NEAR((l.izquierda + l.derecha) / 2, pt(70), 0.3);
    }
}
