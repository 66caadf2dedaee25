#include "platform/report/definition.h"

namespace report {

QStringList Definition::tables() const
{
    QStringList out{from};
    for (const Join &j : joins)
        out << j.table;
    return out;
}

bool Definition::hasTable(const QString &table) const
{
    return tables().contains(table, Qt::CaseInsensitive);
}

std::vector<FieldRef> Definition::fields() const
{
    std::vector<FieldRef> out(groups.begin(), groups.end());
    for (const Band &b : bands) {
        if (b.when)
            b.when->collectFields(out);
        for (const Item &i : b.items) {
            if (i.when)
                i.when->collectFields(out);
            for (const TextTemplate::Piece &p : i.text.pieces())
                if (p.kind == TextTemplate::Piece::Field)
                    out.push_back(p.field);
            if (i.total != Item::NoTotal)
                out.push_back(i.totalField);
            if (i.totalBase.isValid())
                out.push_back(i.totalBase);
            if (i.pictureField.isValid())
                out.push_back(i.pictureField);
            for (const auto &link : i.links)
                out.push_back(link.first);
        }
    }
    return out;
}

} // namespace report
