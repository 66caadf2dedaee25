-- What the voucher print data read: the vouchers with their electronic data, notes, tasks,
-- diary, item lines, currencies and exchange rates, the pending supplies of orders and the
-- import dispatches (views on the server whose definitions are not ours: tables here).
CREATE TABLE V_MV_CPTE (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                VARCHAR(4)   COLLATE CI_AS,
    IdComprobante     VARCHAR(13)  COLLATE CI_AS,
    IdComplemento     INT          DEFAULT 0,
    Fecha             DATETIME,
    Cuenta            VARCHAR(15)  COLLATE CI_AS,
    RazonSocial       VARCHAR(100) COLLATE CI_AS,
    CodCpteAfip       VARCHAR(5)   COLLATE CI_AS,
    Moneda            VARCHAR(4)   COLLATE CI_AS,
    Importe           MONEY,
    DocumentoTipo     VARCHAR(10)  COLLATE CI_AS,
    DocumentoNumero   VARCHAR(20)  COLLATE CI_AS,
    UNegocio          VARCHAR(4)   COLLATE CI_AS,
    CondicionIva      VARCHAR(4)   COLLATE CI_AS,
    ComprobanteOrigen VARCHAR(13)  COLLATE CI_AS,
    TcOrigen          VARCHAR(4)   COLLATE CI_AS
);
CREATE INDEX IX_V_MV_CPTE ON V_MV_CPTE (TC, IdComprobante, IdComplemento);

CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE CI_AS,
    IdComprobante VARCHAR(13)  COLLATE CI_AS,
    IdComplemento INT          DEFAULT 0,
    CAE           VARCHAR(20)  COLLATE CI_AS,
    VtoCAE        DATETIME
);
CREATE INDEX IX_V_MV_CPTE_ELECTRONICOS ON V_MV_CPTE_ELECTRONICOS (IdComprobante, TC);

CREATE TABLE V_MV_CPTE_Observ (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE CI_AS,
    IdComprobante VARCHAR(13)  COLLATE CI_AS,
    IdComplemento INT          DEFAULT 0,
    Tipo_Obs      VARCHAR(2)   COLLATE CI_AS,
    Observacion   TEXT         COLLATE CI_AS,
    Importe       MONEY,
    Importe_S_IVA MONEY,
    fechavj       DATETIME,
    NroViaje      VARCHAR(20)  COLLATE CI_AS
);
CREATE INDEX IX_V_MV_CPTE_Observ ON V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento);

CREATE TABLE V_MV_CPTETAREAS (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                   VARCHAR(4)   COLLATE CI_AS,
    IdComprobante        VARCHAR(13)  COLLATE CI_AS,
    IdComplemento        INT          DEFAULT 0,
    IDTAREA              VARCHAR(25)  COLLATE CI_AS,
    Descripcion          VARCHAR(255) COLLATE CI_AS,
    Horas                DECIMAL(18,2),
    ValorHora            MONEY,
    Total                MONEY,
    valorHora_S_Iva      MONEY,
    descripcionadicional TEXT         COLLATE CI_AS
);
CREATE INDEX IX_V_MV_CPTETAREAS ON V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento);

CREATE TABLE V_MV_DIARIOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE CI_AS,
    IdComprobante VARCHAR(13)  COLLATE CI_AS,
    IdComplemento INT          DEFAULT 0,
    IDTAREA       VARCHAR(25)  COLLATE CI_AS,
    Descripcion   VARCHAR(255) COLLATE CI_AS,
    Observaciones TEXT         COLLATE CI_AS,
    Minutos       DECIMAL(18,2)
);
CREATE INDEX IX_V_MV_DIARIOS ON V_MV_DIARIOS (TC, IdComprobante, IdComplemento);

CREATE TABLE V_MV_CPTEINSUMOS (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                 VARCHAR(4)   COLLATE CI_AS,
    IdComprobante      VARCHAR(13)  COLLATE CI_AS,
    IdComplemento      INT          DEFAULT 0,
    IdArticulo         VARCHAR(25)  COLLATE CI_AS,
    Descripcion        VARCHAR(255) COLLATE CI_AS,
    EntregadoMOstrador DECIMAL(18,4),
    IdUnidad           VARCHAR(4)   COLLATE CI_AS,
    Cantidad           DECIMAL(18,4),
    Importe            MONEY,
    Total              MONEY,
    Importe_S_IVA      MONEY,
    AlicIVA            DECIMAL(18,4),
    Nro_Lote           VARCHAR(255) COLLATE CI_AS,
    Nro_Serie          VARCHAR(255) COLLATE CI_AS,
    PorcDto            DECIMAL(18,4),
    Impuestos          MONEY,
    ControladoPor      DECIMAL(18,4),
    CantidadUD         DECIMAL(18,4),
    IdUnidadBase       VARCHAR(4)   COLLATE CI_AS,
    Equiv_UDBase       DECIMAL(18,4),
    CANTIDAD_ORIGEN    DECIMAL(18,4),
    Ud_Pr              VARCHAR(4)   COLLATE CI_AS,
    Importe_Ud         MONEY
);
CREATE INDEX IX_V_MV_CPTEINSUMOS ON V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento);

-- Supplies of orders not yet prepared.
CREATE TABLE VT_V_MV_Insumos_NPPendiente (
    TC            VARCHAR(4)   COLLATE CI_AS,
    IDCOMPROBANTE VARCHAR(13)  COLLATE CI_AS,
    IDARTICULO    VARCHAR(25)  COLLATE CI_AS
);
CREATE INDEX IX_VT_V_MV_Insumos_NPPendiente
    ON VT_V_MV_Insumos_NPPendiente (TC, IDCOMPROBANTE, IDARTICULO);

CREATE TABLE ta_monedas (
    Codigo      VARCHAR(4)   COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(50)  COLLATE CI_AS
);

-- Exchange rates: one row per update, the rate of currency n in MONEDAn.
CREATE TABLE TA_COTIZACION (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHA_HORA DATETIME,
    MONEDA1    MONEY,
    MONEDA2    MONEY,
    MONEDA3    MONEY,
    MONEDA4    MONEY,
    MONEDA5    MONEY
);

-- Import dispatches by batch number.
CREATE TABLE stk_despachos (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    NroLote       VARCHAR(50)  COLLATE CI_AS,
    ControladoPor VARCHAR(100) COLLATE CI_AS,
    Descripcion   VARCHAR(100) COLLATE CI_AS
);
CREATE INDEX IX_stk_despachos ON stk_despachos (NroLote);
