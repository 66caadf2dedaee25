// The item store of the command bar: slots, default sets, state setters and queries, the
// function-key map and the suspension of layout.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/iconfiles.h"

#include <stdexcept>

namespace {
// These two keys keep their check state in members of the bar instead of in their item slot.
// ClearItems resets the slots but not those members, so a reload through LoadDefaultItems leaves
// the state as it was.
const QString kImpresora = QStringLiteral("IMPRESORA");
const QString kCompartir = QStringLiteral("COMPARTIR");

struct DefaultItem
{
    const char *key;
    const char *caption;
    const char *tooltip;
};

// The rows stand in the same order as the slots of BuiltinIconSlot, so after LoadDefaultItems an
// item's index equals its icon slot, for example 6 for GRABAR. A row added or moved here needs the
// same change there to keep that match.
const DefaultItem kDefaultItems[] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

const DefaultItem kReportItems[] = {
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
};

const DefaultItem kSampleItems[] = {
    {"FILES", "Files", "Explorador"},
    {"SEARCH", "Search", "Busqueda"},
    {"GIT", "Source", "Control de codigo"},
    {"RUN", "Run", "Run y debug"},
    {"EXT", "Ext", "Extensiones"},
    {"AI", "AI", "Asistente"},
};

// Function keys (Windows key codes) and the item each one raises; Esc is handled apart.
struct FunctionKey
{
    int code;
    const char *key;
};

// Codes 113 to 117 are F2 to F6, and 121 is F10. Each code appears once, so at most one row can
// match in KeyAnalisis.
const FunctionKey kFunctionKeys[] = {
    {113, "GRABAR"}, {114, "NUEVO"}, {115, "REPORTE"},
    {116, "CONSULTAR"}, {117, "PLANILLA"}, {121, "BORRAR"},
};
} // namespace

// Maps a key to its position in the slot table, ignoring case and outer blanks. Some slots accept
// aliases: " caja " becomes "CAJA" and gives 11, the same as CAJERO. An empty or unknown key gives
// -1.
int UtilKep::BuiltinIconSlot(const QString &key)
{
    static const QStringList slots[] = {
        {QStringLiteral("NUEVO")},
        {QStringLiteral("BORRAR")},
        {QStringLiteral("REPORTE")},
        {QStringLiteral("CONSULTAR")},
        {QStringLiteral("PLANILLA")},
        {QStringLiteral("CANCELAR")},
        {QStringLiteral("GRABAR")},
        {QStringLiteral("CERRAR")},
        {QStringLiteral("CLIENTE")},
        {QStringLiteral("PEDIDO")},
        {QStringLiteral("REMITO")},
        {QStringLiteral("CAJERO"), QStringLiteral("CAJA")},
        {QStringLiteral("UNIDADNEGOCIO"), QStringLiteral("UNIDAD DE NEGOCIO"),
         QStringLiteral("CAMBIAR"), QStringLiteral("CHANGE")},
        {QStringLiteral("IMPORTAR")},
        {QStringLiteral("PROCESARIA"), QStringLiteral("PROCESAR IA"),
         QStringLiteral("PROCESAR CON IA"), QStringLiteral("PROCESAR CON I.A.")},
        {QStringLiteral("PANTALLA")},
        {QStringLiteral("IMPRESORA")},
        {QStringLiteral("COMPARTIR")},
        {QStringLiteral("AJUSTES")},
    };
    const QString wanted = key.trimmed().toUpper();
    for (int slot = 0; slot < int(std::size(slots)); ++slot) {
        if (slots[slot].contains(wanted))
            return slot;
    }
    return -1;
}

// AddDefaultItem takes an item's starting visibility from this list. Of the 19 default rows, these
// seven start visible and the rest stay hidden until SetItemVisible or AddItem shows them.
bool UtilKep::IsStandardKey(const QString &key)
{
    static const QStringList standard = {
        QStringLiteral("NUEVO"), QStringLiteral("BORRAR"), QStringLiteral("REPORTE"),
        QStringLiteral("CONSULTAR"), QStringLiteral("CANCELAR"), QStringLiteral("GRABAR"),
        QStringLiteral("CERRAR"),
    };
    return standard.contains(key.trimmed().toUpper());
}

// The setters and queries that take a tag find their item here. Case is ignored, but only the
// wanted key is trimmed, so stored keys must carry no outer blanks; AddItem trims before storing.
// The result is -1 for a blank or unknown key, and callers must test for it before indexing.
int UtilKep::FindItem(const QString &key) const
{
    const QString wanted = key.trimmed().toUpper();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < m_itemCount; ++i) {
        if (m_items.at(i).key.toUpper() == wanted)
            return i;
    }
    return -1;
}

// Here n is the highest index that must exist, not a count, which is why callers pass m_itemCount
// before adding. The list holds capacity + 1 slots: with capacity 18, indexes 0 to 18 are valid
// and all 19 default items fit without growth.
void UtilKep::EnsureItemCapacity(int n)
{
    if (n < 0)
        return;
    if (m_itemCapacity < 1) {
        const int capacity = n > 18 ? n : 18;
        m_items = QList<CommandItem>(capacity + 1);
        m_itemCapacity = capacity;
        EnsureItemParts(capacity);
        return;
    }
    if (n <= m_itemCapacity)
        return;
    // Growth goes 18, 37, 75 and so on until n fits. The limit is tested before anything is
    // resized, so a throw leaves both the list and the capacity unchanged.
    int capacity = m_itemCapacity;
    while (capacity < n) {
        if (2 * capacity + 1 > 32767)
            throw std::overflow_error("Overflow");
        capacity = 2 * capacity + 1;
    }
    m_items.resize(capacity + 1);
    m_itemCapacity = capacity;
    // Item code indexes m_parts with the same number as m_items, so the parts must grow along with
    // the items.
    EnsureItemParts(capacity);
}

void UtilKep::LoadDefaultItems()
{
    ClearItems();
    for (const DefaultItem &row : kDefaultItems) {
        AddDefaultItem(QString::fromUtf8(row.key), QString::fromUtf8(row.caption),
                       QString::fromUtf8(row.tooltip));
    }
    m_activeItem = -1;
    LayoutItems();
}

void UtilKep::AddDefaultItem(const QString &key, const QString &caption, const QString &tooltip)
{
    // Growth may move the list's storage, so it has to come before the reference to the new slot
    // is taken.
    EnsureItemCapacity(m_itemCount);
    CommandItem &item = m_items[m_itemCount++];
    item.key = key;
    item.caption = caption;
    item.tooltip = tooltip;
    item.visible = IsStandardKey(key);
    item.enabled = true;
    item.badge = 0;
}

// Fills the slots directly instead of going through AddDefaultItem, so all five report items are
// visible, even PANTALLA, which IsStandardKey would hide. Fields not set here keep the values of a
// fresh CommandItem.
void UtilKep::LoadDefaultItemsReportes()
{
    for (int i = 0; i <= m_itemCapacity; ++i) {
        m_items[i] = CommandItem();
        if (i < int(std::size(kReportItems))) {
            CommandItem &item = m_items[i];
            item.key = QString::fromUtf8(kReportItems[i].key);
            item.caption = QString::fromUtf8(kReportItems[i].caption);
            item.tooltip = QString::fromUtf8(kReportItems[i].tooltip);
            item.visible = true;
        }
    }
    m_itemCount = int(std::size(kReportItems));
    m_activeItem = -1;
    m_hotItem = -1;
    LayoutItems();
}

void UtilKep::ClearItems()
{
    // Spare slots are blanked as well, because AddItem sets neither badge nor attention on a new
    // item and relies on finding a clean slot. The capacity is kept for the next load.
    for (int i = 0; i <= m_itemCapacity; ++i)
        m_items[i] = CommandItem();
    m_itemCount = 0;
    m_activeItem = -1;
    m_hotItem = -1;
    LayoutItems();
}

void UtilKep::EnsureDefaultItems()
{
    if (m_itemCount < 1)
        LoadDefaultItems();
}

// Adds an item, or updates the one that already has this key. An update replaces the texts, shows
// the item again and reloads its icon, but keeps its enabled state, badge and attention. A blank
// tag changes nothing and returns false.
bool UtilKep::AddItem(const QString &BTag, const QString &BCaption, const QString &BToolTip,
                      bool bCheckable)
{
    if (BTag.trimmed().isEmpty())
        return false;
    int i = FindItem(BTag);
    const bool isNew = i < 0;
    if (isNew) {
        EnsureItemCapacity(m_itemCount);
        i = m_itemCount++;
    }
    CommandItem &item = m_items[i];
    item.key = BTag.trimmed();
    item.caption = BCaption;
    item.tooltip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    item.visible = true;
    if (isNew)
        item.enabled = true;
    // The folder is looked up on disk for each added item, whereas RefreshIcons looks it up once
    // for the whole bar.
    setItemIconFiles(i, ResolveIconFolder());
    LayoutItems();
    // Passing false also clears an earlier check mark, so adding an existing item again as not
    // checkable unchecks it.
    SetItemCheckable(item.key, bCheckable);
    return true;
}

// The item's three icon files from the icon folder, then its icon; no folder, no icon.
void UtilKep::setItemIconFiles(int i, const QString &folder)
{
    CommandItem &item = m_items[i];
    if (folder.isEmpty()) {
        item.iconFile.clear();
        item.hoverFile.clear();
        item.disabledFile.clear();
        item.hasIcon = false;
        SetBaseIcon(i);
        return;
    }
    const QString key = item.key.toUpper();
    item.iconFile = commandbar::IconFilePath(folder, key);
    item.hoverFile = commandbar::IconStateFilePath(folder, key, QStringLiteral("over"));
    item.disabledFile = commandbar::IconStateFilePath(folder, key, QStringLiteral("dis"));
    // LoadItemIcon reads item.iconFile, so the paths must be set first.
    LoadItemIcon(i);
}

bool UtilKep::SetItemIcon(const QString &, const QString &)
{
    return false;
}

void UtilKep::SetItemBadge(const QString &BTag, int nCount)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    // A negative count is stored as 0, so -3 gives the same badge as 0.
    m_items[i].badge = nCount < 0 ? 0 : nCount;
    RefreshItem(i);
}

void UtilKep::SetItemAttention(const QString &BTag, bool bAttention, int nColor)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    m_items[i].attention = bAttention;
    // A colour of -1 means keep the current one, so attention can be switched on and off without
    // losing its colour.
    if (nColor != -1)
        m_items[i].attentionColour = nColor;
    RefreshItem(i);
}

bool UtilKep::ItemAttention(const QString &BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items.at(i).attention;
}

void UtilKep::SetItemAviso(const QString &BTag, bool bAviso, int nColor)
{
    SetItemAttention(BTag, bAviso, nColor);
}

bool UtilKep::ItemAviso(const QString &BTag) const
{
    return ItemAttention(BTag);
}

void UtilKep::SetItemVisible(const QString &BTag, bool bVisible)
{
    const int i = FindItem(BTag);
    if (i < 0 || m_items.at(i).visible == bVisible)
        return;
    m_items[i].visible = bVisible;
    // A hidden item cannot stay active. Showing it again does not make it active; that takes
    // another SetActive.
    if (!bVisible && m_activeItem == i)
        m_activeItem = -1;
    LayoutItems();
}

bool UtilKep::ItemVisible(const QString &BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items.at(i).visible;
}

void UtilKep::SetItemEnabled(const QString &BTag, bool bEnabled)
{
    const int i = FindItem(BTag);
    if (i < 0 || m_items.at(i).enabled == bEnabled)
        return;
    m_items[i].enabled = bEnabled;
    // A disabled item must be neither active nor hot, since IconFileForState picks icons by those
    // indexes. Enabling it later restores neither.
    if (!bEnabled) {
        if (m_activeItem == i)
            m_activeItem = -1;
        if (m_hotItem == i)
            m_hotItem = -1;
    }
    RefreshItem(i);
}

bool UtilKep::ItemEnabled(const QString &BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items.at(i).enabled;
}

// A request for an unknown, hidden or disabled item is ignored, and the previous active item
// stays.
void UtilKep::SetActive(const QString &BTag)
{
    const int i = FindItem(BTag);
    if (i < 0 || !m_items.at(i).visible || !m_items.at(i).enabled)
        return;
    m_activeItem = i;
    LayoutItems();
}

bool UtilKep::ItemUsable(const QString &key) const
{
    const int i = FindItem(key);
    return i >= 0 && m_items.at(i).visible && m_items.at(i).enabled;
}

void UtilKep::KeyAnalisis(int KeyCode)
{
    // The bar's own Enabled is not consulted: hosts forward keys whatever the bar shows.
    QString key;
    // Esc cancels before it closes: with both items usable it raises CANCELAR, and CERRAR only
    // when CANCELAR is missing, hidden or disabled.
    if (KeyCode == 27) {
        if (ItemUsable(QStringLiteral("CANCELAR")))
            key = QStringLiteral("CANCELAR");
        else if (ItemUsable(QStringLiteral("CERRAR")))
            key = QStringLiteral("CERRAR");
    } else {
        for (const FunctionKey &functionKey : kFunctionKeys) {
            if (functionKey.code == KeyCode && ItemUsable(QString::fromUtf8(functionKey.key)))
                key = QString::fromUtf8(functionKey.key);
        }
    }
    // The signal carries the spelling used in this code, not the stored one: an item added as
    // "grabar" is reported as "GRABAR". With no usable item, nothing is emitted.
    if (!key.isEmpty())
        Q_EMIT click(key);
}

void UtilKep::LoadVSCodeSample()
{
    ClearItems();
    for (const DefaultItem &row : kSampleItems) {
        AddItem(QString::fromUtf8(row.key), QString::fromUtf8(row.caption),
                QString::fromUtf8(row.tooltip), false);
    }
}

void UtilKep::LoadIconsFromFolder(const QString &zFolder)
{
    // The folder is stored even if it does not exist; ResolveIconFolder then falls back to the
    // folders near the program.
    m_imageFolder = commandbar::EnsureBackslash(zFolder);
    RefreshIcons();
}

void UtilKep::RefreshIcons()
{
    const QString folder = ResolveIconFolder();
    for (int i = 0; i < m_itemCount; ++i)
        setItemIconFiles(i, folder);
    LayoutItems();
}

void UtilKep::SetItemCheckable(const QString &BTag, bool bCheckable)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    // The special keys are compared in upper case here and in the three index-based methods below.
    // All four must route a key to the same place, or a mark would be written in one and read from
    // another.
    const QString key = BTag.trimmed().toUpper();
    if (key == kImpresora) {
        m_impresoraCheckable = bCheckable;
        if (!bCheckable)
            m_impresoraChecked = false;
    } else if (key == kCompartir) {
        m_compartirCheckable = bCheckable;
        if (!bCheckable)
            m_compartirChecked = false;
    } else {
        m_items[i].checkable = bCheckable;
        if (!bCheckable)
            m_items[i].checked = false;
    }
    RefreshItem(i);
}

bool UtilKep::ItemCheckable(const QString &BTag) const
{
    return ItemCheckableAt(FindItem(BTag));
}

void UtilKep::SetItemChecked(const QString &BTag, bool bChecked)
{
    const int i = FindItem(BTag);
    // Marks are accepted only for checkable items. An unknown tag gives -1, which ItemCheckableAt
    // would also answer with false.
    if (i < 0 || !ItemCheckableAt(i))
        return;
    SetItemCheckedAt(i, bChecked);
    RefreshItem(i);
}

bool UtilKep::ItemChecked(const QString &BTag) const
{
    return ItemCheckedAt(FindItem(BTag));
}

bool UtilKep::ItemCheckableAt(int i) const
{
    if (i < 0 || i >= m_itemCount)
        return false;
    const QString key = m_items.at(i).key.toUpper();
    if (key == kImpresora)
        return m_impresoraCheckable;
    if (key == kCompartir)
        return m_compartirCheckable;
    return m_items.at(i).checkable;
}

bool UtilKep::ItemCheckedAt(int i) const
{
    if (i < 0 || i >= m_itemCount)
        return false;
    const QString key = m_items.at(i).key.toUpper();
    if (key == kImpresora)
        return m_impresoraChecked;
    if (key == kCompartir)
        return m_compartirChecked;
    return m_items.at(i).checked;
}

// Stores the mark without testing whether the item is checkable and without a refresh;
// SetItemChecked does both around this call.
void UtilKep::SetItemCheckedAt(int i, bool value)
{
    if (i < 0 || i >= m_itemCount)
        return;
    const QString key = m_items.at(i).key.toUpper();
    if (key == kImpresora)
        m_impresoraChecked = value;
    else if (key == kCompartir)
        m_compartirChecked = value;
    else
        m_items[i].checked = value;
}

// Calls nest: after two suspensions, only the second ResumeLayout can run the pending layout.
void UtilKep::SuspendLayout()
{
    ++m_layoutSuspended;
}

void UtilKep::ResumeLayout()
{
    // A surplus resume is harmless to the count, which never drops below zero here.
    if (m_layoutSuspended > 0)
        --m_layoutSuspended;
    if (m_layoutSuspended == 0 && m_layoutPending) {
        // The flag is cleared before the layout runs, so a request recorded during LayoutItems is
        // not wiped out afterwards.
        m_layoutPending = false;
        LayoutItems();
    }
}
