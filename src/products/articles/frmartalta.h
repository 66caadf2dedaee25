// `products/articles/`: the article form (its files, saves and schema: README.md here).
// - `formArticulo()`: the one `FrmArtAlta`; nothing in the program opens it, hosts call this.
// - A save writes the classification rows, the article, its price row (and a new article's
//   unit equivalences) in one transaction; pictures, replication and the barcode follow the
//   commit.
// - Article ids are digit strings incremented as text; a duplicate id at the insert takes the
//   next free one (five tries).
// - Names from outside become safe file names; only http(s) addresses are opened.

#pragma once

#include "platform/ado/recordset.h"
#include "platform/text/currency.h"
#include "products/productinfo/productinfoclient.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QStringList>

class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UtilKep;

// The article form: registers one article of the article master from its barcode, or looks a
// stored one up and changes it, and lists the reference prices shops publish for the barcode.
// Boxes carry their column in the dynamic property "DataField" and the table of their code in
// "Tag". The procedures live in files of their own beside this one: filling and clearing
// (frmartalta_llenado), validation (_valida), related codes and F5 (_relacion), saving (_alta),
// updating (_actualizar), the product-info lookup (_productinfo) and the legacy lookup and
// barcode picture (_maestra).
class FrmArtAlta : public QDialog
{
    Q_OBJECT

public:
    explicit FrmArtAlta(QWidget *parent = nullptr);
    ~FrmArtAlta() override;

    // ---- Public variables ----------------------------------------------------------------
    bool pAceptar = false;
    QString CodArtNuevo;
    QString pIdLista;
    bool DesdeConsulta = false;
    bool AutoSearch = false;
    QString EANToSearh;
    bool pOnlySearch = false;
    bool pAccept = false;
    QString pEAN;
    QString pDescription;
    QString pDescriptionBrand;
    QString pDescriptionUnitOfMeasurement;
    QString pImageLinkToDownload;
    QString pImageName;
    // The product-info service client (URL_SERVICE, API_KEY, the answer and ErrMessage).
    ProductInfoClient ProductInfo;

    // ---- Controls ------------------------------------------------------------------------------
    QList<QLineEdit *> txtfields;       // 14 boxes, by index as the form lays them out
    QList<QLineEdit *> TxtDesc;         // rubro, brand, unit, family descriptions
    QList<QLabel *> lblDesc;            // descriptions of related codes (4: supplier)
    QList<QCheckBox *> ChkFields;       // 0 Exento, 1 Pesable
    QCheckBox *ChkBaseMaestra = nullptr;
    QCheckBox *ChkBuscarImagen = nullptr;
    QCheckBox *ChkOrdenDP = nullptr;
    QCheckBox *ChkControlPrecios = nullptr;
    QCheckBox *ChkLimpiar = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *LblProceso = nullptr;
    QLabel *lblMensaje = nullptr;
    QLabel *LblLista = nullptr;
    QLabel *lblPreciosIva = nullptr;
    QLabel *PicLogo = nullptr;
    QImage imglogo;                     // the picture at full size; null when none
    QTreeWidget *ListView1 = nullptr;
    QHash<QString, QIcon> ImageList1;   // shop icons by key, in the order added
    QStringList ImageList1Claves;
    UtilKep *UtilKep1 = nullptr;
    QPushButton *CmdMaestro = nullptr;

    // ---- Public operations ---------------------------------------------------------------------
    void AsignarDatos();
    void AsignarFoto(const QString &Imagen);
    void Inicializa();
    void PonerCodigo();
    void ActualizarDatos();
    void AltaArticulos();
    QString ObtenerDescMaestra2025(const QString &codigo, bool pError, const QString &Mensaje,
                                   bool llenarlist);
    void PaintListviewItem(QTreeWidgetItem *listviewItem, const QColor &Color, bool bold);
    bool TryGetFavIconCommerce(const QString &commerce, const QString &iconFile);
    QString ObtenerDescMaestra(const QString &codigo, bool &pError, QString &Mensaje);
    void CmdAlta_Click();
    void cmdCancelar_Click();
    void CmdMaestro_Click();
    void cargarbotones();
    void CampoValida(QLineEdit *Texto);
    void EnfocaProveedor();
    void VerRelacion();
    void DescargarImagen();
    // Takes a barcode and does nothing; hosts of the family call it.
    void PerformSearch(const QString &ean);
    void Escalar_Imagen(const QImage &Img1, QLabel *Destino);

    // ---- Box access -------------------------------------------------------------------------------
    QLineEdit *caja(const QString &campo) const;
    QString texto(const QString &campo) const;
    void ponerTexto(const QString &campo, const QString &valor);
    QLineEdit *descripcion(const QString &campo) const;
    QLabel *etiqueta(const QString &campo) const;

    // State the tests and hosts look at.
    bool hayError() const { return HayError; }
    bool esNuevo() const { return EsNuevo; }
    bool esExistente() const { return EsExistente; }
    bool grabando() const { return Grabando; }
    int largoCodigo() const { return LargoCodigo; }
    const QString &rutaImagenes() const { return RutaImagenes; }
    // Runs the F5 lookup as the key would.
    void consultar() { Consultar(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    // Layout, load, keys and commands (frmartalta.cpp).
    void crearControles();
    void crearFrame(QGroupBox *marco);
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    bool Form_KeyDown(int KeyCode);
    void UtilKep1_click(const QString &Key);
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);
    void txtfields_KeyDown(int Index, int KeyCode);
    void txtfields_Validate(int Index);
    void guardaOpcion(QCheckBox *caja);
    void CmdBuscar1_Click();
    void cmdPegar_Click();
    void CmdQuitar1_Click();
    void CmdGoogle_Click();
    void Command1_Click();
    void ListView1_DblClick();
    // Filling (frmartalta_llenado.cpp).
    void RecalculaPrecio(QString &Campo, bool DesdeUtilidad);
    // F5 (frmartalta_relacion.cpp).
    void Consultar();
    // Product-info lookup (frmartalta_productinfo.cpp).
    void AddGetPriceListItem(QTreeWidget *list, const ProductPrice &price);
    int GetCommerceIconIndex(const QString &key) const;
    QString CarpetaTemporal() const;
    static QString claveIcono(const QString &commerce);
    void muestraArticuloGuardado();
    // Saving (frmartalta_alta.cpp, frmartalta_actualizar.cpp).
    bool codigosClasificacion(QString (&codigo)[3], QString (&desc)[3], bool (&renombra)[3]);
    bool guardaImagen(const QString &idArticulo);
    void replica(const QString &idArticulo);

    ado::Recordset rsArticulo;
    ado::Recordset rsRelacion;
    int IndiceActual = 0;
    bool HayError = false;
    QStringList SentenciasSQL;
    QString ListaPrecio;
    QString ClaseVenta;
    bool EsNuevo = false;
    bool EsExistente = false;
    text::Currency TasaIvaActual;
    bool Clase2ConIvaActivo = false;
    bool MaestroConIvaActivo = false;
    bool Grabando = false;
    text::Currency PrecioAnterior;
    text::Currency CostoAnterior;
    text::Currency UtilidadAnterior;
    bool EsRetail = false;
    QString RutaImagenes;
    int LargoCodigo = 5;
    QList<bool> m_pendiente;            // a box's validation still to run on leaving
    bool m_cargado = false;
    bool m_validando = false;
};

// The single instance, created on first use; `descargaFormArticulo` releases it.
FrmArtAlta &formArticulo();
void descargaFormArticulo();
