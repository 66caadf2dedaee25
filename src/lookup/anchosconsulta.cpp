#include "lookup/anchosconsulta.h"

#include "lookup/carpetaconsultas.h"
#include "platform/text/findfile.h"
#include "platform/text/textfile.h"
#include "settings/globals.h"
#include "base/vornutil.h"

#include <QFileInfo>

namespace {

QString widthFile()
{
    return text::findFileNoCase(lookup::carpetaConsultas(), QStringLiteral("CONSULTASLEN.XQJ"));
}

// One field of a line written as the family writes its pairs ("name","widths"), from `at` up to
// the comma after it; `at` is left past that comma.
QString takeField(const QString &line, qsizetype &at)
{
    while (at < line.size() && line.at(at) == u' ')
        ++at;
    const bool quotedField = at < line.size() && line.at(at) == u'"';
    QString field;
    if (quotedField) {
        qsizetype close = line.indexOf(u'"', at + 1);
        if (close < 0)
            close = line.size();
        field = line.mid(at + 1, close - at - 1);
        at = close + 1;
    }
    qsizetype comma = line.indexOf(u',', at);
    if (comma < 0)
        comma = line.size();
    if (!quotedField)
        field = line.mid(at, comma - at).trimmed();
    at = comma + 1;
    return field;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

void GrabaAnchosConsulta(const QString &Tabla, const QString &Anchos)
{
    const QString path = widthFile();
    QStringList lines;
    if (QFileInfo::exists(path)) {
        bool readable = false;
        lines = text::readLines(path, &readable);
        // Rewriting what could not be read would lose every other lookup's widths.
        if (!readable)
            return;
    }
    QStringList kept;
    for (const QString &line : std::as_const(lines)) {
        qsizetype at = 0;
        if (!line.isEmpty() && takeField(line, at).compare(Tabla, Qt::CaseInsensitive) != 0)
            kept += line;
    }
    kept += quoted(Tabla) + u',' + quoted(Anchos);
    text::writeLines(path, kept);
}

namespace lookup {

void readWidths(const QString &tabla, QList<double> &anchos)
{
    const QString path = widthFile();
    if (!QFileInfo(path).isFile())
        return;
    const QString key = tabla.compare(u"Stk_ma_articulos", Qt::CaseInsensitive) == 0
        ? QStringLiteral("VT_MA_ARTICULOS") : tabla;
    const QStringList lines = text::readLines(path);
    for (const QString &line : lines) {
        qsizetype at = 0;
        if (takeField(line, at).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString rest = takeField(line, at);
        for (double &ancho : anchos) {
            const qsizetype bar = rest.indexOf(u'|');
            // A line short of widths ends the reading: later lines are not looked at.
            if (bar < 0)
                return;
            ancho = gUtil().TextoAImporte(rest.left(bar)).toDouble();
            rest.remove(0, bar + 1);
        }
    }
}

} // namespace lookup
