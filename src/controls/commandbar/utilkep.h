// Command bar (controls/commandbar): `UtilKep` is one QWidget that paints its items itself from
// a layout computed in twips; what a host or the form look reaches by name is a `Q_PROPERTY` or
// `Q_INVOKABLE` (`setProperty("Theme", n)`, `invokeMethod(bar, "ApplyColorStyle", …)`); events
// are the signals `click(QString)`, `CheckClick(QString, bool)` and `propertyChanged(QString)`.
// `PropertyBag` is the design-time store shared with the grid (names ignore case, read and write
// defaults). Icons `KEY.png`, `KEY_over.png`, `KEY_dis.png` ship in `img_menu/`, copied beside
// the executables, decoded once per file. Windows font faces are drawn through
// `skin::registerFontSubstitutes` (Liberation fonts, whose metrics are close enough that
// captions fit as they do on Windows).

#pragma once

#include "controls/commandbar/barcolors.h"
#include "controls/commandbar/commanditem.h"
#include "controls/commandbar/itemparts.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class PropertyBag;
class QPainter;

// The family's command bar: a row or column of keyed items with icons, captions, badges,
// attention marks and colour styles, painted by the control itself. It knows nothing of its
// hosts: they set its properties, call its methods, forward their function keys to KeyAnalisis
// and receive `click` (the caption on a mouse click, the upper-case key for a function key)
// and `CheckClick`.
//
// A new instance is a control just placed on a window (default items, new-control properties),
// its icons loaded from the resolved icon folder. A host that keeps design data hands it to
// readProperties(), as loading a window does; that resolves the icon folder again and reloads
// the icons. Every member a host reaches by name is a
// Q_PROPERTY or Q_INVOKABLE. Lengths are twips (15 to the pixel), colours 0x00BBGGRR.
class UtilKep : public QWidget
{
    Q_OBJECT

    // Look and layout.
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE setShowCaptions)
    Q_PROPERTY(bool MostrarTitulo READ ShowCaptions WRITE setMostrarTitulo)
    Q_PROPERTY(QVariant ConTitulo READ ConTitulo WRITE setConTitulo)
    Q_PROPERTY(bool Horizontal READ Horizontal WRITE setHorizontal)
    Q_PROPERTY(bool ModoHorizontal READ Horizontal WRITE setModoHorizontal)
    Q_PROPERTY(bool AutoOrientacion READ AutoOrientacion WRITE setAutoOrientacion)
    Q_PROPERTY(QVariant Enabled READ Enabled WRITE setBarEnabled)
    Q_PROPERTY(float ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(float ItemGap READ ItemGap WRITE setItemGap)
    Q_PROPERTY(float ButtonGap READ ItemGap WRITE setButtonGap)
    Q_PROPERTY(float SeparacionBotones READ ItemGap WRITE setSeparacionBotones)
    Q_PROPERTY(float TopOffset READ TopOffset WRITE setTopOffset)
    Q_PROPERTY(float TopBotones READ TopOffset WRITE setTopBotones)
    Q_PROPERTY(float GroupGap READ GroupGap WRITE setGroupGap)
    Q_PROPERTY(QString GroupBreakAfterTag READ GroupBreakAfterTag WRITE setGroupBreakAfterTag)
    Q_PROPERTY(QString GroupBreakTag READ GroupBreakAfterTag WRITE setGroupBreakTag)
    Q_PROPERTY(float IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(int IconPx READ IconPx WRITE setIconPx)
    Q_PROPERTY(int TamanoIcono READ IconPx WRITE setTamanoIcono)
    Q_PROPERTY(int Estilo READ Estilo WRITE setEstilo)
    Q_PROPERTY(int Theme READ Estilo WRITE setTheme)
    Q_PROPERTY(int NormalBackColor READ NormalBackColor WRITE setNormalBackColor)
    Q_PROPERTY(int ActiveBackColor READ ActiveBackColor WRITE setActiveBackColor)
    Q_PROPERTY(int ActiveBarColor READ ActiveBarColor WRITE setActiveBarColor)
    Q_PROPERTY(bool EstiloVSCode READ EstiloVSCode WRITE setEstiloVSCode)
    Q_PROPERTY(QString ImageFolder READ ImageFolder WRITE setImageFolder)
    Q_PROPERTY(QString ContextUserName READ ContextUserName WRITE setContextUserName)
    Q_PROPERTY(QString ContextDbName READ ContextDbName WRITE setContextDbName)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
    Q_PROPERTY(bool ImpresoraCheckable READ ImpresoraCheckable WRITE setImpresoraCheckable)
    Q_PROPERTY(bool ImpresoraChecked READ ImpresoraChecked WRITE setImpresoraChecked)
    Q_PROPERTY(bool CompartirCheckable READ CompartirCheckable WRITE setCompartirCheckable)
    Q_PROPERTY(bool CompartirChecked READ CompartirChecked WRITE setCompartirChecked)

    // The states of the well-known items, by name.
    Q_PROPERTY(QVariant NuevoEnabled READ NuevoEnabled WRITE setNuevoEnabled)
    Q_PROPERTY(QVariant NuevoVisible READ NuevoVisible WRITE setNuevoVisible)
    Q_PROPERTY(QVariant BorrarEnabled READ BorrarEnabled WRITE setBorrarEnabled)
    Q_PROPERTY(QVariant BorrarVisible READ BorrarVisible WRITE setBorrarVisible)
    Q_PROPERTY(QVariant ReporteEnabled READ ReporteEnabled WRITE setReporteEnabled)
    Q_PROPERTY(QVariant ReporteVisible READ ReporteVisible WRITE setReporteVisible)
    Q_PROPERTY(QVariant ConsultaEnabled READ ConsultaEnabled WRITE setConsultaEnabled)
    Q_PROPERTY(QVariant ConsultaVisible READ ConsultaVisible WRITE setConsultaVisible)
    Q_PROPERTY(QVariant consultarEnabled READ consultarEnabled WRITE setconsultarEnabled)
    Q_PROPERTY(QVariant consultarVisible READ consultarVisible WRITE setconsultarVisible)
    Q_PROPERTY(QVariant PlanillaEnabled READ PlanillaEnabled WRITE setPlanillaEnabled)
    Q_PROPERTY(QVariant PlanillaVisible READ PlanillaVisible WRITE setPlanillaVisible)
    Q_PROPERTY(QVariant CancelarEnabled READ CancelarEnabled WRITE setCancelarEnabled)
    Q_PROPERTY(QVariant CancelarVisible READ CancelarVisible WRITE setCancelarVisible)
    Q_PROPERTY(QVariant GrabarEnabled READ GrabarEnabled WRITE setGrabarEnabled)
    Q_PROPERTY(QVariant GrabarVisible READ GrabarVisible WRITE setGrabarVisible)
    Q_PROPERTY(QVariant CerrarEnabled READ CerrarEnabled WRITE setCerrarEnabled)
    Q_PROPERTY(QVariant CerrarVisible READ CerrarVisible WRITE setCerrarVisible)
    Q_PROPERTY(QVariant ClienteEnabled READ ClienteEnabled WRITE setClienteEnabled)
    Q_PROPERTY(QVariant ClienteVisible READ ClienteVisible WRITE setClienteVisible)
    Q_PROPERTY(QVariant PedidoEnabled READ PedidoEnabled WRITE setPedidoEnabled)
    Q_PROPERTY(QVariant PedidoVisible READ PedidoVisible WRITE setPedidoVisible)
    Q_PROPERTY(QVariant RemitoEnabled READ RemitoEnabled WRITE setRemitoEnabled)
    Q_PROPERTY(QVariant RemitoVisible READ RemitoVisible WRITE setRemitoVisible)
    Q_PROPERTY(QVariant CajeroEnabled READ CajeroEnabled WRITE setCajeroEnabled)
    Q_PROPERTY(QVariant CajeroVisible READ CajeroVisible WRITE setCajeroVisible)
    Q_PROPERTY(QVariant CajaEnabled READ CajaEnabled WRITE setCajaEnabled)
    Q_PROPERTY(QVariant CajaVisible READ CajaVisible WRITE setCajaVisible)
    Q_PROPERTY(QVariant UnidadNegocioEnabled READ UnidadNegocioEnabled
                   WRITE setUnidadNegocioEnabled)
    Q_PROPERTY(QVariant UnidadNegocioVisible READ UnidadNegocioVisible
                   WRITE setUnidadNegocioVisible)
    Q_PROPERTY(QVariant ImportarEnabled READ ImportarEnabled WRITE setImportarEnabled)
    Q_PROPERTY(QVariant ImportarVisible READ ImportarVisible WRITE setImportarVisible)
    Q_PROPERTY(QVariant ProcesarIAEnabled READ ProcesarIAEnabled WRITE setProcesarIAEnabled)
    Q_PROPERTY(QVariant ProcesarIAVisible READ ProcesarIAVisible WRITE setProcesarIAVisible)
    Q_PROPERTY(QVariant PantallaEnabled READ PantallaEnabled WRITE setPantallaEnabled)
    Q_PROPERTY(QVariant PantallaVisible READ PantallaVisible WRITE setPantallaVisible)
    Q_PROPERTY(QVariant ImpresoraEnabled READ ImpresoraEnabled WRITE setImpresoraEnabled)
    Q_PROPERTY(QVariant ImpresoraVisible READ ImpresoraVisible WRITE setImpresoraVisible)
    Q_PROPERTY(QVariant CompartirEnabled READ CompartirEnabled WRITE setCompartirEnabled)
    Q_PROPERTY(QVariant CompartirVisible READ CompartirVisible WRITE setCompartirVisible)
    Q_PROPERTY(QVariant AjustesEnabled READ AjustesEnabled WRITE setAjustesEnabled)
    Q_PROPERTY(QVariant AjustesVisible READ AjustesVisible WRITE setAjustesVisible)
    Q_PROPERTY(QVariant CambiarEnabled READ CambiarEnabled WRITE setCambiarEnabled)
    Q_PROPERTY(QVariant CambiarVisible READ CambiarVisible WRITE setCambiarVisible)
    Q_PROPERTY(QVariant ChangeEnabled READ ChangeEnabled WRITE setChangeEnabled)
    Q_PROPERTY(QVariant ChangeVisible READ ChangeVisible WRITE setChangeVisible)
    Q_PROPERTY(QVariant CausEnabled READ CausEnabled WRITE setCausEnabled)
    Q_PROPERTY(QVariant CausVisible READ CausVisible WRITE setCausVisible)

public:
    explicit UtilKep(QWidget *parent = nullptr);

    // Colour styles.
    Q_INVOKABLE void ApplyColorStyle(int nStyle);
    Q_INVOKABLE void AplicarEstiloVSCode(bool MostrarTitulos, int TamIconoPx);

    // Items.
    Q_INVOKABLE void LoadDefaultItems();
    Q_INVOKABLE void LoadDefaultItemsReportes();
    Q_INVOKABLE void ClearItems();
    Q_INVOKABLE bool AddItem(const QString &BTag, const QString &BCaption,
                             const QString &BToolTip = QString(), bool bCheckable = false);
    Q_INVOKABLE bool SetItemIcon(const QString &BTag, const QString &zFile);
    Q_INVOKABLE void SetItemBadge(const QString &BTag, int nCount);
    Q_INVOKABLE void SetItemAttention(const QString &BTag, bool bAttention, int nColor = -1);
    Q_INVOKABLE bool ItemAttention(const QString &BTag) const;
    Q_INVOKABLE void SetItemAviso(const QString &BTag, bool bAviso, int nColor = -1);
    Q_INVOKABLE bool ItemAviso(const QString &BTag) const;
    Q_INVOKABLE void SetItemVisible(const QString &BTag, bool bVisible);
    Q_INVOKABLE bool ItemVisible(const QString &BTag) const;
    Q_INVOKABLE void SetItemEnabled(const QString &BTag, bool bEnabled);
    Q_INVOKABLE bool ItemEnabled(const QString &BTag) const;
    Q_INVOKABLE void SetActive(const QString &BTag);
    // Windows key codes: 27 Esc, 113 F2 ... 121 F10.
    Q_INVOKABLE void KeyAnalisis(int KeyCode);
    Q_INVOKABLE void LoadVSCodeSample();
    Q_INVOKABLE void LoadIconsFromFolder(const QString &zFolder);
    Q_INVOKABLE void RefreshIcons();
    Q_INVOKABLE void SetItemCheckable(const QString &BTag, bool bCheckable);
    Q_INVOKABLE bool ItemCheckable(const QString &BTag) const;
    Q_INVOKABLE void SetItemChecked(const QString &BTag, bool bChecked);
    Q_INVOKABLE bool ItemChecked(const QString &BTag) const;
    Q_INVOKABLE void ActualizarBotones();

    // Design data of the host window.
    void initProperties();
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // Read-only views of the store and of the layout (hosts and tests).
    int FindItem(const QString &key) const;
    int itemCount() const { return m_itemCount; }
    int itemCapacity() const { return m_itemCapacity; }
    const CommandItem &item(int index) const { return m_items.at(index); }
    const ItemParts &itemParts(int index) const { return m_parts.at(index); }
    int activeItem() const { return m_activeItem; }
    int hotItem() const { return m_hotItem; }
    bool isHorizontalLayout() const { return m_layoutHorizontal; }

    // Look and layout properties.
    bool ShowCaptions() const { return m_showCaptions; }
    void setShowCaptions(bool value);
    void setMostrarTitulo(bool value);
    QVariant ConTitulo() const { return m_showCaptions; }
    void setConTitulo(const QVariant &value);
    bool Horizontal() const { return m_horizontal; }
    void setHorizontal(bool value);
    void setModoHorizontal(bool value);
    bool AutoOrientacion() const { return m_autoOrientacion; }
    void setAutoOrientacion(bool value);
    QVariant Enabled() const { return m_enabled; }
    void setBarEnabled(const QVariant &value);
    float ItemHeight() const { return m_itemHeight; }
    void setItemHeight(float value);
    float ItemGap() const { return m_itemGap; }
    void setItemGap(float value);
    void setButtonGap(float value);
    void setSeparacionBotones(float value);
    float TopOffset() const { return m_topOffset; }
    void setTopOffset(float value);
    void setTopBotones(float value);
    float GroupGap() const { return m_groupGap; }
    void setGroupGap(float value);
    QString GroupBreakAfterTag() const { return m_groupBreak; }
    void setGroupBreakAfterTag(const QString &value);
    void setGroupBreakTag(const QString &value);
    float IconSize() const { return m_iconSize; }
    void setIconSize(float value);
    int IconPx() const { return m_iconPx; }
    void setIconPx(int value);
    void setTamanoIcono(int value);
    int Estilo() const { return m_style; }
    void setEstilo(int value);
    void setTheme(int value);
    int NormalBackColor() const { return m_normalBack; }
    void setNormalBackColor(int value);
    int ActiveBackColor() const { return m_activeBack; }
    void setActiveBackColor(int value);
    int ActiveBarColor() const { return m_activeBar; }
    void setActiveBarColor(int value);
    bool EstiloVSCode() const { return m_estiloVSCode; }
    void setEstiloVSCode(bool value);
    QString ImageFolder() const { return m_imageFolder; }
    void setImageFolder(const QString &value);
    QString ContextUserName() const { return m_contextUser; }
    void setContextUserName(const QString &value);
    QString ContextDbName() const { return m_contextDb; }
    void setContextDbName(const QString &value);
    bool DebugMode() const { return m_debugMode; }
    void setDebugMode(bool value);
    bool ImpresoraCheckable() const { return m_impresoraCheckable; }
    void setImpresoraCheckable(bool zValue);
    bool ImpresoraChecked() const { return m_impresoraChecked; }
    void setImpresoraChecked(bool zValue);
    bool CompartirCheckable() const { return m_compartirCheckable; }
    void setCompartirCheckable(bool zValue);
    bool CompartirChecked() const { return m_compartirChecked; }
    void setCompartirChecked(bool zValue);

    // Named item states: each reads or writes one item's enabled or visible flag.
#define KQ_NAMED_ITEM(Name, Key)                                                                \
    QVariant Name##Enabled() { return NamedItemEnabled(QStringLiteral(Key)); }                  \
    void set##Name##Enabled(const QVariant &zValue)                                             \
    {                                                                                           \
        SetNamedItemEnabled(QStringLiteral(Key), zValue, QStringLiteral(#Name "Enabled"));      \
    }                                                                                           \
    QVariant Name##Visible() { return NamedItemVisible(QStringLiteral(Key)); }                  \
    void set##Name##Visible(const QVariant &zValue)                                             \
    {                                                                                           \
        SetNamedItemVisible(QStringLiteral(Key), zValue, QStringLiteral(#Name "Visible"));      \
    }
    KQ_NAMED_ITEM(Nuevo, "NUEVO")
    KQ_NAMED_ITEM(Borrar, "BORRAR")
    KQ_NAMED_ITEM(Reporte, "REPORTE")
    KQ_NAMED_ITEM(Consulta, "CONSULTAR")
    KQ_NAMED_ITEM(consultar, "CONSULTAR")
    KQ_NAMED_ITEM(Planilla, "PLANILLA")
    KQ_NAMED_ITEM(Cancelar, "CANCELAR")
    KQ_NAMED_ITEM(Grabar, "GRABAR")
    KQ_NAMED_ITEM(Cerrar, "CERRAR")
    KQ_NAMED_ITEM(Cliente, "CLIENTE")
    KQ_NAMED_ITEM(Pedido, "PEDIDO")
    KQ_NAMED_ITEM(Remito, "REMITO")
    KQ_NAMED_ITEM(Cajero, "CAJERO")
    KQ_NAMED_ITEM(Caja, "CAJA")
    KQ_NAMED_ITEM(UnidadNegocio, "UNIDADNEGOCIO")
    KQ_NAMED_ITEM(Importar, "IMPORTAR")
    KQ_NAMED_ITEM(ProcesarIA, "PROCESARIA")
    KQ_NAMED_ITEM(Pantalla, "PANTALLA")
    KQ_NAMED_ITEM(Impresora, "IMPRESORA")
    KQ_NAMED_ITEM(Compartir, "COMPARTIR")
    KQ_NAMED_ITEM(Ajustes, "AJUSTES")
    KQ_NAMED_ITEM(Cambiar, "CAMBIAR")
    KQ_NAMED_ITEM(Change, "CHANGE")
    KQ_NAMED_ITEM(Caus, "CAUS")
#undef KQ_NAMED_ITEM

    // The built-in icon slot 0..18 of a key, or -1.
    static int BuiltinIconSlot(const QString &key);
    // One of the seven keys of the default set that start visible.
    static bool IsStandardKey(const QString &key);

Q_SIGNALS:
    // The caption of a clicked item, or the upper-case key of a forwarded function key.
    void click(const QString &BTag);
    // A checkable item was clicked: its caption and its new checked state, before `click`.
    void CheckClick(const QString &BTag, bool Checked);
    // A property changed that the host's design data keep (the store's change notice).
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Part { None, Box, Caption, Badge };
    struct Hit
    {
        int index = -1;
        Part part = Part::None;
        bool operator==(const Hit &other) const = default;
    };

    // Item store.
    void initialise();
    void EnsureItemCapacity(int n);
    void EnsureDefaultItems();
    void AddDefaultItem(const QString &key, const QString &caption, const QString &tooltip);
    bool ItemCheckableAt(int i) const;
    bool ItemCheckedAt(int i) const;
    void SetItemCheckedAt(int i, bool value);
    bool ItemUsable(const QString &key) const;
    void setItemIconFiles(int i, const QString &folder);
    void SuspendLayout();
    void ResumeLayout();

    // Named item properties.
    QVariant NamedItemEnabled(const QString &key);
    QVariant NamedItemVisible(const QString &key);
    void SetNamedItemEnabled(const QString &key, const QVariant &zValue, const QString &name);
    void SetNamedItemVisible(const QString &key, const QVariant &zValue, const QString &name);
    void setBarCheckable(bool &checkable, bool &checked, bool value, const QString &name);
    void setBarChecked(bool checkable, bool &checked, bool value, const QString &name);

    // Layout.
    void EnsureItemParts(int n);
    void LayoutItems();
    void PlaceItemParts(int i);
    int CountVisibleItems() const;
    void hideParts(int i);
    void setStoredGap(float value);

    // Painting, hover and clicks.
    void ApplyItemLook(int i);
    void RefreshItem(int i);
    void SetHotItem(int i);
    void ClickItem(int i);
    bool ItemHasIcon(int i) const;
    void DrawItemIcon(int i);
    bool DrawPngIcon(int i, const QString &file, float width, float height);
    void placeIcon(int i, const QImage &picture, const QSize &limit);
    void DrawCheckMark(int i, commandbar::Colour background);
    void DrawAttentionMark(int i, commandbar::Colour background);
    void paintItem(QPainter &painter, const ItemParts &parts) const;
    Hit hitTest(const QPoint &position) const;

    // Styles and captions.
    int ResolveContextStyle() const;
    void applyContextStyle();
    void ApplyCaptionFont();
    QString FitCaption(int index, const QString &text, float width) const;
    QFont captionFont(float pointSize) const;

    // Icons.
    QString ResolveIconFolder() const;
    QString HostModuleFolder() const;
    QString IconFileForState(int index) const;
    void LoadItemIcon(int index);
    void SetBaseIcon(int index);

    // Design data.
    void ReadItemStates(const PropertyBag &bag);
    void WriteItemStates(PropertyBag &bag) const;
    void notify(const QString &name);
    // The common setter: store the value, lay the bar out, give the change notice.
    template <typename T>
    void storeLaidOut(T &field, const T &value, const QString &name);

    // Items, in slots 0 to the item capacity.
    QList<CommandItem> m_items;
    int m_itemCount = 0;
    int m_itemCapacity = 0;
    bool m_impresoraCheckable = true;
    bool m_impresoraChecked = false;
    bool m_compartirCheckable = false;
    bool m_compartirChecked = false;
    int m_layoutSuspended = 0;
    bool m_layoutPending = false;

    // Parts, in slots 0 to the loaded part index.
    QList<ItemParts> m_parts;
    int m_loadedParts = 0;
    float m_baseCaptionSize = 0;
    QString m_captionFamily;
    bool m_stripShown = false;
    QRectF m_strip;
    commandbar::Colour m_stripColour = 0;
    bool m_layoutHorizontal = false;

    int m_activeItem = -1;
    int m_hotItem = -1;
    Hit m_pressed;

    // Look.
    int m_style = 2;
    commandbar::Colour m_normalBack = 0;
    commandbar::Colour m_activeBack = 0;
    commandbar::Colour m_activeBar = 0;
    bool m_estiloVSCode = false;

    // Layout properties.
    bool m_showCaptions = true;
    bool m_horizontal = false;
    bool m_autoOrientacion = true;
    bool m_enabled = true;
    float m_itemHeight = 0;
    float m_itemGap = 0;
    float m_topOffset = 0;
    float m_groupGap = 0;
    QString m_groupBreak;
    float m_iconSize = 0;
    int m_iconPx = 42;
    QString m_imageFolder;
    QString m_contextUser;
    QString m_contextDb;
    bool m_debugMode = false;
};
