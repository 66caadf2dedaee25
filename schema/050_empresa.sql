-- Business units, cash registers, warehouses, article families and provinces (views on the
-- server whose definitions are not ours: tables here, which the program also writes).
CREATE TABLE v_ta_unidadNegocio (
    codigo       VARCHAR(4)   COLLATE CI_AS PRIMARY KEY,
    razon_social VARCHAR(100) COLLATE CI_AS,
    Cuit         VARCHAR(13)  COLLATE CI_AS,
    PDV          VARCHAR(5)   COLLATE CI_AS
);

CREATE TABLE V_TA_Cajas (
    IdCajas     VARCHAR(4)  COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE CI_AS
);

CREATE TABLE V_TA_DEPOSITO (
    IdDeposito  VARCHAR(4)  COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE CI_AS
);

CREATE TABLE V_TA_FAMILIAS (
    IdFamilia   VARCHAR(25)  COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(100) COLLATE CI_AS
);

CREATE TABLE TA_ESTADOS (
    Codigo      VARCHAR(4)  COLLATE CI_AS PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE CI_AS
);
