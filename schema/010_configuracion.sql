-- Settings of the family's programs. Text columns compare as SQL Server does (CI_AS).
-- Each area keeps its tables in its own file; files run in name order, demo rows under demo/.
CREATE TABLE TA_CONFIGURACION (
    Grupo           VARCHAR(50)   COLLATE CI_AS NOT NULL DEFAULT 'DATOS',
    Clave           VARCHAR(100)  COLLATE CI_AS NOT NULL,
    Valor           VARCHAR(4000) COLLATE CI_AS,
    ValorAux        VARCHAR(8000) COLLATE CI_AS,
    PoliticaNegocio BIT           NOT NULL DEFAULT 0,
    Descripcion     VARCHAR(255)  COLLATE CI_AS,
    PRIMARY KEY (Clave, Grupo)
);
