-- Point-of-sale terminals that receive master-record changes, and the state of their last
-- reach test.
CREATE TABLE V_TA_TPV (
    Codigo              VARCHAR(10)  COLLATE CI_AS PRIMARY KEY,
    Descripcion         VARCHAR(50)  COLLATE CI_AS,
    Server              VARCHAR(100) COLLATE CI_AS,
    Dbname              VARCHAR(100) COLLATE CI_AS,
    Usuario             VARCHAR(50)  COLLATE CI_AS,
    Password            VARCHAR(50)  COLLATE CI_AS,
    INTERNET            BIT          NOT NULL DEFAULT 0,
    BAJA                BIT          NOT NULL DEFAULT 0,
    OL_ExceptoArticulos BIT,
    OL_ExceptoPrecios   BIT,
    OL_ExceptoCuentas   BIT,
    OL_ExceptoTablas    BIT,
    CONECTADO           BIT          DEFAULT 0,
    ULTIMA_DETECCION    DATETIME,
    PEND_CLIENTES       BIT          DEFAULT 0,
    PEND_PROVEEDORES    BIT          DEFAULT 0,
    PEND_TABLAS         BIT          DEFAULT 0,
    PEND_ARTICULOS      BIT          DEFAULT 0,
    PEND_PRECIOS        BIT          DEFAULT 0
);
