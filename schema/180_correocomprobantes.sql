-- The automatic e-mail of vouchers: the e-mail definitions by voucher type, the withholding
-- columns of the journal that call for certificates, the files related to an account (budgets
-- published on the portal), the classifications' colours of the style sheet, and the customer's
-- WhatsApp number.
CREATE TABLE V_MA_EMAIL (
    Id              INTEGER      PRIMARY KEY AUTOINCREMENT,
    codigoactivador VARCHAR(100) COLLATE CI_AS,
    baja            BIT          NOT NULL DEFAULT 0,
    SinConfirmacion BIT,
    De              VARCHAR(150) COLLATE CI_AS,
    Para            TEXT         COLLATE CI_AS,
    Asunto          VARCHAR(250) COLLATE CI_AS,
    Mensaje         TEXT         COLLATE CI_AS
);

ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_IBtos MONEY;
ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_Ganancias MONEY;
ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_Perc MONEY;

CREATE TABLE MA_CUENTAS_ARCHIVOS_RELACIONADOS (
    Id             INTEGER      PRIMARY KEY AUTOINCREMENT,
    CUENTA         VARCHAR(15)  COLLATE CI_AS,
    RUTA_ARCHIVO   VARCHAR(255) COLLATE CI_AS,
    OBSERVACIONES  VARCHAR(255) COLLATE CI_AS,
    EsPresupuesto  VARCHAR(1)   COLLATE CI_AS,
    NroPresupuesto VARCHAR(13)  COLLATE CI_AS
);

CREATE TABLE TA_CLASIFICACIONES (
    Codigo      VARCHAR(10)  COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(100) COLLATE CI_AS,
    Color       VARCHAR(20)  COLLATE CI_AS
);

ALTER TABLE VT_CLIENTES ADD Fax VARCHAR(50) COLLATE CI_AS;
