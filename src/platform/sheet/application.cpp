#include "platform/sheet/application.h"

#include "platform/shell/opener.h"
#include "platform/shell/shell.h"

namespace sheet {

Application::Application(const QString &folder)
    : m_folder(folder.isEmpty() ? shell::tempFolder() : folder)
{
}

Application::~Application() = default;

Workbook &Application::addWorkbook()
{
    m_book = std::make_unique<Workbook>(SheetsInNewWorkbook, m_folder);
    m_shown = false;
    return *m_book;
}

Workbook &Application::activeWorkbook()
{
    if (!m_book)
        throw Error(QStringLiteral("No hay un libro abierto"));
    return *m_book;
}

bool Application::show(QString *error)
{
    if (!Visible || !m_book || m_shown)
        return true;
    m_shown = true;
    QString path;
    if (!m_book->write(&path, error))
        return false;
    if (!shell::openDocument(path)) {
        if (error)
            *error = QStringLiteral("No hay un programa para abrir %1").arg(path);
        return false;
    }
    return true;
}

void Application::Quit()
{
    m_book.reset();
    Visible = false;
}

} // namespace sheet
