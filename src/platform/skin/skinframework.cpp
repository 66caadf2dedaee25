/*
 * Keeps one loaded style sheet between LoadSkin and ApplyWindow, so a load has to succeed before a
 * window can be styled.
 */
#include "platform/skin/skinframework.h"

#include "platform/skin/skinfile.h"

#include <QWidget>

namespace skin {

SkinFramework::SkinFramework(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SkinFramework1"));
}

bool SkinFramework::LoadSkin(const QString &path, const QString &colourFile)
{
    const QString file = styleSheetPath(path, colourFile);
    const QString sheet = readStyleSheet(file);
    // An empty sheet counts as missing; dropping the earlier skin makes later ApplyWindow calls do
    // nothing.
    if (sheet.isEmpty()) {
        m_sheet.clear();
        m_file.clear();
        return false;
    }
    m_sheet = sheet;
    m_file = file;
    return true;
}

void SkinFramework::ApplyWindow(QWidget *window)
{
    if (window && !m_sheet.isEmpty())
        window->setStyleSheet(m_sheet);
}

} // namespace skin
