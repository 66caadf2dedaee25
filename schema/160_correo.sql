-- The send register: one row per message sent from the send form, good or failed.
CREATE TABLE V_MA_EMAILMOV (
    IdMov           INTEGER      PRIMARY KEY AUTOINCREMENT,
    De              VARCHAR(150) COLLATE CI_AS,
    Para            TEXT         COLLATE CI_AS,
    Asunto          VARCHAR(250) COLLATE CI_AS,
    Mensaje         TEXT         COLLATE CI_AS,
    Adjunto         TEXT         COLLATE CI_AS,
    CodigoActivador VARCHAR(50)  COLLATE CI_AS,
    FechaHora       DATETIME,
    Usuario         VARCHAR(50)  COLLATE CI_AS,
    TC              VARCHAR(10)  COLLATE CI_AS,
    IdComprobante   VARCHAR(20)  COLLATE CI_AS,
    Status          TEXT         COLLATE CI_AS,
    Cuenta          VARCHAR(15)  COLLATE CI_AS,
    CuentaEmail     VARCHAR(150) COLLATE CI_AS,
    Tipo            VARCHAR(1)   COLLATE CI_AS,
    uidl            VARCHAR(100) COLLATE CI_AS,
    contestadopor   VARCHAR(50)  COLLATE CI_AS
);

-- The sending account of a user.
ALTER TABLE TA_USUARIOS ADD COLUMN eMail_Server VARCHAR(20) COLLATE CI_AS;
ALTER TABLE TA_USUARIOS ADD COLUMN email_Password VARCHAR(100) COLLATE CI_AS;
ALTER TABLE TA_USUARIOS ADD COLUMN Email_Nombre VARCHAR(100) COLLATE CI_AS;
ALTER TABLE TA_USUARIOS ADD COLUMN email_ServerOtro VARCHAR(100) COLLATE CI_AS;
ALTER TABLE TA_USUARIOS ADD COLUMN email_de VARCHAR(100) COLLATE CI_AS;

-- The contact data the send form shows beside an address.
ALTER TABLE VT_E_MAIL ADD COLUMN Contacto VARCHAR(100) COLLATE CI_AS;
ALTER TABLE VT_E_MAIL ADD COLUMN Cargo VARCHAR(50) COLLATE CI_AS;
ALTER TABLE VT_E_MAIL ADD COLUMN Telefono VARCHAR(50) COLLATE CI_AS;

-- Contacts linked to accounts, for the WhatsApp number look-up.
CREATE VIEW VT_MA_CUENTAS_VINCULARI AS
SELECT c.CUENTA AS cuenta, v.IdContacto, v.Nombre_y_Apellido AS nombre_y_apellido,
       v.Celular AS celular, v.Telefono AS telefono, v.email
FROM MA_VINCULARI v JOIN MA_VINCULARI_CUENTAS c ON c.IDCONTACTO = v.IdContacto;

-- A contact saved without a number (the send form's new recipients) takes the next one.
CREATE TRIGGER MA_VINCULARI_NUMERO AFTER INSERT ON MA_VINCULARI
WHEN NEW.IdContacto IS NULL
BEGIN
    UPDATE MA_VINCULARI
    SET IdContacto = (SELECT IFNULL(MAX(IdContacto), 0) + 1 FROM MA_VINCULARI)
    WHERE rowid = NEW.rowid;
END;
