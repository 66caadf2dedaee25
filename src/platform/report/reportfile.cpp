#include "platform/report/reportfile.h"

#include "platform/report/document.h"
#include "platform/report/reporterror.h"
#include "platform/text/findfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace report {

namespace {

QString baseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 && fileName.size() - dot <= 5 ? fileName.left(dot) : fileName;
}

QString findIn(const QString &dir, const QString &base)
{
    if (dir.isEmpty())
        return {};
    const QDir d(dir);
    const QStringList names = d.entryList({u"*." + ReportExtension}, QDir::Files);
    for (const QString &n : names)
        if (QFileInfo(n).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return d.filePath(n);
    return {};
}

} // namespace

QString findReportFile(const QString &folder, const QString &nameOrPath)
{
    QString name = nameOrPath.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty())
        fail(ErrReportNotFound, QStringLiteral("No se indicó el reporte a imprimir"));
    const QString resolved = text::resolvePathNoCase(
        QFileInfo(name).isRelative() ? QDir(folder).filePath(name) : name);
    if (QFileInfo(resolved).isFile() && isDocumentFile(resolved))
        return resolved;
    const QFileInfo info(name);
    const QString base = baseName(info.fileName());
    QString found;
    if (name.contains(u'/'))
        found = findIn(text::resolvePathNoCase(info.isRelative() ? QDir(folder).filePath(info.path())
                                                                 : info.path()),
                       base);
    if (found.isEmpty())
        found = findIn(folder, base);
    if (found.isEmpty())
        fail(ErrReportNotFound, QStringLiteral("No se encuentra el reporte \"%1\"").arg(nameOrPath));
    return found;
}

namespace {

class Reader
{
public:
    explicit Reader(const QString &path)
        : m_path(path)
    {}

    [[noreturn]] void bad(const QString &what) const
    {
        fail(ErrBadReportFile, QStringLiteral("El reporte %1 no se puede leer: %2")
                                   .arg(QFileInfo(m_path).fileName(), what));
    }

    std::shared_ptr<Condition> condition(const QJsonValue &v, const QString &where) const
    {
        if (v.isUndefined() || v.isNull())
            return nullptr;
        if (!v.isString())
            bad(where + QStringLiteral(" debe ser un texto"));
        return Condition::parse(v.toString());
    }

    FieldRef field(const QJsonValue &v, const QString &where) const
    {
        const FieldRef f = FieldRef::parse(v.toString());
        if (!f.isValid())
            bad(QStringLiteral("%1 no es un campo {TABLA.COLUMNA}").arg(where));
        return f;
    }

    QRectF rect(const QJsonValue &v, const QString &where) const
    {
        const QJsonArray a = v.toArray();
        if (a.size() != 4)
            bad(where + QStringLiteral(" necesita cuatro números"));
        return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(),
                      a.at(3).toDouble());
    }

    QColor colour(const QJsonValue &v, QColor fallback) const
    {
        if (!v.isString())
            return fallback;
        const QColor c(v.toString());
        if (!c.isValid())
            bad(QStringLiteral("color desconocido \"%1\"").arg(v.toString()));
        return c;
    }

    FontSpec font(const QJsonObject &o) const
    {
        FontSpec f;
        f.family = o.value(u"family").toString(f.family);
        f.size = o.value(u"size").toDouble(f.size);
        f.bold = o.value(u"bold").toBool();
        f.italic = o.value(u"italic").toBool();
        return f;
    }

    ValueFormat format(const QJsonObject &o) const
    {
        ValueFormat f;
        f.decimals = o.value(u"decimals").toInt(-1);
        f.grouping = o.value(u"grouping").toBool(true);
        f.blankZero = o.value(u"blankZero").toBool();
        f.maxDecimals = o.value(u"maxDecimals").toInt(-1);
        f.unsignedNumber = o.value(u"unsigned").toBool();
        f.dateTime = o.value(u"date").toString() == u"datetime";
        return f;
    }

    Item item(const QJsonObject &o, const QString &where) const
    {
        Item it;
        it.when = condition(o.value(u"when"), where + QStringLiteral(" (when)"));
        it.color = colour(o.value(u"color"), Qt::black);
        it.fill = colour(o.value(u"fill"), QColor());
        it.lineWidth = o.value(u"width").toDouble(0.2);
        if (o.contains(u"text") || o.contains(u"sum") || o.contains(u"count")) {
            it.kind = ItemKind::Text;
            it.rect = rect(o.value(u"at"), where);
            if (o.contains(u"sum") || o.contains(u"count")) {
                it.total = o.contains(u"sum") ? Item::Sum : Item::Count;
                it.totalField = field(o.contains(u"sum") ? o.value(u"sum") : o.value(u"count"),
                                      where);
                if (o.contains(u"from")) {
                    if (it.total != Item::Sum)
                        bad(where + QStringLiteral(": \"from\" va con \"sum\""));
                    it.totalBase = field(o.value(u"from"), where);
                }
            } else {
                it.text = TextTemplate::parse(o.value(u"text").toString());
            }
            it.font = font(o.value(u"font").toObject());
            const QString align = o.value(u"align").toString(QStringLiteral("left"));
            it.align = (align == u"right"    ? Qt::AlignRight
                        : align == u"center" ? Qt::AlignHCenter
                                             : Qt::AlignLeft)
                | Qt::AlignVCenter;
            it.grow = o.value(u"grow").toBool();
            it.wrap = o.value(u"wrap").toBool() || it.grow;
            if (it.wrap)
                it.align = (it.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
            it.format = format(o.value(u"format").toObject());
        } else if (o.contains(u"line")) {
            it.kind = ItemKind::Line;
            const QRectF r = rect(o.value(u"line"), where);
            it.rect = QRectF(QPointF(r.x(), r.y()), QPointF(r.width(), r.height()));
        } else if (o.contains(u"box")) {
            it.kind = ItemKind::Box;
            it.rect = rect(o.value(u"box"), where);
        } else if (o.contains(u"picture")) {
            it.kind = ItemKind::Picture;
            it.rect = rect(o.value(u"at"), where);
            const QString p = o.value(u"picture").toString();
            if (p.trimmed().startsWith(u'{'))
                it.pictureField = field(p, where);
            else
                it.pictureFile = p;
        } else if (o.contains(u"subreport")) {
            it.kind = ItemKind::Subreport;
            it.rect = rect(o.value(u"at"), where);
            it.subreportSlot = o.value(u"subreport").toInt();
            if (it.subreportSlot < 1 || it.subreportSlot > 3)
                bad(where + QStringLiteral(": el sub-reporte va en la posición 1, 2 o 3"));
            for (const QJsonValue &l : o.value(u"links").toArray()) {
                const QJsonArray pair = l.toArray();
                it.links << qMakePair(field(pair.at(0), where), field(pair.at(1), where));
            }
        } else {
            bad(where + QStringLiteral(": objeto sin tipo (text, sum, count, line, box, picture "
                                       "o subreport)"));
        }
        return it;
    }

    NamedTotal namedTotal(const QString &name, const QJsonObject &o) const
    {
        const QString where = QStringLiteral("el total ") + name;
        NamedTotal t;
        t.name = name.trimmed().toUpper();
        if (o.contains(u"sum"))
            t.field = field(o.value(u"sum"), where);
        t.rows = condition(o.value(u"where"), where + QStringLiteral(" (where)"));
        const QJsonValue rate = o.value(u"rate");
        if (rate.isDouble())
            t.rate = rate.toDouble();
        else if (rate.isString())
            t.rateField = field(rate, where);
        if (o.contains(u"from"))
            t.base = field(o.value(u"from"), where);
        for (const QJsonValue &l : o.value(u"less").toArray())
            t.less << l.toString().trimmed().toUpper();
        t.unsignedBase = o.value(u"unsigned").toBool();
        t.round = o.value(u"round").toInt(-1);
        for (const QJsonValue &l : o.value(u"roundingInto").toArray())
            t.roundingInto << l.toString().trimmed().toUpper();
        for (const QString &into : t.roundingInto)
            if (!t.less.contains(into))
                bad(where + QStringLiteral(": \"roundingInto\" nombra ") + into
                    + QStringLiteral(", que no está en \"less\""));
        if (o.contains(u"roundingOf")) {
            if (!t.roundingInto.isEmpty())
                bad(where + QStringLiteral(": un total lleva \"roundingInto\" o \"roundingOf\""));
            for (const QJsonValue &l : o.value(u"roundingOf").toArray())
                t.roundingInto << l.toString().trimmed().toUpper();
            t.foldRounding = false;
        }
        const QString part = o.value(u"part").toString().trimmed();
        if (part.compare(u"rounding", Qt::CaseInsensitive) == 0)
            t.roundingPart = true;
        else if (!part.isEmpty())
            bad(where + QStringLiteral(": \"part\" es \"rounding\" o nada"));
        // Folded rounding is the rates': apart it has a line of its own to read.
        if (t.roundingPart && (t.roundingInto.isEmpty() || t.foldRounding))
            bad(where + QStringLiteral(": \"part\" va con \"roundingOf\""));
        if (t.field.isValid() == t.base.isValid())
            bad(where + QStringLiteral(": un total lleva \"sum\" o \"from\""));
        return t;
    }

    // Every name a total gives is a total, and none takes itself off, directly or through
    // another: a total reads those it names, and would have no value.
    void totalsNameTotals(const Definition &d) const
    {
        const auto total = [&d](const QString &name) {
            return d.namedTotal(FieldRef{QString(NamedTotal::table), name});
        };
        for (const NamedTotal &t : d.totals) {
            for (const QString &other : t.less)
                if (!total(other))
                    bad(QStringLiteral("el total %1 resta %2, que no es un total").arg(t.name, other));
            for (const QString &other : t.roundingInto)
                if (!total(other))
                    bad(QStringLiteral("el total %1 redondea %2, que no es un total").arg(t.name, other));
        }
        for (const NamedTotal &t : d.totals) {
            QStringList taken = t.less;
            QSet<const NamedTotal *> seen;
            while (!taken.isEmpty()) {
                const NamedTotal *other = total(taken.takeLast());
                if (other == &t)
                    bad(QStringLiteral("el total %1 se resta a sí mismo").arg(t.name));
                if (!seen.contains(other)) {
                    seen.insert(other);
                    taken << other->less;
                }
            }
        }
    }

    BandKind bandKind(const QString &name, const QString &where) const
    {
        static const QMap<QString, BandKind> kinds{
            {QStringLiteral("reportheader"), BandKind::ReportHeader},
            {QStringLiteral("pageheader"), BandKind::PageHeader},
            {QStringLiteral("groupheader"), BandKind::GroupHeader},
            {QStringLiteral("details"), BandKind::Details},
            {QStringLiteral("groupfooter"), BandKind::GroupFooter},
            {QStringLiteral("pagefooter"), BandKind::PageFooter},
            {QStringLiteral("reportfooter"), BandKind::ReportFooter}};
        const auto it = kinds.find(name.toLower());
        if (it == kinds.end())
            bad(QStringLiteral("%1: sección desconocida \"%2\"").arg(where, name));
        return *it;
    }

    Definition read(const QByteArray &json)
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) {
            const int line = json.left(error.offset).count('\n') + 1;
            bad(QStringLiteral("línea %1: %2").arg(line).arg(error.errorString()));
        }
        const QJsonObject root = doc.object();
        Definition d;
        d.path = m_path;
        d.name = QFileInfo(m_path).completeBaseName();
        d.title = root.value(u"title").toString(d.name);
        page(root.value(u"page").toObject(), d);
        const QJsonObject data = root.value(u"data").toObject();
        d.from = data.value(u"from").toString().trimmed();
        if (d.from.isEmpty())
            bad(QStringLiteral("falta la tabla principal (data.from)"));
        for (const QJsonValue &j : data.value(u"joins").toArray()) {
            const QJsonObject o = j.toObject();
            Join join;
            join.table = o.value(u"table").toString().trimmed();
            join.left = o.value(u"type").toString(QStringLiteral("left")).toLower() != u"inner";
            join.on = condition(o.value(u"on"), QStringLiteral("la unión con ") + join.table);
            if (join.table.isEmpty() || !join.on)
                bad(QStringLiteral("una unión necesita \"table\" y \"on\""));
            d.joins << join;
        }
        for (const QJsonValue &s : data.value(u"sort").toArray())
            d.sort << s.toString();
        const QJsonObject formulas = root.value(u"formulas").toObject();
        for (auto it = formulas.begin(); it != formulas.end(); ++it)
            d.formulas.insert(it.key().trimmed().toUpper(),
                              {it.key().trimmed(), it.value().toString()});
        for (const QJsonValue &g : root.value(u"groups").toArray())
            d.groups << field(g, QStringLiteral("un grupo"));
        const QJsonObject totals = root.value(u"totals").toObject();
        for (auto it = totals.begin(); it != totals.end(); ++it)
            d.totals << namedTotal(it.key(), it.value().toObject());
        totalsNameTotals(d);
        int n = 0;
        for (const QJsonValue &b : root.value(u"bands").toArray()) {
            const QJsonObject o = b.toObject();
            const QString where = QStringLiteral("sección %1").arg(++n);
            Band band;
            band.kind = bandKind(o.value(u"band").toString(), where);
            band.group = o.value(u"group").toInt(1);
            if ((band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter)
                && (band.group < 1 || band.group > d.groups.size()))
                bad(where + QStringLiteral(": el grupo %1 no existe").arg(band.group));
            band.height = o.value(u"height").toDouble(5);
            band.newPageAfter = o.value(u"newPageAfter").toBool();
            band.carry = o.value(u"carry").toBool();
            if (band.carry && band.kind != BandKind::PageHeader
                && band.kind != BandKind::PageFooter)
                bad(where + QStringLiteral(": \"carry\" solo en pageHeader o pageFooter"));
            band.when = condition(o.value(u"when"), where);
            int m = 0;
            for (const QJsonValue &i : o.value(u"items").toArray())
                band.items << item(i.toObject(),
                                   where + QStringLiteral(", objeto %1").arg(++m));
            d.bands << band;
        }
        checkFormulas(d);
        return d;
    }

    void page(const QJsonObject &o, Definition &d) const
    {
        const QJsonValue size = o.value(u"size");
        static const QMap<QString, QSizeF> named{{QStringLiteral("a4"), {210, 297}},
                                                 {QStringLiteral("a5"), {148, 210}},
                                                 {QStringLiteral("letter"), {215.9, 279.4}},
                                                 {QStringLiteral("legal"), {215.9, 355.6}}};
        if (size.isString()) {
            if (!named.contains(size.toString().toLower()))
                bad(QStringLiteral("tamaño de página desconocido \"%1\"").arg(size.toString()));
            d.pageSize = named.value(size.toString().toLower());
        } else if (size.isArray()) {
            d.pageSize = QSizeF(size.toArray().at(0).toDouble(), size.toArray().at(1).toDouble());
        }
        if (o.value(u"orientation").toString().toLower() == u"landscape")
            d.pageSize.transpose();
        const QJsonArray m = o.value(u"margins").toArray();
        if (m.size() == 4)
            d.margins = QMarginsF(m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble(),
                                  m.at(3).toDouble());
        if (d.pageSize.width() <= d.margins.left() + d.margins.right()
            || d.pageSize.height() <= d.margins.top() + d.margins.bottom())
            bad(QStringLiteral("los márgenes no dejan lugar en la página"));
    }

    // Every {@Name} the file prints must be one of its declared formulas.
    void checkFormulas(const Definition &d) const
    {
        for (const Band &b : d.bands)
            for (const Item &i : b.items)
                for (const TextTemplate::Piece &p : i.text.pieces())
                    if (p.kind == TextTemplate::Piece::Formula
                        && !d.formulas.contains(p.text.toUpper()))
                        fail(ErrUnknownFormula,
                             QStringLiteral("El reporte %1 usa la fórmula {@%2}, que no declara")
                                 .arg(d.name, p.text));
    }

private:
    QString m_path;
};

} // namespace

Definition parseReport(const QByteArray &json, const QString &path)
{
    return Reader(path).read(json);
}

Definition readReportFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(ErrReportNotFound, QStringLiteral("No se puede abrir el reporte %1").arg(path));
    return parseReport(file.readAll(), path);
}

} // namespace report
