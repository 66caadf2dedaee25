// Where the command bar finds its icon files, which file fits an item's state, and the loading of
// an item's icon.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/iconfiles.h"
#include "controls/commandbar/modutilkepbar.h"
#include "platform/shell/shell.h"

QString UtilKep::ResolveIconFolder() const
{
    const QString configured = commandbar::EnsureBackslash(m_imageFolder);
    if (commandbar::folderExists(configured))
        return configured;
    static const QString subFolders[] = {
        QStringLiteral("img_menu"),
        QStringLiteral("imagenes/img_menu"),
        QStringLiteral("images/img_menu"),
    };
    // The module folder and the program folder are one folder here.
    const QString base = HostModuleFolder();
    for (const QString &subFolder : subFolders) {
        const QString folder = commandbar::findPathNoCase(base, subFolder);
        if (commandbar::folderExists(folder))
            return commandbar::EnsureBackslash(folder);
    }
    // Icons beside the program.
    if (commandbar::folderExists(base))
        return base;
    return base + QStringLiteral("img_menu/");
}

// The control lives in the executable, whose folder is the program folder.
QString UtilKep::HostModuleFolder() const
{
    return ModUtilKepBar::AddPathSeparator(shell::programFolder());
}

QString UtilKep::IconFileForState(int index) const
{
    if (index < 0 || index >= m_itemCount)
        return QString();
    const CommandItem &item = m_items.at(index);
    const bool usable = item.enabled && m_enabled;
    if (!item.disabledFile.isEmpty() && !usable)
        return item.disabledFile;
    if (!item.hoverFile.isEmpty() && usable && (index == m_hotItem || index == m_activeItem))
        return item.hoverFile;
    return item.iconFile;
}

void UtilKep::LoadItemIcon(int index)
{
    if (index < 0 || index >= m_itemCount)
        return;
    CommandItem &item = m_items[index];
    const QString file = item.iconFile.trimmed();
    if (file.isEmpty() || !commandbar::fileExists(file)) {
        item.hasIcon = false;
        SetBaseIcon(index);
        return;
    }
    if (file.toLower().endsWith(QLatin1String(".png"))) {
        // Drawn from the file at every paint of the item.
        item.picture = QImage();
        item.hasIcon = true;
        m_parts[index].icon = QImage();
        return;
    }
    const QImage picture = commandbar::LoadPictureFile(file);
    if (picture.isNull()) {
        item.hasIcon = false;
        SetBaseIcon(index);
        return;
    }
    item.picture = picture;
    item.hasIcon = true;
    m_parts[index].icon = QImage();
}

// The designed item boxes hold no picture, so an item without an icon file shows its background.
void UtilKep::SetBaseIcon(int index)
{
    if (index < 0 || index > m_itemCapacity)
        return;
    m_items[index].picture = QImage();
    m_parts[index].icon = QImage();
}
