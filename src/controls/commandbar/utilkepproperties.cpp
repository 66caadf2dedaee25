// The look and layout properties of the command bar and its design data: new-control values,
// loading and saving, and the change notices.
#include "controls/commandbar/utilkep.h"

#include "controls/commandbar/barunits.h"
#include "controls/commandbar/iconfiles.h"
#include "controls/commandbar/modutilkepbar.h"
#include "controls/commandbar/propertybag.h"
#include "controls/commandbar/variantbool.h"
#include "platform/shell/shell.h"

using commandbar::rgb;

namespace {
constexpr float kMinimumItemHeight = 480;
// A gap may be negative to pull the items together, but not below this.
constexpr float kMinimumGap = -300;
constexpr int kDefaultIconPx = 42;
// Read defaults that are not written defaults as well.
constexpr float kReadItemHeight = 600;
// Marks a gap key as missing from the bag; a stored 32767 therefore counts as missing too.
constexpr float kGapUnset = 32767;

// The design-data keys of the item states: prefix as read, prefix as written, item key.
struct ItemStateKey
{
    // Kept apart from the written prefix because one row differs: CONSULTAR is read as "Consultar"
    // and written as "consultar".
    const char *readPrefix;
    const char *writePrefix;
    const char *key;
};

// Reading and writing both walk this table, so an item's Enabled and Visible states are loaded and
// saved only if it has a row here.
const ItemStateKey kItemStateKeys[] = {
    {"Nuevo", "Nuevo", "NUEVO"},
    {"Borrar", "Borrar", "BORRAR"},
    {"Reporte", "Reporte", "REPORTE"},
    {"Consultar", "consultar", "CONSULTAR"},
    {"Planilla", "Planilla", "PLANILLA"},
    {"Cancelar", "Cancelar", "CANCELAR"},
    {"Grabar", "Grabar", "GRABAR"},
    {"Cerrar", "Cerrar", "CERRAR"},
    {"Cliente", "Cliente", "CLIENTE"},
    {"Pedido", "Pedido", "PEDIDO"},
    {"Remito", "Remito", "REMITO"},
    {"Cajero", "Cajero", "CAJERO"},
    {"Caja", "Caja", "CAJA"},
    {"UnidadNegocio", "UnidadNegocio", "UNIDADNEGOCIO"},
    {"Importar", "Importar", "IMPORTAR"},
    {"ProcesarIA", "ProcesarIA", "PROCESARIA"},
    {"Pantalla", "Pantalla", "PANTALLA"},
    {"Impresora", "Impresora", "IMPRESORA"},
    {"Compartir", "Compartir", "COMPARTIR"},
    {"Ajustes", "Ajustes", "AJUSTES"},
    {"Cambiar", "Cambiar", "CAMBIAR"},
    {"Change", "Change", "CHANGE"},
    {"Caus", "Caus", "CAUS"},
};

// Gives a value and its default the same 16-bit type in the bag. Numbers beyond 32767 do not fit.
QVariant int16(int value)
{
    return QVariant::fromValue(qint16(value));
}
} // namespace

void UtilKep::notify(const QString &name)
{
    Q_EMIT propertyChanged(name);
}

// The common body of most setters: store, lay out, then notify, so a listener finds the bar
// already arranged unless layout is suspended. An unchanged value is not filtered out. T is
// deduced from both field and value, so callers must pass exactly the field's type.
template <typename T>
void UtilKep::storeLaidOut(T &field, const T &value, const QString &name)
{
    field = value;
    LayoutItems();
    notify(name);
}

// Three properties share m_showCaptions, and each setter announces only the name it was called by.
void UtilKep::setShowCaptions(bool value)
{
    storeLaidOut(m_showCaptions, value, QStringLiteral("ShowCaptions"));
}

void UtilKep::setMostrarTitulo(bool value)
{
    storeLaidOut(m_showCaptions, value, QStringLiteral("MostrarTitulo"));
}

void UtilKep::setConTitulo(const QVariant &value)
{
    storeLaidOut(m_showCaptions, commandbar::toBoolean(value), QStringLiteral("ConTitulo"));
}

// Choosing a direction by hand also ends the automatic choice; otherwise LayoutItems would go on
// deciding from the control's size and ignore the value.
void UtilKep::setHorizontal(bool value)
{
    m_horizontal = value;
    m_autoOrientacion = false;
    LayoutItems();
    notify(QStringLiteral("Horizontal"));
}

void UtilKep::setModoHorizontal(bool value)
{
    m_horizontal = value;
    m_autoOrientacion = false;
    LayoutItems();
    notify(QStringLiteral("ModoHorizontal"));
}

void UtilKep::setAutoOrientacion(bool value)
{
    storeLaidOut(m_autoOrientacion, value, QStringLiteral("AutoOrientacion"));
}

void UtilKep::setBarEnabled(const QVariant &value)
{
    m_enabled = commandbar::toBoolean(value);
    // A disabled bar has no hot item, and this does not wait for the next mouse move to clear it.
    if (!m_enabled)
        m_hotItem = -1;
    // Needed for the look as well as the places: ApplyItemLook combines m_enabled with each item's
    // own state.
    LayoutItems();
    notify(QStringLiteral("Enabled"));
}

void UtilKep::setItemHeight(float value)
{
    storeLaidOut(m_itemHeight, value < kMinimumItemHeight ? kMinimumItemHeight : value,
                 QStringLiteral("ItemHeight"));
}

// Sends no notice, so that each public setter can announce its own name.
void UtilKep::setStoredGap(float value)
{
    m_itemGap = value < kMinimumGap ? kMinimumGap : value;
    LayoutItems();
}

void UtilKep::setItemGap(float value)
{
    setStoredGap(value);
    notify(QStringLiteral("ItemGap"));
}

void UtilKep::setButtonGap(float value)
{
    setStoredGap(value);
    notify(QStringLiteral("ButtonGap"));
}

// Goes through setButtonGap, so two notices are sent: ButtonGap, then SeparacionBotones.
// setTopBotones and setTamanoIcono chain in the same way.
void UtilKep::setSeparacionBotones(float value)
{
    setButtonGap(value);
    notify(QStringLiteral("SeparacionBotones"));
}

void UtilKep::setTopOffset(float value)
{
    storeLaidOut(m_topOffset, value, QStringLiteral("TopOffset"));
}

void UtilKep::setTopBotones(float value)
{
    setTopOffset(value);
    notify(QStringLiteral("TopBotones"));
}

// A negative group gap is stored as 0, which LayoutItems treats as no group gap at all.
void UtilKep::setGroupGap(float value)
{
    storeLaidOut(m_groupGap, value < 0 ? 0 : value, QStringLiteral("GroupGap"));
}

// Stored trimmed and in upper case, the form in which LayoutItems compares it with the item keys.
void UtilKep::setGroupBreakAfterTag(const QString &value)
{
    storeLaidOut(m_groupBreak, value.trimmed().toUpper(), QStringLiteral("GroupBreakAfterTag"));
}

void UtilKep::setGroupBreakTag(const QString &value)
{
    storeLaidOut(m_groupBreak, value.trimmed().toUpper(), QStringLiteral("GroupBreakTag"));
}

// Zero or less is ignored without a notice, whereas setIconPx turns such a value into the default
// of 42. A positive size that comes to less than one pixel also gives 42 pixels, while m_iconSize
// keeps the value assigned.
void UtilKep::setIconSize(float value)
{
    if (value <= 0)
        return;
    m_iconSize = value;
    const int pixels = commandbar::TwipsToPixels(value);
    m_iconPx = pixels < 1 ? kDefaultIconPx : pixels;
    LayoutItems();
    notify(QStringLiteral("IconSize"));
}

void UtilKep::setIconPx(int value)
{
    m_iconPx = value <= 0 ? kDefaultIconPx : value;
    // Recomputed from the pixels, so that both units describe the same icon.
    m_iconSize = commandbar::PixelsToTwips(m_iconPx);
    LayoutItems();
    notify(QStringLiteral("IconPx"));
}

void UtilKep::setTamanoIcono(int value)
{
    setIconPx(value);
    notify(QStringLiteral("TamanoIcono"));
}

void UtilKep::setEstilo(int value)
{
    ApplyColorStyle(commandbar::ClampStyle(value));
    notify(QStringLiteral("Estilo"));
}

void UtilKep::setTheme(int)
{
    // The INI file decides the style; the number assigned is not used.
    applyContextStyle();
    notify(QStringLiteral("Theme"));
}

void UtilKep::setNormalBackColor(int value)
{
    storeLaidOut(m_normalBack, value, QStringLiteral("NormalBackColor"));
}

void UtilKep::setActiveBackColor(int value)
{
    storeLaidOut(m_activeBack, value, QStringLiteral("ActiveBackColor"));
}

void UtilKep::setActiveBarColor(int value)
{
    storeLaidOut(m_activeBar, value, QStringLiteral("ActiveBarColor"));
}

// Switching on applies the style at once with the present captions and icon size. Switching off
// only clears the flag and lays out again; it does not bring back the earlier look.
void UtilKep::setEstiloVSCode(bool value)
{
    m_estiloVSCode = value;
    if (value)
        AplicarEstiloVSCode(m_showCaptions, m_iconPx);
    LayoutItems();
    notify(QStringLiteral("EstiloVSCode"));
}

void UtilKep::setImageFolder(const QString &value)
{
    m_imageFolder = commandbar::EnsureBackslash(value);
    RefreshIcons();
    notify(QStringLiteral("ImageFolder"));
}

void UtilKep::setContextUserName(const QString &value)
{
    // Stored first, because applyContextStyle chooses the style for the current user and database.
    m_contextUser = value.trimmed();
    applyContextStyle();
    notify(QStringLiteral("ContextUserName"));
}

void UtilKep::setContextDbName(const QString &value)
{
    m_contextDb = value.trimmed();
    applyContextStyle();
    notify(QStringLiteral("ContextDbName"));
}

void UtilKep::setDebugMode(bool value)
{
    m_debugMode = value;
    notify(QStringLiteral("DebugMode"));
}

// Fills the fields directly instead of calling the setters, so no layout or notice follows each
// one. The values are not the ones readProperties assumes for missing keys: the item height is 520
// here and 600 there.
void UtilKep::initProperties()
{
    EnsureItemCapacity(18);
    m_itemHeight = 520;
    m_itemGap = 0;
    m_topOffset = 10;
    m_groupGap = 0;
    m_groupBreak.clear();
    m_iconPx = kDefaultIconPx;
    m_iconSize = commandbar::PixelsToTwips(kDefaultIconPx);
    m_showCaptions = true;
    m_horizontal = false;
    m_autoOrientacion = true;
    m_activeItem = -1;
    m_hotItem = -1;
    // No context yet: the module's user and database.
    applyContextStyle();
    m_imageFolder.clear();
    m_debugMode = false;
    m_estiloVSCode = false;
    m_enabled = true;
    m_impresoraCheckable = true;
    m_impresoraChecked = false;
    m_compartirCheckable = false;
    m_compartirChecked = false;
    // Comes last, when all the layout fields above have their values.
    LoadDefaultItems();
}

// Loads the saved design data straight into the fields. Where several names share a field, the
// reads form a chain in which the value so far is the default of the next, so their order decides
// which name wins. Style, colours and image folder are not taken from the bag: applyContextStyle
// and the INI file supply them.
void UtilKep::readProperties(const PropertyBag &bag)
{
    // Holds the layout back until properties and item states are complete, so the bar is not
    // arranged from half-loaded values.
    SuspendLayout();
    m_enabled = bag.read(QStringLiteral("Enabled"), true).toBool();

    // Of the three caption keys the last one present wins.
    m_showCaptions = bag.read(QStringLiteral("ShowCaptions"), true).toBool();
    m_showCaptions = bag.read(QStringLiteral("MostrarTitulo"), m_showCaptions).toBool();
    m_showCaptions = bag.read(QStringLiteral("ConTitulo"), m_showCaptions).toBool();
    m_horizontal = bag.read(QStringLiteral("Horizontal"), false).toBool();
    m_horizontal = bag.read(QStringLiteral("ModoHorizontal"), m_horizontal).toBool();
    m_autoOrientacion = bag.read(QStringLiteral("AutoOrientacion"), true).toBool();
    m_itemHeight = bag.read(QStringLiteral("ItemHeight"), kReadItemHeight).toFloat();

    // The older gap keys win over "ItemGap", whose stored 30 means no gap.
    const float itemGap = bag.read(QStringLiteral("ItemGap"), 30.0f).toFloat();
    const float buttonGap = bag.read(QStringLiteral("ButtonGap"), kGapUnset).toFloat();
    // Example: "ItemGap" 30 alone gives 0 and 45 alone gives 45, while "ButtonGap" 10 gives 10 in
    // both cases. "SeparacionBotones" is looked at only if "ButtonGap" is missing. A real gap of
    // 30 survives saving because writeProperties stores it under the older names too.
    float gap = itemGap == 30 ? 0 : itemGap;
    if (buttonGap != kGapUnset) {
        gap = buttonGap;
    } else {
        const float separacion =
            bag.read(QStringLiteral("SeparacionBotones"), kGapUnset).toFloat();
        if (separacion != kGapUnset)
            gap = separacion;
    }
    m_itemGap = gap < kMinimumGap ? kMinimumGap : gap;

    // Serves only as the default for "TopOffset", which wins when both are present;
    // "GroupBreakTag" stands behind "GroupBreakAfterTag" in the same way.
    const float topBotones = bag.read(QStringLiteral("TopBotones"), 10.0f).toFloat();
    m_topOffset = bag.read(QStringLiteral("TopOffset"), topBotones).toFloat();
    m_groupGap = bag.read(QStringLiteral("GroupGap"), 0.0f).toFloat();
    const QString groupBreakTag = bag.read(QStringLiteral("GroupBreakTag"), QString()).toString();
    m_groupBreak = bag.read(QStringLiteral("GroupBreakAfterTag"), groupBreakTag)
                       .toString()
                       .trimmed()
                       .toUpper();

    // The pixel keys decide: "IconSize" only supplies the default for "IconPx", "TamanoIcono"
    // overrides both, and m_iconSize is then recomputed from the result.
    m_iconSize = bag.read(QStringLiteral("IconSize"), 480.0f).toFloat();
    m_iconPx = bag.read(QStringLiteral("IconPx"), commandbar::TwipsToPixels(m_iconSize)).toInt();
    m_iconPx = bag.read(QStringLiteral("TamanoIcono"), m_iconPx).toInt();
    if (m_iconPx < 1)
        m_iconPx = kDefaultIconPx;
    m_iconSize = commandbar::PixelsToTwips(m_iconPx);

    // Before the stored context is read: the module's user and database decide.
    applyContextStyle();

    const QString programFolder = shell::programFolder();
    const QString system = ModUtilKepBar::ReadIniValue(ModUtilKepBar::kIniFile,
                                                       QStringLiteral("VornGestion"),
                                                       QStringLiteral("PathSistema"),
                                                       programFolder)
                               .trimmed();
    // The entry may be there but blank, so the trimmed text is tested and the program folder used
    // in its place.
    m_imageFolder = ModUtilKepBar::AddPathSeparator(system.isEmpty() ? programFolder : system)
                    + QStringLiteral("img_menu/");

    m_contextUser = bag.read(QStringLiteral("ContextUserName"), QString()).toString();
    m_contextDb = bag.read(QStringLiteral("ContextDbName"), QString()).toString();
    m_debugMode = bag.read(QStringLiteral("DebugMode"), false).toBool();
    m_estiloVSCode = bag.read(QStringLiteral("EstiloVSCode"), false).toBool();
    m_impresoraCheckable = bag.read(QStringLiteral("ImpresoraCheckable"), true).toBool();
    m_impresoraChecked = bag.read(QStringLiteral("ImpresoraChecked"), false).toBool();
    m_compartirCheckable = bag.read(QStringLiteral("CompartirCheckable"), false).toBool();
    m_compartirChecked = bag.read(QStringLiteral("CompartirChecked"), false).toBool();
    // Has to follow the reading of captions and icon size, since both are passed on.
    if (m_estiloVSCode)
        AplicarEstiloVSCode(m_showCaptions, m_iconPx);

    ReadItemStates(bag);
    LayoutItems();
    ResumeLayout();
    // Done last, once folder, icon size and layout are settled.
    RefreshIcons();
}

// The items must exist before their states can be set by key. Each item's present state is the
// default, so a key missing from the bag leaves that state as it is.
void UtilKep::ReadItemStates(const PropertyBag &bag)
{
    EnsureDefaultItems();
    for (const ItemStateKey &row : kItemStateKeys) {
        const QString prefix = QString::fromUtf8(row.readPrefix);
        const QString key = QString::fromUtf8(row.key);
        const QVariant enabled = bag.read(prefix + QStringLiteral("Enabled"), ItemEnabled(key));
        SetItemEnabled(key, enabled.toBool());
        const QVariant visible = bag.read(prefix + QStringLiteral("Visible"), ItemVisible(key));
        SetItemVisible(key, visible.toBool());
    }
}

// Hands the bag each value with its default. A field with several names is written under all of
// them, so the chains in readProperties reach the same value whichever name they end on.
void UtilKep::writeProperties(PropertyBag &bag) const
{
    bag.write(QStringLiteral("Enabled"), m_enabled, true);
    for (const char *name : {"ShowCaptions", "MostrarTitulo", "ConTitulo"})
        bag.write(QString::fromUtf8(name), m_showCaptions, true);
    for (const char *name : {"Horizontal", "ModoHorizontal"})
        bag.write(QString::fromUtf8(name), m_horizontal, false);
    bag.write(QStringLiteral("AutoOrientacion"), m_autoOrientacion, true);
    bag.write(QStringLiteral("ItemHeight"), m_itemHeight, 520.0f);
    for (const char *name : {"ItemGap", "ButtonGap", "SeparacionBotones"})
        bag.write(QString::fromUtf8(name), m_itemGap, 0.0f);
    for (const char *name : {"TopOffset", "TopBotones"})
        bag.write(QString::fromUtf8(name), m_topOffset, 10.0f);
    bag.write(QStringLiteral("GroupGap"), m_groupGap, 0.0f);
    for (const char *name : {"GroupBreakAfterTag", "GroupBreakTag"})
        bag.write(QString::fromUtf8(name), m_groupBreak, QString());
    bag.write(QStringLiteral("IconSize"), m_iconSize, 480.0f);
    for (const char *name : {"IconPx", "TamanoIcono"})
        bag.write(QString::fromUtf8(name), int16(m_iconPx), int16(32));
    for (const char *name : {"Estilo", "Theme"})
        bag.write(QString::fromUtf8(name), int16(m_style), int16(2));
    bag.write(QStringLiteral("NormalBackColor"), m_normalBack, rgb(52, 52, 52));
    bag.write(QStringLiteral("ActiveBackColor"), m_activeBack, rgb(64, 64, 64));
    bag.write(QStringLiteral("ActiveBarColor"), m_activeBar, rgb(255, 255, 255));
    bag.write(QStringLiteral("ImageFolder"), m_imageFolder, QString());
    bag.write(QStringLiteral("ContextUserName"), m_contextUser, QString());
    bag.write(QStringLiteral("ContextDbName"), m_contextDb, QString());
    bag.write(QStringLiteral("DebugMode"), m_debugMode, false);
    bag.write(QStringLiteral("EstiloVSCode"), m_estiloVSCode, false);
    bag.write(QStringLiteral("ImpresoraCheckable"), m_impresoraCheckable, true);
    bag.write(QStringLiteral("ImpresoraChecked"), m_impresoraChecked, false);
    bag.write(QStringLiteral("CompartirCheckable"), m_compartirCheckable, false);
    bag.write(QStringLiteral("CompartirChecked"), m_compartirChecked, false);
    WriteItemStates(bag);
}

// Unlike the bar's own properties, the item states are written without a default. Being const, it
// loads no default items and simply asks for the state of every key in the table.
void UtilKep::WriteItemStates(PropertyBag &bag) const
{
    for (const ItemStateKey &row : kItemStateKeys) {
        const QString prefix = QString::fromUtf8(row.writePrefix);
        const QString key = QString::fromUtf8(row.key);
        bag.write(prefix + QStringLiteral("Enabled"), ItemEnabled(key));
        bag.write(prefix + QStringLiteral("Visible"), ItemVisible(key));
    }
}
