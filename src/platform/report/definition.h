#pragma once

#include "platform/report/condition.h"
#include "platform/report/fieldref.h"
#include "platform/report/texttemplate.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace report {

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter,
                      ReportFooter };

struct FontSpec
{
    QString family = QStringLiteral("Liberation Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
};

// How a field's value becomes text (numbers and dates through the regional settings).
struct ValueFormat
{
    int decimals = -1;        // -1: as the value needs
    bool grouping = true;     // thousands separator
    bool blankZero = false;   // a zero prints as nothing
    bool dateTime = false;    // dates with their time
    // More than `decimals` when the value carries them, up to this many (-1: never more).
    int maxDecimals = -1;
    bool unsignedNumber = false; // a number prints without its sign
};

enum class ItemKind { Text, Line, Box, Picture, Subreport };

// One object of a band. Coordinates are millimetres from the band's top left corner; a line
// runs from rect's top left to its bottom right.
struct Item
{
    ItemKind kind = ItemKind::Text;
    QRectF rect;
    // Text
    TextTemplate text;
    FontSpec font;
    int align = 0; // Qt::Alignment
    bool wrap = false;
    // A wrapped text that needs more room than its box lengthens the box and its band.
    bool grow = false;
    ValueFormat format;
    enum Total { NoTotal, Sum, Count } total = NoTotal;
    FieldRef totalField;
    // A sum with a base prints the base field less the sum: what a voucher's total holds
    // beyond its lines, its taxes.
    FieldRef totalBase;
    // Lines and boxes
    double lineWidth = 0.2;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    // Pictures: a file of the report's folder or a binary field
    QString pictureFile;
    FieldRef pictureField;
    // Sub-reports: the slot (1 to 3) whose name is printed here, and the linked fields
    int subreportSlot = 0;
    QList<QPair<FieldRef, FieldRef>> links; // main field, sub-report field
    std::shared_ptr<Condition> when;
};

struct Band
{
    BandKind kind = BandKind::Details;
    int group = 0; // 1-based, group bands only
    double height = 5;
    bool newPageAfter = false; // what follows starts on a new page (not the report footer)
    // A page header or footer that prints only where a page break falls inside the innermost
    // group, its sums being that group's running totals up to the break: a voucher's amount
    // carried from one page to the next.
    bool carry = false;
    QList<Item> items;
    std::shared_ptr<Condition> when;
};

// A total the file names and prints or tests as {Total.NAME}: the sum of a field over the rows
// a condition lets in (every row without one), each row's value taken at a rate per cent when
// one is given (a number, or a field of the row), rounded when asked; or a base field less
// other named totals.
// Like the totals of objects, it runs over the group, page or report of where it is read.
struct NamedTotal
{
    QString name; // in capitals
    FieldRef field;
    std::shared_ptr<Condition> rows;
    double rate = -1; // -1: none
    FieldRef rateField;
    FieldRef base;
    bool unsignedBase = false; // the base taken without its sign
    QStringList less; // names in capitals
    int round = -1; // decimals a sum is rounded to (-1: none)
    // Totals whose rounding the rest may be: a rest of at most a cent for each of them that is
    // not zero (one cent per VAT rate) is rounding, and anything else is not (a perception, or
    // when negative a fault of the data). Folded, the rounding goes into them a cent each,
    // largest first, so that each stays within a cent of its base at its rate; not folded, it
    // stays apart for a line of its own.
    QStringList roundingInto; // names in capitals
    bool foldRounding = true;
    // The total reads the rest's rounding kept apart (zero when the rest is not rounding)
    // instead of the rest beyond it (zero when the rest is rounding).
    bool roundingPart = false;

    static constexpr QLatin1StringView table{"Total"};
};

struct Join
{
    QString table;
    bool left = true;
    std::shared_ptr<Condition> on;
};

struct Definition
{
    QString path;   // the file it was read from
    QString name;   // the file's name without folder and extension
    QString title;
    QSizeF pageSize{210, 297};
    QMarginsF margins{10, 10, 10, 10};
    QString from;
    QList<Join> joins;
    QStringList sort;          // "+{T.C}" / "-{T.C}", used when the caller gives none
    QList<FieldRef> groups;
    QList<Band> bands;
    QList<NamedTotal> totals;
    // Declared formulas: name in capitals -> {name as written, default value}
    QMap<QString, std::pair<QString, QString>> formulas;

    QStringList tables() const;
    // Every field the report prints, groups, totals, tests or links by, in order (the named
    // totals are none).
    std::vector<FieldRef> fields() const;
    bool hasTable(const QString &table) const;
    // The named total a reference stands for, null when it is a database field.
    const NamedTotal *namedTotal(const FieldRef &ref) const;
    // {Formula.NAME} in a `when` test reads the formula's value, so that a label can go with
    // a formula left empty.
    static bool isFormula(const FieldRef &ref);
};

} // namespace report
