#include "platform/report/reportjob.h"

#include "platform/report/document.h"
#include "platform/report/formulalist.h"
#include "platform/report/layout.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"

#include "platform/ado/exception.h"

#include <QSet>

namespace report {

ReportJob::ReportJob(PrintRequest request)
    : m_request(std::move(request))
{}

ReportJob::~ReportJob() = default;

QHash<QString, QString> ReportJob::formulasFor(const Definition &d, QSet<QString> *used) const
{
    QHash<QString, QString> values;
    for (auto it = d.formulas.begin(); it != d.formulas.end(); ++it)
        values.insert(it.key(), it.value().second);
    for (const FormulaValue &f : parseFormulas(m_request.listFormulas))
        if (d.formulas.contains(f.name.toUpper()))
            values.insert(f.name.toUpper(), f.value);
    for (const FormulaValue &f : parseFormulas(m_request.callFormulas))
        if (d.formulas.contains(f.name.toUpper())) {
            values.insert(f.name.toUpper(), f.value);
            used->insert(f.name.toUpper());
        }
    return values;
}

void ReportJob::prepare()
{
    m_path = findReportFile(m_request.folder, m_request.report);
    if (isDocumentFile(m_path)) {
        m_document = true;
        readDocumentHead(m_path, &m_title, &m_pageSize);
        return;
    }
    m_definition = std::make_unique<Definition>(readReportFile(m_path));
    const Definition &d = *m_definition;
    m_title = d.title;
    m_pageSize = d.pageSize;
    QSet<QString> used;
    m_formulas = formulasFor(d, &used);
    const auto selection = Condition::parse(m_request.selection);
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name = m_request.subreports.value(slot - 1).trimmed();
        if (name.isEmpty())
            continue;
        Subreport sub;
        sub.definition = readReportFile(findReportFile(m_request.folder, name));
        sub.formulas = formulasFor(sub.definition, &used);
        m_subreports.emplace(slot, std::move(sub));
    }
    for (const FormulaValue &f : parseFormulas(m_request.callFormulas))
        if (!used.contains(f.name.toUpper()))
            fail(ErrUnknownFormula, QStringLiteral("El reporte %1 no tiene la fórmula %2")
                                        .arg(d.name, f.name));
    QueryPlan plan;
    plan.fields = d.fields();
    plan.selection = selection.get();
    plan.sortFields = m_request.sortFields;
    m_rows = runQuery(m_request.connection, d, plan);
    // The first pass counts the pages and reads every picture and sub-report.
    Layout layout(d, m_rows, m_formulas, [this](int slot, const Item &item, const QVariantList &v) {
        auto it = m_subreports.find(slot);
        if (it == m_subreports.end())
            return SubreportRows();
        return SubreportRows{&it->second.definition, &subreportRows(it->second, item, v),
                             it->second.formulas};
    });
    m_pages = layout.run(nullptr);
}

const DataTable &ReportJob::subreportRows(Subreport &sub, const Item &item,
                                          const QVariantList &values)
{
    QString key;
    for (const QVariant &v : values)
        key += v.toString() + QChar(0x1f);
    auto it = sub.rows.find(key);
    if (it != sub.rows.end())
        return it->second;
    QueryPlan plan;
    plan.fields = sub.definition.fields();
    for (qsizetype i = 0; i < item.links.size(); ++i)
        plan.equal << qMakePair(item.links.at(i).second, values.value(i));
    return sub.rows.emplace(key, runQuery(m_request.connection, sub.definition, plan))
        .first->second;
}

void ReportJob::render(PageSink &sink, int copies)
{
    sink.begin(m_title, m_pageSize);
    for (int c = 0; c < qMax(1, copies); ++c) {
        if (m_document) {
            readDocumentPages(m_path, sink);
            continue;
        }
        Layout layout(*m_definition, m_rows, m_formulas,
                      [this](int slot, const Item &item, const QVariantList &v) {
                          auto it = m_subreports.find(slot);
                          if (it == m_subreports.end())
                              return SubreportRows();
                          return SubreportRows{&it->second.definition,
                                               &subreportRows(it->second, item, v),
                                               it->second.formulas};
                      });
        layout.run(&sink, m_pages);
    }
    sink.finish();
}

} // namespace report
