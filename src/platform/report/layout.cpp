/*
 * Turns the rows of a table into pages, walking them once and placing bands from top to bottom.
 * run opens a page; flow compares each row with the one before to close and open groups, and adds
 * it to the totals; emitBand measures a band, lets ensureRoom change the page if needed, and
 * places it. Flow holds what belongs to one report or sub-report, State what they share, such as
 * the page and the height reached. Without a sink the same walk just counts pages, and that count
 * can be given to another run.
 */
#include "platform/report/layout.h"

#include "platform/report/reporterror.h"
#include "platform/report/valueformat.h"
#include "platform/text/currency.h"
#include "platform/text/regional.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

// A running total of one field.
struct Accumulator
{
    // Each kind of value is summed in its own field, so that whole numbers and currency stay exact
    // as long as no double comes in.
    text::Currency currency;
    double number = 0;
    qint64 whole = 0;
    qint64 count = 0;
    bool anyCurrency = false;
    bool anyDouble = false;

    void add(const QVariant &v)
    {
        if (v.isNull() || !v.isValid())
            return;
        // Counted before the conversion, so a text that is no amount counts but adds nothing.
        ++count;
        if (v.userType() == qMetaTypeId<text::Currency>()) {
            anyCurrency = true;
            currency += v.value<text::Currency>();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            anyDouble = true;
            number += v.toDouble();
        } else if (v.typeId() == QMetaType::QString) {
            // Amounts written as text are in the regional form, as they print.
            bool ok = false;
            const text::Currency c = text::regional().parseCurrency(v.toString().trimmed(), &ok);
            if (ok) {
                anyCurrency = true;
                currency += c;
            }
        } else {
            whole += v.toLongLong();
        }
    }

    QVariant sum() const
    {
        // The kinds seen decide the result: 2 and a currency of 1.50 give a currency of 3.50, one
        // double makes it a double, and no values at all give a whole 0.
        if (anyDouble)
            return number + currency.toDouble() + double(whole);
        if (anyCurrency)
            return (currency + text::Currency::fromInteger(whole)).toVariant();
        return whole;
    }
};

using Totals = QHash<QString, Accumulator>;

// A base amount less a sum, in currency; nothing when the base is missing.
QVariant remainder(const QVariant &base, const QVariant &sum)
{
    bool okBase = false;
    const text::Currency b = text::Currency::fromVariant(base, &okBase);
    if (!okBase)
        return {};
    bool okSum = false;
    const text::Currency s = text::Currency::fromVariant(sum, &okSum);
    return (okSum ? b - s : b).toVariant();
}

} // namespace

struct Layout::Flow
{
    const Definition *def = nullptr;
    const DataTable *rows = nullptr;
    const QHash<QString, QString> *formulas = nullptr;
    double x = 0;
    bool main = true;
    std::vector<FieldRef> totalFields;
    std::vector<Totals> levels; // 0 report, 1..n groups, n+1 page, n+2 carried
    Totals beforeRow;           // the innermost group's totals before the current row
    // Pictures by the name written in the report. Each flow has its own, because names are
    // relative to the folder of its definition.
    QHash<QString, QImage> files;

    // Row -1 stands for a report without rows: its headers and footers still print, with empty
    // fields.
    QVariant value(int row, const FieldRef &f) const
    {
        return row < 0 ? QVariant() : f.part(rows->value(row, rows->column(f)));
    }
    // A field of the row, a named total at a level, or a formula's value.
    QVariant lookup(int row, int level, const FieldRef &f) const
    {
        // Formulas come first, then named totals, then columns, so a named total hides a column
        // written the same way.
        if (Definition::isFormula(f))
            return f.part(formulas->value(f.column.toUpper()));
        const NamedTotal *t = def->namedTotal(f);
        return t ? f.part(named(row, level, *t)) : value(row, f);
    }
    QVariant named(int row, int level, const NamedTotal &t) const
    {
        // raw leaves rounding out, and rest is built on raw as well; otherwise a total and the one
        // that gives it its rounding would call each other without end.
        QVariant v = raw(row, level, t);
        if (t.field.isValid()) {
            // The rounding another total's rest gave up to this one.
            for (const NamedTotal &other : def->totals)
                if (other.foldRounding && other.roundingInto.contains(t.name)) {
                    const Rest r = rest(row, level, other);
                    if (r.intoRounding)
                        v = (text::Currency::fromVariant(v) + r.shares.value(t.name)).toVariant();
                }
            return v;
        }
        if (t.roundingInto.isEmpty() || !v.isValid())
            return v;
        // A small rest shows in one place: of 0.01, the total with roundingPart gives 0.01 and the
        // plain one 0; with a larger rest it is the other way round. Together they always give the
        // rest.
        const Rest r = rest(row, level, t);
        if (t.roundingPart)
            return (r.intoRounding ? r.amount : text::Currency()).toVariant();
        return r.intoRounding ? text::Currency().toVariant() : r.amount.toVariant();
    }
    // A total as its rows or its base make it, before any rounding moves between totals.
    QVariant raw(int row, int level, const NamedTotal &t) const
    {
        // The sum is rounded here, not what each row adds, so rounding differences do not pile up
        // row by row. A negative round leaves the sum as it is.
        if (t.field.isValid()) {
            const QVariant sum = levels[level].value(totalKey(t)).sum();
            if (t.round < 0)
                return sum;
            return text::Currency::fromVariant(sum).rounded(t.round).toVariant();
        }
        bool ok = false;
        text::Currency rest = text::Currency::fromVariant(value(row, t.base), &ok);
        if (!ok)
            return {};
        if (t.unsignedBase && rest < text::Currency())
            rest = text::Currency() - rest;
        // From a base of 121.00 less 100.00 and 20.99, 0.01 is left. The names may lead to other
        // base totals, so they must not form a circle.
        for (const QString &other : t.less)
            rest = rest - text::Currency::fromVariant(raw(row, level, other));
        return rest.toVariant();
    }
    // Another total by the name a total gives it; nothing for a name that is none, which the
    // file's reading already refuses.
    QVariant raw(int row, int level, const QString &name) const
    {
        const NamedTotal *t = def->namedTotal({QString(NamedTotal::table), name});
        return t ? raw(row, level, *t) : QVariant();
    }
    struct Rest
    {
        text::Currency amount;
        bool intoRounding = false;
        QHash<QString, text::Currency> shares; // what each total takes of a folded rounding
    };
    // A base total's rest, and whether it is the rounding of its `roundingInto` totals: at most
    // a cent for each of them that is not zero.
    Rest rest(int row, int level, const NamedTotal &t) const
    {
        Rest r;
        r.amount = text::Currency::fromVariant(raw(row, level, t));
        const auto size = [](text::Currency c) { return c < text::Currency() ? -c : c; };
        std::vector<std::pair<text::Currency, QString>> rates;
        for (const QString &name : t.roundingInto) {
            const text::Currency c = text::Currency::fromVariant(raw(row, level, name));
            if (c != text::Currency())
                rates.emplace_back(size(c), name);
        }
        // Totals of 21.00 and 10.50 allow a rounding of at most 0.02. A rest of 0.02 gives each of
        // them 0.01, one of 0.01 goes to 21.00 alone, and 0.03 stays a rest. Totals of zero
        // neither raise the limit nor take a share.
        const text::Currency cent = text::Currency::fromRaw(text::Currency::Scale / 100);
        r.intoRounding = !rates.empty() && size(r.amount) <= cent * qint64(rates.size());
        if (!r.intoRounding)
            return r;
        // The largest totals take their cent first, equal ones in the order of roundingInto. The
        // shares get the sign of the rest back, so together they make exactly r.amount.
        std::stable_sort(rates.begin(), rates.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        text::Currency left = size(r.amount);
        for (const auto &[_, name] : rates) {
            const text::Currency share = qMin(left, cent);
            r.shares.insert(name, r.amount < text::Currency() ? -share : share);
            left -= share;
        }
        return r;
    }
    // The # keeps a named total apart from the TABLE.COLUMN keys held in the same hash.
    static QString totalKey(const NamedTotal &t) { return u'#' + t.name; }
    // What a row adds to a named total: its field, at the rate when there is one.
    QVariant share(int row, const NamedTotal &t) const
    {
        // add skips an empty value, so a row the condition leaves out is not counted either. The
        // condition reads columns of the row and not totals, which are still being built.
        if (t.rows && !t.rows->evaluate([&](const FieldRef &fr) { return value(row, fr); }))
            return {};
        const QVariant v = value(row, t.field);
        if (t.rate < 0 && !t.rateField.isValid())
            return v;
        // A rate field wins over the fixed rate; 200.00 at 10.5 gives 21.00.
        const double rate = t.rateField.isValid() ? number(value(row, t.rateField)) : t.rate;
        return text::Currency::fromDouble(number(v) * rate / 100).toVariant();
    }
    static double number(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QString)
            return text::regional().parseNumber(v.toString().trimmed());
        return text::Currency::fromVariant(v).toDouble();
    }
    // With two groups there are five levels: 3 is the page and 4 the carried one.
    int pageLevel() const { return int(levels.size()) - 2; }
    int carryLevel() const { return int(levels.size()) - 1; }
};

struct Layout::State
{
    PageSink *sink = nullptr;
    int totalPages = 0;
    int pageNumber = 0;
    bool pageOpen = false;
    // Set once something below the headers stands on the page. Until then ensureRoom does not
    // break, since a new page would offer no more room.
    bool pageHasBody = false;
    bool breakPending = false;
    double y = 0;
    double bottom = 0;
    // Counts placed bands over the entire run, not per page. Items take it along, and pageRows
    // tells bands apart by it.
    int line = 0;
    Page page;
    Flow *main = nullptr;
    // Field pictures by their bytes, shared by the main report and its sub-reports, since bytes do
    // not depend on a folder.
    QHash<QByteArray, QImage> blobs;
    // The running totals a break at this moment carries, null where it carries none.
    const Totals *carrySource = nullptr;
    bool carrying = false;
};

Layout::Layout(const Definition &definition, const DataTable &rows,
               QHash<QString, QString> formulas, SubreportSource subreports, QDate printDate)
    : m_def(definition)
    , m_rows(rows)
    , m_formulas(std::move(formulas))
    , m_subreports(std::move(subreports))
    , m_date(printDate)
{}

// Defined here, where State is complete, because m_state has to delete it.
Layout::~Layout() = default;

namespace {

// A field printed by several items, say as a sum and as a count, is listed once; a second entry
// would add each row twice.
std::vector<FieldRef> totalFieldsOf(const Definition &d)
{
    std::vector<FieldRef> out;
    QSet<QString> seen;
    for (const Band &b : d.bands)
        for (const Item &i : b.items)
            if (i.total != Item::NoTotal && !seen.contains(i.totalField.key())) {
                seen.insert(i.totalField.key());
                out.push_back(i.totalField);
            }
    return out;
}

// Footers whose condition may fail are counted too, so the body has the same room on each page.
double footerHeight(const Definition &d)
{
    double h = 0;
    for (const Band &b : d.bands)
        if (b.kind == BandKind::PageFooter)
            h += b.height;
    return h;
}

} // namespace

int Layout::run(PageSink *sink, int totalPages)
{
    m_state = std::make_unique<State>();
    m_state->sink = sink;
    m_state->totalPages = totalPages;
    Flow f;
    f.def = &m_def;
    f.rows = &m_rows;
    f.formulas = &m_formulas;
    f.x = m_def.margins.left();
    f.totalFields = totalFieldsOf(m_def);
    f.levels.resize(m_def.groups.size() + 3);
    // startPage and endPage print the main report's bands through this pointer, so it must be set
    // before the first page.
    m_state->main = &f;
    startPage(m_rows.rowCount() ? 0 : -1);
    flow(f);
    endPage(m_rows.rowCount() - 1);
    const int pages = m_state->pageNumber;
    m_state.reset();
    return pages;
}

void Layout::flow(Flow &f)
{
    const Definition &d = *f.def;
    const int n = int(d.groups.size());
    const int count = f.rows->rowCount();
    auto bands = [&](BandKind kind, int group, int row, int level) {
        for (const Band &b : d.bands)
            if (b.kind == kind && (group == 0 || b.group == group))
                emitBand(f, b, row, level);
    };
    // A group's footers (its totals) go to the next page whole, never split from each other.
    auto footers = [&](int group, int row) {
        // Measured together and given room once; the emitBand calls below then find the room
        // there, unless the footers are taller than a page.
        double height = 0;
        for (const Band &b : d.bands)
            if (b.kind == BandKind::GroupFooter && b.group == group)
                height += bandHeight(f, b, row, group);
        if (height > 0) {
            // Moved whole, they carry the group's amount: every row of it is above.
            if (f.main && m_state->main == &f)
                m_state->carrySource = &f.levels[n];
            ensureRoom(height, row);
            m_state->carrySource = nullptr;
        }
        bands(BandKind::GroupFooter, group, row, group);
    };
    // A sub-report's header prints here; the main report's is printed by startPage, above the
    // first page header.
    if (!f.main)
        bands(BandKind::ReportHeader, 0, count ? 0 : -1, 0);
    std::vector<int> groupColumns;
    for (const FieldRef &g : d.groups)
        groupColumns.push_back(f.rows->column(g));
    for (int r = 0; r < count; ++r) {
        // The outermost group that begins at this row: 1 on the first row, n + 1 when none does.
        // If group 1 of 2 changes, group 2 closes, then 1, and both open again from the outside
        // in, even when group 2 has the same value as before.
        int changed = r == 0 ? 1 : n + 1;
        for (int g = 0; r > 0 && g < n; ++g)
            if (f.rows->value(r, groupColumns[g]) != f.rows->value(r - 1, groupColumns[g])) {
                changed = g + 1;
                break;
            }
        // The closing groups print with the last row that belonged to them, and before their
        // totals are cleared below.
        if (r > 0)
            for (int g = n; g >= changed; --g)
                footers(g, r - 1);
        for (int g = changed; g <= n; ++g) {
            f.levels[g].clear();
            bands(BandKind::GroupHeader, g, r, g);
        }
        // If this row's details do not fit, the page ends without them, so the amount carried over
        // must leave the row out.
        if (n > 0)
            f.beforeRow = f.levels[n];
        for (const FieldRef &t : f.totalFields) {
            const QVariant v = f.value(r, t);
            // The carried level is left out: ensureRoom fills it by copying when a page breaks.
            for (int l = 0; l < f.carryLevel(); ++l)
                f.levels[l][t.key()].add(v);
        }
        for (const NamedTotal &t : d.totals)
            if (t.field.isValid()) {
                const QVariant v = f.share(r, t);
                for (int l = 0; l < f.carryLevel(); ++l)
                    f.levels[l][Flow::totalKey(t)].add(v);
            }
        // Printed after the row was added, so a total in a detail band is a running one that
        // includes its own row.
        bands(BandKind::Details, 0, r, n);
    }
    for (int g = n; g >= 1 && count > 0; --g)
        footers(g, count - 1);
    bands(BandKind::ReportFooter, 0, count - 1, 0);
}

void Layout::ensureRoom(double height, int row)
{
    State &s = *m_state;
    const bool pending = s.breakPending;
    // Cleared first, because startPage places bands and comes back here; a break still pending
    // would be taken again.
    s.breakPending = false;
    // On a page without body a band stays even if it is too tall, or new pages would follow
    // without end. The tolerance absorbs rounding in the added heights.
    if ((pending || s.y + height > s.bottom + 1e-6) && s.pageHasBody) {
        // A page full in the middle of a group carries the group's amount to the next one.
        s.carrying = !pending && s.carrySource != nullptr;
        // Copied before endPage, so that the closing footer and the next page's header read the
        // same amount. Placing that header also resets carrySource.
        if (s.carrying)
            s.main->levels[s.main->carryLevel()] = *s.carrySource;
        endPage(row);
        startPage(row);
        s.carrying = false;
    }
}

double Layout::bandHeight(Flow &f, const Band &band, int row, int level)
{
    if (band.when
        && !band.when->evaluate([&](const FieldRef &fr) { return f.lookup(row, level, fr); }))
        return 0;
    return band.height + placeItems(f, band, row, level, m_state->y, false);
}

void Layout::emitBand(Flow &f, const Band &band, int row, int level)
{
    if (band.when
        && !band.when->evaluate([&](const FieldRef &fr) { return f.lookup(row, level, fr); }))
        return;
    State &s = *m_state;
    // A break asked for by the band before it does not send the report footer to a page of its
    // own.
    if (band.kind == BandKind::ReportFooter && f.main)
        s.breakPending = false;
    const double height = band.height + placeItems(f, band, row, level, s.y, false);
    // Where the group's rows stand when this band would break the page.
    const int groups = int(f.def->groups.size());
    s.carrySource = nullptr;
    // Sub-reports carry nothing. A detail's row is already in the totals, so the copy from before
    // it is used; at a footer all rows of the group are above, and the totals hold as they stand.
    if (&f == s.main && groups > 0) {
        if (band.kind == BandKind::Details)
            s.carrySource = &f.beforeRow;
        else if (band.kind == BandKind::GroupFooter)
            s.carrySource = &f.levels[groups];
    }
    ensureRoom(height, row);
    s.carrySource = nullptr;
    // Read after ensureRoom, which may have moved y to a new page.
    const double top = s.y;
    ++s.line;
    placeItems(f, band, row, level, top, true);
    s.y = qMax(s.y, top + height);
    s.pageHasBody = true;
    // Sub-reports flow below their place in the band, breaking pages as they need.
    for (const Item &item : band.items) {
        if (item.kind != ItemKind::Subreport)
            continue;
        QVariantList linkValues;
        for (const auto &link : item.links)
            linkValues << f.value(row, link.first);
        const SubreportRows sub = m_subreports ? m_subreports(item.subreportSlot, item, linkValues)
                                               : SubreportRows();
        if (!sub.definition)
            continue;
        // The inner flow points into sub for its formulas, so sub has to live until flow returns.
        Flow inner;
        inner.def = sub.definition;
        inner.rows = sub.rows;
        inner.formulas = &sub.formulas;
        inner.x = f.x + item.rect.x();
        inner.main = false;
        inner.totalFields = totalFieldsOf(*sub.definition);
        inner.levels.resize(sub.definition->groups.size() + 3);
        // Back to the place inside the band. On one page, with the band from 50 to 70, a
        // sub-report ending at 62 lets the next band start at 70, and one ending at 90 at 90.
        s.y = top + item.rect.y();
        flow(inner);
        s.y = qMax(s.y, top + height);
    }
    // Just a mark: the break comes when another band asks for room, so a report that ends here
    // gets no empty page.
    if (band.newPageAfter)
        s.breakPending = true;
}

QImage Layout::picture(const Flow &f, const Item &item, int row)
{
    if (!item.pictureFile.isEmpty()) {
        const auto cached = f.files.constFind(item.pictureFile);
        if (cached != f.files.constEnd())
            return *cached;
        const QString path = QDir(QFileInfo(f.def->path).absolutePath())
                                 .filePath(QString(item.pictureFile).replace(u'\\', u'/'));
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            fail(ErrBadPicture, QStringLiteral("No se puede leer la imagen %1 del reporte %2 (%3)")
                                    .arg(item.pictureFile, f.def->name, reader.errorString()));
        const_cast<Flow &>(f).files.insert(item.pictureFile, image);
        return image;
    }
    const QVariant v = f.value(row, item.pictureField);
    const QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty())
        return {};
    // Equal bytes give the same QImage, whose copies share a cacheKey, so a sink can recognise a
    // repeated picture.
    State &s = *m_state;
    const auto cached = s.blobs.constFind(bytes);
    if (cached != s.blobs.constEnd())
        return *cached;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        fail(ErrBadPicture, QStringLiteral("El campo %1 del reporte %2 no tiene una imagen legible")
                                .arg(item.pictureField.text(), f.def->name));
    s.blobs.insert(bytes, image);
    return image;
}

// Called first with place false, to return how much taller the band must be, and later with place
// true, to put its items on the page. Items below a growing text keep their place; just the end of
// the band moves down.
double Layout::placeItems(Flow &f, const Band &band, int row, int level, double top, bool place)
{
    State &s = *m_state;
    const bool drawing = s.sink != nullptr && place;
    const auto fieldValue = [&](const FieldRef &fr) { return f.lookup(row, level, fr); };
    double extra = 0;
    for (const Item &item : band.items) {
        if (item.kind == ItemKind::Subreport)
            continue;
        if (item.when && !item.when->evaluate(fieldValue))
            continue;
        if (!place) {
            if (item.grow) {
                // A 5 mm box whose text needs 12.4 asks for 7.4 more. The largest such need
                // counts, and a short text never makes the band smaller.
                const double needed = wrappedHeight(itemText(f, item, row, level), item);
                extra = qMax(extra, needed - item.rect.height());
            }
            continue;
        }
        if (item.kind == ItemKind::Picture) {
            // Read even without a sink, so an unreadable picture also stops a run that just counts
            // pages.
            const QImage image = picture(f, item, row);
            if (!drawing || image.isNull())
                continue;
            PageItem p;
            p.kind = ItemKind::Picture;
            p.rect = item.rect.translated(f.x, top);
            p.image = image;
            p.band = band.kind;
            p.line = s.line;
            s.page.items.append(std::move(p));
            continue;
        }
        if (!drawing)
            continue;
        PageItem p;
        p.kind = item.kind;
        p.rect = item.rect.translated(f.x, top);
        p.band = band.kind;
        p.line = s.line;
        p.lineWidth = item.lineWidth;
        p.color = item.color;
        p.fill = item.fill;
        if (item.kind == ItemKind::Text) {
            p.font = item.font;
            p.align = item.align;
            p.wrap = item.wrap;
            p.text = itemText(f, item, row, level, &p.value);
            if (item.grow)
                p.rect.setHeight(qMax(p.rect.height(), wrappedHeight(p.text, item)));
        }
        s.page.items.append(std::move(p));
    }
    return extra;
}

QString Layout::itemText(const Flow &f, const Item &item, int row, int level, QVariant *value) const
{
    const State &s = *m_state;
    QVariant own;
    QVariant &v = value ? *value : own;
    if (item.total != Item::NoTotal) {
        const Accumulator a = f.levels[level].value(item.totalField.key());
        v = item.total == Item::Sum ? a.sum() : QVariant(a.count);
        if (item.totalBase.isValid())
            v = remainder(f.value(row, item.totalBase), v);
        return formatValue(v, item.format);
    }
    QString text;
    for (const TextTemplate::Piece &piece : item.text.pieces()) {
        switch (piece.kind) {
        case TextTemplate::Piece::Literal:
            text += piece.text;
            break;
        case TextTemplate::Piece::Field:
            text += formatValue(f.lookup(row, level, piece.field), item.format);
            break;
        case TextTemplate::Piece::Formula:
            text += formatValue(f.formulas->value(piece.text.toUpper()), item.format);
            break;
        case TextTemplate::Piece::Page:
            text += QString::number(s.pageNumber);
            break;
        case TextTemplate::Piece::Pages:
            // Without a known count the current page number stands in for it.
            text += s.totalPages > 0 ? QString::number(s.totalPages)
                                     : QString::number(s.pageNumber);
            break;
        case TextTemplate::Piece::Date:
            text += text::regional().formatDate(m_date);
            break;
        }
    }
    // A text that mixes a label and a field has no single value, so v stays empty and the
    // spreadsheet writes the printed text.
    if (const FieldRef *only = item.text.soleField())
        v = f.lookup(row, level, *only);
    return text;
}

// The height a wrapped text takes in its box's width, measured as the page painter draws it,
// in millimetres. Measured a little narrower than drawn, so that the box never falls a line
// short of what the painter wraps.
double Layout::wrappedHeight(const QString &text, const Item &item)
{
    if (text.isEmpty())
        return 0;
    constexpr double dotsPerMm = 20;
    QFont font(item.font.family);
    // For 10 points this is 10 * 25.4 / 72 * 20 = 70.6, so 71 pixels. Qt accepts no pixel size
    // below 1.
    font.setPixelSize(qMax(1, qRound(item.font.size * 25.4 / 72.0 * dotsPerMm)));
    font.setBold(item.font.bold);
    font.setItalic(item.font.italic);
    const QFontMetricsF metrics(font);
    const QRectF box(0, 0, (item.rect.width() - 0.5) * dotsPerMm, 1e6);
    return metrics.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).height()
        / dotsPerMm
        + 0.5;
}

void Layout::startPage(int row)
{
    State &s = *m_state;
    ++s.pageNumber;
    s.page = Page();
    s.page.number = s.pageNumber;
    s.page.size = m_def.pageSize;
    s.pageOpen = true;
    s.pageHasBody = false;
    s.y = m_def.margins.top();
    // With a page of 297 mm, a bottom margin of 10 and footers of 12, the body ends at 275.
    s.bottom = m_def.pageSize.height() - m_def.margins.bottom() - footerHeight(m_def);
    Flow &f = *s.main;
    // Page totals begin again here, while those of the groups and the report run on.
    f.levels[f.pageLevel()].clear();
    if (s.pageNumber == 1)
        for (const Band &b : m_def.bands)
            if (b.kind == BandKind::ReportHeader)
                emitBand(f, b, row, 0);
    // Carry headers print only after a break inside a group and read the carried level; the others
    // read the report total reached so far.
    for (const Band &b : m_def.bands)
        if (b.kind == BandKind::PageHeader && (!b.carry || s.carrying))
            emitBand(f, b, row, b.carry ? f.carryLevel() : 0);
    // emitBand has set the flag for the headers, but they are not body: a band that does not fit
    // below them must not break again.
    s.pageHasBody = false;
}

void Layout::endPage(int row)
{
    State &s = *m_state;
    if (!s.pageOpen)
        return;
    s.pageOpen = false;
    Flow &f = *s.main;
    // Footers stand at the foot of the page however short the body is.
    s.y = m_def.pageSize.height() - m_def.margins.bottom() - footerHeight(m_def);
    const double keep = s.bottom;
    s.bottom = m_def.pageSize.height();
    for (const Band &b : m_def.bands)
        if (b.kind == BandKind::PageFooter) {
            if (b.carry && !s.carrying)
                continue;
            const int level = b.carry ? f.carryLevel() : f.pageLevel();
            if (b.when && !b.when->evaluate([&](const FieldRef &fr) {
                    return f.lookup(row, level, fr);
                }))
                continue;
            ++s.line;
            // Placed directly and not through emitBand, which would ask for room and could begin a
            // new page while this one is closing.
            placeItems(f, b, row, level, s.y, true);
            s.y += b.height;
        }
    s.bottom = keep;
    // The sink gets the page once its footers are on it, and must take what it needs before the
    // items are cleared.
    if (s.sink)
        s.sink->addPage(s.page);
    s.page.items.clear();
}

} // namespace report
