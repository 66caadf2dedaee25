-- Stored procedures, as the SQLite engine runs them: the body is SQLite text that names its
-- parameters "@Name"; `parameters` lists them in call order.
CREATE TABLE kq_procedures (
    name       VARCHAR(128) COLLATE NOCASE PRIMARY KEY,
    parameters VARCHAR(255),
    body       TEXT NOT NULL
);

-- The value of one configuration key.
INSERT INTO kq_procedures (name, parameters, body) VALUES ('sp1_getCfg', '@Campo',
    'SELECT Valor FROM TA_CONFIGURACION WHERE Clave = @Campo LIMIT 1');
